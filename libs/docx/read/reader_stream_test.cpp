// Reading the body while the main part is parsed: large bodies (parsed on a
// worker thread), the body's section properties and a page background that
// comes after the body.

#include <gtest/gtest.h>

#include <string>

#include "doc/block.hpp"
#include "docx/read/main_part_stream.hpp"
#include "docx/read/reader.hpp"
#include "docx/read/test_support/docx_builder.hpp"

namespace quiltavel::docx {
namespace {

using testing::build_docx_parts;
using testing::DocxBuildOptions;

std::string numbered_paragraphs(std::size_t count) {
  std::string body;
  for (std::size_t i = 0; i < count; ++i) {
    body += "<w:p><w:r><w:rPr><w:b/></w:rPr><w:t xml:space=\"preserve\">paragraph " + std::to_string(i) +
            " </w:t></w:r><w:r><w:t>end</w:t></w:r></w:p>";
  }
  return body;
}

// Paragraphs enough for a main part above the threaded-parse size.
const std::size_t kLargeBody = kThreadedParseBytes / 100;

TEST(ReadStreamedBody, LargeBodyKeepsEveryBlockInOrderAndTheFirstSectionProperties) {
  const std::string body = numbered_paragraphs(kLargeBody) +
                           "<w:tbl><w:tblGrid><w:gridCol w:w=\"2000\"/></w:tblGrid><w:tr><w:tc><w:p><w:r><w:t>cell"
                           "</w:t></w:r></w:p></w:tc></w:tr></w:tbl>"
                           "<w:sectPr><w:pgSz w:w=\"12000\" w:h=\"15000\"/></w:sectPr>"
                           "<w:sectPr><w:pgSz w:w=\"5000\" w:h=\"6000\"/></w:sectPr>";
  ASSERT_GE(testing::document_xml(body).size(), kThreadedParseBytes);
  auto doc = read_docx_package(build_docx_parts(body));
  ASSERT_TRUE(doc.has_value()) << doc.error().message();
  ASSERT_EQ(doc->body.size(), kLargeBody + 2);  // the model ends the body with a paragraph after the table
  for (std::size_t i : {std::size_t{0}, kLargeBody / 3, kLargeBody - 1}) {
    const doc::Paragraph* paragraph = doc->body[i]->para();
    ASSERT_NE(paragraph, nullptr);
    EXPECT_EQ(paragraph->text, "paragraph " + std::to_string(i) + " end");
    ASSERT_EQ(paragraph->runs.size(), 2u);
    EXPECT_EQ(paragraph->runs[0].props.bold, true);
  }
  EXPECT_NE(doc->body[kLargeBody]->table(), nullptr);
  EXPECT_FLOAT_EQ(doc->last_section.page_w, 600.0f);
  EXPECT_FLOAT_EQ(doc->last_section.page_h, 750.0f);
}

TEST(ReadStreamedBody, SmallAndLargeBodiesReadAlike) {
  const std::string small_body = numbered_paragraphs(3);
  auto small = read_docx_package(build_docx_parts(small_body));
  auto large = read_docx_package(build_docx_parts(numbered_paragraphs(kLargeBody)));
  ASSERT_TRUE(small.has_value());
  ASSERT_TRUE(large.has_value());
  ASSERT_EQ(large->body.size(), kLargeBody);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(large->body[i]->para()->text, small->body[i]->para()->text);
    EXPECT_EQ(large->body[i]->para()->runs, small->body[i]->para()->runs);
  }
}

TEST(ReadStreamedBody, BackgroundAfterTheBodyIsStillRead) {
  for (std::size_t paragraphs : {std::size_t{2}, kLargeBody}) {
    DocxBuildOptions options;
    options.main_part_xml = testing::xml_part(
        "w:document", "<w:body>" + numbered_paragraphs(paragraphs) + "</w:body><w:background w:color=\"00FF80\"/>");
    auto doc = read_docx_package(build_docx_parts("", {}, options));
    ASSERT_TRUE(doc.has_value()) << doc.error().message();
    EXPECT_EQ(doc->body.size(), paragraphs);
    EXPECT_EQ(doc->settings.page_color, (doc::Rgb{0x00, 0xFF, 0x80}));
  }
}

TEST(ReadStreamedBody, FaultAfterTheBodyFailsTheOpen) {
  DocxBuildOptions options;
  options.main_part_xml =
      testing::xml_part("w:document", "<w:body>" + numbered_paragraphs(kLargeBody) + "</w:body><!bad>");
  auto doc = read_docx_package(build_docx_parts("", {}, options));
  ASSERT_FALSE(doc.has_value());
  EXPECT_EQ(doc.error().message().rfind("malformed XML: ", 0), 0u) << doc.error().message();
}

}  // namespace
}  // namespace quiltavel::docx
