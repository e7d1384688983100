#include "docx/write/prop_writers.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "doc/char_props.hpp"
#include "doc/para_props.hpp"
#include "doc/text_effects.hpp"

namespace quiltavel::docx::prop_writers_test {
namespace {

using doc::CharProps;
using doc::ParaProps;

std::string rpr_body(const CharProps& props) {
  XmlWriter writer;
  write_rpr_body(writer, props);
  return writer.take();
}

std::string ppr_body(const ParaProps& props, bool drop_cap = false) {
  XmlWriter writer;
  write_ppr_body(writer, props, drop_cap);
  return writer.take();
}

// Each character property: its element, units, clamps and names.
TEST(RunPropsWriter, ElementsUnitsAndClamps) {
  struct Case {
    std::string name;
    std::function<void(CharProps&)> set;
    std::string expected;
  };
  const Case cases[] = {
      {"nothing", [](CharProps&) {}, ""},
      {"bold false", [](CharProps& p) { p.bold = false; }, "<w:b w:val=\"0\"/>"},
      {"font cs only", [](CharProps& p) { p.font_cs = std::string("Arial"); }, "<w:rFonts w:cs=\"Arial\"/>"},
      {"size 11", [](CharProps& p) { p.size = 11.0f; }, "<w:sz w:val=\"22\"/>"},
      {"size 0.25", [](CharProps& p) { p.size = 0.25f; }, "<w:sz w:val=\"2\"/>"},
      {"size 2000", [](CharProps& p) { p.size = 2000.0f; }, "<w:sz w:val=\"3276\"/>"},
      {"size 10.25", [](CharProps& p) { p.size = 10.25f; }, "<w:sz w:val=\"21\"/>"},
      {"size NaN", [](CharProps& p) { p.size = std::nanf(""); }, "<w:sz w:val=\"2\"/>"},
      {"spacing -2000", [](CharProps& p) { p.spacing = -2000.0f; }, "<w:spacing w:val=\"-31680\"/>"},
      {"spacing 0.5", [](CharProps& p) { p.spacing = 0.5f; }, "<w:spacing w:val=\"10\"/>"},
      {"spacing NaN", [](CharProps& p) { p.spacing = std::nanf(""); }, "<w:spacing w:val=\"0\"/>"},
      {"kern -3", [](CharProps& p) { p.kern = -3.0f; }, "<w:kern w:val=\"0\"/>"},
      {"scale 0", [](CharProps& p) { p.scale = 0.0f; }, "<w:w w:val=\"1\"/>"},
      {"scale 1000", [](CharProps& p) { p.scale = 1000.0f; }, "<w:w w:val=\"600\"/>"},
      {"colour", [](CharProps& p) { p.color = doc::Color(doc::Rgb{10, 0, 255}); }, "<w:color w:val=\"0A00FF\"/>"},
      {"auto colour", [](CharProps& p) { p.color = doc::Color(doc::Color::Auto{}); }, "<w:color w:val=\"auto\"/>"},
      {"wavy double", [](CharProps& p) { p.underline = doc::Underline::DoubleWave; }, "<w:u w:val=\"wavyDouble\"/>"},
      {"underline colour alone", [](CharProps& p) { p.underline_color = doc::Rgb{255, 0, 0}; },
       "<w:u w:color=\"FF0000\"/>"},
      {"gray25", [](CharProps& p) { p.highlight = doc::Highlight::Gray25; }, "<w:highlight w:val=\"lightGray\"/>"},
      {"highlight none", [](CharProps& p) { p.highlight = doc::Highlight::None; }, "<w:highlight w:val=\"none\"/>"},
      {"east asian", [](CharProps& p) { p.east_asian_layout = doc::EastAsianLayout{-5, true, std::nullopt, std::nullopt, std::nullopt}; },
       "<w:eastAsianLayout w:id=\"-5\" w:combine=\"1\"/>"},
      {"ligatures", [](CharProps& p) { p.ligatures = doc::Ligatures{true, false, false, true}; },
       "<w14:ligatures w14:val=\"standardDiscretional\"/>"},
      {"bidi language", [](CharProps& p) { p.lang_bidi = std::string("ar-SA"); }, "<w:lang w:bidi=\"ar-SA\"/>"},
      {"order", [](CharProps& p) { p.vert_align = doc::VertAlign::Subscript; p.style = std::string("S"); p.hidden = true; },
       "<w:rStyle w:val=\"S\"/><w:vanish/><w:vertAlign w:val=\"subscript\"/>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CharProps props;
    c.set(props);
    EXPECT_EQ(rpr_body(props), c.expected);
  }
}

// Links and revisions alone give no w:rPr.
TEST(RunPropsWriter, RevisionsAloneWriteNoElement) {
  CharProps props;
  props.link = std::string("https://example.com");
  props.ins = 3;
  XmlWriter writer;
  write_rpr(writer, props);
  EXPECT_EQ(writer.text(), "");
  props.bold = true;
  write_rpr(writer, props);
  EXPECT_EQ(writer.text(), "<w:rPr><w:b/></w:rPr>");
}

// Text effects: units and the dropped glow.
TEST(RunPropsWriter, TextEffectUnits) {
  doc::TextEffects effects;
  effects.glow = doc::Glow{doc::Rgb{1, 2, 3}, 10.0f, 0.0f};
  effects.shadow = doc::Shadow{doc::Rgb{}, 0.0f, 4.0f, 0.0f, -45.0f, false};
  XmlWriter writer;
  write_text_effects(writer, effects);
  EXPECT_NE(writer.text().find("<w14:glow w14:rad=\"127000\"><w14:srgbClr w14:val=\"010203\"/></w14:glow>"),
            std::string::npos)
      << writer.text();
  EXPECT_NE(writer.text().find("w14:blurRad=\"50800\" w14:dist=\"0\" w14:dir=\"18900000\""), std::string::npos);
  effects.glow->size = 0.0f;
  XmlWriter none;
  write_text_effects(none, effects);
  EXPECT_EQ(none.text().find("w14:glow"), std::string::npos);
}

// Each paragraph property: its element, units, clamps and names.
TEST(ParaPropsWriter, ElementsUnitsAndClamps) {
  struct Case {
    std::string name;
    std::function<void(ParaProps&)> set;
    std::string expected;
  };
  const Case cases[] = {
      {"nothing", [](ParaProps&) {}, ""},
      {"keep next false", [](ParaProps& p) { p.keep_next = false; }, "<w:keepNext w:val=\"0\"/>"},
      {"hanging", [](ParaProps& p) { p.indent_first = -18.0f; }, "<w:ind w:hanging=\"360\"/>"},
      {"first line", [](ParaProps& p) { p.indent_first = 18.0f; }, "<w:ind w:firstLine=\"360\"/>"},
      {"zero first line", [](ParaProps& p) { p.indent_first = 0.0f; }, "<w:ind w:firstLine=\"0\"/>"},
      {"hanging chars", [](ParaProps& p) { p.indent_first_chars = -1.5f; }, "<w:ind w:hangingChars=\"150\"/>"},
      {"left chars", [](ParaProps& p) { p.indent_left_chars = -2.0f; }, "<w:ind w:leftChars=\"-200\"/>"},
      {"left clamp", [](ParaProps& p) { p.indent_left = 20000.0f; }, "<w:ind w:left=\"288000\"/>"},
      {"before negative", [](ParaProps& p) { p.space_before = -6.0f; }, "<w:spacing w:before=\"0\"/>"},
      {"before auto", [](ParaProps& p) { p.space_before_auto = true; }, "<w:spacing w:beforeAutospacing=\"1\"/>"},
      {"multiple 1.15", [](ParaProps& p) { p.line_spacing = doc::LineSpacing(doc::LineSpacing::Multiple{1.15f}); },
       "<w:spacing w:line=\"276\" w:lineRule=\"auto\"/>"},
      {"multiple 0", [](ParaProps& p) { p.line_spacing = doc::LineSpacing(doc::LineSpacing::Multiple{0.0f}); },
       "<w:spacing w:line=\"14\" w:lineRule=\"auto\"/>"},
      {"multiple 200", [](ParaProps& p) { p.line_spacing = doc::LineSpacing(doc::LineSpacing::Multiple{200.0f}); },
       "<w:spacing w:line=\"31680\" w:lineRule=\"auto\"/>"},
      {"exactly -12", [](ParaProps& p) { p.line_spacing = doc::LineSpacing(doc::LineSpacing::Exactly{-12.0f}); },
       "<w:spacing w:line=\"240\" w:lineRule=\"exact\"/>"},
      {"level 12", [](ParaProps& p) { p.numbering = doc::NumRef{4, 12}; },
       "<w:numPr><w:ilvl w:val=\"8\"/><w:numId w:val=\"4\"/></w:numPr>"},
      {"outline 12", [](ParaProps& p) { p.outline_level = 12; }, "<w:outlineLvl w:val=\"9\"/>"},
      {"clear tab", [](ParaProps& p) { p.tabs = std::vector<doc::TabStop>{{36.0f, doc::TabAlign::Clear, doc::TabLeader::None}}; },
       "<w:tabs><w:tab w:val=\"clear\" w:pos=\"720\"/></w:tabs>"},
      {"drop cap not on ordinary paragraph", [](ParaProps& p) { p.drop_cap = 3; }, ""},
      {"frame", [](ParaProps& p) {
         doc::TextFrame frame;
         frame.x_align = std::string("center");
         frame.wrap = "around";
         p.frame = frame;
       },
       "<w:framePr w:wrap=\"around\" w:vAnchor=\"\" w:hAnchor=\"\" w:xAlign=\"center\" w:y=\"0\"/>"},
      {"between border", [](ParaProps& p) {
         doc::Borders borders;
         borders.between = doc::Border{doc::BorderStyle::None, 0.5f, std::nullopt, 0.0f};
         borders.inside_v = doc::Border{doc::BorderStyle::Single, 1.0f, std::nullopt, 0.0f};
         p.borders = borders;
       },
       "<w:pBdr><w:between w:val=\"nil\" w:sz=\"4\" w:space=\"0\" w:color=\"auto\"/></w:pBdr>"},
      {"justify", [](ParaProps& p) { p.align = doc::Align::Justify; }, "<w:jc w:val=\"both\"/>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParaProps props;
    c.set(props);
    EXPECT_EQ(ppr_body(props), c.expected);
  }
}

// The drop-cap frame is written on the letter paragraph only, lines capped at 10.
TEST(ParaPropsWriter, DropCapFrame) {
  ParaProps props;
  props.drop_cap = 15;
  props.drop_cap_distance = 3.0f;
  EXPECT_EQ(ppr_body(props, true),
            "<w:framePr w:dropCap=\"drop\" w:lines=\"10\" w:hSpace=\"60\" w:wrap=\"around\" w:vAnchor=\"text\" "
            "w:hAnchor=\"text\"/>");
  props.tabs = std::vector<doc::TabStop>(70, doc::TabStop{});
  const std::string many = ppr_body(props);
  std::size_t count = 0;
  for (std::size_t at = many.find("<w:tab "); at != std::string::npos; at = many.find("<w:tab ", at + 1)) ++count;
  EXPECT_EQ(count, 64u);
}

}  // namespace
}  // namespace quiltavel::docx::prop_writers_test
