#include <gtest/gtest.h>

#include "docx/package/content_types.hpp"
#include "docx/package/embedded_parts.hpp"
#include "docx/package/package_helpers.hpp"
#include "docx/package/relationships.hpp"

namespace quiltavel::docx::content_relationships_test {
namespace {

PartMap with_part(std::string name, std::string_view text) {
  PartMap parts;
  parts[std::move(name)] = make_shared_bytes(text);
  return parts;
}

TEST(ContentTypes, MissingOrBrokenPartIsEmpty) {
  EXPECT_FALSE(read_content_types({}).content_type_of("word/document.xml"));
  const ContentTypes broken = read_content_types(with_part("[Content_Types].xml", "<Types><Default"));
  EXPECT_TRUE(broken.defaults.empty());
  EXPECT_TRUE(broken.overrides.empty());
}

TEST(ContentTypes, LookupsNormaliseNames) {
  const ContentTypes types = read_content_types(with_part(
      "[Content_Types].xml",
      "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
      "<Default Extension=\"PNG\" ContentType=\"image/png\"/>"
      "<Default Extension=\"png\" ContentType=\"image/other\"/>"
      "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
      "<Default Extension=\"old/image\" ContentType=\"odd\"/>"
      "<Default Extension=\"\" ContentType=\"empty-ext\"/>"
      "<Override PartName=\"/Word/Document.XML\" ContentType=\"main\"/>"
      "<Default PartName=\"/x/y.bin\" ContentType=\"by-name-in-defaults\"/>"
      "<Override Extension=\"ovr\" ContentType=\"ext-in-overrides\"/>"
      "<Default ContentType=\"no-key\"/></Types>"));
  EXPECT_EQ(types.content_type_of("word/media/x.png"), "image/png");
  EXPECT_EQ(types.content_type_of("/WORD/MEDIA/X.PNG"), "image/png");  // the first default wins
  EXPECT_EQ(types.content_type_of("word/document.xml"), "main");      // override beats default
  EXPECT_EQ(types.content_type_of("word/styles.xml"), "application/xml");
  EXPECT_EQ(types.content_type_of("word/media.old/image"), "odd");
  EXPECT_EQ(types.content_type_of("word/file."), "empty-ext");
  EXPECT_EQ(types.content_type_of("word/noextension"), std::nullopt);
  EXPECT_EQ(types.defaults.at("x/y.bin"), "by-name-in-defaults");
  EXPECT_EQ(types.overrides.at("ovr"), "ext-in-overrides");
}

TEST(Relationships, PartNames) {
  EXPECT_EQ(relationships_part_name("word/document.xml"), "word/_rels/document.xml.rels");
  EXPECT_EQ(relationships_part_name("/word/document.xml"), "word/_rels/document.xml.rels");
  EXPECT_EQ(relationships_part_name("document.xml"), "_rels/document.xml.rels");
  EXPECT_EQ(relationships_part_name(""), "_rels/.rels");
}

TEST(Relationships, TargetsResolveAgainstTheSourceFolder) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"media/image1.png", "word/media/image1.png"}, {"../customXml/item1.xml", "customXml/item1.xml"},
      {"/word/styles.xml", "word/styles.xml"},       {"./theme//theme1.xml", "word/theme/theme1.xml"},
      {"../../x.xml", "x.xml"},                      {"footnotes.xml#f2", "word/footnotes.xml"},
      {"#_Toc1", "word"},                            {"a\\b.xml", "word/a\\b.xml"}};
  for (const auto& [target, resolved] : cases) {
    EXPECT_EQ(resolve_relationship_target("word", target), resolved) << target;
  }
  EXPECT_EQ(resolve_relationship_target("", "/word/document.xml"), "word/document.xml");
}

TEST(Relationships, ReadingKeepsOrderAndSkipsIncompleteEntries) {
  PartMap parts = with_part(
      "word/_rels/document.xml.rels",
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" Type=\"t/styles\" Target=\"styles.xml\"/>"
      "<Relationship Id=\"rId2\" Type=\"t/link\" Target=\"http://x/a%20b#frag\" TargetMode=\"EXTERNAL\"/>"
      "<Relationship Id=\"rId3\" Target=\"../c.xml\" TargetMode=\"Internal\"/>"
      "<Relationship Id=\"rId4\" Type=\"t\"/>"
      "<Relationship Type=\"t\" Target=\"x\"/>"
      "<relationship Id=\"rId5\" Type=\"t\" Target=\"x\"/>"
      "<q:Relationship xmlns:q=\"urn:q\" Id=\"rId1\" Type=\"t/dup\" Target=\"dup.xml\"/>"
      "</Relationships>");
  const auto list = read_relationships(parts, "/word/document.xml");
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0], (Relationship{"rId1", "t/styles", "word/styles.xml", false}));
  EXPECT_EQ(list[1], (Relationship{"rId2", "t/link", "http://x/a%20b#frag", true}));
  EXPECT_EQ(list[2], (Relationship{"rId3", "", "c.xml", false}));
  EXPECT_EQ(list[3].target, "word/dup.xml");
  EXPECT_EQ(find_relationship(list, "rId1")->target, "word/styles.xml");  // the first of two
  EXPECT_EQ(find_relationship(list, "RID1"), nullptr);
  EXPECT_TRUE(read_relationships(parts, "").empty());
  EXPECT_TRUE(read_relationships(with_part("_rels/.rels", "<broken"), "").empty());
}

