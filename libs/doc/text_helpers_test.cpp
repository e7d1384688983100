#include "doc/text_helpers.hpp"

#include <gtest/gtest.h>

#include <string>

#include "base/utf8.hpp"
#include "doc/symbol_fonts.hpp"

namespace quiltavel::doc::text_helpers_test {
namespace {

TEST(LimitText255, CleansNamesForStorage) {
    const std::string letters(300, 'x');
    EXPECT_EQ(limit_text_255("\t\n" + letters + " "), std::string(255, 'x'));
    EXPECT_EQ(limit_text_255("a\nb"), "a b");
    EXPECT_EQ(limit_text_255("\x01\x02\x7f"), "");
    EXPECT_EQ(limit_text_255("name\x07"), "name");
    EXPECT_EQ(limit_text_255("\u3000\u00A0title\u2003"), "title");
    // 254 letters, then a control, then more: the control becomes a trailing space and is dropped.
    EXPECT_EQ(limit_text_255(std::string(254, 'y') + "\x1f" + "zzz"), std::string(254, 'y'));
    // Characters, not bytes: 300 two-byte letters keep 255 of them.
    std::string accents;
    for (int i = 0; i < 300; ++i) accents += "é";
    EXPECT_EQ(limit_text_255(accents).size(), 510U);
}

TEST(TextCuts, ControlsTakeCharsAndPlaceholders) {
    EXPECT_EQ(replace_c1_controls("a\tb\u0085c", 10), "a b c");
    EXPECT_EQ(replace_c1_controls("abcdef", 3), "abc");
    EXPECT_EQ(take_chars("abc", 10), "abc");
    const std::string emoji = "😀😁😂🤣";
    EXPECT_EQ(take_chars(emoji, 2).size(), 8U);
    EXPECT_EQ(take_chars(emoji, 2), "😀😁");
    EXPECT_EQ(take_chars("abc", 0), "");
    EXPECT_EQ(strip_object_chars("a\uFFFCb\uFFFC"), "ab");
}

TEST(SymbolFontText, MapsPrivateUseAndLatinCodes) {
    const auto table = is_symbol_font("Symbol");
    ASSERT_TRUE(table.has_value());
    const std::uint32_t alpha = (*table)[0x61 - 0x20];
    ASSERT_NE(alpha, 0U);
    std::string one;
    base::append_utf8(one, static_cast<char32_t>(alpha));
    EXPECT_EQ(decode_symbol_font_text("\uF061a", "Symbol"), one + one);
    EXPECT_EQ(decode_symbol_font_text("x\uF061", " symbol "), decode_symbol_font_text("xa", "Symbol"));
    EXPECT_EQ(decode_symbol_font_text("\u00AD\u0416", "Symbol"), "\u00AD\u0416");
    EXPECT_EQ(decode_symbol_font_text("\uF061a", "Arial"), "\uF061a");
}

TEST(TextFilters, ControlsSeparatorsAndAlphanumerics) {
    EXPECT_EQ(strip_controls_and_spaces("a\tb c\u00A0d\x7f"), "abc\u00A0d");
    EXPECT_EQ(strip_controls_and_spaces("x\u0085y"), "x\u0085y");
    EXPECT_EQ(strip_separators("Basic - List_"), "BasicList");
    EXPECT_EQ(strip_separators("a\u3000b"), "ab");
    EXPECT_EQ(keep_alphanumeric("Heading 1"), "Heading1");
    EXPECT_EQ(keep_alphanumeric("Überschrift-2 (Ⅻ) ½ ٣!"), "Überschrift2Ⅻ½٣");
    EXPECT_EQ(keep_alphanumeric("标题 1"), "标题1");
}

TEST(TextDigits, FullWidthAndMappedDigits) {
    EXPECT_EQ(fullwidth_digits("a10."), "a１０.");
    const std::array<char32_t, 10> arabic_indic = {U'٠', U'١', U'٢', U'٣', U'٤', U'٥', U'٦', U'٧', U'٨', U'٩'};
    EXPECT_EQ(map_digits("2026", arabic_indic), "٢٠٢٦");
}

TEST(TextCamelCase, JoinsWords) {
    EXPECT_EQ(join_camel_case({"standard", "contextual"}), "standardContextual");
    EXPECT_EQ(join_camel_case({"standard"}), "standard");
    EXPECT_EQ(join_camel_case({"a", "9b", "Cc", "", "d"}), "a9bCcD");
    EXPECT_EQ(join_camel_case({}), "");
}

TEST(TextWhiteSpace, TrimUsesTheWhiteSpaceProperty) {
    EXPECT_EQ(trim_unicode_white_space("\u2028 a b\u205F\u3000"), "a b");
    EXPECT_EQ(trim_unicode_white_space(" \t "), "");
    EXPECT_EQ(trim_unicode_white_space("\u200Bx\u200B"), "\u200Bx\u200B");  // zero width space is not White_Space
    EXPECT_TRUE(is_unicode_white_space(U'\u1680'));
    EXPECT_FALSE(is_unicode_white_space(U'\u180E'));
}

TEST(AlignmentMarks, JoinsRowsWithMergedAmpersands) {
    EXPECT_TRUE(join_with_alignment_marks({}).empty());

    const MathList one = join_with_alignment_marks({{MNode::run(MRun::create("a")), MNode::run(MRun::create("b"))}});
    ASSERT_EQ(one.size(), 1U);
    EXPECT_EQ(one[0].as_run()->text, "ab");

    MRun bold = MRun::create("y");
    bold.sty = MathSty::Bold;
    const MathList rows = join_with_alignment_marks(
        {{MNode::run(MRun::create("x=1"))}, {MNode::run(bold)}, {MNode(MNode::Boxed{})}});
    ASSERT_EQ(rows.size(), 4U);
    EXPECT_EQ(rows[0].as_run()->text, "x=1&");
    EXPECT_EQ(rows[1].as_run()->text, "y");
    EXPECT_EQ(rows[2].as_run()->text, "&");
    EXPECT_TRUE(rows[3].is<MNode::Boxed>());
}

}  // namespace
}  // namespace quiltavel::doc::text_helpers_test
