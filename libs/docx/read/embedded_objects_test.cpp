#include "docx/read/embedded_objects.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

#include "base/log.hpp"

#include "docx/read/test_support/docx_builder.hpp"
#include "docx/xml/xml_namespaces.hpp"
#include "docx/xml/xml_parser.hpp"

namespace quiltavel::docx::embedded_objects_test {
namespace {

using testing::build_docx_parts;
using testing::related_part;

constexpr std::string_view kRelsHead =
    "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";

std::string rel(std::string_view id, std::string_view type, std::string_view target, bool external = false) {
  return "<Relationship Id=\"" + std::string(id) + "\" Type=\"" + std::string(type) + "\" Target=\"" +
         std::string(target) + "\"" + (external ? " TargetMode=\"External\"" : "") + "/>";
}

std::string rels_part(std::string_view inner) { return std::string(kRelsHead) + std::string(inner) + "</Relationships>"; }

testing::ExtraPart plain(std::string name, std::string content, std::string content_type = "") {
  return testing::ExtraPart{std::move(name), std::move(content), std::move(content_type), "", "", false};
}

// The warning lines that `run` logs.
std::string captured_warnings(const std::function<void()>& run) {
  ::setenv("QUILTAVEL_LOG", "warn", 0);
  base::init_log_filter();
  base::AppLogger* logger = base::process_logger();
  if (logger == nullptr) return "<no logger>";
  std::FILE* sink = std::tmpfile();
  logger->set_echo_stream(sink);
  run();
  logger->set_echo_stream(stderr);
  std::string text;
  std::rewind(sink);
  for (int c = std::fgetc(sink); c != EOF; c = std::fgetc(sink)) text.push_back(static_cast<char>(c));
  std::fclose(sink);
  return text;
}

XmlElement element(std::string_view markup) {
  auto root = parse_xml_part(testing::xml_part("w:object", markup));
  EXPECT_TRUE(root);
  return root ? std::move(*root) : XmlElement{};
}

// Two parts that relate to each other are carried once each and name each other.
TEST(CaptureEmbedded, CarriesRelatedPartsTransitively) {
  const PartMap parts = build_docx_parts(
      "", {related_part("word/embeddings/ole1.bin", "OLE", "oleObject", "rIdOle", "application/vnd.ms-oleobject"),
           related_part("word/media/image9.emf", "EMF", "image", "rIdImg"),
           plain("word/embeddings/_rels/ole1.bin.rels", rels_part(rel("rA", "t/peer", "peer.xml"))),
           plain("word/embeddings/peer.xml", "<peer/>"),
           plain("word/embeddings/_rels/peer.xml.rels",
                 rels_part(rel("rB", "t/back", "ole1.bin") + rel("rB", "t/dup", "ole1.bin") +
                           rel("rC", "t/link", "http://example.com", true)))});
  ReadContext ctx(parts);
  const Relationships rels = read_relationships(parts, "word/document.xml");
  const XmlElement object =
      element("<o:OLEObject r:id=\"rIdOle\"><v:imagedata r:id=\"rIdImg\" o:title=\"\"/></o:OLEObject>"
              "<o:extra r:id=\"rIdOle\"/>");
  const auto payload = capture_embedded(ctx, object, rels);
  ASSERT_TRUE(payload);
  ASSERT_EQ(payload->refs.size(), 2u);
  EXPECT_EQ(payload->refs[0], (doc::EmbeddedRef{"rIdOle", testing::rel_type("oleObject"), "word/embeddings/ole1.bin", false}));
  EXPECT_EQ(payload->refs[1].target, "word/media/image9.emf");

  ASSERT_EQ(ctx.carried_parts.size(), 3u);
  const CarriedPart& ole = ctx.carried_parts.at("word/embeddings/ole1.bin");
  EXPECT_EQ(ole.content_type, "application/vnd.ms-oleobject");
  ASSERT_EQ(ole.refs.size(), 1u);
  EXPECT_EQ(ole.refs[0].target, "word/embeddings/peer.xml");
  const CarriedPart& peer = ctx.carried_parts.at("word/embeddings/peer.xml");
  EXPECT_EQ(peer.content_type, "application/xml");
  ASSERT_EQ(peer.refs.size(), 2u);
  EXPECT_EQ(peer.refs[0].target, "word/embeddings/ole1.bin");
  EXPECT_TRUE(peer.refs[1].external);
  EXPECT_EQ(ctx.carried_parts.at("word/media/image9.emf").content_type, "application/octet-stream");

  // The bytes are the package's own, shared.
  EXPECT_EQ(ctx.doc.passthrough.at("word/embeddings/ole1.bin").get(), find_part(parts, "word/embeddings/ole1.bin").get());
  EXPECT_EQ(ctx.doc.passthrough.size(), 3u);

  // The markup declares the transitional namespaces right after the name.
  std::string declarations;
  for (const NamespacePrefix& ns : transitional_namespaces()) {
    declarations += " xmlns:" + std::string(ns.prefix) + "=\"" + std::string(ns.uri) + "\"";
  }
  EXPECT_TRUE(payload->xml.starts_with("<w:object" + declarations + ">"));
  EXPECT_NE(payload->xml.find("<o:OLEObject r:id=\"rIdOle\">"), std::string::npos);
}

TEST(CaptureEmbedded, RefusesUnknownIdsAndUncarriableParts) {
  const PartMap parts = build_docx_parts(
      "", {related_part("word/embeddings/a.bin", "A", "package", "rIdA"),
           testing::external_relationship("http://example.com/x", "hyperlink", "rIdExt"),
           related_part("word/embeddings/_rels/a.bin.rels", "", "x", "rIdRels"),
           related_part("WORD/Document.xml", "", "x", "rIdMain"),
           related_part("[Content_Types].xml", "", "x", "rIdTypes")});
  ReadContext ctx(parts);
  const Relationships rels = read_relationships(parts, "word/document.xml");
  EXPECT_FALSE(capture_embedded(ctx, element("<w:x r:id=\"rIdNone\"/>"), rels));

  const auto external = capture_embedded(ctx, element("<w:x r:link=\"rIdExt\"/>"), rels);
  ASSERT_TRUE(external);
  ASSERT_EQ(external->refs.size(), 1u);
  EXPECT_TRUE(external->refs[0].external);
  EXPECT_TRUE(ctx.carried_parts.empty());

  for (const char* id : {"rIdRels", "rIdMain", "rIdTypes"}) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(capture_embedded(ctx, element("<w:x r:id=\"" + std::string(id) + "\"/>"), rels));
  }
  EXPECT_TRUE(ctx.carried_parts.empty());

