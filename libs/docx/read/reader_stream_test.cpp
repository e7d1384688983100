// Reading the body while the main part is parsed: large bodies (parsed on a
// worker thread, which also inflates it when it is opened from a zip package),
// the body's section properties and a page background that comes after the
// body.

#include <gtest/gtest.h>

#include <algorithm>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "doc/block.hpp"
#include "docx/package/zip_reader.hpp"
#include "docx/read/main_part_stream.hpp"
#include "docx/read/open_package.hpp"
#include "docx/read/reader.hpp"
#include "docx/read/test_support/docx_builder.hpp"
#include "docx/test_support/raw_zip.hpp"

namespace quiltavel::docx::reader_stream_test {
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

// Opening a package the ordinary way: unzipped whole, then read.
std::expected<doc::Document, DocxError> open_unzipped(const PartBytes& zip) {
  auto parts = open_zip_package(zip);
  if (!parts) return std::unexpected(parts.error());
  return read_docx_package(*parts);
}

void expect_same(const std::expected<doc::Document, DocxError>& got,
                 const std::expected<doc::Document, DocxError>& expected) {
  ASSERT_EQ(got.has_value(), expected.has_value())
      << (got ? "" : got.error().message()) << (expected ? "" : expected.error().message());
  if (!got) {
    EXPECT_EQ(got.error().message(), expected.error().message());
    return;
  }
  // Parts are shared buffers, compared by their bytes.
  const auto same_bytes = [](const PartMap& a, const PartMap& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const auto& x, const auto& y) { return x.first == y.first && *x.second == *y.second; });
  };
  EXPECT_TRUE(same_bytes(got->media, expected->media));
  EXPECT_TRUE(same_bytes(got->passthrough, expected->passthrough));
  doc::Document a = *got;
  a.media = expected->media;
  a.passthrough = expected->passthrough;
  EXPECT_TRUE(a == *expected);
}

// The little-endian UTF-16 of ASCII text, after its byte-order mark.
std::string utf16_of(std::string_view ascii) {
  std::string out = "\xFF\xFE";
  for (const char c : ascii) {
    out += c;
    out += '\0';
  }
  return out;
}

// A large main part is inflated on another thread while it is read: the
// document, or the fault, is the one the package gives unzipped whole.
TEST(OpenInflatingMainPart, ReadsAsTheUnzippedPackage) {
  const std::string body = "<w:body>" + numbered_paragraphs(kLargeBody) + "</w:body>";
  const std::string document = testing::xml_part("w:document", body);
  struct Case {
    const char* name;
    std::string main_part_xml;
  };
  const Case cases[] = {
      {"plain", document},
      {"background after the body", testing::xml_part("w:document", body + "<w:background w:color=\"00FF80\"/>")},
      {"fault after the body", testing::xml_part("w:document", body + "<!bad>")},
      {"fault in the body", testing::xml_part("w:document", body.substr(0, body.size() / 2) + "<!bad>" +
                                                                body.substr(body.size() / 2))},
      {"byte-order mark", "\xEF\xBB\xBF" + document},
      {"UTF-16", utf16_of(document)},
      {"text after the root", document + "<!-- after -->  \n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DocxBuildOptions options;
    options.main_part_xml = c.main_part_xml;
    ASSERT_GE(c.main_part_xml.size(), kThreadedParseBytes);
    const PartBytes zip = testing::build_docx("", {}, options);
    expect_same(open_docx_bytes(zip), open_unzipped(zip));
  }
}

// A main part whose entry is not what it holds: the open is what the
// ordinary one is (an error, or the document), never a document read from
// bytes that were not checked.
TEST(OpenInflatingMainPart, APartNotAsItsEntryDeclaresOpensTheOrdinaryWay) {
  DocxBuildOptions options;
  options.main_part_xml = testing::xml_part("w:document", "<w:body>" + numbered_paragraphs(kLargeBody) + "</w:body>");
  struct Case {
    const char* name;
    void (*change)(testing::RawEntry&);
  };
  const Case cases[] = {
      {"declares a byte more", [](testing::RawEntry& e) { e.declared_size = e.data.size() + 1; }},
      {"declares a byte less", [](testing::RawEntry& e) { e.declared_size = e.data.size() - 1; }},
      {"another checksum", [](testing::RawEntry& e) { e.declared_crc = 12345; }},
      {"stream cut short",
       [](testing::RawEntry& e) {
         auto stream = testing::raw_deflate(e.data);
         stream.resize(stream.size() / 2);
         e.raw_compressed = stream;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<testing::RawEntry> entries;
    for (const auto& [name, content] : testing::build_docx_entries("", {}, options)) {
      entries.emplace_back(name, PartBytes(content.begin(), content.end()));
      if (name == "word/document.xml") c.change(entries.back());
    }
    const PartBytes zip = testing::build_raw_zip(entries);
    const auto expected = open_unzipped(zip);
    if (std::string_view(c.name) == "another checksum") {
      ASSERT_FALSE(expected.has_value());
    }
    expect_same(open_docx_bytes(zip), expected);
  }
}

}  // namespace
}  // namespace quiltavel::docx::reader_stream_test
