#include "docx/write/embed_helpers.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "docx/xml/xml_parser.hpp"

namespace quiltavel::docx::embed_helpers_test {
namespace {

XmlElement parse(std::string_view text) {
  auto parsed = parse_xml_part(text);
  EXPECT_TRUE(parsed.has_value());
  return parsed ? std::move(*parsed) : XmlElement{};
}

constexpr std::string_view kNs =
    " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\""
    " xmlns:o=\"urn:schemas-microsoft-com:office:office\"";

TEST(EmbedHelpers, CollectAndRewriteRelationshipIds) {
  XmlElement root = parse("<x" + std::string(kNs) +
                          "><b r:embed=\"rId5\" r:link=\"rId5\"/><c o:relid=\"rId3\" relid=\"rId3\" r=\"rId3\"/>"
                          "<d r:id=\"rId7\"/></x>");
  std::vector<std::string> ids;
  collect_relationship_ids(root, ids);
  EXPECT_EQ(ids, (std::vector<std::string>{"rId5", "rId3", "rId7"}));
  rewrite_relationship_ids(root, {{"rId3", "rId1"}, {"rId5", "rId2"}});
  EXPECT_EQ(root.to_markup(),
            "<x><b r:embed=\"rId2\" r:link=\"rId2\"/><c o:relid=\"rId1\" relid=\"rId3\" r=\"rId3\"/>"
            "<d r:id=\"rId7\"/></x>");
}

TEST(EmbedHelpers, WalksStopBelowDepth256) {
  // Built by hand: the parser never makes a tree this deep.
  XmlElement deeper{"deeper", {{"r:id", "rIdDeep"}}, {}};
  XmlElement chain{"deep", {{"r:id", "rIdShallow"}}, {XmlNode{std::move(deeper)}}};  // depth 256, child at 257
  for (int i = 0; i < 256; ++i) chain = XmlElement{"a", {}, {XmlNode{std::move(chain)}}};
  std::vector<std::string> ids;
  collect_relationship_ids(chain, ids);
  EXPECT_EQ(ids, (std::vector<std::string>{"rIdShallow"}));
  rewrite_relationship_ids(chain, {{"rIdDeep", "new"}, {"rIdShallow", "s"}});
  EXPECT_EQ(chain.find("deeper")->attr("r:id"), "rIdDeep");
  EXPECT_EQ(chain.find("deep")->attr("r:id"), "s");
}

TEST(EmbedHelpers, RewriteRelIdText) {
  const std::string text = "<a relId=\"rId9\"/><b relId=\"rId4\"/><c relId=\"rId9\"/><d relId=\"rId9";
  const PartBytes out = rewrite_rel_id_text(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                                            {{"rId9", "rId1"}});
  EXPECT_EQ(std::string(out.begin(), out.end()),
            "<a relId=\"rId1\"/><b relId=\"rId4\"/><c relId=\"rId1\"/><d relId=\"rId1");
}

TEST(EmbedHelpers, SetAttribute) {
  XmlElement e{"v:shape", {{"alt", "old"}}, {}};
  set_attribute(e, "title", "");
  EXPECT_EQ(e.attrs.size(), 1u);
  set_attribute(e, "alt", "");
  EXPECT_EQ(e.attr("alt"), "");
  set_attribute(e, "title", "T");
  EXPECT_EQ(e.attrs.back(), (XmlAttr{"title", "T"}));
}

TEST(EmbedHelpers, SetExtentEmu) {
  XmlElement ext{"a:ext", {{"cx", "1"}, {"cy", "2"}}, {}};
  set_extent_emu(ext, 72, 14'401);
  EXPECT_EQ(ext.attr("cx"), "914400");
  EXPECT_EQ(ext.attr("cy"), "182880000");
  set_extent_emu(ext, std::nanf(""), -3);
  EXPECT_EQ(ext.attr("cx"), "0");
  EXPECT_EQ(ext.attr("cy"), "0");
  XmlElement only_cx{"wp:extent", {{"cx", "1"}}, {}};
  set_extent_emu(only_cx, 1, 1);
  EXPECT_EQ(only_cx.attrs.size(), 1u);
}

TEST(EmbedHelpers, FormatStyleNumber) {
  const std::pair<float, std::string_view> cases[] = {
      {12.5f, "12.5"}, {12.004f, "12"}, {20000.0f, "14400"}, {-20000.0f, "-14400"},
      {std::numeric_limits<float>::infinity(), "0"}, {std::nanf(""), "0"}, {0.0f, "0"}, {12.25f, "12.25"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(format_style_number(value), text) << value;
}

TEST(EmbedHelpers, RewriteVmlStyle) {
  EXPECT_EQ(rewrite_vml_style("position:absolute;left:10pt;z-index:5;width:1pt", 100, 50.5f,
                              VmlPlacement{12.25f, 0, 90, false, false}),
            "position:absolute;z-index:5;margin-left:12.25pt;margin-top:0pt;width:100pt;height:50.5pt;rotation:90");
  EXPECT_EQ(rewrite_vml_style(" POSITION : Absolute; Top:5pt", 1, 2, VmlPlacement{}),
            "POSITION : Absolute;margin-left:0pt;margin-top:0pt;width:1pt;height:2pt");
  EXPECT_EQ(rewrite_vml_style("left:3pt;rotation:45;flip:x", -4, 2, VmlPlacement{0, 0, -90, true, true}),
            "left:3pt;width:0pt;height:2pt;rotation:270;flip:x y");
  EXPECT_EQ(rewrite_vml_style("", 1, 1, VmlPlacement{0, 0, 360, false, true}), "width:1pt;height:1pt;flip:y");
  struct ModelFloat {
    float x = 1, y = 2, rot = 0;
    bool flip_h = true, flip_v = false;
  };
  EXPECT_EQ(rewrite_vml_style("", 1, 1, ModelFloat{}), "width:1pt;height:1pt;flip:x");
}

TEST(EmbedHelpers, ClosureSizeAndCarried) {
  PartMap passthrough;
  passthrough["a.bin"] = make_shared_bytes(PartBytes(1000));
  passthrough["b.bin"] = make_shared_bytes(PartBytes(500));
  EmbeddedParts manifest;
  manifest["a.bin"] = {"t", {{"rId1", "t", "b.bin", false}, {"rId2", "t", "http://x", true}}};
  manifest["b.bin"] = {"t", {{"rId1", "t", "a.bin", false}}};
  passthrough[std::string(kEmbeddedPartsKey)] = make_shared_bytes(embedded_parts_manifest(manifest));
  const PartRegistry registry = PartRegistry::create(passthrough, false);
  EXPECT_EQ(closure_size(registry, {"a.bin"}), 1000u + 4096u + 500u + 4096u);
  EXPECT_TRUE(is_carried(registry, "a.bin"));
  EXPECT_FALSE(is_carried(registry, "A.bin"));
  EXPECT_FALSE(is_carried(registry, "c.bin"));
}

}  // namespace
}  // namespace quiltavel::docx::embed_helpers_test