  // Extra ids are carried too, but an unusable one is only skipped.
  const std::vector<std::string> extra = {"rIdA", "rIdExt", "rIdNone"};
  const auto with_extra = capture_embedded(ctx, element("<w:x/>"), rels, extra);
  ASSERT_TRUE(with_extra);
  ASSERT_EQ(with_extra->refs.size(), 1u);
  EXPECT_EQ(with_extra->refs[0].id, "rIdA");
  EXPECT_TRUE(ctx.carried_parts.contains("word/embeddings/a.bin"));
}

TEST(CaptureEmbedded, AtMostSixtyFourDistinctIds) {
  std::string rels_inner;
  std::string markup64;
  for (int i = 0; i < 65; ++i) {
    rels_inner += rel("r" + std::to_string(i), "t/x", "http://e/" + std::to_string(i), true);
    if (i < 64) markup64 += "<w:x r:id=\"r" + std::to_string(i) + "\"/>";
  }
  const PartMap parts = build_docx_parts("", {plain("word/_rels/document.xml.rels", rels_part(rels_inner))});
  ReadContext ctx(parts);
  const Relationships rels = read_relationships(parts, "word/document.xml");
  ASSERT_EQ(rels.size(), 65u);
  const auto sixty_four = capture_embedded(ctx, element(markup64 + "<w:x r:id=\"r0\"/>"), rels);
  ASSERT_TRUE(sixty_four);
  EXPECT_EQ(sixty_four->refs.size(), 64u);
  EXPECT_FALSE(capture_embedded(ctx, element(markup64 + "<w:x r:id=\"r64\"/>"), rels));
}

TEST(CaptureEmbedded, MarkupUpToOneMebibyte) {
  const PartMap parts = build_docx_parts("");
  ReadContext ctx(parts);
  XmlElement probe{"w:t", {}, {XmlNode{XmlNode::Text{""}}}};
  const std::size_t overhead = embedded_markup(probe)->size();
  XmlElement exact{"w:t", {}, {XmlNode{XmlNode::Text{std::string(kMaxEmbeddedMarkupBytes - overhead, 'a')}}}};
  ASSERT_EQ(embedded_markup(exact)->size(), kMaxEmbeddedMarkupBytes);
  EXPECT_TRUE(capture_embedded(ctx, exact, {}));
  XmlElement over{"w:t", {}, {XmlNode{XmlNode::Text{std::string(kMaxEmbeddedMarkupBytes - overhead + 1, 'a')}}}};
  EXPECT_FALSE(capture_embedded(ctx, over, {}));
}

TEST(CarryPart, LimitsPartsAndRelationships) {
  PartMap parts = build_docx_parts("");
  std::string many_rels;
  for (int i = 0; i < 1'025; ++i) {
    many_rels += rel("r" + std::to_string(i), "t/x", "http://e/" + std::to_string(i), true);
  }
  parts["word/big.bin"] = make_shared_bytes(std::string_view("big"));
  parts["word/_rels/big.bin.rels"] = make_shared_bytes(std::string_view(rels_part(many_rels)));
  for (int i = 0; i < 4'096; ++i) parts["p/" + std::to_string(i)] = make_shared_bytes(std::string_view("x"));
  ReadContext ctx(parts);

  const std::string rel_warnings = captured_warnings([&] { ASSERT_TRUE(carry_part(ctx, "word/big.bin")); });
  EXPECT_EQ(ctx.carried_parts.at("word/big.bin").refs.size(), 1'024u);
  EXPECT_NE(rel_warnings.find("quiltavel_docx::read::embed: docx: part word/big.bin has more than 1024 "
                              "relationships; the rest are dropped\n"),
            std::string::npos);
  EXPECT_EQ(rel_warnings.find("relationships", rel_warnings.find("relationships") + 1), std::string::npos);

  for (int i = 0; i < 4'095; ++i) ASSERT_TRUE(carry_single_part(ctx, "p/" + std::to_string(i)));
  EXPECT_EQ(ctx.carried_parts.size(), 4'096u);
  const std::string limit_warning = captured_warnings([&] { EXPECT_FALSE(carry_single_part(ctx, "p/4095")); });
  EXPECT_NE(limit_warning.find("docx: more than 4096 parts for embedded objects; the rest are dropped"),
            std::string::npos);
  EXPECT_TRUE(carry_part(ctx, "p/0"));  // already carried
  EXPECT_FALSE(carry_part(ctx, "word/missing.bin"));
}

TEST(CarryPart, MissingPartAndBadNamesAreRefused) {
  const PartMap parts = build_docx_parts("");
  ReadContext ctx(parts);
  const std::string warnings = captured_warnings([&] {
    EXPECT_FALSE(carry_single_part(ctx, "word/none.bin"));
    EXPECT_FALSE(carry_single_part(ctx, "word/DOCUMENT.xml"));
  });
  EXPECT_NE(warnings.find("docx: part word/none.bin of an embedded object is missing"), std::string::npos);
  EXPECT_NE(warnings.find("docx: not carrying part word/DOCUMENT.xml for an embedded object"), std::string::npos);
  EXPECT_FALSE(carry_single_part(ctx, "word/a\tb"));
  EXPECT_FALSE(carry_single_part(ctx, "_rels/.RELS"));
  EXPECT_FALSE(carry_single_part(ctx, "word/DOCUMENT.xml"));
  EXPECT_TRUE(ctx.carried_parts.empty());
  EXPECT_TRUE(ctx.doc.passthrough.empty());
}

}  // namespace
}  // namespace quiltavel::docx::embedded_objects_test
