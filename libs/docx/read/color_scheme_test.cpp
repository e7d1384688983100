#include "docx/read/color_scheme.hpp"

#include <gtest/gtest.h>

#include "docx/read/test_support/docx_builder.hpp"

namespace quiltavel::docx::color_scheme_test {
namespace {

using testing::build_docx_parts;
using testing::related_part;
using testing::xml_part;

TEST(ReadColorSchemeMapping, MapsNamedSlotsAndKeepsDefaultsForUnknownValues) {
  const PartMap parts = build_docx_parts(
      "", {testing::settings_part("<w:clrSchemeMapping w:t1=\"light1\" w:bg1=\"dark1\" w:t2=\"Dark1\" "
                                  "w:followedHyperlink=\"accent6\"/>")});
  ReadContext ctx(parts);
  ctx.read_color_scheme_mapping("word/settings.xml");
  ASSERT_TRUE(ctx.color_map);
  std::array<std::uint8_t, 12> expected = kDefaultColorMap;
  expected[0] = 1;
  expected[1] = 0;
  expected[11] = 9;
  EXPECT_EQ(*ctx.color_map, expected);
}

TEST(ReadColorSchemeMapping, LeavesMapUnsetWithoutMappingOrPart) {
  const PartMap parts = build_docx_parts("", {testing::settings_part("<w:zoom w:percent=\"100\"/>")});
  ReadContext ctx(parts);
  ctx.read_color_scheme_mapping("word/settings.xml");
  EXPECT_FALSE(ctx.color_map);
  ctx.read_color_scheme_mapping("word/none.xml");
  EXPECT_FALSE(ctx.color_map);
}

std::string font(std::string_view name_attr, std::string_view family) {
  return "<w:font" + std::string(name_attr) + "><w:family w:val=\"" + std::string(family) + "\"/></w:font>";
}

TEST(ReadRomanFonts, ListsRomanFontsWithNamesInOrder) {
  const std::string table = font(" w:name=\"Times New Roman\"", "roman") + font(" w:name=\"Arial\"", "swiss") +
                            font("", "roman") + font(" w:name=\"Cambria\"", "roman") +
                            font(" w:name=\"Georgia\"", "Roman");
  const PartMap parts = build_docx_parts(
      "", {related_part("word/fontTable.xml", xml_part("w:fonts", table), "fontTable", "rIdF")});
  ReadContext ctx(parts);
  ctx.doc.settings.roman_fonts = {"stale"};
  ctx.read_roman_fonts("word/fontTable.xml");
  EXPECT_EQ(ctx.doc.settings.roman_fonts, (std::vector<std::string>{"Times New Roman", "Cambria"}));
}

TEST(ReadRomanFonts, StopsAtTwoThousandNames) {
  std::string table;
  for (int i = 0; i < 2'500; ++i) table += font(" w:name=\"F" + std::to_string(i) + "\"", "roman");
  const PartMap parts = build_docx_parts(
      "", {related_part("word/fontTable.xml", xml_part("w:fonts", table), "fontTable", "rIdF")});
  ReadContext ctx(parts);
  ctx.read_roman_fonts("word/fontTable.xml");
  ASSERT_EQ(ctx.doc.settings.roman_fonts.size(), 2'000u);
  EXPECT_EQ(ctx.doc.settings.roman_fonts.back(), "F1999");
}

TEST(AttrEntry, KeepsValuesOfOneTo1024Bytes) {
  XmlElement element{"w:documentProtection",
                     {{"w:edit", "readOnly"}, {"w:hash", ""}, {"w:salt", std::string(1'025, 'a')},
                      {"w:spinCount", std::string(1'024, '7')}},
                     {}};
  EXPECT_EQ(attr_entry(element, "w:edit"), (std::pair<std::string, std::string>("w:edit", "readOnly")));
  EXPECT_FALSE(attr_entry(element, "w:hash"));
  EXPECT_FALSE(attr_entry(element, "w:salt"));
  EXPECT_FALSE(attr_entry(element, "w:absent"));
  EXPECT_TRUE(attr_entry(element, "w:spinCount"));
}

TEST(MediaLookup, StoresThePictureOfARelationshipId) {
  const PartMap parts = build_docx_parts("", {related_part("word/media/chart.png", "PNG", "image", "rIdPic")});
  ReadContext ctx(parts);
  const Relationships rels = read_relationships(parts, "word/document.xml");
  const MediaLookup lookup = make_media_lookup(ctx, rels);
  EXPECT_EQ(lookup("rIdPic"), "chart.png");
  EXPECT_FALSE(lookup("rIdNone"));
  EXPECT_EQ(ctx.doc.media.size(), 1u);
}

}  // namespace
}  // namespace quiltavel::docx::color_scheme_test
