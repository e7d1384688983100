#include "layout/east_asian_breaks.hpp"

#include <gtest/gtest.h>

namespace quiltavel::layout::east_asian_breaks_test {
namespace {

using Breaks = std::vector<std::uint64_t>;

Breaks refined(std::string_view text, Breaks breaks, bool kinsoku, bool word_wrap) {
    refine_breaks(text, breaks, kinsoku, word_wrap);
    return breaks;
}

TEST(EastAsianBreaks, TablesHoldExactlyTheListedCharacters) {
    EXPECT_EQ(NO_LINE_START.size(), 40u);
    EXPECT_EQ(NO_LINE_END.size(), 18u);
    EXPECT_EQ(NO_LINE_START.find(U'\u30FC'), std::u32string_view::npos);  // prolonged sound mark
}

TEST(EastAsianBreaks, KinsokuRemovesBreaksBeforeClosingAndAfterOpening) {
    // 日本語。: a break before 。 (offset 9) is dropped.
    EXPECT_EQ(refined("日本語。", {3, 6, 9}, true, true), (Breaks{3, 6}));
    // 「引用」: no break after 「 (3) nor before 」 (6).
    EXPECT_EQ(refined("「引用」", {3, 6, 9}, true, true), (Breaks{6}));
    EXPECT_EQ(refined("abc", {}, true, true), (Breaks{}));
}

TEST(EastAsianBreaks, WithoutKinsokuEveryEastAsianPairMayBreak) {
    EXPECT_EQ(refined("日本。", {}, false, true), (Breaks{3, 6}));
    EXPECT_EQ(refined("「引", {}, false, true), (Breaks{3}));
    EXPECT_EQ(refined("日", {}, false, true), (Breaks{}));
    // The ideographic space is outside the ranges.
    EXPECT_EQ(refined("日\u3000本", {}, false, true), (Breaks{}));
}

TEST(EastAsianBreaks, WithoutWordWrapLettersMayBreakBetweenGraphemes) {
    EXPECT_EQ(refined("word", {}, true, false), (Breaks{1, 2, 3}));
    // e + combining acute is one grapheme; a comma and a space get no break.
    EXPECT_EQ(refined("e\u0301x", {}, true, false), (Breaks{3}));
    EXPECT_EQ(refined("a, b", {}, true, false), (Breaks{}));
    EXPECT_EQ(refined("ab", {5}, true, false), (Breaks{1, 5}));
}

TEST(EastAsianBreaks, OffsetsInsideCharactersSurviveAndAreNeverMade) {
    EXPECT_TRUE(may_break_at("日本", 1));
    EXPECT_EQ(refined("日本", {1}, true, true), (Breaks{1}));
    EXPECT_TRUE(may_break_at("a", 0));
    EXPECT_FALSE(may_break_at("。a", 0));
    EXPECT_FALSE(may_break_at("（a", 3));
}

TEST(EastAsianBreaks, NonCjkAlphanumericStart) {
    EXPECT_TRUE(starts_with_non_cjk_alnum("a"));
    EXPECT_TRUE(starts_with_non_cjk_alnum("\u00E9t\u00E9"));
    EXPECT_TRUE(starts_with_non_cjk_alnum("\u00B2"));  // superscript two has a numeric value
    EXPECT_FALSE(starts_with_non_cjk_alnum(""));
    EXPECT_FALSE(starts_with_non_cjk_alnum(","));
    EXPECT_FALSE(starts_with_non_cjk_alnum("日"));
    EXPECT_FALSE(starts_with_non_cjk_alnum("\uFF21"));  // fullwidth A lies in the ranges
}

}  // namespace
}  // namespace quiltavel::layout::east_asian_breaks_test
