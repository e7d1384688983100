#include "docx/read/borders_shading.hpp"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

#include "docx/read/colors.hpp"
#include "docx/read/read_context.hpp"
#include "docx/read/test_support/docx_builder.hpp"
#include "docx/xml/xml_parser.hpp"

namespace quiltavel::docx::borders_shading_test {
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

class ThemeColours : public ::testing::Test {
 protected:
  ThemeColours() : ctx(parts) {
    ctx.theme_colors = {rgb(0x000000), rgb(0xFFFFFF), rgb(0x44546A), rgb(0xE7E6E6), rgb(0x4472C4), rgb(0xED7D31),
                        rgb(0xA5A5A5), rgb(0xFFC000), rgb(0x5B9BD5), rgb(0x70AD47), rgb(0x0563C1), rgb(0x954F72)};
  }
  std::optional<Rgb> colour(std::string_view attrs) {
    return resolve_theme_color(ctx, parse("w:color", "", attrs), "w:themeColor", "w:themeTint", "w:themeShade");
  }
  PartMap parts;
  ReadContext ctx;
};

TEST(ReadBorder, DefaultsUnitsAndClamps) {
  doc::Border plain = read_border(parse("w:top", ""));
  EXPECT_EQ(plain.style, doc::BorderStyle::Single);
  EXPECT_EQ(plain.width, 0.5f);
  EXPECT_EQ(plain.color, std::nullopt);
  EXPECT_EQ(plain.space, 0.0f);

  struct Case {
    std::string attrs;
    doc::BorderStyle style;
    float width;
    float space;
    std::optional<Rgb> color;
  };
  const Case cases[] = {
      {R"(w:val="single" w:sz="4")", doc::BorderStyle::Single, 0.5f, 0.0f, std::nullopt},
      {R"(w:val="double" w:sz="200" w:space="40")", doc::BorderStyle::Double, 12.0f, 31.0f, std::nullopt},
      {R"(w:val="nil" w:sz="1pt")", doc::BorderStyle::None, 1.0f, 0.0f, std::nullopt},
      {R"(w:val="thinThickSmallGap" w:sz="junk")", doc::BorderStyle::Single, 0.5f, 0.0f, std::nullopt},
      {R"(w:val="doubleWave" w:color="FF0000")", doc::BorderStyle::Wave, 0.5f, 0.0f, rgb(0xFF0000)},
      {R"(w:val="dashSmallGap" w:color="auto" w:space="-3")", doc::BorderStyle::Dashed, 0.5f, 0.0f, std::nullopt},
      {R"(w:val="single" w:color="FF00" w:themeColor="accent1")", doc::BorderStyle::Single, 0.5f, 0.0f, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attrs);
    doc::Border b = read_border(parse("w:top", "", c.attrs));
    EXPECT_EQ(b.style, c.style);
    EXPECT_FLOAT_EQ(b.width, c.width);
    EXPECT_FLOAT_EQ(b.space, c.space);
    EXPECT_EQ(b.color, c.color);
  }
}

// Sides are matched by local name with aliases; the later of two wins.
TEST(ReadBorders, SidesAndAliases) {
  doc::Borders b = read_borders(parse("w:pBdr", R"(<w:start w:sz="8"/><w:left w:sz="16"/><w:end w:sz="24"/>)"
                                                R"(<w:insideH w:sz="32"/><w:insideV w:sz="40"/><w:bar w:sz="48"/>)"));
  ASSERT_TRUE(b.left && b.right && b.between && b.inside_v);
  EXPECT_EQ(b.left->width, 2.0f);
  EXPECT_EQ(b.right->width, 3.0f);
  EXPECT_EQ(b.between->width, 4.0f);
  EXPECT_EQ(b.inside_v->width, 5.0f);
  EXPECT_FALSE(b.top);
  EXPECT_FALSE(b.bottom);
}

TEST_F(ThemeColours, ShadingOrder) {
  struct Case {
    std::string attrs;
    std::optional<Rgb> want;
  };
  const Case cases[] = {
      {R"(w:val="clear" w:fill="auto" w:color="FF0000")", std::nullopt},
      {R"(w:val="solid" w:fill="auto" w:color="00FF00")", rgb(0x00FF00)},
      {R"(w:val="solid" w:themeColor="accent2")", rgb(0xED7D31)},
      {R"(w:val="solid" w:fill="123456" w:themeColor="accent2")", rgb(0x123456)},
      {R"(w:val="clear" w:themeFill="accent1" w:fill="FF0000")", rgb(0x4472C4)},
      {R"(w:val="clear" w:fill="ABCDEF")", rgb(0xABCDEF)},
      // Patterns blend their colour over their fill by the share they cover.
      {R"(w:val="pct50" w:color="00FF00")", rgb(0x80FF80)},
      {R"(w:val="pct5" w:color="auto" w:fill="auto")", rgb(0xF2F2F2)},
      {R"(w:val="pct5" w:color="auto" w:fill="FFC000")", rgb(0xF2B600)},
      {R"(w:val="reverseDiagStripe" w:color="000000" w:themeColor="accent1" w:fill="auto")", rgb(0xA2B9E2)},
      {R"(w:val="pct25" w:color="000000" w:themeFill="accent2")", rgb(0xB25E25)},
      {R"(w:val="pct0" w:color="000000" w:fill="ABCDEF")", rgb(0xABCDEF)},
      {R"(w:val="nil" w:fill="ABCDEF")", rgb(0xABCDEF)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attrs);
    EXPECT_EQ(read_shading(ctx, parse("w:shd", "", c.attrs)), c.want);
  }
}

TEST_F(ThemeColours, NamesMappingTintAndShade) {
  EXPECT_EQ(colour(R"(w:themeColor="accent1")"), rgb(0x4472C4));
  EXPECT_EQ(colour(R"(w:themeColor="followedHyperlink")"), rgb(0x954F72));
  EXPECT_EQ(colour(R"(w:themeColor="Accent1")"), std::nullopt);
  EXPECT_EQ(colour(R"(w:themeColor="none")"), std::nullopt);
  EXPECT_EQ(colour(""), std::nullopt);

  // The mapping redirects text1 but never dark1.
  std::array<std::uint8_t, 12> map{1, 0, 3, 2, 4, 5, 6, 7, 8, 9, 10, 11};
  ctx.color_map = map;
  EXPECT_EQ(colour(R"(w:themeColor="text1")"), rgb(0xFFFFFF));
  EXPECT_EQ(colour(R"(w:themeColor="dark1")"), rgb(0x000000));
  ctx.color_map.reset();

  // Tint 0x99 on black: lightness 1 - 0.6 = 0.4.
  ctx.theme_colors[4] = rgb(0x000000);
  EXPECT_EQ(colour(R"(w:themeColor="accent1" w:themeTint="99")"), Rgb(102, 102, 102));
  // Shade BF on white: lightness 191/255.
  ctx.theme_colors[4] = rgb(0xFFFFFF);
  EXPECT_EQ(colour(R"(w:themeColor="accent1" w:themeShade="BF")"), Rgb(191, 191, 191));
  // An unreadable fraction applies nothing.
  EXPECT_EQ(colour(R"(w:themeColor="accent1" w:themeShade="1FF")"), rgb(0xFFFFFF));
}

TEST_F(ThemeColours, NoThemeGivesNoColour) {
  ctx.theme_colors.clear();
  EXPECT_EQ(colour(R"(w:themeColor="accent1")"), std::nullopt);
  ctx.theme_colors = {rgb(0x111111), rgb(0x222222), rgb(0x333333), rgb(0x444444)};
  EXPECT_EQ(colour(R"(w:themeColor="accent1")"), std::nullopt);
  EXPECT_EQ(colour(R"(w:themeColor="light2")"), rgb(0x444444));
}

TEST(ReadThemeFraction, HexBytes) {
  auto fraction = [](std::string_view value) {
    return read_theme_fraction(parse("w:color", "", std::string("w:t=\"") + std::string(value) + "\""), "w:t");
  };
  EXPECT_EQ(fraction("FF"), 1.0);
  EXPECT_EQ(fraction(" +0080 "), 128.0 / 255.0);
  EXPECT_EQ(fraction("bf"), 191.0 / 255.0);
  EXPECT_EQ(fraction("1FF"), std::nullopt);
  EXPECT_EQ(fraction("+"), std::nullopt);
  EXPECT_EQ(fraction("-"), std::nullopt);
  EXPECT_EQ(fraction("-5"), std::nullopt);
  EXPECT_EQ(fraction(""), std::nullopt);
  EXPECT_EQ(read_theme_fraction(parse("w:color", ""), "w:t"), std::nullopt);
}

}  // namespace
}  // namespace quiltavel::docx::borders_shading_test
