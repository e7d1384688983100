#include "layout/page/table_obstacles.hpp"

#include <limits>

#include <gtest/gtest.h>

namespace quiltavel::layout::table_obstacles_test {
namespace {

doc::TableFloat table_float(float left, float top, float right, float bottom) {
    doc::TableFloat f;
    f.dist = {left, top, right, bottom};
    return f;
}

TEST(FloatClearOfObstacles, EdgeContactDoesNotMove) {
    const doc::TableFloat f = table_float(0, 0, 0, 0);
    const auto out = float_clear_of_obstacles(Rect{0, 100, 50, 20}, f, 0, 0, {Rect{50, 100, 10, 10}});
    EXPECT_EQ(out.box, (Rect{0, 100, 50, 20}));
}

TEST(FloatClearOfObstacles, StackedObstaclesTakeTwoMoves) {
    doc::TableFloat f = table_float(0, 5, 0, 0);
    const std::vector<Rect> obstacles{Rect{0, 90, 100, 20}, Rect{0, 112, 100, 10}};
    const auto out = float_clear_of_obstacles(Rect{10, 100, 50, 10}, f, 0, 0, obstacles);
    EXPECT_FLOAT_EQ(out.box.y, 122 + 5);
    f.overlap = true;
    EXPECT_FLOAT_EQ(float_clear_of_obstacles(Rect{10, 100, 50, 10}, f, 0, 0, obstacles).box.y, 100);
    EXPECT_FLOAT_EQ(float_clear_of_obstacles(Rect{10, 100, 50, 10}, table_float(0, 0, 0, 0), 0, 0, {}).box.y, 100);
}

TEST(FloatClearOfObstacles, StopsAfterSixtyFourMoves) {
    std::vector<Rect> ladder;
    for (int i = 0; i < 200; ++i) ladder.push_back(Rect{0, 10.0f * i, 100, 10});
    const auto out = float_clear_of_obstacles(Rect{0, 0, 10, 15}, table_float(0, 0, 0, 0), 0, 0, ladder);
    EXPECT_FLOAT_EQ(out.box.y, 64 * 20);  // each move clears the two rungs it overlaps
}

TEST(FloatClearOfObstacles, PinnedBoxHeldAtTheOrigin) {
    const doc::TableFloat f = table_float(6, 0, 0, 0);
    const std::vector<Rect> obstacles{Rect{0, 0, 100, 50}};
    const auto pinned = float_clear_of_obstacles(Rect{2, 10, 30, 10}, f, 0, 10, obstacles);
    EXPECT_TRUE(pinned.pinned);
    EXPECT_EQ(pinned.box, (Rect{16, 50, 30, 10}));
    const auto shifted = float_clear_of_obstacles(Rect{2, 10, 30, 10}, f, 5.4f, 10, obstacles);
    EXPECT_FALSE(shifted.pinned);
    EXPECT_FLOAT_EQ(shifted.box.x, 2);
    doc::TableFloat page = f;
    page.h_rel = doc::FloatRel::Page;
    EXPECT_FALSE(float_clear_of_obstacles(Rect{2, 10, 30, 10}, page, 0, 10, obstacles).pinned);
}

TEST(FloatClearOfObstacles, DistancesAreClamped) {
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<Rect> obstacles{Rect{0, 0, 100, 50}};
    EXPECT_FLOAT_EQ(float_clear_of_obstacles(Rect{0, 10, 10, 10}, table_float(0, nan, 0, 0), 0, 0, obstacles).box.y, 50);
    EXPECT_FLOAT_EQ(float_clear_of_obstacles(Rect{0, 10, 10, 10}, table_float(0, 2000, 0, 0), 0, 0, obstacles).box.y,
                    50 + 1584);
}

}  // namespace
}  // namespace quiltavel::layout::table_obstacles_test
