#include "docx/read/doc_props.hpp"

#include <gtest/gtest.h>

#include "docx/read/test_support/docx_builder.hpp"
#include "docx/xml/xml_parser.hpp"

namespace quiltavel::docx::doc_props_test {
namespace {

using testing::build_docx_parts;
using testing::related_part;
using testing::xml_part;

XmlElement parse(std::string_view text) {
  auto root = parse_xml_part(text);
  EXPECT_TRUE(root);
  return root ? std::move(*root) : XmlElement{};
}

std::string source(std::string_view inner) { return "<b:Source>" + std::string(inner) + "</b:Source>"; }

std::string sources_part(std::string_view inner, std::string_view attrs = "") {
  return xml_part("b:Sources", inner, attrs);
}

TEST(ReadBibliography, ReadsFieldsNamesAndStyle) {
  const XmlElement root = parse(sources_part(
      source("<b:Tag>Smith2020</b:Tag><b:SourceType>JournalArticle</b:SourceType><b:Title>On Things</b:Title>"
             "<b:Author><b:Author><b:NameList><b:Person><b:Last>L</b:Last><b:First>F</b:First><b:Middle>M</b:Middle>"
             "</b:Person><b:Person><b:Last>L2</b:Last><b:Middle>X</b:Middle></b:Person></b:NameList></b:Author>"
             "<b:Editor><b:NameList><b:Person><b:Last>E</b:Last><b:First>D</b:First></b:Person></b:NameList>"
             "</b:Editor></b:Author>"
             "<b:YearAccessed>2021</b:YearAccessed><b:MonthAccessed>March</b:MonthAccessed>"
             "<b:StandardNumber>ISBN 1</b:StandardNumber>") +
          "<Source><Tag>Plain</Tag><SourceType> misc </SourceType><YearAccessed>2021</YearAccessed>"
          "<MonthAccessed>3</MonthAccessed><DayAccessed>7</DayAccessed><DOI>10.1/x</DOI>"
          "<StandardNumber>n</StandardNumber></Source>",
      "StyleName=\"  APA  \""));
  SourceDedup dedup;
  const BibliographyPart part = read_bibliography(root, dedup, 10);
  EXPECT_EQ(part.style, "APA");
  ASSERT_EQ(part.sources.size(), 2u);
  const doc::Source& a = part.sources[0];
  EXPECT_EQ(a.tag, "Smith2020");
  EXPECT_EQ(a.kind, "article");
  EXPECT_EQ(a.author, "L, F M; L2");
  EXPECT_EQ(a.editor, "E, D");
  EXPECT_EQ(a.accessed, "2021-March");
  EXPECT_EQ(a.doi, "ISBN 1");
  const doc::Source& b = part.sources[1];
  EXPECT_EQ(b.kind, "other");
  EXPECT_EQ(b.accessed, "2021-3-7");
  EXPECT_EQ(b.doi, "10.1/x");
}

TEST(ReadBibliography, DropsDuplicatesAndEmptySourcesAndStopsAtTheLimit) {
  const XmlElement root = parse(sources_part(
      source("<b:Tag>T</b:Tag><b:Title>one</b:Title>") + source("<b:Tag>T</b:Tag><b:Title>two</b:Title>") +
      source("<b:Title>Same</b:Title><b:Author><b:Author><b:NameList><b:Person><b:Last>A</b:Last></b:Person>"
             "</b:NameList></b:Author></b:Author>") +
      source("<b:Title>Same</b:Title><b:Author><b:Author><b:NameList><b:Person><b:Last>A</b:Last></b:Person>"
             "</b:NameList></b:Author></b:Author>") +
      source("<b:Year>2001</b:Year>") + source("<b:Tag>U</b:Tag>") + source("<b:Tag>V</b:Tag>")));
  SourceDedup dedup;
  const BibliographyPart part = read_bibliography(root, dedup, 3);
  ASSERT_EQ(part.sources.size(), 3u);
  EXPECT_EQ(part.sources[0].title, "one");
  EXPECT_EQ(part.sources[1].title, "Same");
  EXPECT_EQ(part.sources[2].tag, "U");
  EXPECT_EQ(part.sources[0].kind, "book");
}

TEST(SourceKindFromWordType, MapsOfficeNames) {
  EXPECT_EQ(source_kind_from_word_type(""), "book");
  EXPECT_EQ(source_kind_from_word_type("InternetSite"), "website");
  EXPECT_EQ(source_kind_from_word_type("documentfrominternetsite"), "website");
  EXPECT_EQ(source_kind_from_word_type("BOOKSECTION"), "booksection");
  EXPECT_EQ(source_kind_from_word_type("BookSection"), "bookSection");
}

// Items reached by no relationship are still found through their usual names;
// sources of several items are appended in candidate order.
TEST(ReadBibliographySources, ReadsRelatedAndFallbackItems) {
  const PartMap parts = build_docx_parts(
      "", {related_part("customXml/item1.xml", sources_part(source("<b:Tag>A</b:Tag>"), "StyleName=\"MLA\""),
                        "customXml", "rC1"),
           testing::ExtraPart{"customXml/item2.xml", "<not xml", "", "", "", false},
           testing::ExtraPart{"customXml/item3.xml",
                              sources_part(source("<b:Tag>B</b:Tag>") + source("<b:Tag>A</b:Tag>"), "StyleName=\"APA\""),
                              "", "", "", false}});
  ReadContext ctx(parts);
  const Relationships package_rels = read_relationships(parts, "");
  const Relationships main_rels = read_relationships(parts, "word/document.xml");
  read_bibliography_sources(ctx, package_rels, main_rels);
  ASSERT_EQ(ctx.doc.sources.size(), 2u);
  EXPECT_EQ(ctx.doc.sources[0].tag, "A");
  EXPECT_EQ(ctx.doc.sources[1].tag, "B");
  EXPECT_EQ(ctx.doc.settings.bib_style, "MLA");
}

TEST(ReadPageBackground, ReadsColourAndPicture) {
  const std::string main = xml_part(
      "w:document",
      "<w:background w:color=\"#FF8000\"><v:background id=\"bg\"><v:fill id=\"f1\" o:relid=\"rIdBg\" "
      "type=\"frame\" o:title=\"Paper\"/></v:background></w:background><w:body/>");
  testing::DocxBuildOptions options;
  options.main_part_xml = main;
  const PartMap parts = build_docx_parts("", {related_part("word/media/paper.png", "png", "image", "rIdBg")}, options);
  ReadContext ctx(parts);
  const auto root = *read_part_xml(parts, "word/document.xml");
  read_page_background(ctx, *root, read_relationships(parts, "word/document.xml"));
  EXPECT_EQ(ctx.doc.settings.page_color, (doc::Rgb{255, 128, 0}));
  ASSERT_TRUE(ctx.doc.settings.page_picture);
  EXPECT_EQ(*ctx.doc.settings.page_picture, (doc::PagePicture{"paper.png", "frame", "Paper"}));

  const XmlElement auto_colour = parse(xml_part("w:document", "<w:background w:color=\"auto\"/>"));
  ReadContext other(parts);
  read_page_background(other, auto_colour, {});
  EXPECT_FALSE(other.doc.settings.page_color);
  EXPECT_FALSE(other.doc.settings.page_picture);
}

std::string core_xml(std::string_view inner) {
  return "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
         "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\">" +
         std::string(inner) + "</cp:coreProperties>";
}

TEST(ReadCoreProperties, ReadsTrimmedTextsAndRevision) {
  struct Case {
    const char* revision;
    std::uint32_t expected;
  };
  const Case cases[] = {{" 7 ", 7}, {"-3", 0}, {"abc", 0}, {"99999999999", 4'294'967'295u}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.revision);
    PartMap parts = build_docx_parts("");
    parts["docProps/core.xml"] = make_shared_bytes(std::string_view(core_xml(
        "<dc:title>  Word  </dc:title><dc:creator>Ann</dc:creator><dc:creator>Bob</dc:creator>"
        "<dcterms:created> 2024-01-01T00:00:00Z</dcterms:created><cp:revision>" + std::string(c.revision) +
        "</cp:revision>")));
    ReadContext ctx(parts);
    read_core_properties(ctx, read_relationships(parts, ""));
    EXPECT_EQ(ctx.doc.core.title, "Word");
    EXPECT_EQ(ctx.doc.core.creator, "Bob");
    EXPECT_EQ(ctx.doc.core.created, "2024-01-01T00:00:00Z");
    EXPECT_EQ(ctx.doc.core.revision, c.expected);
  }
}

TEST(ReadCoreProperties, MalformedPartLeavesCore) {
  PartMap parts = build_docx_parts("");
  parts["docProps/core.xml"] = make_shared_bytes(std::string_view("<cp:coreProperties"));
  ReadContext ctx(parts);
  read_core_properties(ctx, {});
  EXPECT_EQ(ctx.doc.core, doc::CoreProps{});
}

TEST(ReadAppProperties, KeepsSelectedSingleLineValues) {
  PartMap parts = build_docx_parts("");
  parts["docProps/app.xml"] = make_shared_bytes(std::string_view(
      "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\">"
      "<Company>Line1\nLine2</Company><Manager>" + std::string(2'049, 'm') + "</Manager>"
      "<HyperlinksChanged>false</HyperlinksChanged><Pages>3</Pages><Template> Normal.dotm</Template>"
      "</Properties>"));
  ReadContext ctx(parts);
  read_app_properties(ctx, "docProps/app.xml");
  const auto kept = ctx.doc.passthrough.find(kAppKeptKey);
  ASSERT_NE(kept, ctx.doc.passthrough.end());
  EXPECT_EQ(std::string(kept->second->begin(), kept->second->end()),
            "HyperlinksChanged\tfalse\nTemplate\t Normal.dotm\n");

  ReadContext none(parts);
  read_app_properties(none, "docProps/missing.xml");
  EXPECT_FALSE(none.doc.passthrough.contains(kAppKeptKey));
}

TEST(ReadCustomProperties, SimpleValuesAsTextOthersAsMarkup) {
  const XmlElement root = parse(
      "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/custom-properties\" "
      "xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes\" "
      "xmlns:x=\"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes\">"
      "<property name=\"Status\"><vt:lpwstr>Approved</vt:lpwstr></property>"
      "<property name=\"Flag\"><x:bool>true</x:bool></property>"
      "<property name=\"\"><vt:lpwstr>skipped</vt:lpwstr></property>"
      "<property name=\"TextOnly\">text</property>"
      "<property name=\"List\"><vt:vector size=\"2\" baseType=\"lpstr\"><vt:lpstr>a&amp;b</vt:lpstr>"
      "<vt:lpstr>line&#10;two</vt:lpstr></vt:vector></property>"
      "</Properties>");
  const auto props = read_custom_properties(root);
  ASSERT_EQ(props.size(), 3u);
  EXPECT_EQ(props[0], (doc::CustomProp{"Status", "lpwstr", "Approved"}));
  EXPECT_EQ(props[1], (doc::CustomProp{"Flag", "bool", "true"}));
  EXPECT_EQ(props[2], (doc::CustomProp{"List", "raw",
                                       "<vt:vector size=\"2\" baseType=\"lpstr\"><vt:lpstr>a&amp;b</vt:lpstr>"
                                       "<vt:lpstr>line&#10;two</vt:lpstr></vt:vector>"}));
}

TEST(ReadCustomProperties, ReadsAtMostTenThousandProperties) {
  std::string inner;
  for (int i = 0; i < 12'000; ++i) inner += "<property name=\"p" + std::to_string(i) + "\"><vt:i4>1</vt:i4></property>";
  const XmlElement root = parse(
      "<Properties xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes\">" + inner +
      "</Properties>");
  EXPECT_EQ(read_custom_properties(root).size(), 10'000u);
}

// A sources file written with the older Word bibliography namespace reads
// like one in the package namespace; another root is refused by name.
TEST(ImportBibliography, ReadsSourcesFilesOfBothNamespaces) {
  const std::string old_ns =
      "<?xml version=\"1.0\"?><Sources SelectedStyle=\"\" "
      "xmlns=\"http://schemas.microsoft.com/office/word/2004/10/bibliography\">"
      "<Source><Tag>A1</Tag><Title>First</Title></Source><Source><Tag>A1</Tag><Title>Again</Title></Source>"
      "</Sources>";
  auto imported = import_bibliography(
      std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(old_ns.data()), old_ns.size()));
  ASSERT_TRUE(imported) << imported.error().message();
  ASSERT_EQ(imported->sources.size(), 1u);
  EXPECT_EQ(imported->sources[0].title, "First");

  const std::string wrong =
      "<b:Bibliography xmlns:b=\"http://schemas.openxmlformats.org/officeDocument/2006/bibliography\"/>";
  auto refused = import_bibliography(
      std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(wrong.data()), wrong.size()));
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().message(), "not a Word document: root element is b:Bibliography");
  const std::string broken = "<b:Sources";
  auto malformed = import_bibliography(
      std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(broken.data()), broken.size()));
  ASSERT_FALSE(malformed);
  EXPECT_TRUE(malformed.error().is<DocxError::Xml>());
}

}  // namespace
}  // namespace quiltavel::docx::doc_props_test
