#include "docx/read/colors.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "docx/read/test_support/docx_builder.hpp"
#include "docx/xml/xml_parser.hpp"

namespace quiltavel::docx::colors_test {
namespace {

using doc::Rgb;

XmlElement parse(std::string_view root, std::string_view inner, std::string_view attrs = {}) {
  auto parsed = parse_xml_part(testing::xml_part(root, inner, attrs));
  EXPECT_TRUE(parsed.has_value());
  return parsed ? *parsed : XmlElement{};
}

constexpr Rgb rgb(std::uint32_t v) {
  return Rgb{static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
}

// dk1, lt1, dk2, lt2, accent1..6, hlink, folHlink with distinct values.
std::vector<Rgb> full_theme() {
  return {rgb(0x000000), rgb(0xFFFFFF), rgb(0x44546A), rgb(0xE7E6E6), rgb(0x4472C4), rgb(0xED7D31),
          rgb(0xA5A5A5), rgb(0xFFC000), rgb(0x5B9BD5), rgb(0x70AD47), rgb(0x0563C1), rgb(0x954F72)};
}

// Theme colours, modifiers and every base element, read through their containers.
TEST(ReadColour, BaseElementsAndModifiers) {
  const std::vector<Rgb> theme = full_theme();
  const std::vector<Rgb> short_theme(theme.begin(), theme.begin() + 4);
  struct Case {
    std::string name;
    std::string root;
    std::string inner;
    std::vector<Rgb> theme;
    std::optional<Rgb> want;
  };
  const Case cases[] = {
      {"accent1 lumMod 75%", "a:solidFill", R"(<a:schemeClr val="accent1"><a:lumMod val="75000"/></a:schemeClr>)",
       theme, rgb(0x2F5597)},
      {"accent1 beyond a short theme", "a:solidFill",
       R"(<a:schemeClr val="accent1"><a:lumMod val="75000"/></a:schemeClr>)", short_theme, std::nullopt},
      {"bg1 is lt1", "a:solidFill", R"(<a:schemeClr val="bg1"/>)", theme, theme[1]},
      {"tx2 is dk2", "a:solidFill", R"(<a:schemeClr val="tx2"/>)", theme, theme[2]},
      {"phClr has no index", "a:solidFill", R"(<a:schemeClr val="phClr"/>)", theme, std::nullopt},
      {"tint 50%", "a:solidFill", R"(<a:srgbClr val="FF0000"><a:tint val="50000"/></a:srgbClr>)", {}, rgb(0xFF8080)},
      {"shade 50%", "a:solidFill", R"(<a:srgbClr val="FF0000"><a:shade val="50000"/></a:srgbClr>)", {}, rgb(0x800000)},
      {"tint clamped to 10", "a:solidFill", R"(<a:srgbClr val="C8FFC8"><a:tint val="2000000"/></a:srgbClr>)", {},
       rgb(0x00FF00)},
      {"alpha leaves the colour", "a:solidFill", R"(<a:srgbClr val="123456"><a:alpha val="50000"/></a:srgbClr>)", {},
       rgb(0x123456)},
      {"hsl hue 120", "a:fgClr", R"(<a:hslClr hue="7200000" sat="100000" lum="50000"/>)", {}, rgb(0x00FF00)},
      {"hsl full turn", "a:fgClr", R"(<a:hslClr hue="21600000" sat="100000" lum="50000"/>)", {}, rgb(0xFF0000)},
      {"scrgb red", "a:solidFill", R"(<a:scrgbClr r="100000" g="0" b="0"/>)", {}, rgb(0xFF0000)},
      {"scrgb half", "a:solidFill", R"(<a:scrgbClr r="50000" g="0" b="0"/>)", {}, Rgb{188, 0, 0}},
      {"sysClr lastClr", "a:solidFill", R"(<a:sysClr val="windowText" lastClr="1F1F1F"/>)", {}, rgb(0x1F1F1F)},
      {"sysClr by name", "a:solidFill", R"(<a:sysClr val="windowText"/>)", {}, rgb(0x000000)},
      {"sysClr unknown", "a:solidFill", R"(<a:sysClr val="activeCaption"/>)", {}, std::nullopt},
      {"prstClr lower-cased", "a:solidFill", R"(<a:prstClr val="ltGray"/>)", {}, rgb(0xD3D3D3)},
      {"prstClr unknown", "a:solidFill", R"(<a:prstClr val="aliceBlue"/>)", {}, std::nullopt},
      {"bad srgb", "a:solidFill", R"(<a:srgbClr val="red"/>)", {}, std::nullopt},
      {"no colour child", "a:solidFill", "<a:ext/>", {}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(read_colour(parse(c.root, c.inner), c.theme), c.want);
  }
}

// Hues wrap around the circle in both directions.
TEST(ReadColour, HslHueWraps) {
  auto hsl = [](std::string_view hue) {
    return read_colour(parse("a:hslClr", "", std::string("hue=\"") + std::string(hue) + "\" sat=\"100000\" lum=\"50000\""),
                       {});
  };
  ASSERT_TRUE(hsl("16200000").has_value());
  EXPECT_EQ(hsl("-5400000"), hsl("16200000"));
  EXPECT_EQ(hsl("21600000"), hsl("0"));
  EXPECT_EQ(hsl("16200000")->b, 255);
  EXPECT_EQ(hsl("16200000")->g, 0);
}

TEST(ReadColour, AcceptsTheColourElementItself) {
  EXPECT_EQ(read_colour(parse("a:srgbClr", "", R"(val="00FF00")"), {}), rgb(0x00FF00));
}

// The first gradient stop in document order is the fill's colour, not the lowest position.
TEST(FillColour, FirstStopPatternAndNoFill) {
  XmlElement grad = parse("a:gradFill",
                          R"(<a:gsLst><a:gs pos="100000"><a:srgbClr val="0000FF"/></a:gs>)"
                          R"(<a:gs pos="0"><a:srgbClr val="FF0000"/></a:gs></a:gsLst>)");
  EXPECT_EQ(fill_colour(grad, {}), rgb(0x0000FF));
  EXPECT_EQ(fill_colour(parse("a:pattFill", R"(<a:bgClr><a:srgbClr val="111111"/></a:bgClr>)"
                                            R"(<a:fgClr><a:srgbClr val="222222"/></a:fgClr>)"),
                        {}),
            rgb(0x222222));
  EXPECT_EQ(fill_colour(parse("a:gradFill", ""), {}), std::nullopt);
  EXPECT_EQ(fill_colour(parse("a:noFill", ""), {}), std::nullopt);
  EXPECT_EQ(fill_colour(parse("a:blipFill", R"(<a:srgbClr val="222222"/>)"), {}), std::nullopt);
}

TEST(ShapeFillColour, FirstFillChildDecides) {
  EXPECT_EQ(shape_fill_colour(parse("a:spPr", R"(<a:noFill/><a:solidFill><a:srgbClr val="FF0000"/></a:solidFill>)"), {}),
            rgb(0xFF0000));
  EXPECT_EQ(shape_fill_colour(parse("a:spPr", R"(<a:noFill/>)"), {}), std::nullopt);
  EXPECT_EQ(shape_fill_colour(parse("a:spPr", R"(<a:ln><a:solidFill><a:srgbClr val="FF0000"/></a:solidFill></a:ln>)"), {}),
            std::nullopt);
}

TEST(HslConversions, RoundTripAndGreys) {
  Hsl hsl = rgb_to_hsl(rgb(0x4472C4));
  EXPECT_EQ(hsl_to_rgb(hsl), rgb(0x4472C4));
  EXPECT_EQ(hsl_to_rgb(0.0, 0.0, 0.5), Rgb(128, 128, 128));
  EXPECT_EQ(apply_lum_off(rgb(0x000000), 0.4), Rgb(102, 102, 102));
  EXPECT_EQ(apply_lum_mod(rgb(0xFFFFFF), 2.0), rgb(0xFFFFFF));
}

TEST(ColourByName, LowerCasedExactNames) {
  EXPECT_EQ(colour_by_name("Navy"), rgb(0x000080));
  EXPECT_EQ(colour_by_name("DarkGrey"), rgb(0xA9A9A9));
  EXPECT_EQ(colour_by_name(" red"), std::nullopt);
  EXPECT_EQ(colour_by_name("#FF0000"), std::nullopt);
  EXPECT_EQ(colour_by_name("reddish"), std::nullopt);
}

TEST(ParseVmlColour, Forms) {
  struct Case {
    std::string text;
    std::optional<Rgb> want;
  };
  const Case cases[] = {
      {"#FFF", rgb(0xFFFFFF)},
      {"fff", rgb(0xFFFFFF)},
      {"#00ff00", rgb(0x00FF00)},
      {"red [10]", rgb(0xFF0000)},
      {"rgb(100%, 0%, 50%)", rgb(0xFF0080)},
      {"rgb(255,128,0))", rgb(0xFF8000)},
      {"rgba(1,2,3,0.5)", Rgb(1, 2, 3)},
      {"rgb(300,-5,12.4)", Rgb(255, 0, 12)},
      {"rgb(1,2)", std::nullopt},
      {"#red", std::nullopt},
      {"   ", std::nullopt},
      {"#12345", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parse_vml_colour(c.text), c.want);
  }
}

TEST(ReadW14Colour, SchemeDefaultsModifiersAndAlpha) {
  XmlElement accent = parse("w14:solidFill", R"(<w14:schemeClr w14:val="accent1"/>)");
  EXPECT_EQ(read_w14_colour(accent.children, {}), std::pair(rgb(0x156082), 0.0f));
  EXPECT_EQ(read_w14_colour(accent.children, full_theme()), std::pair(rgb(0x4472C4), 0.0f));

  XmlElement alpha = parse("w14:solidFill", R"(<w14:srgbClr w14:val="FF0000"><w14:alpha w14:val="20000"/>)"
                                            R"(<w14:alpha w14:val="150000"/></w14:srgbClr>)");
  EXPECT_EQ(read_w14_colour(alpha.children, {}), std::pair(rgb(0xFF0000), 100.0f));

  XmlElement lum = parse("w14:solidFill", R"(<w14:srgbClr w14:val="000000"><w14:lumOff w14:val="40000"/>)"
                                          R"(<w14:tint w14:val="10000"/></w14:srgbClr>)");
  EXPECT_EQ(read_w14_colour(lum.children, {}), std::pair(Rgb(102, 102, 102), 0.0f));

  EXPECT_EQ(read_w14_colour(parse("w14:solidFill", "<w14:srgbClr/>").children, {}), std::nullopt);
  EXPECT_EQ(read_w14_colour(parse("w14:solidFill", R"(<w14:schemeClr w14:val="phClr"/>)").children, {}), std::nullopt);
}

}  // namespace
}  // namespace quiltavel::docx::colors_test
