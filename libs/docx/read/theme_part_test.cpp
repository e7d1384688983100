#include "docx/read/theme_part.hpp"

#include <gtest/gtest.h>

#include "docx/read/test_support/docx_builder.hpp"

namespace quiltavel::docx::theme_part_test {
namespace {

using testing::build_docx_parts;
using testing::related_part;
using testing::xml_part;

constexpr std::string_view kThemePart = "word/theme/theme1.xml";

PartMap theme_package(std::string_view theme_inner, std::string_view root_attrs = "name=\"Office Theme\"") {
  return build_docx_parts("", {related_part(std::string(kThemePart), xml_part("a:theme", theme_inner, root_attrs),
                                            "theme", "rIdTheme")});
}

std::string slot(std::string_view name, std::string_view colour) {
  return "<a:" + std::string(name) + ">" + std::string(colour) + "</a:" + std::string(name) + ">";
}

// Slots are filled from a:srgbClr, else a:sysClr's lastClr; unusable slots keep
// the earlier colour and a short list is padded with black to twelve.
TEST(ReadThemePart, ReadsSchemeColoursWithFallbacks) {
  const std::string scheme = "<a:themeElements><a:clrScheme name=\"x\">" +
                             slot("dk1", "<a:sysClr val=\"windowText\" lastClr=\"000000\"/>") +
                             slot("lt1", "<a:sysClr val=\"window\"/>") +
                             slot("dk2", "<a:srgbClr val=\"zz\"/><a:sysClr val=\"x\" lastClr=\"102030\"/>") +
                             slot("accent2", "<a:srgbClr val=\" #ED7D31\"/>") + "</a:clrScheme></a:themeElements>";
  const PartMap parts = theme_package(scheme);
  ReadContext ctx(parts);
  ctx.doc.settings.theme_colors = {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}};
  read_theme_part(ctx, kThemePart);

  std::vector<doc::Rgb> expected(12, doc::Rgb{0, 0, 0});
  expected[1] = {2, 2, 2};           // a:sysClr without lastClr keeps the slot
  expected[2] = {0x10, 0x20, 0x30};  // invalid a:srgbClr falls back to a:sysClr
  expected[5] = {0xED, 0x7D, 0x31};
  EXPECT_EQ(ctx.doc.settings.theme_colors, expected);
  EXPECT_EQ(ctx.theme_colors, expected);
  EXPECT_EQ(ctx.scheme_colors, expected);
  EXPECT_EQ(ctx.doc.settings.theme_name, "Office Theme");
}

TEST(ReadThemePart, ReadsFontsAndKeepsDefaultsForEmptyTypefaces) {
  const PartMap parts = theme_package(
      "<a:themeElements><a:fontScheme name=\"f\">"
      "<a:majorFont><a:latin typeface=\"Calibri Light\"/></a:majorFont>"
      "<a:minorFont><a:latin typeface=\"\"/><a:cs typeface=\"Arial\"/></a:minorFont>"
      "</a:fontScheme></a:themeElements>");
  ReadContext ctx(parts);
  const doc::Settings before = ctx.doc.settings;
  read_theme_part(ctx, kThemePart);

  EXPECT_EQ(ctx.doc.settings.major_font, "Calibri Light");
  EXPECT_EQ(ctx.doc.settings.minor_font, before.minor_font);
  EXPECT_EQ(ctx.theme_major_font, "Calibri Light");
  EXPECT_EQ(ctx.theme_minor_font, before.minor_font);
  EXPECT_EQ(ctx.theme_major_cs_font, "");
  EXPECT_EQ(ctx.theme_minor_cs_font, "Arial");
  // No colour scheme: the context's theme colours stay empty, the scheme copy is the default.
  EXPECT_TRUE(ctx.theme_colors.empty());
  EXPECT_EQ(ctx.scheme_colors, before.theme_colors);
}

TEST(ReadThemePart, WithoutThemeElementsOnlyTheNameIsRead) {
  const PartMap parts = theme_package("<a:objectDefaults/>", "name=\"Plain\"");
  ReadContext ctx(parts);
  const doc::Settings before = ctx.doc.settings;
  read_theme_part(ctx, kThemePart);
  doc::Settings expected = before;
  expected.theme_name = "Plain";
  EXPECT_EQ(ctx.doc.settings, expected);
  EXPECT_TRUE(ctx.scheme_colors.empty());
  EXPECT_TRUE(ctx.theme_major_font.empty());
}

TEST(ReadThemePart, MissingOrMalformedPartChangesNothing) {
  PartMap parts = theme_package("<a:themeElements><a:clrScheme>" + slot("dk1", "<a:srgbClr val=\"FF0000\"/>") +
                                "</a:clrScheme></a:themeElements>");
  parts[std::string(kThemePart)] = make_shared_bytes(std::string_view("<a:theme"));
  ReadContext ctx(parts);
  const doc::Settings before = ctx.doc.settings;
  read_theme_part(ctx, kThemePart);
  read_theme_part(ctx, "word/theme/missing.xml");
  EXPECT_EQ(ctx.doc.settings, before);
  EXPECT_TRUE(ctx.theme_colors.empty());
}

}  // namespace
}  // namespace quiltavel::docx::theme_part_test
