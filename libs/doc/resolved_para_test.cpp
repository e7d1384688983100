#include "doc/resolved_para.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace quiltavel::doc::resolved_para_test {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(ResolvedPara, EmptyPropsGiveDefaults) {
    const ResolvedPara rp = ResolvedPara::from_props(ParaProps{}, "Normal");
    ResolvedPara expected;
    expected.style = "Normal";
    EXPECT_EQ(rp, expected);
    EXPECT_EQ(rp.align, Align::Left);
    EXPECT_EQ(rp.line_spacing, LineSpacing{LineSpacing::Multiple{1.0f}});
    const bool true_flags[] = {rp.widow_control, rp.kinsoku,        rp.word_wrap,
                               rp.overflow_punct, rp.auto_space_de, rp.auto_space_dn,
                               rp.snap_to_grid};
    for (bool f : true_flags) EXPECT_TRUE(f);
    const bool false_flags[] = {rp.contextual_spacing, rp.mirror_indents,      rp.keep_next,
                                rp.keep_lines,         rp.page_break_before,   rp.bidi,
                                rp.drop_cap_margin,    rp.suppress_hyphens,    rp.suppress_line_numbers,
                                rp.top_line_punct,     rp.before_auto,         rp.after_auto};
    for (bool f : false_flags) EXPECT_FALSE(f);
    EXPECT_FALSE(rp.outline_level || rp.numbering || rp.borders || rp.frame || rp.drop_cap_font);
    EXPECT_EQ(rp.drop_cap, 0);
}

TEST(ResolvedPara, SpacingAndIndentBounds) {
    ParaProps p;
    p.space_before = 30.0f;
    p.space_before_auto = true;
    p.space_after = 2000.0f;
    p.indent_first = -2000.0f;
    p.indent_left = kNaN;
    p.indent_right = kInf;
    const ResolvedPara rp = ResolvedPara::from_props(p, "S");
    EXPECT_EQ(rp.space_before, 14.0f);
    EXPECT_TRUE(rp.before_auto);
    EXPECT_EQ(rp.space_after, 1584.0f);
    EXPECT_EQ(rp.indent_first, -1584.0f);
    EXPECT_EQ(rp.indent_left, 0.0f);
    EXPECT_EQ(rp.indent_right, 1584.0f);
}

TEST(ResolvedPara, LineSpacingRules) {
    struct Case {
        const char* name;
        LineSpacing in;
        LineSpacing out;
    };
    using L = LineSpacing;
    const Case cases[] = {
        {"exact minimum", L{L::Exactly{0.2f}}, L{L::Exactly{0.7f}}},
        {"exact NaN", L{L::Exactly{kNaN}}, L{L::Exactly{12.0f}}},
        {"multiple maximum", L{L::Multiple{500.0f}}, L{L::Multiple{132.0f}}},
        {"multiple minimum", L{L::Multiple{0.0f}}, L{L::Multiple{0.06f}}},
        {"multiple infinite", L{L::Multiple{kInf}}, L{L::Multiple{1.0f}}},
        {"at least NaN", L{L::AtLeast{kNaN}}, L{L::AtLeast{0.0f}}},
        {"at least maximum", L{L::AtLeast{9000.0f}}, L{L::AtLeast{1584.0f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParaProps p;
        p.line_spacing = c.in;
        EXPECT_EQ(ResolvedPara::from_props(p, "S").line_spacing, c.out);
    }
}

TEST(ResolvedPara, TabsDropClearAndNonFiniteThenSortStably) {
    ParaProps p;
    p.tabs = std::vector<TabStop>{{144.0f, TabAlign::Clear, TabLeader::None},
                                  {72.0f, TabAlign::Right, TabLeader::None},
                                  {kNaN, TabAlign::Left, TabLeader::None},
                                  {36.0f, TabAlign::Left, TabLeader::None},
                                  {72.0f, TabAlign::Center, TabLeader::Dot}};
    const ResolvedPara rp = ResolvedPara::from_props(p, "S");
    const std::vector<TabStop> expected = {{36.0f, TabAlign::Left, TabLeader::None},
                                           {72.0f, TabAlign::Right, TabLeader::None},
                                           {72.0f, TabAlign::Center, TabLeader::Dot}};
    EXPECT_EQ(rp.tabs, expected);
}

TEST(ResolvedPara, NumberingAndOutlineLevel) {
    ParaProps p;
    p.numbering = NumRef{0, 2};
    p.outline_level = 9;
    ResolvedPara rp = ResolvedPara::from_props(p, "S");
    EXPECT_FALSE(rp.numbering.has_value());
    EXPECT_FALSE(rp.outline_level.has_value());
    p.numbering = NumRef{5, 2};
    p.outline_level = 8;
    rp = ResolvedPara::from_props(p, "S");
    EXPECT_EQ(rp.numbering, p.numbering);
    EXPECT_EQ(rp.outline_level, std::optional<std::uint8_t>(8));
}

TEST(ResolvedPara, DropCapAndFrame) {
    ParaProps p;
    p.frame = TextFrame{};
    p.frame->wrap = "around";
    p.drop_cap = 3;
    p.drop_cap_font = "   ";
    p.drop_cap_distance = kInf;
    ResolvedPara rp = ResolvedPara::from_props(p, "S");
    EXPECT_EQ(rp.drop_cap, 3);
    EXPECT_FALSE(rp.frame.has_value());
    EXPECT_FALSE(rp.drop_cap_font.has_value());
    EXPECT_EQ(rp.drop_cap_distance, 0.0f);

    p.drop_cap = 25;
    p.drop_cap_font = "Aptos";
    p.drop_cap_distance = 5000.0f;
    rp = ResolvedPara::from_props(p, "S");
    EXPECT_EQ(rp.drop_cap, 10);
    EXPECT_EQ(rp.drop_cap_font, std::optional<std::string>("Aptos"));
    EXPECT_EQ(rp.drop_cap_distance, 1584.0f);

    p.drop_cap = 0;
    EXPECT_EQ(ResolvedPara::from_props(p, "S").frame, p.frame);
}

TEST(ResolvedPara, BordersStayOnlyWhenOneIsDrawn) {
    const Border hairline{BorderStyle::Single, 0.0f, std::nullopt, 0.0f};
    ParaProps p;
    p.borders = Borders{hairline, hairline, hairline, hairline, hairline, hairline};
    EXPECT_FALSE(ResolvedPara::from_props(p, "S").borders.has_value());
    p.borders->left = Border{BorderStyle::Single, 0.5f, std::nullopt, 0.0f};
    EXPECT_EQ(ResolvedPara::from_props(p, "S").borders, p.borders);
}

TEST(ResolvedPara, CharacterIndents) {
    ParaProps p;
    p.indent_left_chars = 2.0f;
    p.indent_right_chars = kNaN;
    p.indent_first_chars = -5000.0f;
    const ResolvedPara rp = ResolvedPara::from_props(p, "S");
    EXPECT_EQ(rp.indent_chars, (std::array<float, 3>{2.0f, 0.0f, -1584.0f}));
}

}  // namespace
}  // namespace quiltavel::doc::resolved_para_test
