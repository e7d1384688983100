#include "docx/read/sections.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "docx/read/read_context.hpp"
#include "docx/read/reader.hpp"
#include "docx/read/section_props.hpp"
#include "docx/read/test_support/docx_builder.hpp"
#include "docx/xml/xml_parser.hpp"

namespace quiltavel::docx::sections_test {
namespace {

using testing::ExtraPart;

ExtraPart header(std::string name, std::string rel_id, std::string body, bool is_header = true) {
  std::string root = is_header ? "w:hdr" : "w:ftr";
  return testing::related_part("word/" + name, testing::xml_part(root, body), is_header ? "header" : "footer",
                               std::move(rel_id));
}

std::string para(std::string_view text) { return "<w:p><w:r><w:t>" + std::string(text) + "</w:t></w:r></w:p>"; }

// A header part's relationships to further header parts.
ExtraPart header_rels(std::string name, const std::vector<std::pair<std::string, std::string>>& targets) {
  std::string rels = R"(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)";
  for (const auto& [id, target] : targets) {
    rels += R"(<Relationship Id=")" + id + R"(" Type=")" + testing::rel_type("header") + R"(" Target=")" + target + R"("/>)";
  }
  rels += "</Relationships>";
  return ExtraPart{"word/_rels/" + name + ".rels", rels, "", "", "", false};
}

class SectionReader : public ::testing::Test {
 protected:
  void load(const std::vector<ExtraPart>& extra) {
    parts = testing::build_docx_parts("", extra);
    ctx.emplace(parts);
    rels = read_relationships(parts, "word/document.xml");
  }
  doc::SectionProps read(std::string_view inner) {
    auto parsed = parse_xml_part(testing::xml_part("w:sectPr", inner));
    EXPECT_TRUE(parsed.has_value());
    return read_section(*ctx, parsed ? *parsed : XmlElement{}, rels);
  }
  std::string part_text(std::uint32_t id) {
    const doc::Part& part = ctx->doc.parts.at(id);
    std::string out;
    for (const doc::BlockPtr& block : part.blocks) {
      if (const doc::Paragraph* p = block->para()) out += p->text + "|";
    }
    return out;
  }
  PartMap parts;
  std::optional<ReadContext> ctx;
  Relationships rels;
};

TEST_F(SectionReader, SlotsAndSharedParts) {
  load({header("header1.xml", "rIdH1", para("Head")), header("footer1.xml", "rIdF1", para("Foot"), false),
        testing::external_relationship("http://example.com/h.xml", "header", "rIdX")});
  doc::SectionProps first = read(R"(<w:headerReference w:type="evenPage" r:id="rIdH1"/>)"
                                 R"(<w:headerReference w:type="first" r:id="rIdH1"/>)"
                                 R"(<w:footerReference w:type="even" r:id="rIdF1"/>)"
                                 R"(<w:headerReference w:type="even" r:id="rIdX"/>)"
                                 R"(<w:headerReference w:type="default" r:id="rIdMissing"/>)");
  ASSERT_TRUE(first.headers.default_ && first.headers.first);
  EXPECT_EQ(*first.headers.default_, *first.headers.first);
  EXPECT_EQ(first.headers.even, std::nullopt);
  ASSERT_TRUE(first.footers.even);
  EXPECT_EQ(ctx->doc.parts.at(*first.headers.default_).kind, doc::PartKind::Header);
  EXPECT_EQ(ctx->doc.parts.at(*first.footers.even).kind, doc::PartKind::Footer);
  EXPECT_EQ(part_text(*first.headers.default_), "Head|");
  EXPECT_EQ(part_text(*first.footers.even), "Foot|");

  // A second section naming the same part shares its id; nothing is read again.
  std::size_t parts_before = ctx->doc.parts.size();
  doc::SectionProps second = read(R"(<w:headerReference r:id="rIdH1"/>)");
  EXPECT_EQ(second.headers.default_, first.headers.default_);
  EXPECT_EQ(ctx->doc.parts.size(), parts_before);
}

// A missing or malformed part still gets a part of one empty paragraph.
TEST_F(SectionReader, MissingAndMalformedParts) {
  ExtraPart broken = header("header2.xml", "rIdB", "");
  broken.content = "<w:hdr><unclosed";
  ExtraPart missing = testing::related_part("word/nowhere.xml", "", "header", "rIdM");
  load({broken, missing});
  parts.erase("word/nowhere.xml");
  ctx.emplace(parts);
  doc::SectionProps s = read(R"(<w:headerReference r:id="rIdB"/><w:footerReference w:type="first" r:id="rIdM"/>)");
  ASSERT_TRUE(s.headers.default_ && s.footers.first);
  EXPECT_EQ(part_text(*s.headers.default_), "|");
  EXPECT_EQ(part_text(*s.footers.first), "|");
}

// A header whose own section break names it again reuses the id instead of recursing.
TEST_F(SectionReader, SelfReferenceDoesNotRecurse) {
  std::string self = R"(<w:p><w:pPr><w:sectPr><w:headerReference r:id="rSelf"/></w:sectPr></w:pPr>)"
                     R"(<w:r><w:t>Loop</w:t></w:r></w:p>)";
  load({header("header1.xml", "rIdH1", self), header_rels("header1.xml", {{"rSelf", "header1.xml"}})});
  doc::SectionProps s = read(R"(<w:headerReference r:id="rIdH1"/>)");
  ASSERT_TRUE(s.headers.default_);
  EXPECT_EQ(ctx->doc.parts.size(), 1u);
  EXPECT_EQ(ctx->header_depth, 0u);
  const doc::Paragraph* p = ctx->doc.parts.at(*s.headers.default_).blocks[0]->para();
  ASSERT_TRUE(p && p->section);
  EXPECT_EQ(p->section->headers.default_, s.headers.default_);
}

// A chain of headers naming new headers stops after four nested levels.
TEST_F(SectionReader, NestingLimit) {
  std::vector<ExtraPart> extra;
  for (int i = 1; i <= 6; ++i) {
    std::string name = "header" + std::to_string(i) + ".xml";
    std::string next = "header" + std::to_string(i + 1) + ".xml";
    std::string body = R"(<w:p><w:pPr><w:sectPr><w:headerReference r:id="rNext"/></w:sectPr></w:pPr></w:p>)";
    extra.push_back(header(name, "rIdH" + std::to_string(i), body));
    extra.push_back(header_rels(name, {{"rNext", next}}));
  }
  load(extra);
  doc::SectionProps s = read(R"(<w:headerReference r:id="rIdH1"/>)");
  ASSERT_TRUE(s.headers.default_);
  EXPECT_EQ(ctx->doc.parts.size(), 4u);
  // The fourth header's break could not make a fifth part.
  std::uint32_t id = *s.headers.default_;
  for (int level = 1; level < 4; ++level) {
    const doc::Paragraph* p = ctx->doc.parts.at(id).blocks[0]->para();
    ASSERT_TRUE(p && p->section && p->section->headers.default_);
    id = *p->section->headers.default_;
  }
  const doc::Paragraph* last = ctx->doc.parts.at(id).blocks[0]->para();
  ASSERT_TRUE(last && last->section);
  EXPECT_EQ(last->section->headers.default_, std::nullopt);
  EXPECT_EQ(ctx->header_depth, 0u);
}

TEST_F(SectionReader, PropertyChange) {
  load({});
  doc::SectionProps s = read(R"(<w:pgSz w:w="12240" w:h="15840" w:orient="landscape"/>)"
                             R"(<w:sectPrChange w:id="3" w:author="Ann" w:date="2024-05-01T00:00:00Z"/>)"
                             R"(<w:sectPrChange w:author="Bob"><w:sectPr><w:pgSz w:w="1440" w:h="1440"/></w:sectPr></w:sectPrChange>)");
  EXPECT_TRUE(s.landscape);
  ASSERT_TRUE(s.fmt_change);
  EXPECT_EQ(s.fmt_change->old, default_section_props());
  const doc::Revision& rev = ctx->doc.revisions.at(s.fmt_change->rev);
  EXPECT_EQ(rev.kind, doc::RevisionKind::Format);
  EXPECT_EQ(rev.author, "Ann");
  EXPECT_EQ(ctx->doc.revisions.size(), 1u);
}

// Through the whole reader: the body's last section and a table in the body.
TEST(SectionsThroughReader, LastSectionHeaderAndTable) {
  PartMap parts = testing::build_docx_parts(
      R"(<w:tbl><w:tr><w:tc><w:p><w:r><w:t>cell</w:t></w:r></w:p></w:tc></w:tr></w:tbl>)"
      R"(<w:sectPr><w:headerReference w:type="default" r:id="rIdH"/><w:pgSz w:w="11906" w:h="16838"/></w:sectPr>)",
      {header("header1.xml", "rIdH", para("Top"))});
  std::expected<doc::Document, DocxError> doc = read_docx_package(parts);
  ASSERT_TRUE(doc.has_value()) << doc.error().message();
  ASSERT_TRUE(doc->last_section.headers.default_);
  EXPECT_NEAR(doc->last_section.page_w, 595.3f, 0.01f);
  const doc::Part& part = doc->parts.at(*doc->last_section.headers.default_);
  EXPECT_EQ(part.kind, doc::PartKind::Header);
  ASSERT_FALSE(part.blocks.empty());
  EXPECT_EQ(part.blocks[0]->para()->text, "Top");
  ASSERT_FALSE(doc->body.empty());
  ASSERT_TRUE(doc->body[0]->is_table());
  EXPECT_EQ(doc->body[0]->table()->grid, std::vector<float>{72.0f});
}

}  // namespace
}  // namespace quiltavel::docx::sections_test
