#include "docx/package/flat_opc.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "docx/crypto/agile_crypto.hpp"

namespace quiltavel::docx::flat_opc_test {
namespace {

constexpr std::string_view kPkgDecl = "xmlns:pkg=\"http://schemas.microsoft.com/office/2006/xmlPackage\"";

std::span<const std::uint8_t> flat_bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::string flat_package(std::string_view parts, std::string_view root_attrs = {}) {
  return "<?xml version=\"1.0\"?><pkg:package " + std::string(kPkgDecl) + std::string(root_attrs) + ">" +
         std::string(parts) + "</pkg:package>";
}

std::string flat_part_text(const PartMap& parts, std::string_view name) {
  const auto it = parts.find(name);
  if (it == parts.end()) return "<absent>";
  return std::string(bytes_view(*it->second));
}

TEST(FlatOpcProbe, TellsTheFormsApartByTheFirstElement) {
  const std::string comments_9999 = [] {
    std::string out;
    for (int i = 0; i < 9'999; ++i) out += "<!--c-->";
    return out;
  }();
  struct Case {
    std::string name;
    std::string text;
    XmlFlavour expected;
  };
  const std::vector<Case> cases = {
      {"flat opc", flat_package(""), XmlFlavour::FlatOpc},
      {"other prefix", "<x:package xmlns:x=\"http://schemas.microsoft.com/office/2006/xmlPackage\"/>",
       XmlFlavour::FlatOpc},
      {"default namespace", "<package xmlns=\"http://schemas.microsoft.com/office/2006/xmlPackage\"/>",
       XmlFlavour::FlatOpc},
      {"word 2003", "<?xml version=\"1.0\"?><?mso-application progid=\"Word.Document\"?>"
                    "<ns0:wordDocument xmlns:ns0=\"http://schemas.microsoft.com/office/word/2003/wordml\"/>",
       XmlFlavour::WordMl2003},
      {"package in no namespace", "<package/>", XmlFlavour::Unknown},
      {"word document in another namespace",
       "<w:wordDocument xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"/>",
       XmlFlavour::Unknown},
      {"another root", "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"/>",
       XmlFlavour::Unknown},
      {"not xml", "PK\x03\x04", XmlFlavour::Unknown},
      {"empty", "", XmlFlavour::Unknown},
      {"9,999 comments first", comments_9999 + "<pkg:package " + std::string(kPkgDecl) + "/>", XmlFlavour::FlatOpc},
      {"10,000 comments first", comments_9999 + "<!--c--><pkg:package " + std::string(kPkgDecl) + "/>",
       XmlFlavour::Unknown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(probe_xml_flavour(flat_bytes(c.text)), c.expected);
  }
}

// A UTF-16 file would otherwise look like binary noise to the probe and the reader.
TEST(FlatOpcProbe, ReadsUtf16WithItsByteOrderMark) {
  const std::string utf8 = flat_package("<pkg:part pkg:name=\"/a.xml\"><pkg:xmlData><r>\xC3\xA9</r></pkg:xmlData></pkg:part>");
  std::string le = "\xFF\xFE";
  std::string be = "\xFE\xFF";
  for (unsigned char c : utf8) {
    // The test text is ASCII except for é (U+00E9), written as one unit.
    if (c == 0xC3) continue;
    const char unit = c == 0xA9 ? static_cast<char>(0xE9) : static_cast<char>(c);
    le += unit;
    le += '\0';
    be += '\0';
    be += unit;
  }
  for (const std::string& text : {le, be}) {
    EXPECT_EQ(probe_xml_flavour(flat_bytes(text)), XmlFlavour::FlatOpc);
    auto parts = read_flat_opc_parts(flat_bytes(text));
    ASSERT_TRUE(parts) << parts.error().message();
    EXPECT_EQ(flat_part_text(*parts, "a.xml"), "<r>\xC3\xA9</r>");
  }
}

TEST(FlatOpcReader, PartNamesAndContent) {
  const std::string text = flat_package(
      "<pkg:part pkg:name=\"/word/document.xml\" pkg:contentType=\"t/main+xml\"><pkg:xmlData><d/></pkg:xmlData>"
      "</pkg:part>"
      "<pkg:part pkg:name=\"//x\"><pkg:binaryData>QUJD</pkg:binaryData></pkg:part>"
      "<pkg:part pkg:name=\"/\"><pkg:binaryData>QUJD</pkg:binaryData></pkg:part>"
      "<pkg:part pkg:name=\"/word/document.xml\"><pkg:xmlData><second/></pkg:xmlData></pkg:part>"
      "<pkg:part pkg:name=\"/spaced\"><pkg:binaryData>\n QU\r\nJD\tRA\n==\n</pkg:binaryData></pkg:part>"
      "<pkg:part pkg:name=\"/unpadded\"><pkg:binaryData>QUJDRA</pkg:binaryData></pkg:part>"
      "<pkg:part pkg:name=\"/empty\" pkg:contentType=\"e\"><pkg:xmlData/></pkg:part>"
      "<pkg:part pkg:name=\"/nothing\" pkg:contentType=\"n\"/>"
      "<pkg:part pkg:name=\"/nocontent\" pkg:contentType=\"n\"><other/></pkg:part>"
      "<pkg:part pkg:name=\"/ref\"><pkg:binaryData>QU&#74;D</pkg:binaryData></pkg:part>"
      "<pkg:part pkg:name=\"/esc&amp;aped\" pkg:contentType=\"a&amp;b\"><pkg:binaryData/></pkg:part>"
      "<!-- comment --><stray>text</stray>");
  auto parts = read_flat_opc_parts(flat_bytes(text));
  ASSERT_TRUE(parts) << parts.error().message();
  // The first part of a name wins; xmlns:pkg is never carried into a part.
  EXPECT_EQ(flat_part_text(*parts, "word/document.xml"), "<d/>");
  EXPECT_EQ(flat_part_text(*parts, "x"), "ABC");
  EXPECT_EQ(flat_part_text(*parts, "spaced"), "ABCD");
  EXPECT_EQ(flat_part_text(*parts, "unpadded"), "ABCD");
  EXPECT_EQ(flat_part_text(*parts, "empty"), "");
  EXPECT_EQ(flat_part_text(*parts, "ref"), "ABC");
  EXPECT_EQ(flat_part_text(*parts, "esc&aped"), "");
  EXPECT_FALSE(parts->contains("nothing"));
  EXPECT_FALSE(parts->contains("nocontent"));
  EXPECT_FALSE(parts->contains(""));
  // Generated content types: one Override per part that had a type, in document order.
  EXPECT_EQ(flat_part_text(*parts, "[Content_Types].xml"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
            "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
            "<Override PartName=\"/word/document.xml\" ContentType=\"t/main+xml\"/>"
            "<Override PartName=\"/empty\" ContentType=\"e\"/>"
            "<Override PartName=\"/esc&amp;aped\" ContentType=\"a&amp;b\"/>"
            "</Types>");
}

// The part's own markup is kept byte for byte; only the declarations it
// inherited from the package elements are added to its root.
TEST(FlatOpcReader, InlineXmlKeepsItsBytesAndGainsOuterDeclarations) {
  const std::string w = "xmlns:w=\"urn:w\"";
  struct Case {
    std::string name;
    std::string part;
    std::string root_attrs;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"inherits w", "<pkg:xmlData><w:document><w:body>a &amp; b</w:body></w:document></pkg:xmlData>",
       " " + w, "<w:document xmlns:w=\"urn:w\"><w:body>a &amp; b</w:body></w:document>"},
      {"declares it already", "<pkg:xmlData><w:document xmlns:w=\"urn:own\"/></pkg:xmlData>", " " + w,
       "<w:document xmlns:w=\"urn:own\"/>"},
      {"innermost first", "<pkg:xmlData xmlns:w=\"urn:inner\"><w:document/></pkg:xmlData>", " " + w,
       "<w:document xmlns:w=\"urn:inner\"/>"},
      {"no outer declarations but pkg", "<pkg:xmlData><r a='1'>x</r></pkg:xmlData>", "", "<r a='1'>x</r>"},
      {"declaration and comment first",
       "<pkg:xmlData>\n<?xml version=\"1.0\"?>\n<!-- c --> <r>x</r></pkg:xmlData>", "", "<r>x</r>"},
      {"text only", "<pkg:xmlData> plain </pkg:xmlData>", " " + w, " plain "},
      {"unclosed comment", "<pkg:xmlData>&lt;!-- open</pkg:xmlData>", "", "&lt;!-- open"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto parts = read_flat_opc_parts(flat_bytes(flat_package("<pkg:part pkg:name=\"/p.xml\">" + c.part + "</pkg:part>",
                                                      c.root_attrs)));
    ASSERT_TRUE(parts) << parts.error().message();
    EXPECT_EQ(flat_part_text(*parts, "p.xml"), c.expected);
  }
}

TEST(FlatOpcReader, RefusesWhatIsNotASafePackage) {
  const std::string deep = [] {
    std::string open;
    std::string close;
    for (int i = 0; i < 258; ++i) {
      open += "<e>";
      close += "</e>";
    }
    return "<pkg:part pkg:name=\"/d.xml\"><pkg:xmlData>" + open + close + "</pkg:xmlData></pkg:part>";
  }();
  const std::string deep_ok = [] {
    std::string open;
    std::string close;
    for (int i = 0; i < 257; ++i) {
      open += "<e>";
      close += "</e>";
    }
    return "<pkg:part pkg:name=\"/d.xml\"><pkg:xmlData>" + open + close + "</pkg:xmlData></pkg:part>";
  }();
  std::string many_parts;
  for (int i = 0; i < 10'001; ++i) many_parts += "<x/>";
  struct Case {
    std::string name;
    std::string text;
    std::string error;  // empty: reads
  };
  const std::vector<Case> cases = {
      {"root in no namespace", "<package><part name=\"/a\"/></package>",
       "not a Word document: the root element isn't a Flat OPC pkg:package"},
      {"no parts", flat_package("<pkg:part pkg:name=\"/a\"/>"), "not a Word document: the Flat OPC package has no parts"},
      {"10,001 root children", flat_package(many_parts), "limit exceeded: more than 10000 parts"},
      {"10,000 root children", flat_package(many_parts.substr(8) + "<pkg:part pkg:name=\"/a\"><pkg:xmlData/></pkg:part>"),
       ""},
      {"nesting 261", flat_package(deep), "limit exceeded: XML nesting too deep"},
      {"nesting 260", flat_package(deep_ok), ""},
      {"invalid base64", flat_package("<pkg:part pkg:name=\"/b\"><pkg:binaryData>QU*D</pkg:binaryData></pkg:part>"),
       "malformed XML: part /b has invalid base64 data"},
      {"nonzero trailing bits", flat_package("<pkg:part pkg:name=\"/b\"><pkg:binaryData>QUJ</pkg:binaryData></pkg:part>"),
       "malformed XML: part /b has invalid base64 data"},
      {"entity in base64", flat_package("<pkg:part pkg:name=\"/b\"><pkg:binaryData>QU&amp;JD</pkg:binaryData></pkg:part>"),
       "malformed XML: part /b has invalid base64 data"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto parts = read_flat_opc_parts(flat_bytes(c.text));
    if (c.error.empty()) {
      EXPECT_TRUE(parts) << parts.error().message();
    } else {
      ASSERT_FALSE(parts);
      EXPECT_EQ(parts.error().message(), c.error);
    }
  }
}

WrittenPart written_part(std::string name, std::string_view bytes) {
  return {std::move(name), PartBytes(bytes.begin(), bytes.end())};
}

TEST(FlatOpcWriter, InlineOrBase64AndTheWholeDocument) {
  std::string png = "\x89PNG\r\n\x1A\n";
  for (int i = 0; i < 100; ++i) png += static_cast<char>(i);
  const WrittenParts parts = {
      written_part("[Content_Types].xml",
              "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
              "<Default Extension=\"png\" ContentType=\"image/png\"/>"
              "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
              "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
              "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
              "<Override PartName=\"/word/dtd.xml\" ContentType=\"application/xml\"/>"
              "<Override PartName=\"/word/open.xml\" ContentType=\"application/xml\"/>"
              "<Override PartName=\"/word/a&amp;b.xml\" ContentType=\"text/XML\"/></Types>"),
      written_part("_rels/.rels", "\xEF\xBB\xBF <?xml version=\"1.0\"?>\n <Relationships/>"),
      written_part("word/document.xml",
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:document xmlns:w=\"urn:w\"/>"),
      written_part("word/dtd.xml", "<!DOCTYPE x><x/>"),
      written_part("word/open.xml", "<?xml version=\"1.0\"<x/>"),
      written_part("word/a&b.xml", "<y/>"),
      written_part("word/media/image1.png", png),
      written_part("word/other.bin", "ABC"),
  };
  const std::string flat = flat_opc_bytes(parts);
  const std::string encoded_png = base64_encode(PartBytes(png.begin(), png.end()));
  ASSERT_GT(encoded_png.size(), 76u);
  EXPECT_EQ(flat,
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<?mso-application progid=\"Word.Document\"?>\n"
            "<pkg:package xmlns:pkg=\"http://schemas.microsoft.com/office/2006/xmlPackage\">"
            "<pkg:part pkg:name=\"/_rels/.rels\" pkg:contentType=\"application/vnd.openxmlformats-package.relationships+xml\">"
            "<pkg:xmlData><Relationships/></pkg:xmlData></pkg:part>"
            "<pkg:part pkg:name=\"/word/document.xml\" pkg:contentType=\"application/"
            "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\">"
            "<pkg:xmlData><w:document xmlns:w=\"urn:w\"/></pkg:xmlData></pkg:part>"
            "<pkg:part pkg:name=\"/word/dtd.xml\" pkg:contentType=\"application/xml\" pkg:compression=\"store\">"
            "<pkg:binaryData>" + base64_encode(PartBytes{'<', '!', 'D', 'O', 'C', 'T', 'Y', 'P', 'E', ' ', 'x', '>', '<', 'x', '/', '>'}) +
            "</pkg:binaryData></pkg:part>"
            "<pkg:part pkg:name=\"/word/open.xml\" pkg:contentType=\"application/xml\" pkg:compression=\"store\">"
            "<pkg:binaryData>PD94bWwgdmVyc2lvbj0iMS4wIjx4Lz4=</pkg:binaryData></pkg:part>"
            "<pkg:part pkg:name=\"/word/a&amp;b.xml\" pkg:contentType=\"text/XML\"><pkg:xmlData><y/></pkg:xmlData></pkg:part>"
            "<pkg:part pkg:name=\"/word/media/image1.png\" pkg:contentType=\"image/png\" pkg:compression=\"store\">"
            "<pkg:binaryData>" + encoded_png.substr(0, 76) + "\n" + encoded_png.substr(76) +
            "</pkg:binaryData></pkg:part>"
            "<pkg:part pkg:name=\"/word/other.bin\" pkg:contentType=\"application/octet-stream\" pkg:compression=\"store\">"
            "<pkg:binaryData>QUJD</pkg:binaryData></pkg:part></pkg:package>");

  // What is written reads back to the same parts (XML parts from their root on).
  auto back = read_flat_opc_parts(flat_bytes(flat));
  ASSERT_TRUE(back) << back.error().message();
  EXPECT_EQ(flat_part_text(*back, "word/media/image1.png"), png);
  EXPECT_EQ(flat_part_text(*back, "word/document.xml"), "<w:document xmlns:w=\"urn:w\"/>");
  EXPECT_EQ(flat_part_text(*back, "word/a&b.xml"), "<y/>");
  EXPECT_EQ(flat_part_text(*back, "word/open.xml"), "<?xml version=\"1.0\"<x/>");
}

}  // namespace
}  // namespace quiltavel::docx::flat_opc_test
