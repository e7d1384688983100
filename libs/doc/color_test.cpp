#include "doc/color.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "doc/border.hpp"
#include "doc/prop_values.hpp"

namespace quiltavel::doc::color_test {
namespace {

TEST(ParseHexColor, AcceptsSixDigitsAfterTrimAndNumberSigns) {
    struct Case {
        const char* name;
        std::string text;
        std::optional<Rgb> expected;
    };
    const Case cases[] = {
        {"mixed case, spaces around", " #1a2B3c ", Rgb{26, 43, 60}},
        {"three number signs", "###ABCDEF", Rgb{171, 205, 239}},
        {"unicode white space trimmed", "\u3000ff0000\u00a0", Rgb{255, 0, 0}},
        {"five digits", "#12345", std::nullopt},
        {"seven digits", "1234567", std::nullopt},
        {"space inside", "12 456", std::nullopt},
        {"non-hex letter", "12345g", std::nullopt},
        {"non-ASCII in six bytes", "12\u00e934", std::nullopt},
        {"empty", "", std::nullopt},
        {"only number signs", "##", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parse_hex_color(c.text), c.expected);
    }
}

TEST(ParseColor, AutomaticIsCaseInsensitiveButNotTrimmed) {
    EXPECT_EQ(parse_color("AUTO"), Color{Color::Auto{}});
    EXPECT_EQ(parse_color("Automatic"), Color{Color::Auto{}});
    EXPECT_EQ(parse_color("auto "), std::nullopt);
    EXPECT_EQ(parse_color("#00FF00"), (Color{Rgb{0, 255, 0}}));
    EXPECT_EQ(parse_color("autom"), std::nullopt);
}

TEST(RgbToHex, WritesUpperCaseZeroPadded) {
    EXPECT_EQ((Rgb{255, 0, 10}).to_hex(), "FF000A");
    EXPECT_EQ((Rgb{0, 0, 0}).to_hex(), "000000");
    EXPECT_EQ(parse_hex_color((Rgb{1, 171, 254}).to_hex()), (Rgb{1, 171, 254}));
}

TEST(ParseHighlight, MapsWordprocessingNamesExactly) {
    EXPECT_EQ(parse_highlight("green"), Highlight::BrightGreen);
    EXPECT_EQ(parse_highlight("darkGreen"), Highlight::Green);
    EXPECT_EQ(parse_highlight("cyan"), Highlight::Turquoise);
    EXPECT_EQ(parse_highlight("darkMagenta"), Highlight::Violet);
    EXPECT_EQ(parse_highlight("lightGray"), Highlight::Gray25);
    EXPECT_EQ(parse_highlight("darkGray"), Highlight::Gray50);
    EXPECT_EQ(parse_highlight("white"), Highlight::White);
    EXPECT_EQ(parse_highlight("Yellow"), Highlight::None);
    EXPECT_EQ(parse_highlight("purple"), Highlight::None);
}

TEST(ParseBorderStyle, UnknownNamesGiveSingle) {
    EXPECT_EQ(parse_border_style("nil"), BorderStyle::None);
    EXPECT_EQ(parse_border_style("none"), BorderStyle::None);
    EXPECT_EQ(parse_border_style("dashSmallGap"), BorderStyle::Dashed);
    EXPECT_EQ(parse_border_style("dotDotDash"), BorderStyle::DotDash);
    EXPECT_EQ(parse_border_style("doubleWave"), BorderStyle::Wave);
    EXPECT_EQ(parse_border_style("triple"), BorderStyle::Triple);
    for (const char* name : {"Single", "inset", "", "None", "single"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(parse_border_style(name), BorderStyle::Single);
    }
}

TEST(BordersHasVisible, NeedsStyleAndPositiveWidth) {
    Borders none_style;
    none_style.top = Border{BorderStyle::None, 2.0f, std::nullopt, 0.0f};
    EXPECT_FALSE(none_style.has_visible());

    Borders zero_width;
    zero_width.bottom = Border{BorderStyle::Single, 0.0f, std::nullopt, 0.0f};
    EXPECT_FALSE(zero_width.has_visible());

    Borders nan_width;
    nan_width.left = Border{BorderStyle::Single, std::nanf(""), std::nullopt, 0.0f};
    EXPECT_FALSE(nan_width.has_visible());

    Borders inner;
    inner.inside_v = Border{BorderStyle::Dotted, 0.5f, std::nullopt, 0.0f};
    EXPECT_TRUE(inner.has_visible());
    EXPECT_FALSE(Borders{}.has_visible());
}

TEST(ParseUnderlineKind, FoldsHeavyVariantsAndDefaultsToSingle) {
    EXPECT_EQ(parse_underline_kind("none"), Underline::None);
    EXPECT_EQ(parse_underline_kind("dottedHeavy"), Underline::Dotted);
    EXPECT_EQ(parse_underline_kind("dashLongHeavy"), Underline::Dash);
    EXPECT_EQ(parse_underline_kind("thickDash"), Underline::Dash);
    EXPECT_EQ(parse_underline_kind("dashDotHeavy"), Underline::DotDash);
    EXPECT_EQ(parse_underline_kind("dashDotDotHeavy"), Underline::DotDotDash);
    EXPECT_EQ(parse_underline_kind("wavyHeavy"), Underline::Wave);
    EXPECT_EQ(parse_underline_kind("wavyDouble"), Underline::DoubleWave);
    EXPECT_EQ(parse_underline_kind(""), Underline::Single);
    EXPECT_EQ(parse_underline_kind("None"), Underline::Single);
}

TEST(ParseCombineBrackets, UnknownIsAbsent) {
    EXPECT_EQ(parse_combine_brackets("curly"), CombineBrackets::Curly);
    EXPECT_EQ(parse_combine_brackets("none"), CombineBrackets::None);
    EXPECT_EQ(parse_combine_brackets("Round"), std::nullopt);
}

TEST(Ligatures, NamesAndParsingAreInverseOnAllCombinations) {
    EXPECT_EQ((Ligatures{}).name(), "none");
    EXPECT_EQ((Ligatures{true, true, true, true}).name(), "all");
    EXPECT_EQ((Ligatures{true, true, false, false}).name(), "standardContextual");
    EXPECT_EQ((Ligatures{false, true, true, true}).name(), "contextualHistoricalDiscretional");
    EXPECT_EQ(parse_ligatures("standardContextual"), (Ligatures{true, true, false, false}));
    EXPECT_EQ(parse_ligatures("contextualStandard"), std::nullopt);
    EXPECT_EQ(parse_ligatures("all"), (Ligatures{true, true, true, true}));
    EXPECT_EQ(parse_ligatures("None"), std::nullopt);
    for (unsigned bits = 0; bits < 16; ++bits) {
        Ligatures l{(bits & 1u) != 0, (bits & 2u) != 0, (bits & 4u) != 0, (bits & 8u) != 0};
        SCOPED_TRACE(l.name());
        EXPECT_EQ(parse_ligatures(l.name()), l);
    }
}

TEST(ParseTextDirection, VerticalNamesAndHorizontalFallback) {
    for (const char* name : {"tbRl", "rl", "tbRlV", "rlV", "tbLrV", "lrV"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(parse_text_direction(name), TextDirection::Down);
    }
    EXPECT_EQ(parse_text_direction("btLr"), TextDirection::Up);
    EXPECT_EQ(parse_text_direction("lr"), TextDirection::Up);
    EXPECT_EQ(parse_text_direction("lrTb"), TextDirection::Horizontal);
    EXPECT_EQ(parse_text_direction("TBRL"), TextDirection::Horizontal);
}

}  // namespace
}  // namespace quiltavel::doc::color_test
