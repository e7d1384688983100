#include "docx/read/numbering_part.hpp"

#include <gtest/gtest.h>

#include "docx/read/styles_part.hpp"
#include "docx/read/test_support/docx_builder.hpp"

namespace quiltavel::docx::numbering_part_test {
namespace {

using testing::build_docx_parts;
using testing::numbering_part;
using testing::styles_part;

struct Read {
  PartMap parts;
  std::unique_ptr<ReadContext> ctx;
};

Read read_numbering(std::string_view inner, std::string_view styles_inner = "") {
  std::vector<testing::ExtraPart> extra{numbering_part(inner)};
  if (!styles_inner.empty()) extra.push_back(styles_part(styles_inner));
  Read read{build_docx_parts("", extra), nullptr};
  read.ctx = std::make_unique<ReadContext>(read.parts);
  if (!styles_inner.empty()) {
    EXPECT_TRUE(read_styles_part(*read.ctx, "word/styles.xml"));
  }
  EXPECT_TRUE(read_numbering_part(*read.ctx, "word/numbering.xml"));
  return read;
}

std::string lvl(int ilvl, std::string_view inner) {
  return "<w:lvl w:ilvl=\"" + std::to_string(ilvl) + "\">" + std::string(inner) + "</w:lvl>";
}

TEST(ReadNumberingPart, FillsNineLevelsWithPlaceholders) {
  auto read = read_numbering("<w:abstractNum w:abstractNumId=\"-3\">" +
                             lvl(0, "<w:start w:val=\"4\"/><w:lvlText w:val=\"%1)\"/>") +
                             lvl(9, "<w:lvlText w:val=\"nine\"/>") + "</w:abstractNum>");
  const auto& abstracts = read.ctx->doc.numbering.abstracts;
  ASSERT_EQ(abstracts.size(), 1u);
  EXPECT_EQ(abstracts[0].id, 0u);
  ASSERT_EQ(abstracts[0].levels.size(), 9u);
  EXPECT_EQ(abstracts[0].levels[0].start, 4u);
  EXPECT_EQ(abstracts[0].levels[0].text, "%1)");
  for (std::size_t i = 1; i < 9; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(abstracts[0].levels[i].text, "");
    EXPECT_EQ(abstracts[0].levels[i].start, 1u);
    EXPECT_EQ(abstracts[0].levels[i].indent, 0.0f);
    EXPECT_EQ(abstracts[0].levels[i].hanging, 0.0f);
  }
}

TEST(ReadNumberingPart, ReadsDefinitionAttributes) {
  auto read = read_numbering(
      "<w:abstractNum w:abstractNumId=\"1\"><w:nsid w:val=\"1a2b3c4d\"/><w:tmpl w:val=\"1A2B3C4\"/>"
      "<w:multiLevelType w:val=\"multilevel\"/><w:name w:val=\"Outline\"/></w:abstractNum>"
      "<w:abstractNum w:abstractNumId=\"2\"><w:nsid w:val=\"1A2B3C4G\"/>"
      "<w:multiLevelType w:val=\"singleLevel\"/></w:abstractNum>"
      "<w:abstractNum><w:name w:val=\"no id\"/></w:abstractNum>");
  const auto& abstracts = read.ctx->doc.numbering.abstracts;
  ASSERT_EQ(abstracts.size(), 2u);
  EXPECT_EQ(abstracts[0].nsid, "1A2B3C4D");
  EXPECT_FALSE(abstracts[0].tmpl);
  EXPECT_FALSE(abstracts[0].multi_level_type);
  EXPECT_EQ(abstracts[0].name, "Outline");
  EXPECT_FALSE(abstracts[1].nsid);
  EXPECT_EQ(abstracts[1].multi_level_type, "singleLevel");
  EXPECT_FALSE(abstracts[1].name);
}

TEST(ReadNumberingPart, ReadsInstancesAndOverrides) {
  std::string overrides;
  overrides += "<w:lvlOverride w:ilvl=\"0\"><w:startOverride w:val=\"5\"/>" + lvl(0, "<w:start w:val=\"9\"/>") +
               "</w:lvlOverride>";
  overrides += "<w:lvlOverride w:ilvl=\"1\">" + lvl(1, "<w:start w:val=\"3\"/>") + "</w:lvlOverride>";
  overrides += "<w:lvlOverride w:ilvl=\"12\"><w:startOverride w:val=\"2\"/></w:lvlOverride>";
  for (int i = 0; i < 7; ++i) overrides += "<w:lvlOverride w:ilvl=\"3\"><w:startOverride w:val=\"8\"/></w:lvlOverride>";
  auto read = read_numbering("<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/>" + overrides + "</w:num>" +
                             "<w:num><w:abstractNumId w:val=\"0\"/></w:num>" +
                             "<w:num w:numId=\"x\"><w:abstractNumId w:val=\"0\"/></w:num>" +
                             "<w:num w:numId=\"3\"><w:abstractNumId w:val=\"zero\"/></w:num>" +
                             "<w:num w:numId=\"4\"><w:abstractNumId w:val=\"6\"/></w:num>");
  const auto& nums = read.ctx->doc.numbering.nums;
  ASSERT_EQ(nums.size(), 2u);
  EXPECT_EQ(nums[1].id, 4u);
  EXPECT_EQ(nums[1].abstract_id, 6u);

  const doc::Num& num = nums[0];
  ASSERT_EQ(num.start_overrides.size(), 9u);  // a tenth override is ignored
  EXPECT_EQ(num.start_overrides[0], (doc::StartOverride{0, 5}));
  EXPECT_EQ(num.start_overrides[1], (doc::StartOverride{1, 3}));
  EXPECT_EQ(num.start_overrides[2], (doc::StartOverride{8, 2}));
  ASSERT_EQ(num.level_overrides.size(), 2u);
  EXPECT_EQ(num.level_overrides[0].level, 0u);
  EXPECT_EQ(num.level_overrides[0].def.start, 9u);
  EXPECT_EQ(num.level_overrides[1].level, 1u);
}

TEST(ReadNumberingPart, KeepsDuplicateIdsAndResolvesStyleLinksAgainstTheFirst) {
  const std::string styles =
      "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Standard\"><w:qFormat/>"
      "<w:pPr><w:numPr><w:numId w:val=\"4\"/></w:numPr></w:pPr></w:style>"
      "<w:style w:type=\"numbering\" w:styleId=\"ListStyle\">"
      "<w:pPr><w:numPr><w:numId w:val=\"4\"/></w:numPr></w:pPr></w:style>";
  auto read = read_numbering(
      "<w:abstractNum w:abstractNumId=\"10\">" + lvl(0, "<w:lvlText w:val=\"first\"/>") + "</w:abstractNum>" +
          "<w:abstractNum w:abstractNumId=\"10\">" + lvl(0, "<w:lvlText w:val=\"second\"/>") + "</w:abstractNum>" +
          "<w:abstractNum w:abstractNumId=\"20\"><w:numStyleLink w:val=\"ListStyle\"/>" +
          lvl(0, "<w:lvlText w:val=\"own\"/>") + "</w:abstractNum>" +
          "<w:abstractNum w:abstractNumId=\"21\"><w:numStyleLink w:val=\"Standard\"/></w:abstractNum>" +
          "<w:abstractNum w:abstractNumId=\"22\"><w:numStyleLink w:val=\"Missing\"/>" +
          lvl(0, "<w:lvlText w:val=\"kept\"/>") + "</w:abstractNum>" +
          "<w:num w:numId=\"4\"><w:abstractNumId w:val=\"10\"/></w:num>",
      styles);
  const auto& abstracts = read.ctx->doc.numbering.abstracts;
  ASSERT_EQ(abstracts.size(), 5u);
  EXPECT_EQ(abstracts[1].levels[0].text, "second");
  EXPECT_EQ(abstracts[2].levels[0].text, "first");
  EXPECT_EQ(abstracts[3].levels[0].text, "first");  // the default style is found under "Normal"
  EXPECT_EQ(abstracts[4].levels[0].text, "kept");
}

TEST(ReadNumberingPart, MalformedPartLeavesNumbering) {
  PartMap parts = build_docx_parts("", {numbering_part("")});
  parts["word/numbering.xml"] = make_shared_bytes(std::string_view("<w:numbering"));
  ReadContext ctx(parts);
  ctx.doc.numbering.add_list(doc::ListKind(doc::ListKind::Kind::Bullet));
  const doc::Numbering before = ctx.doc.numbering;
  EXPECT_FALSE(read_numbering_part(ctx, "word/numbering.xml"));
  EXPECT_TRUE(read_numbering_part(ctx, "word/missing.xml"));
  EXPECT_EQ(ctx.doc.numbering, before);
}

}  // namespace
}  // namespace quiltavel::docx::numbering_part_test
