#include "docx/w2003/wordml_import.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "docx/xml/xml_parser.hpp"

namespace quiltavel::docx::wordml_import_test {
namespace {

constexpr std::string_view kWordmlRootOpen =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
    "<?mso-application progid=\"Word.Document\"?>"
    "<w:wordDocument xmlns:w=\"http://schemas.microsoft.com/office/word/2003/wordml\""
    " xmlns:wx=\"http://schemas.microsoft.com/office/word/2003/auxHint\""
    " xmlns:aml=\"http://schemas.microsoft.com/aml/2001/core\""
    " xmlns:v=\"urn:schemas-microsoft-com:vml\" xmlns:o=\"urn:schemas-microsoft-com:office:office\""
    " xmlns:st1=\"urn:schemas-microsoft-com:office:smarttags\">";

std::string wordml_doc(std::string_view inner) {
  return std::string(kWordmlRootOpen) + std::string(inner) + "</w:wordDocument>";
}

std::span<const std::uint8_t> wordml_bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

PartMap import_ok(std::string_view text) {
  auto parts = read_wordml2003(wordml_bytes(text));
  EXPECT_TRUE(parts) << parts.error().message();
  return parts ? std::move(*parts) : PartMap{};
}

std::string imported_text(const PartMap& parts, std::string_view name) {
  const auto it = parts.find(name);
  if (it == parts.end()) return "<absent>";
  return std::string(bytes_view(*it->second));
}

// The markup of a written part without its declaration line and root attributes.
std::string inner_markup(const PartMap& parts, std::string_view name) {
  auto root = parse_xml_part(imported_text(parts, name));
  if (!root) return "<unparsable>";
  std::string out;
  for (const XmlNode& node : root->children) {
    if (const XmlElement* e = node.element()) out += e->to_markup();
  }
  return out;
}

constexpr std::string_view kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

TEST(WordmlImport, EmptyDocumentGivesTheMinimalPackage) {
  const PartMap parts = import_ok(wordml_doc(""));
  std::vector<std::string> names;
  for (const auto& [name, bytes] : parts) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"[Content_Types].xml", "_rels/.rels", "word/_rels/document.xml.rels",
                                             "word/document.xml", "word/styles.xml"}));
  EXPECT_EQ(inner_markup(parts, "word/document.xml"), "<w:body/>");
  EXPECT_EQ(inner_markup(parts, "word/styles.xml"), "");
  EXPECT_EQ(imported_text(parts, "word/_rels/document.xml.rels"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId1\" Type=\"" + std::string(kRel) + "styles\" Target=\"styles.xml\"/>"
            "</Relationships>");
  EXPECT_EQ(imported_text(parts, "_rels/.rels"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId1\" Type=\"" + std::string(kRel) + "officeDocument\" Target=\"word/document.xml\"/>"
            "</Relationships>");
  EXPECT_EQ(imported_text(parts, "[Content_Types].xml"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
            "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
            "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
            "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
            "<Override PartName=\"/word/document.xml\" "
            "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
            "<Override PartName=\"/word/styles.xml\" "
            "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
            "</Types>");
  // Every written part root carries the package's namespace declarations.
  EXPECT_NE(imported_text(parts, "word/document.xml").find("xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\""),
            std::string::npos);
}

TEST(WordmlImport, RefusesOtherRootsAndMalformedXml) {
  auto wrong = read_wordml2003(wordml_bytes(
      "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"/>"));
  ASSERT_FALSE(wrong);
  EXPECT_EQ(wrong.error().message(), "not a Word document: root element is w:document");
  auto broken = read_wordml2003(wordml_bytes("<w:wordDocument"));
  ASSERT_FALSE(broken);
  EXPECT_TRUE(broken.error().is<DocxError::Xml>());
}

// Element conversion: renamed names and attributes, unwrapped section
// wrappers, dropped hints and foreign namespaces, the body's last sectPr last.
TEST(WordmlImport, ConvertsTheBodyVocabulary) {
  const PartMap parts = import_ok(
      "<ns0:wordDocument xmlns:ns0=\"http://schemas.microsoft.com/office/word/2003/wordml\""
      " xmlns:wx=\"http://schemas.microsoft.com/office/word/2003/auxHint\""
      " xmlns:st1=\"urn:schemas-microsoft-com:office:smarttags\"><ns0:body><wx:sect><wx:sub-section>"
      "<ns0:p><ns0:pPr><ns0:listPr><ns0:ilvl ns0:val=\"1\"/><ns0:ilfo ns0:val=\"3\"/><wx:t wx:val=\"a\"/>"
      "</ns0:listPr></ns0:pPr><ns0:r><ns0:rPr><wx:font wx:val=\"Arial\"/><ns0:b-cs/>"
      "<ns0:rFonts ns0:fareast=\"A\" ns0:h-ansi=\"B\"/></ns0:rPr><ns0:t>x</ns0:t></ns0:r>"
      "<st1:place><ns0:r><ns0:t>gone</ns0:t></ns0:r></st1:place></ns0:p>"
      "<ns0:sectPr><ns0:pgSz ns0:w=\"100\" ns0:h-rule=\"exact\"/></ns0:sectPr>"
      "<ns0:p/>"
      "<ns0:tbl><ns0:tr><ns0:tc><ns0:tcPr><ns0:vmerge/><ns0:hmerge ns0:val=\"restart\"/></ns0:tcPr>"
      "</ns0:tc></ns0:tr></ns0:tbl>"
      "</wx:sub-section></wx:sect></ns0:body></ns0:wordDocument>");
  EXPECT_EQ(inner_markup(parts, "word/document.xml"),
            "<w:body><w:p><w:pPr><w:numPr><w:ilvl w:val=\"1\"/><w:numId w:val=\"3\"/></w:numPr></w:pPr>"
            "<w:r><w:rPr><w:bCs/><w:rFonts w:eastAsia=\"A\" w:hAnsi=\"B\"/></w:rPr><w:t>x</w:t></w:r></w:p>"
            "<w:p/><w:tbl><w:tr><w:tc><w:tcPr><w:vMerge/><w:hMerge w:val=\"restart\"/></w:tcPr></w:tc></w:tr>"
            "</w:tbl><w:sectPr><w:pgSz w:w=\"100\" w:hRule=\"exact\"/></w:sectPr></w:body>");
}

// The deepest document the parser accepts converts whole; one level more is
// refused with the package limit's text.
TEST(WordmlImport, NestingLimits) {
  auto nested = [](int links) {
    std::string open;
    std::string close;
    for (int i = 0; i < links; ++i) {
      open += "<w:hlink>";
      close += "</w:hlink>";
    }
    return wordml_doc("<w:body><w:p>" + open + "<w:r/>" + close + "</w:p></w:body>");
  };
  // The root, w:body and w:p, 253 links and an empty w:r at level 257.
  const PartMap parts = import_ok(nested(253));
  const std::string doc = imported_text(parts, "word/document.xml");
  EXPECT_NE(doc.find("<w:hyperlink><w:r/></w:hyperlink>"), std::string::npos);
  auto too_deep = read_wordml2003(wordml_bytes(nested(254)));
  ASSERT_FALSE(too_deep);
  EXPECT_EQ(too_deep.error().message(), "limit exceeded: XML nesting too deep");
}

TEST(WordmlImport, StylesDefaultsListsAndProperties) {
  const PartMap parts = import_ok(wordml_doc(
      "<o:DocumentProperties><o:Title>  Report  </o:Title><o:Title>Second</o:Title><o:Subject>   </o:Subject>"
      "<o:Author>Ann &amp; Bo</o:Author><o:Created>2004-01-02T03:04:00Z</o:Created></o:DocumentProperties>"
      "<w:fonts><w:defaultFonts w:ascii=\"Times\" w:fareast=\"MS Mincho\" w:h-ansi=\"Times\"/>"
      "<w:font w:name=\"Times\"/></w:fonts>"
      "<w:lists><w:list w:ilfo=\"1\"><w:ilst w:val=\"0\"/><w:lvlOverride w:ilvl=\"0\"><w:nfc w:val=\"4\"/>"
      "</w:lvlOverride><w:other/></w:list>"
      "<w:listDef w:listDefId=\"0\"><w:lsid w:val=\"1A2B\"/><w:plt w:val=\"HybridMultilevel\"/>"
      "<w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/><w:nfc w:val=\" 23 \"/><w:lvlText w:val=\"o\"/></w:lvl>"
      "<w:listStyleLink w:val=\"LS\"/></w:listDef>"
      "<w:listDef><w:plt w:val=\"SingleLevel\"/></w:listDef>"
      "<w:listDef w:listDefId=\"2\"><w:plt w:val=\"hybridMultilevel\"/></w:listDef>"
      "<w:list><w:ilst w:val=\"0\"/></w:list><w:list w:ilfo=\"4\"><w:ilst/><w:ilst w:val=\"2\"/></w:list>"
      "</w:lists>"
      "<w:styles><w:versionOfBuiltInStyleNames w:val=\"4\"/><w:latentStyles/>"
      "<w:style w:type=\"paragraph\" w:default=\"on\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/></w:style>"
      "<w:style w:type=\"character\" w:default=\"off\" w:styleId=\"C\"/></w:styles>"));
  EXPECT_EQ(inner_markup(parts, "word/styles.xml"),
            "<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii=\"Times\" w:eastAsia=\"MS Mincho\" "
            "w:hAnsi=\"Times\"/></w:rPr></w:rPrDefault></w:docDefaults>"
            "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/></w:style>"
            "<w:style w:type=\"character\" w:default=\"off\" w:styleId=\"C\"/>");
  EXPECT_EQ(inner_markup(parts, "word/numbering.xml"),
            "<w:abstractNum w:abstractNumId=\"0\"><w:nsid w:val=\"1A2B\"/>"
            "<w:multiLevelType w:val=\"hybridMultilevel\"/><w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/>"
            "<w:numFmt w:val=\"bullet\"/><w:lvlText w:val=\"o\"/></w:lvl><w:numStyleLink w:val=\"LS\"/>"
            "</w:abstractNum>"
            "<w:abstractNum w:abstractNumId=\"2\"><w:multiLevelType w:val=\"multilevel\"/></w:abstractNum>"
            "<w:num w:numId=\"1\"><w:abstractNumId w:val=\"0\"/><w:lvlOverride w:ilvl=\"0\">"
            "<w:numFmt w:val=\"lowerLetter\"/></w:lvlOverride></w:num>");
  EXPECT_EQ(imported_text(parts, "docProps/core.xml"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
            "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\""
            " xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\">"
            "<dc:title>Report</dc:title><dc:creator>Ann &amp; Bo</dc:creator>"
            "<dcterms:created>2004-01-02T03:04:00Z</dcterms:created></cp:coreProperties>");
  const std::string rels = imported_text(parts, "_rels/.rels");
  EXPECT_NE(rels.find("Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/"
                      "core-properties\" Target=\"docProps/core.xml\""),
            std::string::npos)
      << rels;
  const std::string doc_rels = imported_text(parts, "word/_rels/document.xml.rels");
  EXPECT_NE(doc_rels.find("Id=\"rId2\" Type=\"" + std::string(kRel) + "numbering\" Target=\"numbering.xml\""),
            std::string::npos)
      << doc_rels;
}

TEST(WordmlImport, NumberFormatCodes) {
  struct Case {
    std::string code;
    std::string name;
  };
  const std::vector<Case> cases = {{"23", "bullet"},  {" 23 ", "bullet"},   {"+23", "bullet"}, {"-1", "decimal"},
                                   {"8", "decimal"},  {"256", "decimal"},   {"x", "decimal"},  {"255", "none"},
                                   {"19", "decimalFullWidth"}, {"14", "decimalFullWidth"}, {"1", "upperRoman"},
                                   {"27", "decimalEnclosedParen"}, {"4294967296", "decimal"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const PartMap parts = import_ok(wordml_doc("<w:lists><w:listDef w:listDefId=\"0\"><w:lvl><w:nfc w:val=\"" + c.code +
                                           "\"/></w:lvl></w:listDef></w:lists>"));
    EXPECT_EQ(inner_markup(parts, "word/numbering.xml"),
              "<w:abstractNum w:abstractNumId=\"0\"><w:lvl><w:numFmt w:val=\"" + c.name + "\"/></w:lvl></w:abstractNum>");
  }
  const PartMap no_lists = import_ok(wordml_doc(""));
  EXPECT_FALSE(no_lists.contains("word/numbering.xml"));
  const PartMap empty_lists = import_ok(wordml_doc("<w:lists/>"));
  EXPECT_EQ(inner_markup(empty_lists, "word/numbering.xml"), "");
}

// Notes, headers and footers move to parts of their own; references stay.
TEST(WordmlImport, StoriesBecomeParts) {
  const PartMap parts = import_ok(wordml_doc(
      "<w:body>"
      "<w:p><w:r><w:footnote><w:p><w:r><w:t>one</w:t></w:r></w:p></w:footnote></w:r>"
      "<w:r><w:endnote w:other=\"x\"><w:p><w:r><w:t>two</w:t></w:r></w:p></w:endnote></w:r>"
      "<w:r><w:footnote w:type=\"separator\"><w:p/></w:footnote></w:r>"
      "<w:r><w:footnote><w:p><w:r><w:t>three</w:t></w:r></w:p></w:footnote></w:r></w:p>"
      "<w:p><w:pPr><w:sectPr><w:pgSz w:w=\"1\"/><w:hdr w:type=\"odd\"><w:p><w:r><w:t>H</w:t></w:r></w:p></w:hdr>"
      "<w:ftr w:type=\"first\"><w:p/></w:ftr></w:sectPr></w:pPr></w:p>"
      "<w:sectPr><w:hdr w:type=\"even\"><w:p><w:hlink w:dest=\"http://h/\"/></w:p></w:hdr></w:sectPr>"
      "</w:body>"));
  EXPECT_EQ(inner_markup(parts, "word/document.xml"),
            "<w:body><w:p><w:r><w:footnoteReference w:id=\"1\"/></w:r><w:r><w:endnoteReference w:id=\"2\"/></w:r>"
            "<w:r/><w:r><w:footnoteReference w:id=\"3\"/></w:r></w:p>"
            "<w:p><w:pPr><w:sectPr><w:headerReference w:type=\"default\" r:id=\"rId1\"/>"
            "<w:footerReference w:type=\"first\" r:id=\"rId2\"/><w:pgSz w:w=\"1\"/></w:sectPr></w:pPr></w:p>"
            "<w:sectPr><w:headerReference w:type=\"even\" r:id=\"rId3\"/></w:sectPr></w:body>");
  EXPECT_EQ(inner_markup(parts, "word/footnotes.xml"),
            "<w:footnote w:id=\"1\"><w:p><w:r><w:t>one</w:t></w:r></w:p></w:footnote>"
            "<w:footnote w:id=\"3\"><w:p><w:r><w:t>three</w:t></w:r></w:p></w:footnote>");
  EXPECT_EQ(inner_markup(parts, "word/endnotes.xml"),
            "<w:endnote w:id=\"2\"><w:p><w:r><w:t>two</w:t></w:r></w:p></w:endnote>");
  EXPECT_EQ(inner_markup(parts, "word/header1.xml"), "<w:p><w:r><w:t>H</w:t></w:r></w:p>");
  EXPECT_EQ(inner_markup(parts, "word/footer2.xml"), "<w:p/>");
  // A hyperlink inside a header is related from that header's own part.
  EXPECT_EQ(inner_markup(parts, "word/header3.xml"), "<w:p><w:hyperlink r:id=\"rId1\"/></w:p>");
  EXPECT_NE(imported_text(parts, "word/_rels/header3.xml.rels").find("Target=\"http://h/\" TargetMode=\"External\""),
            std::string::npos);
  const std::string doc_rels = imported_text(parts, "word/_rels/document.xml.rels");
  for (const std::string_view expected :
       {"Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/header\" Target=\"header1.xml\"",
        "Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/header\" Target=\"header3.xml\"",
        "Id=\"rId4\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\"",
        "Id=\"rId5\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/footnotes\"",
        "Id=\"rId6\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/endnotes\""}) {
    EXPECT_NE(doc_rels.find(expected), std::string::npos) << expected;
  }
  const std::string types = imported_text(parts, "[Content_Types].xml");
  const std::size_t h1 = types.find("/word/header1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.header+xml");
  const std::size_t f2 = types.find("/word/footer2.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.footer+xml");
  const std::size_t h3 = types.find("/word/header3.xml\"");
  EXPECT_TRUE(h1 != std::string::npos && f2 != std::string::npos && h3 != std::string::npos && h1 < f2 && f2 < h3)
      << types;
}

TEST(WordmlImport, AnnotationsBecomeCommentsChangesAndBookmarks) {
  const PartMap parts = import_ok(wordml_doc(
      "<w:body><w:p>"
      "<aml:annotation aml:id=\"3\" w:type=\"Word.Comment.Start\"/>"
      "<aml:annotation aml:id=\"+7\" w:type=\"Word.Bookmark.Start\" w:name=\"bm\"/>"
      "<aml:annotation aml:id=\"x1\" w:type=\"Word.Insertion\" aml:author=\"A\" aml:createdate=\"2004-01-01T00:00:00Z\">"
      "<aml:content><w:r><w:t>ins</w:t></w:r></aml:content></aml:annotation>"
      "<aml:annotation aml:id=\"99999999999999999999\" w:type=\"Word.Deletion\"><aml:content><w:r><w:delText>d</w:delText>"
      "</w:r></aml:content></aml:annotation>"
      "<aml:annotation aml:id=\"5\" w:type=\"Word.Formatting\"><aml:content><w:r><w:t>gone</w:t></w:r></aml:content>"
      "</aml:annotation>"
      "<aml:annotation aml:id=\"3\" w:type=\"Word.Comment.End\"/>"
      "<aml:annotation aml:id=\"+7\" w:type=\"Word.Bookmark.End\"/>"
      "<w:r><aml:annotation aml:id=\"3\" w:type=\"Word.Comment\" aml:author=\"Ann\" w:initials=\"AN\">"
      "<aml:content><w:p><w:r><w:t>remark</w:t></w:r></w:p></aml:content></aml:annotation></w:r>"
      "<w:r><aml:annotation aml:id=\"4\" w:type=\"Word.Comment\"/></w:r>"
      "</w:p></w:body>"));
  EXPECT_EQ(inner_markup(parts, "word/document.xml"),
            "<w:body><w:p><w:commentRangeStart w:id=\"3\"/><w:bookmarkStart w:id=\"+7\" w:name=\"bm\"/>"
            "<w:ins w:id=\"0\" w:author=\"A\" w:date=\"2004-01-01T00:00:00Z\"><w:r><w:t>ins</w:t></w:r></w:ins>"
            "<w:del w:id=\"0\"><w:r><w:delText>d</w:delText></w:r></w:del>"
            "<w:commentRangeEnd w:id=\"3\"/><w:bookmarkEnd w:id=\"+7\"/>"
            "<w:r><w:commentReference w:id=\"3\"/></w:r><w:r><w:commentReference w:id=\"4\"/></w:r></w:p></w:body>");
  EXPECT_EQ(inner_markup(parts, "word/comments.xml"),
            "<w:comment w:id=\"3\" w:author=\"Ann\" w:initials=\"AN\"><w:p><w:r><w:t>remark</w:t></w:r></w:p>"
            "</w:comment><w:comment w:id=\"4\"/>");
}

constexpr std::string_view kPngBase64 =
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==";

TEST(WordmlImport, PicturesBecomeMediaParts) {
  const std::string png_broken = std::string(kPngBase64.substr(0, 20)) + "\r\n" + std::string(kPngBase64.substr(20));
  const PartMap parts = import_ok(wordml_doc(
      "<w:body><w:p><w:r><w:pict>"
      "<w:binData w:name=\"wordml://a.gif\">" + png_broken + "</w:binData>"
      "<w:binData w:name=\"wordml://a.gif\">R0lGODlh</w:binData>"
      "<w:binData w:name=\"bad\">!!!!</w:binData><w:binData w:name=\"bad\">QUJD</w:binData>"
      "<w:binData w:name=\"scan.TIFF\">QUJD</w:binData><w:binData w:name=\"x.XML\">QUJD</w:binData>"
      "<w:binData w:name=\"x.abcdef\">QUJD</w:binData><w:binData>QUJD</w:binData>"
      "<v:shape><v:imagedata src=\"wordml://a.gif\" r:id=\"old\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"/></v:shape>"
      "<v:shape><v:imagedata src=\"wordml://a.gif\"/></v:shape>"
      "<v:shape><v:imagedata src=\"missing\" o:title=\"t\"/></v:shape>"
      "</w:pict></w:r></w:p></w:body>"));
  EXPECT_EQ(imported_text(parts, "word/media/image1.png").substr(1, 3), "PNG");
  EXPECT_EQ(imported_text(parts, "word/media/image2.bin"), "ABC");   // "bad", second try
  EXPECT_EQ(imported_text(parts, "word/media/image3.tiff"), "ABC");
  EXPECT_EQ(imported_text(parts, "word/media/image4.bin"), "ABC");
  EXPECT_EQ(imported_text(parts, "word/media/image5.bin"), "ABC");
  EXPECT_FALSE(parts.contains("word/media/image6.bin"));
  EXPECT_EQ(inner_markup(parts, "word/document.xml"),
            "<w:body><w:p><w:r><w:pict>"
            "<v:shape><v:imagedata src=\"wordml://a.gif\" r:id=\"rId1\"/></v:shape>"
            "<v:shape><v:imagedata src=\"wordml://a.gif\" r:id=\"rId1\"/></v:shape>"
            "<v:shape><v:imagedata src=\"missing\" o:title=\"t\"/></v:shape>"
            "</w:pict></w:r></w:p></w:body>");
  const std::string types = imported_text(parts, "[Content_Types].xml");
  EXPECT_NE(types.find("<Default Extension=\"bin\" ContentType=\"application/octet-stream\"/>"
                       "<Default Extension=\"png\" ContentType=\"image/png\"/>"
                       "<Default Extension=\"tiff\" ContentType=\"application/octet-stream\"/>"),
            std::string::npos)
      << types;
}

TEST(WordmlImport, PictureLimitsEndTheImport) {
  const std::string huge(89'478'488, 'A');
  auto too_long = read_wordml2003(wordml_bytes(wordml_doc("<w:binData w:name=\"big\">" + huge + "</w:binData>")));
  ASSERT_FALSE(too_long);
  EXPECT_EQ(too_long.error().message(), "limit exceeded: picture big is larger than the size limit");
}

std::size_t occurrences(std::string_view text, std::string_view what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Past 50,000 stories a note, a header and a comment leave nothing behind,
// while range markers and the section's other properties stay.
TEST(WordmlImport, StoryLimit) {
  std::string runs;
  for (int i = 0; i < 50'000; ++i) runs += "<w:r><w:footnote><w:p/></w:footnote></w:r>";
  const PartMap parts = import_ok(wordml_doc(
      "<w:body><w:p>" + runs + "<w:r><w:endnote><w:p/></w:endnote></w:r>"
      "<aml:annotation aml:id=\"1\" w:type=\"Word.Comment.Start\"/>"
      "<w:r><aml:annotation aml:id=\"1\" w:type=\"Word.Comment\"/></w:r></w:p>"
      "<w:sectPr><w:hdr><w:p/></w:hdr><w:pgSz w:w=\"1\"/></w:sectPr></w:body>"));
  const std::string doc = imported_text(parts, "word/document.xml");
  EXPECT_EQ(occurrences(doc, "<w:footnoteReference"), 50'000u);
  EXPECT_EQ(occurrences(doc, "<w:endnoteReference"), 0u);
  EXPECT_EQ(occurrences(doc, "<w:commentReference"), 0u);
  EXPECT_EQ(occurrences(doc, "<w:commentRangeStart w:id=\"1\"/>"), 1u);
  EXPECT_NE(doc.find("<w:sectPr><w:pgSz w:w=\"1\"/></w:sectPr>"), std::string::npos);
  EXPECT_FALSE(parts.contains("word/endnotes.xml"));
  EXPECT_FALSE(parts.contains("word/comments.xml"));
  EXPECT_FALSE(parts.contains("word/header1.xml"));
}

}  // namespace
}  // namespace quiltavel::docx::wordml_import_test
