// The single-file XML forms of a document (Flat OPC and Word 2003 XML) open
// to the same model as the equivalent zip package.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "docx/crypto/agile_crypto.hpp"
#include "docx/read/open_package.hpp"
#include "docx/read/test_support/docx_builder.hpp"

namespace quiltavel::docx::single_file_open_test {
namespace {

using testing::build_docx;
using testing::build_docx_entries;
using testing::ExtraPart;
using testing::related_part;
using testing::xml_part;

constexpr std::string_view kPngBase64 =
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==";

std::span<const std::uint8_t> single_file_bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::string png_bytes() {
  const auto decoded = base64_decode(kPngBase64);
  return decoded ? std::string(decoded->begin(), decoded->end()) : std::string();
}

constexpr std::string_view kWordPrefix = "application/vnd.openxmlformats-officedocument.wordprocessingml.";

// The content of the document both ways: a list item, a footnote, a table, a
// picture, a hyperlink, a header and a footer.
constexpr std::string_view kBody =
    "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/></w:numPr></w:pPr>"
    "<w:r><w:t>Item</w:t></w:r></w:p>"
    "<w:p><w:r><w:t>Text</w:t></w:r><w:r><w:footnoteReference w:id=\"1\"/></w:r></w:p>"
    "<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/></w:tblPr><w:tblGrid><w:gridCol w:w=\"2000\"/></w:tblGrid>"
    "<w:tr><w:tc><w:tcPr><w:tcW w:w=\"2000\" w:type=\"dxa\"/><w:vMerge w:val=\"restart\"/></w:tcPr>"
    "<w:p><w:r><w:t>Cell</w:t></w:r></w:p></w:tc></w:tr></w:tbl>"
    "<w:p><w:r><w:pict><v:shape id=\"_x0000_i1025\" style=\"width:12pt;height:12pt\">"
    "<v:imagedata r:id=\"rIdP\" o:title=\"pic\"/></v:shape></w:pict></w:r></w:p>"
    "<w:p><w:hyperlink r:id=\"rIdL\"><w:r><w:t>link</w:t></w:r></w:hyperlink></w:p>"
    "<w:sectPr><w:headerReference w:type=\"default\" r:id=\"rIdH\"/>"
    "<w:footerReference w:type=\"default\" r:id=\"rIdF\"/><w:pgSz w:w=\"12240\" w:h=\"15840\"/></w:sectPr>";

constexpr std::string_view kNumbering =
    "<w:abstractNum w:abstractNumId=\"0\"><w:multiLevelType w:val=\"hybridMultilevel\"/><w:lvl w:ilvl=\"0\">"
    "<w:start w:val=\"1\"/><w:numFmt w:val=\"bullet\"/><w:lvlText w:val=\"o\"/></w:lvl></w:abstractNum>"
    "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/></w:num>";

constexpr std::string_view kStyles =
    "<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii=\"Arial\" w:eastAsia=\"Arial\" w:hAnsi=\"Arial\"/>"
    "</w:rPr></w:rPrDefault></w:docDefaults>"
    "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/></w:style>";

std::vector<ExtraPart> package_parts() {
  return {
      testing::styles_part(kStyles),
      testing::numbering_part(kNumbering),
      testing::footnotes_part("<w:footnote w:id=\"1\"><w:p><w:r><w:t>Note</w:t></w:r></w:p></w:footnote>"),
      related_part("word/header1.xml", xml_part("w:hdr", "<w:p><w:r><w:t>Head</w:t></w:r></w:p>"), "header", "rIdH",
                   std::string(kWordPrefix) + "header+xml"),
      related_part("word/footer2.xml", xml_part("w:ftr", "<w:p><w:r><w:t>Foot</w:t></w:r></w:p>"), "footer", "rIdF",
                   std::string(kWordPrefix) + "footer+xml"),
      related_part("word/media/image1.png", png_bytes(), "image", "rIdP"),
      testing::external_relationship("http://example.com/", "hyperlink", "rIdL"),
  };
}

doc::Document open_zip_document() {
  auto document = open_docx_bytes(build_docx(kBody, package_parts()));
  EXPECT_TRUE(document) << document.error().message();
  return document ? std::move(*document) : doc::Document{};
}

std::string content_type_for(std::string_view name) {
  if (name == "word/document.xml") return std::string(kWordPrefix) + "document.main+xml";
  if (name.ends_with(".rels")) return "application/vnd.openxmlformats-package.relationships+xml";
  if (name.ends_with(".png")) return "image/png";
  for (const ExtraPart& part : package_parts()) {
    if (part.name == name) return part.content_type;
  }
  return {};
}

// The same package as one Flat OPC document: XML parts inline, binary parts
// in base64 lines, no content-types part (the reader makes one).
std::string flat_opc_document() {
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<?mso-application progid=\"Word.Document\"?>\n"
      "<pkg:package xmlns:pkg=\"http://schemas.microsoft.com/office/2006/xmlPackage\">";
  for (const auto& [name, content] : build_docx_entries(kBody, package_parts())) {
    if (name == "[Content_Types].xml") continue;
    out += "<pkg:part pkg:name=\"/" + name + "\" pkg:contentType=\"" + content_type_for(name) + "\"";
    if (name.ends_with(".png")) {
      const std::string encoded = base64_encode(single_file_bytes(content));
      out += " pkg:compression=\"store\"><pkg:binaryData>";
      for (std::size_t at = 0; at < encoded.size(); at += 76) {
        if (at > 0) out += '\n';
        out += encoded.substr(at, 76);
      }
      out += "</pkg:binaryData></pkg:part>";
    } else {
      const std::size_t root = content.find("?>");
      out += "><pkg:xmlData>" + content.substr(root == std::string::npos ? 0 : root + 3) + "</pkg:xmlData></pkg:part>";
    }
  }
  out += "</pkg:package>";
  return out;
}

// The same document in the Word 2003 vocabulary.
std::string wordml_document() {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><?mso-application progid=\"Word.Document\"?>"
         "<w:wordDocument xmlns:w=\"http://schemas.microsoft.com/office/word/2003/wordml\""
         " xmlns:wx=\"http://schemas.microsoft.com/office/word/2003/auxHint\""
         " xmlns:v=\"urn:schemas-microsoft-com:vml\" xmlns:o=\"urn:schemas-microsoft-com:office:office\">"
         "<w:fonts><w:defaultFonts w:ascii=\"Arial\" w:fareast=\"Arial\" w:h-ansi=\"Arial\"/></w:fonts>"
         "<w:lists><w:listDef w:listDefId=\"0\"><w:plt w:val=\"HybridMultilevel\"/><w:lvl w:ilvl=\"0\">"
         "<w:start w:val=\"1\"/><w:nfc w:val=\"23\"/><w:lvlText w:val=\"o\"/></w:lvl></w:listDef>"
         "<w:list w:ilfo=\"1\"><w:ilst w:val=\"0\"/></w:list></w:lists>"
         "<w:styles><w:versionOfBuiltInStyleNames w:val=\"4\"/>"
         "<w:style w:type=\"paragraph\" w:default=\"on\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/></w:style>"
         "</w:styles>"
         "<w:body><wx:sect>"
         "<w:p><w:pPr><w:listPr><w:ilvl w:val=\"0\"/><w:ilfo w:val=\"1\"/><wx:t wx:val=\"o\"/></w:listPr></w:pPr>"
         "<w:r><w:t>Item</w:t></w:r></w:p>"
         "<w:p><w:r><w:t>Text</w:t></w:r><w:r><w:footnote><w:p><w:r><w:t>Note</w:t></w:r></w:p></w:footnote></w:r></w:p>"
         "<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/></w:tblPr><w:tblGrid><w:gridCol w:w=\"2000\"/></w:tblGrid>"
         "<w:tr><w:tc><w:tcPr><w:tcW w:w=\"2000\" w:type=\"dxa\"/><w:vmerge w:val=\"restart\"/></w:tcPr>"
         "<w:p><w:r><w:t>Cell</w:t></w:r></w:p></w:tc></w:tr></w:tbl>"
         "<w:p><w:r><w:pict><w:binData w:name=\"wordml://03000001.png\">" +
         std::string(kPngBase64) +
         "</w:binData><v:shape id=\"_x0000_i1025\" style=\"width:12pt;height:12pt\">"
         "<v:imagedata src=\"wordml://03000001.png\" o:title=\"pic\"/></v:shape></w:pict></w:r></w:p>"
         "<w:p><w:hlink w:dest=\"http://example.com/\"><w:r><w:t>link</w:t></w:r></w:hlink></w:p>"
         "<w:sectPr><w:hdr w:type=\"odd\"><w:p><w:r><w:t>Head</w:t></w:r></w:p></w:hdr>"
         "<w:ftr w:type=\"odd\"><w:p><w:r><w:t>Foot</w:t></w:r></w:p></w:ftr>"
         "<w:pgSz w:w=\"12240\" w:h=\"15840\"/></w:sectPr>"
         "</wx:sect></w:body></w:wordDocument>";
}

// The model records what each package says; the parts carried for the round
// trip are the package's own bytes, so they are compared apart.
void expect_same_model(doc::Document actual, doc::Document expected) {
  ASSERT_FALSE(expected.body.empty());
  EXPECT_EQ(expected.body.size(), actual.body.size());
  ASSERT_EQ(expected.media.size(), 1u);
  // Media are shared buffers, compared by name and bytes.
  ASSERT_EQ(actual.media.size(), 1u);
  EXPECT_EQ(actual.media.begin()->first, expected.media.begin()->first);
  EXPECT_EQ(*actual.media.begin()->second, *expected.media.begin()->second);
  actual.media = expected.media;
  actual.passthrough.clear();
  expected.passthrough.clear();
  EXPECT_TRUE(actual == expected);
}

TEST(SingleFileOpen, FlatOpcOpensToTheModelOfTheZipPackage) {
  const std::string flat = flat_opc_document();
  auto document = open_package_any(single_file_bytes(flat));
  ASSERT_TRUE(document) << document.error().message();
  doc::Document zip = open_zip_document();
  EXPECT_EQ(document->passthrough.size(), zip.passthrough.size());
  expect_same_model(std::move(*document), std::move(zip));
}

TEST(SingleFileOpen, WordMl2003OpensToTheModelOfTheZipPackage) {
  const std::string text = wordml_document();
  auto document = open_package_any(single_file_bytes(text));
  ASSERT_TRUE(document) << document.error().message();
  expect_same_model(std::move(*document), open_zip_document());
}

TEST(SingleFileOpen, ErrorsOfTheSingleFileForms) {
  auto neither = open_package_any(single_file_bytes("<?xml version=\"1.0\"?><html/>"));
  ASSERT_FALSE(neither);
  EXPECT_EQ(neither.error().message(), "not a Word XML document");
  auto no_parts = open_package_any(single_file_bytes("<pkg:package xmlns:pkg=\"http://schemas.microsoft.com/office/2006/xmlPackage\"/>"));
  ASSERT_FALSE(no_parts);
  EXPECT_EQ(no_parts.error().message(), "not a Word document: the Flat OPC package has no parts");
  // A package without a main part fails as a zip package without one does.
  auto no_main = open_package_any(single_file_bytes(
      "<pkg:package xmlns:pkg=\"http://schemas.microsoft.com/office/2006/xmlPackage\">"
      "<pkg:part pkg:name=\"/x.xml\"><pkg:xmlData><x/></pkg:xmlData></pkg:part></pkg:package>"));
  ASSERT_FALSE(no_main);
  EXPECT_EQ(no_main.error().message(), "missing part: word/document.xml");
  // Entities declared in a document type are never expanded.
  auto entity = open_package_any(single_file_bytes(
      "<!DOCTYPE w:wordDocument [<!ENTITY big \"XXXXXXXXXXXXXXXXXXXX\">]>"
      "<w:wordDocument xmlns:w=\"http://schemas.microsoft.com/office/word/2003/wordml\"><w:body><w:p><w:r>"
      "<w:t>&big;</w:t></w:r></w:p></w:body></w:wordDocument>"));
  ASSERT_TRUE(entity) << entity.error().message();
  ASSERT_FALSE(entity->body.empty());
  EXPECT_EQ(entity->body[0]->para()->text.find("XXXX"), std::string::npos);
}

// A Word 2003 document saved as UTF-16 is recognised and read like UTF-8.
TEST(SingleFileOpen, WordMl2003InUtf16) {
  const std::u16string text =
      u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>"
      u"<w:wordDocument xmlns:w=\"http://schemas.microsoft.com/office/word/2003/wordml\"><w:body><w:p><w:r>"
      u"<w:t>caf\u00E9 \U0001F600</w:t></w:r></w:p></w:body></w:wordDocument>";
  std::string bytes = "\xFF\xFE";
  for (char16_t unit : text) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  auto document = open_package_any(single_file_bytes(bytes));
  ASSERT_TRUE(document) << document.error().message();
  ASSERT_FALSE(document->body.empty());
  EXPECT_EQ(document->body[0]->para()->text, "caf\xC3\xA9 \xF0\x9F\x98\x80");
}

}  // namespace
}  // namespace quiltavel::docx::single_file_open_test
