#include "base/unicode_ranges.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace quiltavel::base::unicode_ranges_test {
namespace {

// Each predicate is probed at both ends of every one of its ranges and just
// outside them, so a range cut or widened by one shows.
TEST(UnicodeRanges, EachPredicateAtTheEndsOfItsRanges) {
    struct Range {
        char32_t first;
        char32_t last;
    };
    struct Predicate {
        const char* name;
        bool (*test)(char32_t);
        std::vector<Range> ranges;  // ascending, none touching the next
    };
    const Predicate predicates[] = {
        {"white space", is_unicode_white_space,
         {{0x09, 0x0D}, {0x20, 0x20}, {0x85, 0x85}, {0xA0, 0xA0}, {0x1680, 0x1680}, {0x2000, 0x200A},
          {0x2028, 0x2029}, {0x202F, 0x202F}, {0x205F, 0x205F}, {0x3000, 0x3000}}},
        {"East Asian blocks", in_east_asian_ranges,
         {{0x2E80, 0x2FFF}, {0x3001, 0x3098}, {0x309B, 0x312F}, {0x3190, 0x31FF}, {0x3400, 0x4DBF},
          {0x4E00, 0x9FFF}, {0xF900, 0xFAFF}, {0xFE30, 0xFE4F}, {0xFF01, 0xFFEF}, {0x20000, 0x3FFFF}}},
        {"Hangul blocks", in_hangul_ranges,
         {{0x1100, 0x11FF}, {0x3130, 0x318F}, {0xA960, 0xA97F}, {0xAC00, 0xD7FF}, {0xFFA0, 0xFFDC}}},
        {"Hangul syllable blocks", in_hangul_syllable_blocks,
         {{0x1100, 0x11FF}, {0x3130, 0x318F}, {0xAC00, 0xD7AF}}},
    };
    for (const Predicate& p : predicates) {
        for (const Range& r : p.ranges) {
            SCOPED_TRACE(testing::Message() << p.name << " U+" << std::hex << static_cast<std::uint32_t>(r.first));
            EXPECT_FALSE(p.test(r.first - 1));
            EXPECT_TRUE(p.test(r.first));
            EXPECT_TRUE(p.test(r.first + (r.last - r.first) / 2));
            EXPECT_TRUE(p.test(r.last));
            EXPECT_FALSE(p.test(r.last + 1));
        }
    }
    // Characters the lists leave out on purpose.
    EXPECT_FALSE(is_unicode_white_space(0x200B));   // zero width space
    EXPECT_FALSE(in_east_asian_ranges(0x3000));     // ideographic space
    EXPECT_FALSE(in_east_asian_ranges(0xAC00));     // Hangul syllables
    EXPECT_TRUE(in_east_asian_ranges(0xFFA0));      // halfwidth Hangul lies in the fullwidth forms
    EXPECT_FALSE(in_hangul_syllable_blocks(0xD7B0));  // Jamo extended-B
}

TEST(UnicodeRanges, TrimDropsWhiteSpaceAtBothEndsOnly) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {" \t\u3000\u2028", ""},
        {"\u00A0 a b\u205F\n", "a b"},
        {"a\u2000b", "a\u2000b"},
        {"\u200Ba\u200B", "\u200Ba\u200B"},  // a zero width space is no white space
        {" \xE2\x80 ", "\xE2\x80"},          // ill-formed bytes are kept
        {"a \xE2\x80", "a \xE2\x80"},        // so is a cut-off white space character
    };
    for (const auto& [text, trimmed] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(trim_unicode_white_space(text), trimmed);
    }
}

}  // namespace
}  // namespace quiltavel::base::unicode_ranges_test
