#include "docx/read/reader.hpp"

#include <gtest/gtest.h>

#include "doc/block.hpp"
#include "docx/read/open_package.hpp"
#include "docx/read/test_support/docx_builder.hpp"

namespace quiltavel::docx::reader_test {
namespace {

using testing::build_docx;
using testing::build_docx_parts;
using testing::DocxBuildOptions;

const doc::Paragraph& para_at(const doc::Document& doc, std::size_t index) { return *doc.body[index]->para(); }

TEST(ReadDocxPackage, MissingOfficeDocumentRelationshipFallsBackToWordDocument) {
  DocxBuildOptions options;
  options.office_document_rel = false;
  auto doc = read_docx_package(build_docx_parts("<w:p><w:r><w:t>Hi</w:t></w:r></w:p>", {}, options));
  ASSERT_TRUE(doc.has_value()) << doc.error().message();
  EXPECT_EQ(para_at(*doc, 0).text, "Hi");
}

TEST(ReadDocxPackage, MissingMainPartFails) {
  DocxBuildOptions options;
  options.office_document_rel = false;
  PartMap parts = build_docx_parts("<w:p/>", {}, options);
  parts.erase("word/document.xml");
  auto doc = read_docx_package(parts);
  ASSERT_FALSE(doc.has_value());
  EXPECT_EQ(doc.error().message(), "missing part: word/document.xml");
}

TEST(ReadDocxPackage, ExternalOfficeDocumentRelationshipIsIgnored) {
  DocxBuildOptions options;
  options.office_document_external = true;
  auto doc = read_docx_package(build_docx_parts("<w:p><w:r><w:t>x</w:t></w:r></w:p>", {}, options));
  ASSERT_TRUE(doc.has_value());
  EXPECT_EQ(para_at(*doc, 0).text, "x");
}

TEST(ReadDocxPackage, MainPartElsewhereIsFoundThroughTheRelationship) {
  DocxBuildOptions options;
  options.main_part = "word/main.xml";
  auto doc = read_docx_package(build_docx_parts("<w:p><w:r><w:t>moved</w:t></w:r></w:p>", {}, options));
  ASSERT_TRUE(doc.has_value());
  EXPECT_EQ(para_at(*doc, 0).text, "moved");
}

TEST(ReadDocxPackage, GlossaryRootIsNotAWordDocument) {
  DocxBuildOptions options;
  options.main_part_xml = testing::xml_part("w:glossaryDocument", "<w:docParts/>");
  auto doc = read_docx_package(build_docx_parts("", {}, options));
  ASSERT_FALSE(doc.has_value());
  EXPECT_EQ(doc.error().message(), "not a Word document: root element is w:glossaryDocument");
}

TEST(ReadDocxPackage, MalformedMainPartFailsWithTheParserError) {
  DocxBuildOptions options;
  options.main_part_xml = "<w:document><w:body></w:document";
  auto doc = read_docx_package(build_docx_parts("", {}, options));
  ASSERT_FALSE(doc.has_value());
  EXPECT_TRUE(doc.error().is<DocxError::Xml>());
  EXPECT_TRUE(doc.error().message().starts_with("malformed XML: ")) << doc.error().message();
}

TEST(ReadDocxPackage, MalformedStylesPartIsSkippedAndDefaultsStay) {
  const doc::Document defaults = doc::Document::create();
  testing::ExtraPart styles = testing::styles_part("");
  styles.content = "<w:styles><w:style></w:styles";
  auto doc = read_docx_package(build_docx_parts("<w:p/>", {styles}));
  ASSERT_TRUE(doc.has_value());
  EXPECT_EQ(doc->styles, defaults.styles);
}

TEST(ReadDocxPackage, WithoutSettingsCompatibilityModeIs12) {
  auto doc = read_docx_package(build_docx_parts("<w:p/>"));
  ASSERT_TRUE(doc.has_value());
  EXPECT_EQ(doc->settings.compat_mode, 12u);
}

TEST(ReadDocxPackage, WithoutBodyTheDocumentHasOneEmptyParagraph) {
  DocxBuildOptions options;
  options.main_part_xml = testing::xml_part("w:document", "");
  auto doc = read_docx_package(build_docx_parts("", {}, options));
  ASSERT_TRUE(doc.has_value());
  ASSERT_EQ(doc->body.size(), 1u);
  EXPECT_TRUE(para_at(*doc, 0).text.empty());
  EXPECT_EQ(doc->last_section, doc::Document::create().last_section);
}

TEST(ReadDocxPackage, StrictRelationshipTypesAreRecognised) {
  DocxBuildOptions options;
  options.office_document_rel = false;
  PartMap parts = build_docx_parts("<w:p><w:r><w:t>strict</w:t></w:r></w:p>", {}, options);
  parts["_rels/.rels"] = make_shared_bytes(std::string_view(
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" Type=\"http://purl.oclc.org/ooxml/officeDocument/relationships/officeDocument\" "
      "Target=\"word/body.xml\"/></Relationships>"));
  parts["word/body.xml"] = parts["word/document.xml"];
  parts.erase("word/document.xml");
  auto doc = read_docx_package(parts);
  ASSERT_TRUE(doc.has_value()) << doc.error().message();
  EXPECT_EQ(para_at(*doc, 0).text, "strict");
}

// A whole package through the zip entry point: text, direct formatting, a
// paragraph style and a table arrive in the model.
TEST(OpenDocxBytes, EndToEndTextFormattingStyleAndTable) {
  const std::string styles =
      "<w:style w:type=\"paragraph\" w:styleId=\"Heading1\"><w:name w:val=\"heading 1\"/>"
      "<w:basedOn w:val=\"Normal\"/><w:rPr><w:b/><w:sz w:val=\"32\"/></w:rPr></w:style>";
  const std::string body =
      "<w:p><w:pPr><w:pStyle w:val=\"Heading1\"/></w:pPr><w:r><w:t>Title</w:t></w:r></w:p>"
      "<w:p><w:r><w:t xml:space=\"preserve\">plain </w:t></w:r>"
      "<w:r><w:rPr><w:b/></w:rPr><w:t>bold</w:t></w:r>"
      "<w:r><w:rPr><w:i/></w:rPr><w:t xml:space=\"preserve\"> italic</w:t></w:r></w:p>"
      "<w:tbl><w:tblGrid><w:gridCol w:w=\"2000\"/><w:gridCol w:w=\"2000\"/></w:tblGrid>"
      "<w:tr><w:tc><w:p><w:r><w:t>A1</w:t></w:r></w:p></w:tc><w:tc><w:p><w:r><w:t>B1</w:t></w:r></w:p></w:tc></w:tr>"
      "</w:tbl>"
      "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/></w:sectPr>";
  const PartBytes bytes = build_docx(body, {testing::styles_part(styles)});
  ASSERT_FALSE(bytes.empty());
  auto doc = open_docx_bytes(bytes);
  ASSERT_TRUE(doc.has_value()) << doc.error().message();

  // Title, text, table, and the empty paragraph that must follow a final table.
  ASSERT_EQ(doc->body.size(), 4u);
  const doc::Paragraph& title = para_at(*doc, 0);
  EXPECT_EQ(title.text, "Title");
  EXPECT_EQ(title.props.style, std::optional<std::string>("Heading1"));
  const doc::Style* heading = doc->styles.get("Heading1");
  ASSERT_NE(heading, nullptr);
  EXPECT_EQ(heading->chr.bold, std::optional<bool>(true));

  const doc::Paragraph& text = para_at(*doc, 1);
  EXPECT_EQ(text.text, "plain bold italic");
  ASSERT_EQ(text.runs.size(), 3u);
  EXPECT_EQ(text.runs[0].len, 6u);
  EXPECT_FALSE(text.runs[0].props.bold.has_value());
  EXPECT_EQ(text.runs[1].len, 4u);
  EXPECT_EQ(text.runs[1].props.bold, std::optional<bool>(true));
  EXPECT_EQ(text.runs[2].props.italic, std::optional<bool>(true));

  const doc::Table* table = doc->body[2]->table();
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->rows.size(), 1u);
  ASSERT_EQ(table->rows[0].cells.size(), 2u);
  EXPECT_EQ(table->rows[0].cells[1].blocks[0]->para()->text, "B1");
  EXPECT_TRUE(para_at(*doc, 3).text.empty());
  EXPECT_NEAR(doc->last_section.page_w, 595.3f, 0.01f);
}

}  // namespace
}  // namespace quiltavel::docx::reader_test
