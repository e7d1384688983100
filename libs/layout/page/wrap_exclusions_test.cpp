#include "layout/page/wrap_exclusions.hpp"

#include <limits>

#include <gtest/gtest.h>

namespace quiltavel::layout::wrap_exclusions_test {
namespace {

PageObstacle obstacle(float x, float y, float w, float h) {
    PageObstacle o;
    o.rect = Rect{x, y, w, h};
    return o;
}

TEST(ParagraphExclusions, RelativeToTheOriginAndOnlyBelowIt) {
    std::vector<PageObstacle> obstacles{obstacle(100, 50, 20, 50), obstacle(100, 50, 20, 50.01f),
                                        obstacle(300, 120, 40, 10)};
    obstacles[2].top_bottom = true;
    obstacles[2].side = doc::WrapSide::Right;
    obstacles[2].contour = std::make_shared<const Contour>(Contour::create({{0, 0}, {1, 0}, {0, 1}}, 0, 0, 0, false));
    const auto out = paragraph_exclusions(obstacles, 72, 100);
    ASSERT_EQ(out.size(), 2u);  // the first ends exactly at the origin's y
    EXPECT_FLOAT_EQ(out[0].top, -50);
    EXPECT_NEAR(out[0].bottom, 0.01f, 1e-4);
    EXPECT_FLOAT_EQ(out[0].left, 28);
    EXPECT_FLOAT_EQ(out[0].right, 48);
    EXPECT_FLOAT_EQ(out[1].top, 20);
    EXPECT_FLOAT_EQ(out[1].bottom, 30);
    EXPECT_TRUE(out[1].top_bottom);
    EXPECT_EQ(out[1].side, WrapSide::Right);
    EXPECT_EQ(out[1].contour.get(), obstacles[2].contour.get());  // shared, not copied
}

TEST(MirrorExclusions, TwiceGivesBackTheIntervals) {
    Exclusion e;
    e.left = 10;
    e.right = 40;
    e.side = WrapSide::Left;
    e.contour = std::make_shared<const Contour>(Contour::create({{0, 0}, {30, 5}, {5, 10}}, 1, 0, 0, false));
    Exclusion plain;
    plain.left = 0;
    plain.right = 5;
    const auto once = mirror_exclusions({e, plain}, 100);
    EXPECT_FLOAT_EQ(once[0].left, 60);
    EXPECT_FLOAT_EQ(once[0].right, 90);
    EXPECT_EQ(once[0].side, WrapSide::Right);
    EXPECT_FLOAT_EQ(once[0].contour->points[1].first, 0);
    EXPECT_FALSE(once[1].contour);
    const auto twice = mirror_exclusions(once, 100);
    EXPECT_FLOAT_EQ(twice[0].left, 10);
    EXPECT_FLOAT_EQ(twice[0].right, 40);
    EXPECT_EQ(twice[0].side, WrapSide::Left);
    EXPECT_EQ(twice[0].contour->points, e.contour->points);
    EXPECT_EQ(twice[0].contour->hash, e.contour->hash);
}

TEST(NextFitY, SmallestBlockingBottom) {
    Exclusion a;
    a.top = 0;
    a.bottom = 50;
    a.left = 0;
    a.right = 100;
    Exclusion b = a;
    b.bottom = 30;
    Exclusion touching = a;  // its top is the line's bottom
    touching.top = 20;
    touching.bottom = 5;
    Exclusion beside = a;  // its right edge is the line's left limit
    beside.right = 10;
    beside.bottom = 1;
    const std::vector<Exclusion> all{a, b, touching, beside};
    EXPECT_EQ(next_fit_y(all, 10, 10, 10, 200, 1000), (std::pair<float, float>{30, 10}));
    EXPECT_EQ(next_fit_y({}, 10, 10, 10, 200, 77), (std::pair<float, float>{77, 10}));
    EXPECT_FLOAT_EQ(next_fit_y(all, 10, 10, 10, 200, std::numeric_limits<float>::quiet_NaN()).first, 30);
}

}  // namespace
}  // namespace quiltavel::layout::wrap_exclusions_test
