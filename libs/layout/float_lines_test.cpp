#include "layout/float_lines.hpp"

#include <gtest/gtest.h>

namespace quiltavel::layout::float_lines_test {
namespace {

Exclusion rect(float top, float bottom, float left, float right, WrapSide side = WrapSide::BothSides) {
    Exclusion e;
    e.top = top;
    e.bottom = bottom;
    e.left = left;
    e.right = right;
    e.side = side;
    return e;
}

TEST(FloatLines, SquareInTheMiddleLeavesTwoSpans) {
    const LineBand band = line_band({rect(0, 50, 30, 70)}, 0, 12, 0, 100);
    EXPECT_EQ(band.spans, (std::vector<Span>{{0, 30}, {70, 100}}));
    EXPECT_TRUE(band.narrowed);
    EXPECT_EQ(band.y, 0.0f);
}

TEST(FloatLines, NarrowGapsAreDroppedAndTheLineMovesDown) {
    // 19.5 free on the left only: no span, the band moves to the float's bottom.
    const LineBand band = line_band({rect(0, 40, 19.5f, 100)}, 0, 12, 0, 100);
    EXPECT_EQ(band.y, 40.0f);
    EXPECT_EQ(band.spans, (std::vector<Span>{{0, 100}}));
    EXPECT_FALSE(band.narrowed);
    // A span of exactly 20 stays.
    EXPECT_EQ(line_band({rect(0, 40, 20, 100)}, 0, 12, 0, 100).spans, (std::vector<Span>{{0, 20}}));
}

TEST(FloatLines, TopAndBottomMovesToTheLargestBottom) {
    Exclusion a = rect(0, 30, 0, 10);
    a.top_bottom = true;
    Exclusion b = rect(0, 45, 80, 90);
    b.top_bottom = true;
    const LineBand band = line_band({a, b}, 0, 12, 0, 100);
    EXPECT_EQ(band.y, 45.0f);
    EXPECT_FALSE(band.narrowed);
}

TEST(FloatLines, SidesWidenTheBlockToOneEdge) {
    EXPECT_EQ(line_band({rect(0, 50, 30, 70, WrapSide::Left)}, 0, 12, 0, 100).spans,
              (std::vector<Span>{{0, 30}}));
    EXPECT_EQ(line_band({rect(0, 50, 30, 70, WrapSide::Right)}, 0, 12, 0, 100).spans,
              (std::vector<Span>{{70, 100}}));
    // Equal gaps: Largest keeps the left side.
    EXPECT_EQ(line_band({rect(0, 50, 30, 70, WrapSide::Largest)}, 0, 12, 0, 100).spans,
              (std::vector<Span>{{0, 30}}));
    EXPECT_EQ(line_band({rect(0, 50, 20, 70, WrapSide::Largest)}, 0, 12, 0, 100).spans,
              (std::vector<Span>{{70, 100}}));
}

TEST(FloatLines, GivesUpAfterFiftyMovesAndTakesTheFullWidth) {
    std::vector<Exclusion> stack;
    for (int i = 0; i < 60; ++i) {
        stack.push_back(rect(static_cast<float>(i) * 10, static_cast<float>(i + 1) * 10, 0, 100));
    }
    const LineBand band = line_band(stack, 0, 5, 0, 100);
    EXPECT_EQ(band.y, 500.0f);
    EXPECT_EQ(band.spans, (std::vector<Span>{{0, 100}}));
    EXPECT_FALSE(band.narrowed);
}

TEST(FloatLines, ContourGapsAreKeptOnlyWithTheFlag) {
    // Two squares 0-20 and 40-60 joined by a thin bar at the bottom (y 95-100).
    const std::vector<std::pair<float, float>> pts = {{0, 0},  {20, 0},  {20, 95}, {40, 95}, {40, 0},
                                                      {60, 0}, {60, 100}, {0, 100}};
    const Contour keep = Contour::create(pts, 0, 0, 0, true);
    EXPECT_EQ(contour_band_intervals(keep, 10, 20), (std::vector<Span>{{0, 20}, {40, 60}}));
    const Contour merge = Contour::create(pts, 0, 0, 0, false);
    EXPECT_EQ(contour_band_intervals(merge, 10, 20), (std::vector<Span>{{0, 60}}));
    Contour far = Contour::create(pts, 5, 0, 0, true);
    EXPECT_EQ(contour_band_intervals(far, 10, 20), (std::vector<Span>{{-5, 25}, {35, 65}}));
    EXPECT_TRUE(contour_band_intervals(keep, 30, 20).empty());
    EXPECT_NE(keep.hash, merge.hash);
}

TEST(FloatLines, MirroringSwapsSidesAndFlipsContours) {
    Exclusion e = rect(0, 10, 10, 30, WrapSide::Left);
    e.contour = std::make_shared<const Contour>(Contour::create({{0, 0}, {5, 10}}, 1, 2, 3, true));
    const std::vector<Exclusion> m = mirror_exclusions({e}, 100);
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].left, 70.0f);
    EXPECT_EQ(m[0].right, 90.0f);
    EXPECT_EQ(m[0].side, WrapSide::Right);
    EXPECT_EQ(m[0].contour->points, (std::vector<std::pair<float, float>>{{20, 0}, {15, 10}}));
    EXPECT_EQ(m[0].contour->hash, contour_hash(*m[0].contour));
}

TEST(FloatLines, LowestFreeY) {
    EXPECT_EQ(lowest_free_y({rect(0, 30, 0, 50), rect(0, 20, 50, 100)}, 0, 10, 0, 100), 20.0f);
    EXPECT_EQ(lowest_free_y({rect(50, 60, 0, 100)}, 0, 10, 0, 100), 10.0f);
}

}  // namespace
}  // namespace quiltavel::layout::float_lines_test
