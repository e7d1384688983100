// Shaping tests use the installed Debian faces: "Aptos" (the default font)
// and "Calibri" resolve to Carlito, "Arial" to Liberation Sans.

#include "layout/shaping.hpp"

#include <cmath>
#include <numeric>

#include <gtest/gtest.h>

#include "fonts/font_face.hpp"

namespace quiltavel::layout::shaping_test {
namespace {

SharedChar char_with(auto&& edit) {
  doc::ResolvedChar rc;
  edit(rc);
  return std::make_shared<const doc::ResolvedChar>(rc);
}

SharedChar plain() {
  return char_with([](doc::ResolvedChar&) {});
}

float total_adv(const ShapeBuilder& b) {
  float sum = 0;
  for (const Cluster& c : b.clusters) sum += c.adv;
  return sum;
}

std::vector<ClusterKind> kinds(const ShapeBuilder& b) {
  std::vector<ClusterKind> out;
  for (const Cluster& c : b.clusters) out.push_back(c.kind);
  return out;
}

class Shaping : public ::testing::Test {
 protected:
  ParaContext ctx;
};

TEST_F(Shaping, WordsBecomeClustersInOneStyleRun) {
  ShapeBuilder b(ctx, {});
  b.add_text("Hi you.", 10, plain(), LevelSource::paragraph());
  ASSERT_EQ(b.clusters.size(), 7u);
  EXPECT_EQ(kinds(b)[2], ClusterKind::Space);
  EXPECT_EQ(kinds(b)[0], ClusterKind::Text);
  ASSERT_EQ(b.styles.size(), 1u);
  EXPECT_EQ(b.styles[0].face->family(), "Carlito");
  EXPECT_EQ(b.styles[0].size, 11.0f);
  EXPECT_GT(b.styles[0].ascent, 0.0f);
  EXPECT_GT(b.styles[0].descent, 0.0f);
  for (std::size_t i = 0; i < b.clusters.size(); ++i) {
    const Cluster& c = b.clusters[i];
    EXPECT_EQ(c.start, 10 + i);
    EXPECT_EQ(c.end, 11 + i);
    EXPECT_EQ(c.g1, c.g0 + 1);
    EXPECT_GT(c.adv, 0.0f);
    EXPECT_EQ(c.dot, i == 6);
  }
  // Empty text appends nothing.
  b.add_text("", 0, plain(), LevelSource::paragraph());
  EXPECT_EQ(b.clusters.size(), 7u);
}

TEST_F(Shaping, StyleRunsAreShared) {
  ShapeBuilder b(ctx, {});
  b.add_text("ab", 0, plain(), LevelSource::paragraph());
  b.add_text("cd", 2, plain(), LevelSource::paragraph());  // equal, another record
  EXPECT_EQ(b.styles.size(), 1u);
  auto small = char_with([](doc::ResolvedChar& rc) { rc.small_caps = true; });
  b.add_text("Ab", 4, small, LevelSource::paragraph());
  ASSERT_EQ(b.styles.size(), 3u);  // the small-caps formatting, with and without the reduction
  EXPECT_EQ(b.clusters[5].style, 2u);
  EXPECT_FLOAT_EQ(b.styles[2].size, 11.0f * 0.8f);
  // The small letter is shaped as a capital.
  const auto* face = b.styles[2].face;
  EXPECT_EQ(b.glyphs[b.clusters[5].g0].gid, face->cmap_glyph('B').value());
}

TEST_F(Shaping, VerticalAlignmentSizesAndShifts) {
  ShapeBuilder b(ctx, {});
  auto sup = char_with([](doc::ResolvedChar& rc) {
    rc.size = 12;
    rc.position = 1;
    rc.vert_align = doc::VertAlign::Superscript;
  });
  auto sub = char_with([](doc::ResolvedChar& rc) {
    rc.size = 12;
    rc.vert_align = doc::VertAlign::Subscript;
  });
  auto small_sup = char_with([](doc::ResolvedChar& rc) {
    rc.size = 12;
    rc.small_caps = true;
    rc.vert_align = doc::VertAlign::Superscript;
  });
  const auto s1 = b.style_for(sup, nullptr, false);
  const auto s2 = b.style_for(sub, nullptr, false);
  const auto s3 = b.style_for(small_sup, nullptr, true);
  EXPECT_FLOAT_EQ(b.styles[s1].size, 7.8f);
  EXPECT_FLOAT_EQ(b.styles[s1].shift, 1 + 3.96f);
  EXPECT_FLOAT_EQ(b.styles[s2].size, 7.8f);
  EXPECT_FLOAT_EQ(b.styles[s2].shift, -1.68f);
  EXPECT_FLOAT_EQ(b.styles[s3].size, 6.24f);
}

TEST_F(Shaping, KerningThreshold) {
  auto width = [&](float kern, float size) {
    ShapeBuilder b(ctx, {});
    b.add_text("AVAV", 0, char_with([&](doc::ResolvedChar& rc) {
                 rc.font = "Arial";
                 rc.kern = kern;
                 rc.size = size;
               }),
               LevelSource::paragraph());
    return total_adv(b);
  };
  const float off = width(0, 12);
  EXPECT_EQ(width(14, 12), off);  // size below the threshold: off
  EXPECT_LT(width(10, 12), off);  // kerned
}

TEST_F(Shaping, LigaturesShareTheirAdvance) {
  ShapeBuilder b(ctx, {});
  b.add_text("ffi", 0, plain(), LevelSource::paragraph());
  ASSERT_EQ(b.clusters.size(), 3u);
  ASSERT_EQ(b.clusters[0].g1 - b.clusters[0].g0, 1u) << "Carlito has an ffi ligature";
  EXPECT_EQ(b.clusters[1].g0, b.clusters[1].g1);
  EXPECT_FLOAT_EQ(b.clusters[0].adv, b.clusters[1].adv);
  EXPECT_FLOAT_EQ(b.clusters[1].adv, b.clusters[2].adv);

  ShapeBuilder off(ctx, {});
  off.add_text("ffi", 0, char_with([](doc::ResolvedChar& rc) { rc.ligatures = doc::Ligatures{}; }),
               LevelSource::paragraph());
  for (const Cluster& c : off.clusters) EXPECT_EQ(c.g1 - c.g0, 1u);
}

TEST_F(Shaping, CapitalsThatGrow) {
  ShapeBuilder b(ctx, {});
  b.add_text("a\u00DFb", 0, char_with([](doc::ResolvedChar& rc) { rc.caps = true; }), LevelSource::paragraph());
  ASSERT_EQ(b.clusters.size(), 4u);
  const std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges = {{0, 1}, {1, 3}, {3, 3}, {3, 4}};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(std::pair(b.clusters[i].start, b.clusters[i].end), ranges[i]) << i;
  }
  const auto* face = b.styles[0].face;
  EXPECT_EQ(b.glyphs[b.clusters[1].g0].gid, face->cmap_glyph('S').value());
  EXPECT_EQ(b.glyphs[b.clusters[2].g0].gid, face->cmap_glyph('S').value());
  std::string out;
  doc::ResolvedChar caps;
  caps.caps = true;
  push_caps_char(caps, U'\u00DF', out);
  EXPECT_EQ(out, "SS");
  EXPECT_EQ(caps_char(caps, U'\u00DF'), U'S');
  doc::ResolvedChar small;
  small.small_caps = true;
  EXPECT_EQ(caps_char(small, U'Q'), U'Q');
  EXPECT_EQ(caps_char(small, U'q'), U'Q');
  EXPECT_EQ(caps_char(doc::ResolvedChar{}, U'q'), U'q');
}

TEST_F(Shaping, SoftHyphenAndScale) {
  ShapeBuilder b(ctx, {});
  b.add_text("a\u00ADb", 0, plain(), LevelSource::paragraph());
  ASSERT_EQ(b.clusters.size(), 3u);
  EXPECT_EQ(b.clusters[1].kind, ClusterKind::Marker);
  EXPECT_EQ(b.clusters[1].adv, 0.0f);
  EXPECT_EQ(b.clusters[1].g0, b.clusters[1].g1);

  ShapeBuilder normal(ctx, {}), wide(ctx, {});
  normal.add_text("Wide", 0, plain(), LevelSource::paragraph());
  wide.add_text("Wide", 0, char_with([](doc::ResolvedChar& rc) { rc.scale = 200; }), LevelSource::paragraph());
  EXPECT_NEAR(total_adv(wide), 2 * total_adv(normal), 1e-3);
}

TEST_F(Shaping, ComplexScriptItemsUseTheComplexFormatting) {
  auto rc = char_with([](doc::ResolvedChar& r) {
    r.font_cs = "DejaVu Sans";
    r.size_cs = 20;
  });
  ShapeBuilder b(ctx, {});
  b.add_text("\u0628\u0627 ab", 0, rc, LevelSource::paragraph());
  ASSERT_FALSE(b.clusters.empty());
  const StyleRun& arabic = b.styles[b.clusters.front().style];
  const StyleRun& latin = b.styles[b.clusters.back().style];
  EXPECT_EQ(arabic.face->family(), "DejaVu Sans");
  EXPECT_EQ(arabic.size, 20.0f);
  EXPECT_EQ(latin.face->family(), "Carlito");
  EXPECT_EQ(latin.size, 11.0f);
  // With rtl set every character takes the complex formatting.
  ShapeBuilder all(ctx, {});
  all.add_text("\u0628\u0627 ab", 0, char_with([](doc::ResolvedChar& r) {
                 r.font_cs = "DejaVu Sans";
                 r.rtl = true;
               }),
               LevelSource::paragraph());
  for (const Cluster& c : all.clusters) EXPECT_EQ(all.styles[c.style].face->family(), "DejaVu Sans");
}

TEST_F(Shaping, RightToLeftGlyphsFollowLogicalOrder) {
  // Paragraph levels: all right-to-left.
  const std::string text = "\u0628\u062A\u062B";
  ShapeBuilder b(ctx, std::vector<std::uint8_t>(text.size(), 1));
  b.add_text(text, 0, char_with([](doc::ResolvedChar& r) { r.font_cs = "DejaVu Sans"; }), LevelSource::paragraph());
  ASSERT_EQ(b.clusters.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(b.clusters[i].start, 2 * i);
    EXPECT_EQ(b.clusters[i].g0, i);
  }
}

TEST_F(Shaping, NumeralModes) {
  auto rc = char_with([](doc::ResolvedChar& r) { r.font = "DejaVu Sans"; });
  ctx.numerals = kNumeralsHindi;
  ShapeBuilder hindi(ctx, {});
  hindi.add_text("12", 0, rc, LevelSource::paragraph());
  const auto* face = hindi.styles[hindi.clusters[0].style].face;
  EXPECT_EQ(hindi.glyphs[hindi.clusters[0].g0].gid, face->cmap_glyph(0x0661).value());
  EXPECT_EQ(hindi.clusters[1].end, 2u);  // the clusters map back to the source
  ctx.numerals = kNumeralsArabic;
  ShapeBuilder arabic(ctx, {});
  arabic.add_text("\u0661", 0, rc, LevelSource::paragraph());
  EXPECT_EQ(arabic.glyphs[arabic.clusters[0].g0].gid, face->cmap_glyph('1').value());
  EXPECT_EQ(arabic.clusters[0].end, 2u);
}

TEST_F(Shaping, TextsAsOneCluster) {
  ShapeBuilder b(ctx, {});
  b.add_text_as_cluster("", 5, 9, plain());
  ASSERT_EQ(b.clusters.size(), 1u);
  EXPECT_EQ(b.clusters[0].kind, ClusterKind::Marker);
  EXPECT_EQ(b.clusters[0].start, 5u);
  EXPECT_EQ(b.clusters[0].end, 9u);
  EXPECT_TRUE(b.shown.empty());

  b.add_text_as_cluster("12", 10, 20, plain());
  ASSERT_EQ(b.clusters.size(), 2u);
  const Cluster& c = b.clusters[1];
  EXPECT_EQ(c.kind, ClusterKind::Text);
  EXPECT_EQ(c.g1 - c.g0, 2u);
  EXPECT_FLOAT_EQ(c.adv, b.glyphs[c.g0 + 1].dx * 2);  // two digits of equal width
  ASSERT_EQ(b.shown.size(), 1u);
  EXPECT_EQ(b.shown[0].cluster, 1u);
  EXPECT_EQ(b.shown[0].text, "12");
  EXPECT_EQ(b.shown[0].ranges, (std::vector<std::pair<std::uint64_t, std::uint64_t>>{{0, 1}, {1, 2}}));

  const std::string texts[] = {"1", "234"};
  const std::uint32_t index = b.add_stacked_texts(texts, 20, 30, plain(), 1, 0, -2);
  EXPECT_EQ(index, 2u);
  const Cluster& stacked = b.clusters[index];
  ASSERT_EQ(stacked.g1 - stacked.g0, 4u);
  ASSERT_EQ(b.shown.size(), 2u);
  EXPECT_EQ(b.shown[1].text, "1234");
  EXPECT_EQ(b.shown[1].ranges.back().first, 3u);
  EXPECT_EQ(b.shown[1].ranges.back().second, 4u);
  // The single digit is centred over the three.
  const float digit = b.glyphs[stacked.g0 + 2].dx - b.glyphs[stacked.g0 + 1].dx;
  EXPECT_NEAR(b.glyphs[stacked.g0].dx, digit, 1e-3);
  EXPECT_NEAR(stacked.adv, 3 * digit, 1e-3);
  EXPECT_FLOAT_EQ(b.glyphs[stacked.g0].dy, -2);
}

TEST(VisualOrder, RuleL2) {
  using V = std::vector<std::size_t>;
  const std::uint8_t a[] = {0, 1, 1, 0};
  EXPECT_EQ(visual_order(a), (V{0, 2, 1, 3}));
  const std::uint8_t b[] = {1, 1, 2};
  EXPECT_EQ(visual_order(b), (V{2, 1, 0}));
  const std::uint8_t c[] = {0, 2, 2, 0};
  EXPECT_EQ(visual_order(c), (V{0, 1, 2, 3}));
  const std::uint8_t d[] = {1, 2, 2, 1, 0};
  EXPECT_EQ(visual_order(d), (V{3, 1, 2, 0, 4}));
  EXPECT_TRUE(visual_order({}).empty());
}

}  // namespace
}  // namespace quiltavel::layout::shaping_test
