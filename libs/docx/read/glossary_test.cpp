// The glossary document: building blocks read from the part related to the
// main document, under the rules that decide which part and which entries.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "doc/document.hpp"
#include "docx/package/zip_writer.hpp"
#include "docx/read/open_package.hpp"
#include "docx/read/test_support/docx_builder.hpp"

namespace quiltavel::docx::glossary_test {
namespace {

using testing::ExtraPart;
using testing::rel_type;

constexpr std::string_view kGlossaryType =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.document.glossary+xml";

std::string doc_part(std::string_view props, std::string_view body = "<w:p><w:r><w:t>x</w:t></w:r></w:p>") {
  return "<w:docPart><w:docPartPr>" + std::string(props) + "</w:docPartPr><w:docPartBody>" + std::string(body) +
         "</w:docPartBody></w:docPart>";
}

std::string name_prop(std::string_view name) { return "<w:name w:val=\"" + std::string(name) + "\"/>"; }

doc::Document open_with_glossary(std::string_view doc_parts, std::string content_type = std::string(kGlossaryType),
                                 std::string target = "word/glossary/document.xml",
                                 std::vector<ExtraPart> extra = {}, std::string_view body = "<w:p/>") {
  const bool main_part = testing::detail::folder_of(target) == "WORD";
  if (!main_part) {
    extra.push_back({target, testing::xml_part("w:glossaryDocument", "<w:docParts>" + std::string(doc_parts) + "</w:docParts>"),
                     std::move(content_type), rel_type("glossaryDocument"), "rIdG", false});
  } else {
    extra.push_back({target, "", "", rel_type("glossaryDocument"), "rIdG", false});
  }
  // Only the relationship is wanted for another target: its entry is left out.
  WrittenParts written;
  for (auto& [name, content] : testing::build_docx_entries(body, extra)) {
    if (name == target && main_part) continue;
    written.push_back(WrittenPart{name, PartBytes(content.begin(), content.end())});
  }
  auto zipped = zip_parts(written);
  EXPECT_TRUE(zipped);
  auto document = open_docx_bytes(zipped ? *zipped : PartBytes{});
  EXPECT_TRUE(document) << document.error().message();
  return document ? std::move(*document) : doc::Document{};
}

TEST(GlossaryDocument, ReadsEntriesWithTheirProperties) {
  const std::string long_name(1500, 'n');
  const doc::Document document = open_with_glossary(
      doc_part(name_prop("Cover") + "<w:category><w:name w:val=\"General\"/><w:gallery w:val=\"coverPg\"/></w:category>"
               "<w:description w:val=\"A page\"/><w:guid w:val=\"{1}\"/><w:style w:val=\"S\"/>"
               "<w:types><w:type w:val=\"normal\"/><w:type w:val=\"bogus\"/><w:type w:val=\"normal\"/>"
               "<w:type w:val=\"bbPlcHdr\"/></w:types><w:behaviors><w:behavior w:val=\"pg\"/>"
               "<w:behavior w:val=\"p\"/><w:behavior w:val=\"x\"/></w:behaviors>") +
      doc_part("<w:description w:val=\"no name\"/>") +       // no name: dropped
      doc_part(name_prop("Empty"), "") +                          // no content: dropped
      "<w:docPart><w:docPartPr>" + name_prop("No body") + "</w:docPartPr></w:docPart>" +
      doc_part(name_prop(long_name)));
  ASSERT_EQ(document.glossary.size(), 2u);
  const doc::BuildingBlock& cover = document.glossary[0];
  EXPECT_EQ(cover.name, "Cover");
  EXPECT_EQ(cover.gallery, "coverPg");
  EXPECT_EQ(cover.category, "General");
  EXPECT_EQ(cover.description, "A page");
  EXPECT_EQ(cover.guid, "{1}");
  EXPECT_EQ(cover.style, "S");
  EXPECT_EQ(cover.types, (std::vector<std::string>{"normal", "bbPlcHdr"}));
  EXPECT_EQ(cover.behaviors, (std::vector<std::string>{"pg", "p"}));
  ASSERT_EQ(cover.blocks.size(), 1u);
  EXPECT_EQ(cover.blocks[0]->para()->text, "x");
  EXPECT_EQ(document.glossary[1].name, std::string(1024, 'n'));
}

// The part is used only under the glossary content type or none at all, and
// never when the relationship points back at the main part.
TEST(GlossaryDocument, WhichPartIsRead) {
  const std::string one = doc_part(name_prop("A"));
  EXPECT_EQ(open_with_glossary(one).glossary.size(), 1u);
  // A name whose extension has no default type has no content type at all.
  EXPECT_EQ(open_with_glossary(one, "", "word/glossary/document.glossary").glossary.size(), 1u);
  EXPECT_TRUE(open_with_glossary(one, "", "word/glossary/document.xml").glossary.empty())
      << "the default type of .xml parts is application/xml";
  EXPECT_TRUE(open_with_glossary(one, "application/xml").glossary.empty());
  const doc::Document self = open_with_glossary(one, "", "WORD/Document.XML");
  EXPECT_TRUE(self.glossary.empty());
  EXPECT_FALSE(self.body.empty());
}

// The glossary's stories have id maps of their own: a note reference in a
// building block does not pick up the main document's note of that id.
TEST(GlossaryDocument, NoteIdsDoNotLeakIntoTheGlossary) {
  const std::string reference = "<w:p><w:r><w:t>a</w:t></w:r><w:r><w:footnoteReference w:id=\"1\"/></w:r></w:p>";
  const doc::Document document = open_with_glossary(
      doc_part(name_prop("Noted"), reference), std::string(kGlossaryType), "word/glossary/document.xml",
      {testing::footnotes_part("<w:footnote w:id=\"1\"><w:p><w:r><w:t>note</w:t></w:r></w:p></w:footnote>")},
      reference);
  ASSERT_EQ(document.glossary.size(), 1u);
  ASSERT_FALSE(document.body.empty());
  EXPECT_EQ(document.body[0]->para()->objects.size(), 1u) << "the body's reference resolves";
  EXPECT_TRUE(document.glossary[0].blocks[0]->para()->objects.empty());
}

TEST(GlossaryDocument, KeepsTheFirstTenThousandEntries) {
  std::string parts;
  for (int i = 0; i < 10'001; ++i) parts += doc_part(name_prop("E" + std::to_string(i)), "<w:p/>");
  const doc::Document document = open_with_glossary(parts);
  ASSERT_EQ(document.glossary.size(), 10'000u);
  EXPECT_EQ(document.glossary.back().name, "E9999");
}

}  // namespace
}  // namespace quiltavel::docx::glossary_test
