#include "engine/cmd/connector_geometry.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace quiltavel::engine::connector_geometry_test {
namespace {

TEST(ConnectorGeometry, BoxAndFlipsFromTheTwoEnds) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float x1, y1, x2, y2;
        ConnectorBox box;
    };
    const Case cases[] = {
        {10, 20, 110, 70, {10, 20, 100, 50, false, false}},
        {110, 70, 10, 20, {10, 20, 100, 50, true, true}},
        {110, 20, 10, 70, {10, 20, 100, 50, true, false}},
        {5, 5, 5, 5, {5, 5, 0, 0, false, false}},
        {nan, 5, 30, 5, {0, 5, 30, 0, false, false}},
        {inf, 0, -10, 0, {-10, 0, 10, 0, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2);
        EXPECT_EQ(connector_box_from_points(c.x1, c.y1, c.x2, c.y2), c.box);
    }
}

TEST(ConnectorGeometry, FirstFreeMoveName) {
    struct Case {
        std::set<std::string> in_use;
        const char* name;
    };
    const Case cases[] = {
        {{}, "move1"},
        {{"move1", "move2"}, "move3"},
        {{"move2"}, "move1"},
        {{"move1", "move3"}, "move2"},
        {{"Move1", "move01"}, "move1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::uint64_t counter = 1;
        EXPECT_EQ(first_free_move_name(counter, c.in_use), c.name);
        EXPECT_EQ(counter, static_cast<std::uint64_t>(c.name[4] - '0') + 1);
    }
}

}  // namespace
}  // namespace quiltavel::engine::connector_geometry_test
