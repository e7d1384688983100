#include "docx/read/styles_part.hpp"

#include <gtest/gtest.h>

#include "doc/style_sheet.hpp"
#include "docx/read/test_support/docx_builder.hpp"

namespace quiltavel::docx::styles_part_test {
namespace {

using testing::build_docx_parts;
using testing::styles_part;

constexpr std::string_view kStyles = "word/styles.xml";

struct Read {
  PartMap parts;
  std::unique_ptr<ReadContext> ctx;
};

Read read_styles(std::string_view inner) {
  Read read{build_docx_parts("", {styles_part(inner)}), nullptr};
  read.ctx = std::make_unique<ReadContext>(read.parts);
  EXPECT_TRUE(read_styles_part(*read.ctx, kStyles));
  return read;
}

std::string style(std::string_view attrs, std::string_view inner = "") {
  return "<w:style " + std::string(attrs) + ">" + std::string(inner) + "</w:style>";
}

// The default paragraph style of a part without "Normal" is renamed, and every
// reference to it follows.
TEST(ReadStylesPart, RenamesTheDefaultParagraphStyleToNormal) {
  auto read = read_styles(style("w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Standard\"",
                                "<w:name w:val=\"Standard\"/><w:qFormat/>") +
                          style("w:type=\"paragraph\" w:styleId=\"Body\"",
                                "<w:basedOn w:val=\"Standard\"/><w:next w:val=\"Standard\"/>"));
  const doc::StyleSheet& sheet = read.ctx->doc.styles;
  ASSERT_EQ(sheet.styles.size(), 2u);
  EXPECT_EQ(sheet.styles[0].id, "Normal");
  EXPECT_EQ(sheet.styles[0].name, "Standard");
  EXPECT_FALSE(sheet.styles[0].is_default);
  EXPECT_EQ(sheet.styles[1].based_on, "Normal");
  EXPECT_EQ(sheet.styles[1].next, "Normal");
  EXPECT_EQ(read.ctx->style_id_map.at("Standard"), "Normal");
}

TEST(ReadStylesPart, KeepsIdsWhenNormalExistsAndFlagsOtherDefaults) {
  auto read = read_styles(style("w:type=\"paragraph\" w:default=\"true\" w:styleId=\"Other\"", "<w:qFormat/>") +
                          style("w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"") +
                          style("w:type=\"character\" w:default=\"1\" w:styleId=\"DefaultParagraphFont\""));
  const doc::StyleSheet& sheet = read.ctx->doc.styles;
  EXPECT_TRUE(read.ctx->style_id_map.empty());
  ASSERT_NE(sheet.get("Other"), nullptr);
  EXPECT_TRUE(sheet.get("Other")->is_default);
  EXPECT_FALSE(sheet.get("Normal")->is_default);
  EXPECT_FALSE(sheet.get("DefaultParagraphFont")->is_default);
}

TEST(ReadStylesPart, DocumentDefaults) {
  struct Case {
    const char* name;
    std::string inner;
    float size;
    bool para_present;
  };
  const Case cases[] = {
      {"no defaults", "", 10.0f, false},
      {"size 24 half-points", "<w:docDefaults><w:rPrDefault><w:rPr><w:sz w:val=\"24\"/></w:rPr></w:rPrDefault>"
                              "</w:docDefaults>", 12.0f, false},
      {"empty pPrDefault", "<w:docDefaults><w:pPrDefault/></w:docDefaults>", 10.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto read = read_styles(c.inner + style("w:type=\"paragraph\" w:styleId=\"Normal\"", "<w:qFormat/>"));
    const doc::StyleSheet& sheet = read.ctx->doc.styles;
    EXPECT_EQ(sheet.default_chr.size, c.size);
    EXPECT_EQ(sheet.default_para_present, c.para_present);
    EXPECT_EQ(sheet.default_para, doc::ParaProps{});
  }
}

TEST(ReadStylesPart, ReadsNamesKindsAndFlags) {
  struct Case {
    std::string id;
    std::string markup;
    std::string name;
    doc::StyleKind kind;
  };
  const std::vector<Case> cases = {
      {"H3", style("w:styleId=\"H3\"", "<w:name w:val=\"heading 3\"/>"), "Heading 3", doc::StyleKind::Paragraph},
      {"H12", style("w:styleId=\"H12\"", "<w:name w:val=\"heading 12\"/>"), "heading 12", doc::StyleKind::Paragraph},
      {"HU", style("w:styleId=\"HU\"", "<w:name w:val=\"Heading 3\"/>"), "Heading 3", doc::StyleKind::Paragraph},
      {"FT", style("w:styleId=\"FT\"", "<w:name w:val=\"footnote text\"/>"), "Footnote Text",
       doc::StyleKind::Paragraph},
      {"FT2", style("w:styleId=\"FT2\"", "<w:name w:val=\"Footnote text\"/>"), "Footnote text",
       doc::StyleKind::Paragraph},
      {"T1", style("w:styleId=\"T1\" w:type=\"character\"", "<w:name w:val=\"toc 1\"/>"), "TOC 1",
       doc::StyleKind::Character},
      {"Tab", style("w:styleId=\"Tab\" w:type=\"Table\"", "<w:name/>"), "Tab", doc::StyleKind::Paragraph},
      {"L", style("w:styleId=\"L\" w:type=\"numbering\"", "<w:name w:val=\"\"/>"), "", doc::StyleKind::Numbering},
  };
  std::string inner;
  for (const Case& c : cases) inner += c.markup;
  auto read = read_styles(inner);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const doc::Style* s = read.ctx->doc.styles.get(c.id);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->name, c.name);
    EXPECT_EQ(s->kind, c.kind);
  }
}

TEST(ReadStylesPart, ReadsPriorityFlagsAndReferences) {
  auto read = read_styles(
      style("w:styleId=\"A\" w:customStyle=\"1\"",
            "<w:uiPriority w:val=\"-5\"/><w:qFormat/><w:semiHidden w:val=\"0\"/><w:hidden/><w:locked w:val=\"off\"/>"
            "<w:basedOn w:val=\"A\"/><w:link w:val=\"AChar\"/>") +
      style("w:styleId=\"B\" w:customStyle=\"yes\"", "<w:uiPriority w:val=\"99\"/><w:semiHidden/>") +
      style("w:styleId=\"C\"", "<w:uiPriority w:val=\"high\"/><w:basedOn w:val=\"\"/>"));
  const doc::StyleSheet& sheet = read.ctx->doc.styles;
  const doc::Style& a = *sheet.get("A");
  EXPECT_EQ(a.priority, 0u);
  EXPECT_TRUE(a.quick);
  EXPECT_TRUE(a.hidden);
  EXPECT_FALSE(a.locked);
  EXPECT_FALSE(a.builtin);
  EXPECT_FALSE(a.based_on);
  EXPECT_EQ(a.linked, "AChar");
  const doc::Style& b = *sheet.get("B");
  EXPECT_EQ(b.priority, 99u);
  EXPECT_TRUE(b.hidden);
  EXPECT_TRUE(b.builtin);
  EXPECT_FALSE(b.quick);
  const doc::Style& c = *sheet.get("C");
  EXPECT_FALSE(c.priority);
  EXPECT_FALSE(c.based_on);
}

// A later definition of an id replaces the earlier one at its place.
TEST(ReadStylesPart, LaterDuplicateReplacesInPlace) {
  auto read = read_styles(style("w:styleId=\"X\"", "<w:name w:val=\"first\"/><w:qFormat/>") +
                          style("w:styleId=\"Y\"") + style("w:styleId=\"X\"", "<w:name w:val=\"second\"/>") +
                          style("w:type=\"paragraph\"", "<w:name w:val=\"no id\"/>"));
  const auto& styles = read.ctx->doc.styles.styles;
  ASSERT_GE(styles.size(), 2u);
  EXPECT_EQ(styles[0].id, "X");
  EXPECT_EQ(styles[0].name, "second");
  EXPECT_EQ(styles[1].id, "Y");
  EXPECT_EQ(read.ctx->doc.styles.get("no id"), nullptr);
}

TEST(ReadStylesPart, WholeTableRegionMergesIntoTheStyle) {
  auto read = read_styles(style("w:type=\"table\" w:styleId=\"Grid\"",
                                "<w:qFormat/><w:tblStylePr w:type=\"wholeTable\"><w:rPr><w:b/></w:rPr></w:tblStylePr>"));
  const doc::Style& grid = *read.ctx->doc.styles.get("Grid");
  EXPECT_EQ(grid.chr.bold, true);
  EXPECT_FALSE(grid.table);
}

TEST(ReadStylesPart, ReadsTableStylePartsAndRegions) {
  auto read = read_styles(style(
      "w:type=\"table\" w:styleId=\"T\"",
      "<w:qFormat/><w:tblPr><w:tblStyleRowBandSize w:val=\"5000\"/><w:shd w:val=\"clear\" w:fill=\"00FF00\"/>"
      "<w:tblCellMar><w:left w:w=\"108\" w:type=\"dxa\"/></w:tblCellMar></w:tblPr>"
      "<w:tblStylePr w:type=\"wholeTable\"><w:tcPr><w:vAlign w:val=\"center\"/></w:tcPr></w:tblStylePr>"
      "<w:tblStylePr w:type=\"firstRow\"><w:pPr><w:jc w:val=\"center\"/></w:pPr><w:rPr><w:i/></w:rPr>"
      "<w:tcPr><w:shd w:val=\"clear\" w:fill=\"FF0000\"/><w:vAlign w:val=\"bottom\"/></w:tcPr></w:tblStylePr>"
      "<w:tblStylePr w:type=\"nwCell\"><w:tcPr><w:vAlign w:val=\"middle\"/></w:tcPr></w:tblStylePr>"
      "<w:tblStylePr w:type=\"bogus\"><w:rPr><w:b/></w:rPr></w:tblStylePr>"));
  const doc::Style& t = *read.ctx->doc.styles.get("T");
  ASSERT_TRUE(t.table);
  const doc::TableStyleParts& parts = *t.table;
  EXPECT_EQ(parts.band_size, 1'000u);
  EXPECT_EQ(parts.fill, (doc::Rgb{0, 255, 0}));
  ASSERT_TRUE(parts.cell_margins);
  EXPECT_FLOAT_EQ((*parts.cell_margins)[1], 5.4f);
  EXPECT_EQ((*parts.cell_margins)[0], 0.0f);
  EXPECT_EQ(parts.regions.at(doc::TableRegion::WholeTable).v_align, doc::VAlign::Center);
  EXPECT_EQ(parts.regions.at(doc::TableRegion::WholeTable).fill, std::nullopt);

  const doc::PartFormat first_row = parts.region(doc::TableRegion::FirstRow);
  EXPECT_EQ(first_row.chr.italic, true);
  EXPECT_EQ(first_row.fill, (doc::Rgb{255, 0, 0}));
  EXPECT_EQ(first_row.align, doc::Align::Center);
  EXPECT_EQ(first_row.v_align, doc::VAlign::Bottom);
  EXPECT_EQ(parts.region(doc::TableRegion::NwCell).v_align, doc::VAlign::Top);
  EXPECT_FALSE(t.chr.bold);
}

TEST(ReadStylesPart, BandSizeOfZeroIsUnset) {
  auto read = read_styles(style("w:type=\"table\" w:styleId=\"T\"",
                                "<w:qFormat/><w:tblPr><w:tblStyleRowBandSize w:val=\"0\"/></w:tblPr>"));
  EXPECT_FALSE(read.ctx->doc.styles.get("T")->table);
}

// A w:numPr with only a level takes the list id from the based-on chain.
TEST(ReadStylesPart, InheritsListIdAlongBasedOnChain) {
  auto read = read_styles(
      style("w:styleId=\"List\"", "<w:qFormat/><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"7\"/></w:numPr></w:pPr>") +
      style("w:styleId=\"Mid\"", "<w:basedOn w:val=\"List\"/>") +
      style("w:styleId=\"Leaf\"", "<w:basedOn w:val=\"Mid\"/><w:pPr><w:numPr><w:ilvl w:val=\"1\"/></w:numPr></w:pPr>") +
      style("w:styleId=\"Orphan\"", "<w:pPr><w:numPr><w:ilvl w:val=\"1\"/></w:numPr></w:pPr>") +
      "<w:docDefaults><w:pPrDefault><w:pPr><w:numPr><w:ilvl w:val=\"2\"/></w:numPr></w:pPr></w:pPrDefault>"
      "</w:docDefaults>");
  const doc::StyleSheet& sheet = read.ctx->doc.styles;
  EXPECT_EQ(sheet.get("Leaf")->para.numbering, (doc::NumRef{7, 1}));
  EXPECT_FALSE(sheet.get("Orphan")->para.numbering);
  EXPECT_FALSE(sheet.default_para.numbering);
}

TEST(ReadStylesPart, AdoptsDefaultQuickStylesWhenNoneIsQuick) {
  auto read = read_styles(style("w:type=\"paragraph\" w:styleId=\"Normal\"", "<w:name w:val=\"Normal\"/>"));
  const doc::StyleSheet& sheet = read.ctx->doc.styles;
  EXPECT_TRUE(sheet.get("Normal")->quick);
  EXPECT_GT(sheet.styles.size(), 1u);
}

TEST(ReadStylesPart, LatentStylesKeptUpToOneMebibyte) {
  auto small = read_styles("<w:latentStyles w:count=\"1\"><w:lsdException w:name=\"Normal\"/></w:latentStyles>");
  ASSERT_TRUE(small.ctx->doc.styles.latent_styles);
  EXPECT_EQ(*small.ctx->doc.styles.latent_styles,
            "<w:latentStyles w:count=\"1\"><w:lsdException w:name=\"Normal\"/></w:latentStyles>");

  std::string big = "<w:latentStyles>";
  while (big.size() < 1'048'700) big += "<w:lsdException w:name=\"Some Style Name\"/>";
  big += "</w:latentStyles>";
  auto large = read_styles(big + style("w:styleId=\"Normal\"", "<w:qFormat/>"));
  EXPECT_FALSE(large.ctx->doc.styles.latent_styles);
  EXPECT_NE(large.ctx->doc.styles.get("Normal"), nullptr);
}

// The 10,001st w:style is ignored even when earlier ones were skipped.
TEST(ReadStylesPart, ConsidersOnlyTheFirstTenThousandStyleElements) {
  std::string inner;
  for (int i = 0; i < 9'999; ++i) inner += "<w:style/>";
  inner += style("w:styleId=\"Last\"", "<w:qFormat/>") + style("w:styleId=\"Beyond\"", "<w:qFormat/>");
  auto read = read_styles(inner);
  EXPECT_NE(read.ctx->doc.styles.get("Last"), nullptr);
  EXPECT_EQ(read.ctx->doc.styles.get("Beyond"), nullptr);
}

TEST(ReadStylesPart, MissingOrMalformedPartLeavesTheSheet) {
  PartMap parts = build_docx_parts("", {styles_part("")});
  parts["word/styles.xml"] = make_shared_bytes(std::string_view("<w:styles"));
  ReadContext ctx(parts);
  const doc::StyleSheet before = ctx.doc.styles;
  EXPECT_TRUE(read_styles_part(ctx, "word/none.xml"));
  const auto result = read_styles_part(ctx, kStyles);
  ASSERT_FALSE(result);
  EXPECT_TRUE(result.error().is<DocxError::Xml>());
  EXPECT_EQ(ctx.doc.styles, before);
}

}  // namespace
}  // namespace quiltavel::docx::styles_part_test