TEST(Relationships, RelativePaths) {
  const std::tuple<std::string_view, std::string_view, std::string_view> cases[] = {
      {"word/document.xml", "word/media/image1.png", "media/image1.png"},
      {"word/document.xml", "customXml/item1.xml", "../customXml/item1.xml"},
      {"word/document.xml", "word/document.xml", "document.xml"},
      {"", "word/document.xml", "word/document.xml"},
      {"", "a:b/c.xml", "./a:b/c.xml"},
      {"/word/document.xml", "/word/styles.xml", "styles.xml"}};
  for (const auto& [source, target, relative] : cases) {
    const std::string got = relative_part_path(source, target);
    EXPECT_EQ(got, relative) << source << " -> " << target;
    EXPECT_FALSE(got.starts_with('/'));
    const std::string_view folder = source.substr(0, std::min(source.rfind('/'), source.size()));
    if (got.find(':') == std::string::npos) {
      EXPECT_EQ(resolve_relationship_target(folder, got), target.substr(target.starts_with('/') ? 1 : 0));
    }
  }
}

TEST(PackageHelpers, SamePartFileName) {
  EXPECT_TRUE(same_part_file_name("http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles",
                                  "http://purl.oclc.org/ooxml/officeDocument/relationships/styles"));
  EXPECT_FALSE(same_part_file_name("a/Styles", "b/styles"));
  EXPECT_TRUE(same_part_file_name("abc", "abc"));
  EXPECT_FALSE(same_part_file_name("abc", "abd"));
  EXPECT_TRUE(same_part_file_name("x/", "y/"));
}

TEST(PackageHelpers, FingerprintIsFnv1a64) {
  EXPECT_EQ(fnv1a64_hex(""), "cbf29ce484222325");
  EXPECT_EQ(fnv1a64_hex("a"), "af63dc4c8601ec8c");
  EXPECT_EQ(glossary_fingerprint_of_text("[]").size(), 16u);
}

TEST(EmbeddedParts, ManifestWritesPartLinesFirstAndDropsBadFields) {
  EmbeddedParts parts;
  parts["word/fontTable.xml"] = {"application/font-table",
                                 {{"rId1", "t/font", "word/fonts/font1.odttf", false},
                                  {"rId2", "t/bad", "line\nbreak", false},
                                  {"rId3", "t/ext", "http://x", true}}};
  parts["word/empty-type.bin"] = {"", {{"rId9", "t", "word/x.bin", false}}};
  EXPECT_EQ(embedded_parts_manifest(parts),
            "P\tword/fontTable.xml\tapplication/font-table\n"
            "R\tword/empty-type.bin\trId9\tt\tword/x.bin\tI\n"
            "R\tword/fontTable.xml\trId1\tt/font\tword/fonts/font1.odttf\tI\n"
            "R\tword/fontTable.xml\trId3\tt/ext\thttp://x\tE\n");
  EXPECT_EQ(embedded_parts_manifest({}), "");
}

TEST(EmbeddedParts, ParsingIsTolerant) {
  const EmbeddedParts parts = parse_embedded_parts(
      "R\ta.xml\trId0\tt\tearly.xml\tI\r\n"  // before its part line: lost
      "P\ta.xml\ttype-a\r\n"
      "P\ta.xml\tsecond\n"
      "P\tb.xml\ttype-b\textra\n"
      "p\tc.xml\tlower\n"
      "R\ta.xml\trId1\tt\tx.xml\tI\n"
      "R\ta.xml\trId1\tt\tdup.xml\tI\n"
      "R\ta.xml\trId2\tt\thttp://e\te\n"
      "R\ta.xml\trId3\tt\thttp://e\tE");
  ASSERT_EQ(parts.size(), 1u);
  const EmbeddedPart& a = parts.at("a.xml");
  EXPECT_EQ(a.content_type, "type-a");
  ASSERT_EQ(a.relationships.size(), 3u);
  EXPECT_EQ(a.relationships[0], (Relationship{"rId1", "t", "x.xml", false}));
  EXPECT_FALSE(a.relationships[1].external);  // "e" in lower case is internal
  EXPECT_TRUE(a.relationships[2].external);
}

TEST(EmbeddedParts, CountsAreBounded) {
  std::string text;
  for (int i = 0; i < 4'097; ++i) text += "P\tp" + std::to_string(i) + "\tt\n";
  text += "R\tp4096\trId1\tt\tx\tI\n";
  for (int i = 0; i < 1'025; ++i) text += "R\tp0\trId" + std::to_string(i) + "\tt\tx\tI\n";
  const EmbeddedParts parts = parse_embedded_parts(text);
  EXPECT_EQ(parts.size(), 4'096u);
  EXPECT_EQ(parts.at("p0").relationships.size(), 1'024u);
}

TEST(EmbeddedParts, ManifestRoundTrips) {
  EmbeddedParts parts;
  parts["word/embeddings/oleObject1.bin"] = {"application/vnd.openxmlformats-officedocument.oleObject",
                                             {{"rId1", "t/image", "word/media/image2.emf", false}}};
  parts["word/fontTable.xml"] = {"ft", {{"rId1", "t/font", "word/fonts/f.odttf", false},
                                        {"rId2", "t/hyperlink", "https://example/x?y#z", true}}};
  EXPECT_EQ(parse_embedded_parts(embedded_parts_manifest(parts)), parts);
}

}  // namespace
}  // namespace quiltavel::docx::content_relationships_test
