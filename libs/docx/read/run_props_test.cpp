#include "docx/read/run_props.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "docx/read/read_context.hpp"
#include "docx/read/test_support/docx_builder.hpp"
#include "docx/xml/xml_parser.hpp"

namespace quiltavel::docx::run_props_test {
namespace {

using doc::CharProps;
using doc::Rgb;

XmlElement parse(std::string_view root, std::string_view inner, std::string_view attrs = {}) {
  auto parsed = parse_xml_part(testing::xml_part(root, inner, attrs));
  EXPECT_TRUE(parsed.has_value());
  return parsed ? *parsed : XmlElement{};
}

class RunProps : public ::testing::Test {
 protected:
  RunProps() : ctx(parts) {}
  CharProps read(std::string_view inner) { return read_run_props(ctx, parse("w:rPr", inner)); }
  PartMap parts;
  ReadContext ctx;
};

TEST_F(RunProps, Toggles) {
  EXPECT_EQ(read("<w:b/>").bold, true);
  EXPECT_EQ(read(R"(<w:b w:val="0"/>)").bold, false);
  EXPECT_EQ(read(R"(<w:b w:val="none"/>)").bold, true);
  CharProps p = read(R"(<w:imprint/><w:vanish w:val="off"/><w:cs/><w:iCs w:val="false"/><w:dstrike/>)");
  EXPECT_EQ(p.engrave, true);
  EXPECT_EQ(p.hidden, false);
  EXPECT_EQ(p.cs, true);
  EXPECT_EQ(p.italic_cs, false);
  EXPECT_EQ(p.double_strike, true);
  EXPECT_EQ(p.italic, std::nullopt);
  // A later child overwrites an earlier one.
  EXPECT_EQ(read(R"(<w:i/><w:i w:val="0"/>)").italic, false);
}

TEST_F(RunProps, MeasuresAndClamps) {
  struct Case {
    std::string inner;
    std::optional<float> CharProps::*field;
    std::optional<float> want;
  };
  const Case cases[] = {
      {R"(<w:sz w:val="24"/>)", &CharProps::size, 12.0f},
      {R"(<w:sz w:val="1"/>)", &CharProps::size, 1.0f},
      {R"(<w:sz w:val="0"/>)", &CharProps::size, std::nullopt},
      {R"(<w:sz w:val="-4"/>)", &CharProps::size, std::nullopt},
      {R"(<w:sz w:val="5000"/>)", &CharProps::size, 1638.0f},
      {R"(<w:sz w:val="11pt"/>)", &CharProps::size, 11.0f},
      {R"(<w:sz/>)", &CharProps::size, std::nullopt},
      {R"(<w:szCs w:val="21"/>)", &CharProps::size_cs, 10.5f},
      {R"(<w:kern w:val="0"/>)", &CharProps::kern, 0.0f},
      {R"(<w:kern w:val="junk"/>)", &CharProps::kern, std::nullopt},
      {R"(<w:spacing w:val="-40000"/>)", &CharProps::spacing, -1584.0f},
      {R"(<w:spacing w:val="40"/>)", &CharProps::spacing, 2.0f},
      {R"(<w:position w:val="-6"/>)", &CharProps::position, -3.0f},
      {R"(<w:w w:val="150%"/>)", &CharProps::scale, 150.0f},
      {R"(<w:w w:val="80%%"/>)", &CharProps::scale, 80.0f},
      {R"(<w:w w:val="0"/>)", &CharProps::scale, 1.0f},
      {R"(<w:w w:val="1000"/>)", &CharProps::scale, 600.0f},
      {R"(<w:w w:val="wide"/>)", &CharProps::scale, std::nullopt},
      // An invalid later child clears what an earlier one set.
      {R"(<w:sz w:val="24"/><w:sz w:val="x"/>)", &CharProps::size, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inner);
    EXPECT_EQ(read(c.inner).*(c.field), c.want);
  }
}

TEST_F(RunProps, ColoursAndUnderline) {
  EXPECT_EQ(read(R"(<w:color w:val="AUTO"/>)").color, doc::Color(doc::Color::Auto{}));
  EXPECT_EQ(read(R"(<w:color w:val="FF0000"/>)").color, doc::Color(Rgb(255, 0, 0)));
  EXPECT_EQ(read(R"(<w:color w:val="red"/>)").color, std::nullopt);
  EXPECT_EQ(read(R"(<w:color w:val="FF0000"/><w:color/>)").color, std::nullopt);
  // Without a theme the theme name gives way to w:val.
  EXPECT_EQ(read(R"(<w:color w:val="00FF00" w:themeColor="accent1"/>)").color, doc::Color(Rgb(0, 255, 0)));
  ctx.theme_colors.assign(12, Rgb(1, 2, 3));
  ctx.theme_colors[4] = Rgb(0x44, 0x72, 0xC4);
  EXPECT_EQ(read(R"(<w:color w:val="00FF00" w:themeColor="accent1"/>)").color, doc::Color(Rgb(0x44, 0x72, 0xC4)));

  CharProps u = read(R"(<w:u w:val="wavyDouble" w:color="auto"/>)");
  EXPECT_EQ(u.underline, doc::Underline::DoubleWave);
  EXPECT_EQ(u.underline_color, std::nullopt);
  CharProps odd = read(R"(<w:u w:val="squiggle" w:color="0000FF"/>)");
  EXPECT_EQ(odd.underline, doc::Underline::Single);
  EXPECT_EQ(odd.underline_color, Rgb(0, 0, 255));
  EXPECT_EQ(read(R"(<w:u w:color="0000FF" w:themeColor="accent1"/>)").underline_color, Rgb(0x44, 0x72, 0xC4));
  EXPECT_EQ(read(R"(<w:u w:color="0000FF"/>)").underline, std::nullopt);

  EXPECT_EQ(read(R"(<w:highlight w:val="darkCyan"/>)").highlight, doc::Highlight::Teal);
  EXPECT_EQ(read(R"(<w:highlight w:val="none"/>)").highlight, doc::Highlight::None);
  EXPECT_EQ(read(R"(<w:highlight w:val="sparkly"/>)").highlight, std::nullopt);
  EXPECT_EQ(read(R"(<w:shd w:val="clear" w:fill="ABCDEF"/>)").shading, Rgb(0xAB, 0xCD, 0xEF));
  EXPECT_EQ(read(R"(<w:shd w:val="clear" w:fill="auto"/>)").shading, std::nullopt);
  std::optional<doc::Border> border = read(R"(<w:bdr w:val="single" w:sz="8"/>)").border;
  ASSERT_TRUE(border);
  EXPECT_EQ(border->width, 1.0f);
}

TEST_F(RunProps, Fonts) {
  ctx.theme_minor_font = "Calibri";
  ctx.theme_major_font = "Cambria";
  ctx.theme_major_cs_font = "Times New Roman";
  EXPECT_EQ(read(R"(<w:rFonts w:asciiTheme="minorHAnsi" w:ascii="Arial"/>)").font, "Calibri");
  EXPECT_EQ(read(R"(<w:rFonts w:asciiTheme="majorEastAsia"/>)").font, "Cambria");
  EXPECT_EQ(read(R"(<w:rFonts w:asciiTheme="majorBidi"/>)").font, "Times New Roman");
  EXPECT_EQ(read(R"(<w:rFonts w:asciiTheme="mi"/>)").font, "Calibri");
  // An empty theme font counts as no result.
  ctx.theme_minor_font.clear();
  EXPECT_EQ(read(R"(<w:rFonts w:asciiTheme="minorHAnsi" w:ascii="Arial"/>)").font, "Arial");
  EXPECT_EQ(read(R"(<w:rFonts w:ascii="" w:hAnsi="Verdana"/>)").font, "Verdana");

  CharProps ea = read(R"(<w:rFonts w:hint="eastAsia" w:eastAsia="MS Mincho"/>)");
  EXPECT_EQ(ea.font, "MS Mincho");
  EXPECT_EQ(ea.font_ea, "MS Mincho");
  CharProps cs = read(R"(<w:rFonts w:hint="cs" w:cs="Arial"/>)");
  EXPECT_EQ(cs.font, "Arial");
  EXPECT_EQ(cs.font_cs, "Arial");
  EXPECT_EQ(read(R"(<w:rFonts w:ascii="Arial"/><w:rFonts w:hint="default"/>)").font, std::nullopt);
  std::string long_name(300, 'x');
  EXPECT_EQ(read(R"(<w:rFonts w:cs=")" + long_name + R"("/>)").font_cs, std::nullopt);
}

TEST_F(RunProps, StyleLangAndVerticalAlignment) {
  ctx.style_id_map["Heading1Char"] = "Heading1Char2";
  EXPECT_EQ(read(R"(<w:rStyle w:val="Heading1Char"/>)").style, "Heading1Char2");
  EXPECT_EQ(read(R"(<w:rStyle w:val="Emphasis"/>)").style, "Emphasis");
  EXPECT_EQ(read(R"(<w:rStyle w:val="Emphasis"/><w:rStyle w:val=""/>)").style, std::nullopt);

  CharProps lang = read(R"(<w:lang w:val="en-GB" w:bidi="ar-SA" w:eastAsia="ja-JP"/>)");
  EXPECT_EQ(lang.lang, "en-GB");
  EXPECT_EQ(lang.lang_bidi, "ar-SA");
  EXPECT_EQ(read(R"(<w:lang w:val=")" + std::string(70, 'a') + R"("/>)").lang, std::nullopt);

  EXPECT_EQ(read(R"(<w:vertAlign w:val="superscript"/>)").vert_align, doc::VertAlign::Superscript);
  EXPECT_EQ(read(R"(<w:vertAlign w:val="baseline"/>)").vert_align, doc::VertAlign::Baseline);
  EXPECT_EQ(read(R"(<w:vertAlign w:val="sideways"/>)").vert_align, doc::VertAlign::Baseline);
  EXPECT_EQ(read(R"(<w:vertAlign/>)").vert_align, std::nullopt);

  EXPECT_EQ(read(R"(<w14:ligatures w14:val="standardContextual"/>)").ligatures,
            (doc::Ligatures{true, true, false, false}));
  EXPECT_EQ(read(R"(<w14:ligatures w14:val="bogus"/>)").ligatures, std::nullopt);
}

TEST_F(RunProps, EastAsianLayout) {
  std::optional<doc::EastAsianLayout> combine = read(R"(<w:eastAsianLayout w:combine="on"/>)").east_asian_layout;
  ASSERT_TRUE(combine);
  EXPECT_EQ(combine->combine, true);
  EXPECT_EQ(combine->vert, std::nullopt);
  EXPECT_EQ(combine->id, std::nullopt);
  EXPECT_EQ(read(R"(<w:eastAsianLayout w:id="5000000000"/>)").east_asian_layout, std::nullopt);
  EXPECT_EQ(read(R"(<w:eastAsianLayout w:combine="On"/>)").east_asian_layout, std::nullopt);
  std::optional<doc::EastAsianLayout> full =
      read(R"(<w:eastAsianLayout w:id="-7" w:vert="false" w:vertCompress=" 1 " w:combineBrackets=" curly "/>)")
          .east_asian_layout;
  ASSERT_TRUE(full);
  EXPECT_EQ(full->id, -7);
  EXPECT_EQ(full->vert, false);
  EXPECT_EQ(full->vert_compress, true);
  EXPECT_EQ(full->combine_brackets, doc::CombineBrackets::Curly);
}

TEST_F(RunProps, TextEffects) {
  // A glow that sets nothing leaves no effects.
  EXPECT_EQ(read(R"(<w14:glow w14:rad="0"/>)").text_effects, std::nullopt);
  EXPECT_EQ(read(R"(<w14:numForm w14:val="lining"/>)").text_effects, std::nullopt);

  CharProps glow = read(R"(<w14:glow w14:rad="63500"><w14:srgbClr w14:val="FFC000"><w14:alpha w14:val="60000"/>)"
                        R"(</w14:srgbClr></w14:glow>)");
  ASSERT_TRUE(glow.text_effects && glow.text_effects->glow);
  EXPECT_FLOAT_EQ(glow.text_effects->glow->size, 5.0f);
  EXPECT_EQ(glow.text_effects->glow->color, Rgb(0xFF, 0xC0, 0x00));
  EXPECT_FLOAT_EQ(glow.text_effects->glow->transparency, 60.0f);

  // Scheme colours come from the context's scheme colours; missing ones from the defaults.
  CharProps shadow = read(R"(<w14:shadow w14:dir="-5400000" w14:dist="3810000" w14:blurRad="2540000">)"
                          R"(<w14:schemeClr w14:val="accent1"/></w14:shadow><w14:reflection/>)");
  ASSERT_TRUE(shadow.text_effects && shadow.text_effects->shadow && shadow.text_effects->reflection);
  EXPECT_FLOAT_EQ(shadow.text_effects->shadow->angle, 270.0f);
  EXPECT_FLOAT_EQ(shadow.text_effects->shadow->distance, 200.0f);
  EXPECT_FLOAT_EQ(shadow.text_effects->shadow->blur, 100.0f);
  EXPECT_EQ(shadow.text_effects->shadow->color, Rgb(0x15, 0x60, 0x82));
  EXPECT_FLOAT_EQ(shadow.text_effects->reflection->transparency, 50.0f);
  EXPECT_FLOAT_EQ(shadow.text_effects->reflection->size, 50.0f);

  CharProps outline = read(R"(<w14:textOutline w14:w="9525"><w14:gradFill><w14:gsLst>)"
                           R"(<w14:gs w14:pos="100000"><w14:srgbClr w14:val="0000FF"/></w14:gs>)"
                           R"(<w14:gs w14:pos="0"><w14:srgbClr w14:val="FF0000"/></w14:gs>)"
                           R"(<w14:gs w14:pos="50000"><w14:srgbClr w14:val="00FF00"/></w14:gs>)"
                           R"(</w14:gsLst></w14:gradFill></w14:textOutline>)");
  ASSERT_TRUE(outline.text_effects && outline.text_effects->outline);
  EXPECT_FLOAT_EQ(outline.text_effects->outline->width, 0.75f);
  EXPECT_EQ(outline.text_effects->outline->color, Rgb(0, 255, 0));

  CharProps fill = read(R"(<w14:textFill><w14:gradFill><w14:gsLst>)"
                        R"(<w14:gs w14:pos="100000"><w14:srgbClr w14:val="0000FF"/></w14:gs>)"
                        R"(<w14:gs w14:pos="0"><w14:srgbClr w14:val="FF0000"/></w14:gs>)"
                        R"(</w14:gsLst></w14:gradFill></w14:textFill>)");
  ASSERT_TRUE(fill.text_effects && fill.text_effects->fill);
  const auto* gradient = std::get_if<doc::TextFill::Gradient>(&fill.text_effects->fill->value);
  ASSERT_NE(gradient, nullptr);
  ASSERT_EQ(gradient->stops.size(), 2u);
  EXPECT_EQ(gradient->stops[0].pos, 0.0f);
  EXPECT_EQ(gradient->stops[1].pos, 100.0f);
  EXPECT_FLOAT_EQ(gradient->angle, 90.0f);
}

TEST(MapStyleId, MappedOrUnchanged) {
  PartMap parts;
  ReadContext ctx(parts);
  EXPECT_EQ(map_style_id(ctx, "Title"), "Title");
  ctx.style_id_map["a"] = "Normal";
  ctx.style_id_map["gone"] = "";
  EXPECT_EQ(map_style_id(ctx, "a"), "Normal");
  EXPECT_EQ(map_style_id(ctx, "gone"), "");
  EXPECT_EQ(map_style_id(ctx, "Title"), "Title");
}

}  // namespace
}  // namespace quiltavel::docx::run_props_test
