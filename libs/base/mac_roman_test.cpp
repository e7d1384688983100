#include "base/mac_roman.hpp"

#include <gtest/gtest.h>

#include <cstdint>

namespace quiltavel::base::mac_roman_test {
namespace {

// Bytes at both ends of the upper half and the places where Mac Roman
// differs most from Latin-1: a shifted table would fail here.
TEST(MacRoman, BytesMapToTheirCharacters) {
    struct Case {
        std::uint8_t byte;
        char32_t expected;
    };
    const Case cases[] = {
        {0x00, 0x0000}, {0x41, U'A'},   {0x7F, 0x007F}, {0x80, 0x00C4}, {0x8E, 0x00E9}, {0xA5, 0x2022},
        {0xCA, 0x00A0}, {0xDB, 0x20AC}, {0xDE, 0xFB01}, {0xF0, 0xF8FF}, {0xF5, 0x0131}, {0xFF, 0x02C7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "byte " << int{c.byte});
        EXPECT_EQ(mac_roman_char(c.byte), c.expected);
    }
}

}  // namespace
}  // namespace quiltavel::base::mac_roman_test
