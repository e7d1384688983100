#include "doc/resolved_char.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace quiltavel::doc::resolved_char_test {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(ResolvedChar, EmptyPropsGiveDefaults) {
    const ResolvedChar rc = ResolvedChar::from_props(CharProps{});
    EXPECT_EQ(rc, ResolvedChar{});
    EXPECT_EQ(rc.font, "Aptos");
    EXPECT_EQ(rc.font_cs, "Aptos");
    EXPECT_EQ(rc.size, 11.0f);
    EXPECT_EQ(rc.size_cs, 11.0f);
    EXPECT_EQ(rc.scale, 100.0f);
    EXPECT_EQ(rc.underline, Underline::None);
    EXPECT_EQ(rc.vert_align, VertAlign::Baseline);
    EXPECT_FALSE(rc.color || rc.highlight || rc.border || rc.text_effects);
    EXPECT_TRUE(rc.bold == false && rc.italic == false && rc.bold_cs == false);
}

TEST(ResolvedChar, Fonts) {
    CharProps p;
    p.font = "Calibri";
    p.sym_font = " \t\u3000";
    ResolvedChar rc = ResolvedChar::from_props(p);
    EXPECT_EQ(rc.font, "Calibri");
    EXPECT_EQ(rc.font_cs, "Calibri");

    p.sym_font = " Symbol ";
    p.font_cs = "Arial";
    rc = ResolvedChar::from_props(p);
    EXPECT_EQ(rc.font, " Symbol ");  // used untrimmed
    EXPECT_EQ(rc.font_cs, "Arial");

    CharProps empty_font;
    empty_font.font = "";
    EXPECT_EQ(ResolvedChar::from_props(empty_font).font, "");
}

TEST(ResolvedChar, NumbersAreClamped) {
    CharProps p;
    p.size = 0.5f;
    p.scale = 0.0f;
    p.position = -1000.0f;
    p.spacing = 500.0f;
    p.kern = kInf;
    ResolvedChar rc = ResolvedChar::from_props(p);
    EXPECT_EQ(rc.size, 1.0f);
    EXPECT_EQ(rc.size_cs, 1.0f);
    EXPECT_EQ(rc.scale, 1.0f);
    EXPECT_EQ(rc.position, -800.0f);
    EXPECT_EQ(rc.spacing, 100.0f);
    EXPECT_EQ(rc.kern, 0.0f);

    p.size = 2000.0f;
    p.kern = 5000.0f;
    p.size_cs = kNaN;
    rc = ResolvedChar::from_props(p);
    EXPECT_EQ(rc.size, 1638.0f);
    EXPECT_EQ(rc.kern, 1638.0f);
    EXPECT_EQ(rc.size_cs, 11.0f);  // never NaN

    CharProps only_size;
    only_size.size = 14.0f;
    EXPECT_EQ(ResolvedChar::from_props(only_size).size_cs, 14.0f);
}

TEST(ResolvedChar, ComplexScriptFlagsFallBack) {
    CharProps p;
    p.bold = true;
    EXPECT_TRUE(ResolvedChar::from_props(p).bold_cs);
    p.bold_cs = false;
    EXPECT_FALSE(ResolvedChar::from_props(p).bold_cs);
    p.italic = true;
    EXPECT_TRUE(ResolvedChar::from_props(p).italic_cs);
}

TEST(ResolvedChar, ColoursAndHighlight) {
    CharProps p;
    p.color = Color{Color::Auto{}};
    EXPECT_FALSE(ResolvedChar::from_props(p).color.has_value());
    p.color = Color{Rgb{1, 2, 3}};
    EXPECT_EQ(ResolvedChar::from_props(p).color, std::optional<Rgb>(Rgb{1, 2, 3}));

    struct Case {
        Highlight h;
        std::optional<Rgb> rgb;
    };
    const Case cases[] = {{Highlight::None, std::nullopt},
                          {Highlight::Yellow, Rgb{0xFF, 0xFF, 0x00}},
                          {Highlight::Teal, Rgb{0x00, 0x80, 0x80}},
                          {Highlight::DarkYellow, Rgb{0x80, 0x80, 0x00}},
                          {Highlight::Gray25, Rgb{0xC0, 0xC0, 0xC0}},
                          {Highlight::White, Rgb{0xFF, 0xFF, 0xFF}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.h));
        p.highlight = c.h;
        EXPECT_EQ(ResolvedChar::from_props(p).highlight, c.rgb);
    }
}

TEST(ResolvedChar, InvisibleBordersAreDropped) {
    CharProps p;
    p.border = Border{BorderStyle::Single, 0.0f, std::nullopt, 0.0f};
    EXPECT_FALSE(ResolvedChar::from_props(p).border.has_value());
    p.border = Border{BorderStyle::None, 1.0f, std::nullopt, 0.0f};
    EXPECT_FALSE(ResolvedChar::from_props(p).border.has_value());
    p.border = Border{BorderStyle::Dotted, 0.25f, Rgb{9, 9, 9}, 1.0f};
    EXPECT_EQ(ResolvedChar::from_props(p).border, p.border);
}

TEST(ResolvedChar, EffectsThatSanitizeToNothingAreDropped) {
    CharProps p;
    p.text_effects = TextEffects{};
    EXPECT_FALSE(ResolvedChar::from_props(p).text_effects.has_value());
    p.text_effects->glow = Glow{Rgb{1, 1, 1}, 0.0f, 0.0f};
    EXPECT_FALSE(ResolvedChar::from_props(p).text_effects.has_value());
    p.text_effects->glow->size = 5.0f;
    const ResolvedChar rc = ResolvedChar::from_props(p);
    ASSERT_TRUE(rc.text_effects.has_value());
    EXPECT_TRUE(rc.text_effects->glow.has_value());
}

TEST(ResolvedChar, RevisionsAndCopiedFields) {
    CharProps p;
    p.ins = 4;
    p.link = "https://example.org";
    p.lang = "de-DE";
    PropChange<CharProps> change;
    change.rev = 9;
    p.fmt_change = change;
    const ResolvedChar rc = ResolvedChar::from_props(p);
    EXPECT_EQ(rc.ins, std::optional<std::uint32_t>(4));
    EXPECT_FALSE(rc.del.has_value());
    EXPECT_EQ(rc.fmt, std::optional<std::uint32_t>(9));
    EXPECT_EQ(rc.link, p.link);
    EXPECT_EQ(rc.lang, p.lang);
}

TEST(ResolvedChar, ComplexScriptCopy) {
    CharProps p;
    p.font = "Times New Roman";
    p.font_cs = "Arial";
    p.size = 12.0f;
    p.size_cs = 14.0f;
    p.bold_cs = true;
    p.underline = Underline::Double;
    const ResolvedChar rc = ResolvedChar::from_props(p);
    const ResolvedChar cs = rc.complex_script();
    EXPECT_EQ(cs.font, "Arial");
    EXPECT_EQ(cs.size, 14.0f);
    EXPECT_TRUE(cs.bold);
    EXPECT_FALSE(cs.italic);
    EXPECT_EQ(cs.font_cs, "Arial");
    EXPECT_EQ(cs.underline, Underline::Double);
    EXPECT_EQ(rc.font, "Times New Roman");
}

}  // namespace
}  // namespace quiltavel::doc::resolved_char_test
