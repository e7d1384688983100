#include "base/utf16.hpp"

#include <gtest/gtest.h>

namespace quiltavel::base::utf16_test {
namespace {

// The last single unit, the first and last surrogate pairs: an off-by-one in
// the split or the offsets shows here.
TEST(Utf16, SingleUnitsAndSurrogatePairs) {
    std::u16string out;
    for (char32_t c : {U'a', U'\uFFFF', U'\U00010000', U'\U0001F600', U'\U0010FFFF'}) append_utf16(out, c);
    EXPECT_EQ(out, (std::u16string{u'a', 0xFFFF, 0xD800, 0xDC00, 0xD83D, 0xDE00, 0xDBFF, 0xDFFF}));
}

}  // namespace
}  // namespace quiltavel::base::utf16_test
