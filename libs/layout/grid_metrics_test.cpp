#include "layout/grid_metrics.hpp"

#include <cmath>

#include <gtest/gtest.h>

#include "layout/proofing_stub.hpp"

namespace quiltavel::layout::grid_metrics_test {
namespace {

doc::SectionProps with_grid(doc::DocGridType kind, float pitch, std::int32_t char_space = 0) {
  doc::SectionProps s;
  s.doc_grid = doc::DocGrid{kind, pitch, char_space};
  return s;
}

TEST(DocGridMetrics, KindsAndClamps) {
  const doc::Document d = doc::Document::create();
  EXPECT_FALSE(doc_grid_metrics(d, doc::SectionProps{}));
  EXPECT_FALSE(doc_grid_metrics(d, with_grid(doc::DocGridType::Default, 12)));
  auto lines = doc_grid_metrics(d, with_grid(doc::DocGridType::Lines, 0));
  ASSERT_TRUE(lines);
  EXPECT_EQ(lines->line_pitch, 1.0f);
  EXPECT_FALSE(lines->chars);
  EXPECT_FALSE(lines->snap_chars);
  EXPECT_EQ(doc_grid_metrics(d, with_grid(doc::DocGridType::Lines, INFINITY))->line_pitch, 18.0f);
  EXPECT_EQ(doc_grid_metrics(d, with_grid(doc::DocGridType::Lines, 5000))->line_pitch, 1584.0f);
  const float normal = d.styles.resolve_char(std::nullopt, nullptr, doc::CharProps{}).size;
  auto chars = doc_grid_metrics(d, with_grid(doc::DocGridType::LinesAndChars, 15, 4096));
  ASSERT_TRUE(chars);
  EXPECT_EQ(chars->base_size, normal);
  EXPECT_TRUE(chars->chars);
  EXPECT_FLOAT_EQ(chars->char_pitch, normal + 1);
  EXPECT_FALSE(chars->snap_chars);
  auto snap = doc_grid_metrics(d, with_grid(doc::DocGridType::SnapToChars, 15, -100'000'000));
  EXPECT_TRUE(snap->snap_chars);
  EXPECT_EQ(snap->char_pitch, 1.0f);  // char_space clamped, pitch clamped to 1
}

TEST(SlashStartsWord, Cases) {
  EXPECT_TRUE(slash_starts_word("a /b", 2));
  EXPECT_TRUE(slash_starts_word("a\t/7", 2));
  EXPECT_TRUE(slash_starts_word("x /\u00E9t\u00E9", 2));
  EXPECT_FALSE(slash_starts_word("a/b", 1));
  EXPECT_FALSE(slash_starts_word("a /.", 2));
  EXPECT_FALSE(slash_starts_word("a\u00A0/b", 3));
  EXPECT_FALSE(slash_starts_word("/b", 0));
  EXPECT_FALSE(slash_starts_word("a /", 2));
  EXPECT_TRUE(slash_starts_word("a\u3000/b", 4));
}

TEST(ParagraphIssues, SkippedRunsAndLimits) {
  doc::Paragraph para = doc::Paragraph::create("Their is a error here.", {});
  std::vector<ProofingRun> runs = {{0, 11, ProofLanguage::English, false}, {11, 22, ProofLanguage::English, true}};
  std::size_t calls = 0;
  GrammarChecker check = [&](std::string_view text, std::span<const CheckedRun> checked, auto, bool, bool) {
    ++calls;
    EXPECT_EQ(text.size(), 22u);
    EXPECT_EQ(checked.size(), 2u);
    return std::vector<GrammarIssue>{{0, 5, "first", {}}, {9, 12, "overlaps the skipped run", {}},
                                     {13, 17, "inside it", {}}};
  };
  auto issues = paragraph_issues(para, runs, {0, 0, 0}, false, false, check);
  ASSERT_EQ(issues.size(), 1u);
  EXPECT_EQ(issues[0].message, "first");
  EXPECT_TRUE(paragraph_issues(doc::Paragraph::create("   ", {}), runs, {}, false, false, check).empty());
  EXPECT_TRUE(paragraph_issues(doc::Paragraph::create(std::string(100'001, 'a'), {}), runs, {}, false, false, check)
                  .empty());
  EXPECT_EQ(calls, 1u);
  // Through the installed checker.
  EXPECT_TRUE(paragraph_issues(para, runs, {0, 0, 0}, false, false).empty());
  set_grammar_checker(check);
  EXPECT_EQ(paragraph_issues(para, runs, {0, 0, 0}, false, false).size(), 1u);
  set_grammar_checker({});
  EXPECT_EQ(calls, 2u);
}

TEST(WrapContour, PlacementRotationAndLimits) {
  doc::Float f;
  f.wrap = doc::Wrap::Tight;
  f.rot = -90;
  f.dist = -5;
  f.dist_top = 2000;
  const std::pair<float, float> pts[] = {{0, 0}, {1, 0}, {1, 1}};
  auto placed = place_wrap_polygon(10, 20, 100, 50, f, pts);
  ASSERT_TRUE(placed);
  f.rot = 270;
  auto same = place_wrap_polygon(10, 20, 100, 50, f, pts);
  ASSERT_TRUE(same);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(placed->points[i].first, same->points[i].first, 1e-3);
    EXPECT_NEAR(placed->points[i].second, same->points[i].second, 1e-3);
  }
  // The corner (0, 0) turned by 270 degrees (clockwise on a y-down page)
  // about the centre (60, 45).
  EXPECT_NEAR(placed->points[0].first, 60 - 25, 1e-3);
  EXPECT_NEAR(placed->points[0].second, 45 + 50, 1e-3);
  EXPECT_EQ(placed->dist, 0.0f);
  EXPECT_EQ(placed->dist_top, 1584.0f);
  EXPECT_FALSE(placed->through);

  f.rot = 0;
  f.flip_h = true;
  auto flipped = place_wrap_polygon(10, 20, 100, 50, f, pts);
  EXPECT_NEAR(flipped->points[0].first, 110, 1e-3);

  std::vector<std::pair<float, float>> many(2000, {0.5f, 0.5f});
  EXPECT_EQ(place_wrap_polygon(0, 0, 10, 10, f, many)->points.size(), 1024u);
  f.wrap = doc::Wrap::Square;
  EXPECT_FALSE(place_wrap_polygon(0, 0, 10, 10, f, pts));
  f.wrap = doc::Wrap::Through;
  EXPECT_FALSE(place_wrap_polygon(0, 0, 10, 10, f, {}));

  bool through_seen = false;
  auto contour = wrap_contour(0, 0, 10, 10, f, pts, [&](const auto& points, float, float, float, bool through) {
    through_seen = through;
    return std::optional<Contour>(Contour::create(points, 0, 0, 0, through));
  });
  ASSERT_TRUE(contour);
  EXPECT_TRUE(through_seen);
  EXPECT_EQ(contour->points.size(), 3u);
}

}  // namespace
}  // namespace quiltavel::layout::grid_metrics_test
