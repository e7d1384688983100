#include "docx/read/vml_path.hpp"

#include <gtest/gtest.h>

namespace quiltavel::docx::vml_path_test {
namespace {

using Points = std::vector<std::pair<float, float>>;

TEST(VmlPath, LinesCloseAndFillMarks) {
    const auto closed = read_vml_path("m 0,0 l 100,0 100,100 x e", "100,100", std::nullopt, 50, 50);
    ASSERT_TRUE(closed);
    ASSERT_EQ(closed->freeform.paths.size(), 1U);
    EXPECT_TRUE(closed->freeform.paths[0].closed);
    EXPECT_EQ(closed->freeform.paths[0].pts, (Points{{0, 0}, {50, 0}, {50, 50}}));
    EXPECT_EQ(closed->freeform.w, 50);
    EXPECT_FALSE(closed->no_fill);

    const auto open = read_vml_path("m 0,0 l 100,0 100,100 e", "100,100", std::nullopt, 50, 50);
    ASSERT_TRUE(open);
    EXPECT_FALSE(open->freeform.paths[0].closed);
    EXPECT_EQ(open->freeform.paths[0].pts.size(), 3U);

    const auto unfilled = read_vml_path("nf m 0,0 l 100,0 100,100 x ns e", "100,100", std::nullopt, 50, 50);
    ASSERT_TRUE(unfilled);
    EXPECT_TRUE(unfilled->no_fill);
    EXPECT_TRUE(unfilled->no_stroke);
    EXPECT_EQ(unfilled->freeform.paths, closed->freeform.paths);
}

TEST(VmlPath, NumbersAndOmittedValues) {
    struct Case {
        const char* path;
        Points points;
    };
    const Case cases[] = {
        {"m0,0l10,10,20", {{0, 0}, {10, 10}}},      // the lone 20 is no pair
        {"m,5 l 10,10", {{0, 5}, {10, 10}}},        // an omitted value counts as 0
        {"m 0,0 l 1.9,2.9", {{0, 0}, {1, 2}}},      // fractions are dropped
        {"m 10,10 r 5,-5 t 1,1 l 3,3", {{10, 10}, {15, 5}}},
        {"m 0,0 qb 1,1,2,2,3,3,9", {{0, 0}, {3, 3}}},
        {"m 0,0 at 0,0,100,100,100,50,0,50 e", {{0, 0}, {100, 50}, {0, 50}}},
    };
    for (const Case& c : cases) {
        const auto result = read_vml_path(c.path, "1000,1000", std::nullopt, 1000, 1000);
        ASSERT_TRUE(result) << c.path;
        EXPECT_EQ(result->freeform.paths[0].pts, c.points) << c.path;
    }
    // "t" starts a subpath of its own.
    const auto relative_move = read_vml_path("m 10,10 r 5,-5 t 1,1 l 3,3", "1000,1000", std::nullopt, 1000, 1000);
    ASSERT_EQ(relative_move->freeform.paths.size(), 2U);
    EXPECT_EQ(relative_move->freeform.paths[1].pts, (Points{{16, 6}, {3, 3}}));
}

TEST(VmlPath, CurvesAreFlattenedIntoEightSegments) {
    const auto curve = read_vml_path("m 0,0 c 0,100 100,100 100,0 e", "1000,1000", std::nullopt, 1000, 1000);
    ASSERT_TRUE(curve);
    const Points& pts = curve->freeform.paths[0].pts;
    ASSERT_EQ(pts.size(), 9U);
    EXPECT_EQ(pts.back(), (std::pair<float, float>{100, 0}));
    EXPECT_FLOAT_EQ(pts[4].first, 50);
    EXPECT_FLOAT_EQ(pts[4].second, 75);
}

TEST(VmlPath, CoordinateSpace) {
    auto first_point = [](const char* size, const char* origin) {
        const auto result = read_vml_path("m 0,0 l 10,10", size, origin, 100, 100);
        return result ? result->freeform.paths[0].pts[0] : std::pair<float, float>{-1, -1};
    };
    EXPECT_EQ(first_point("200,200", "-100,-100"), (std::pair<float, float>{50, 50}));
    const auto default_space = read_vml_path("m 0,0 l 1000,500", std::nullopt, std::nullopt, 100, 100);
    EXPECT_EQ(default_space->freeform.paths[0].pts[1], (std::pair<float, float>{100, 50}));
    const auto zero = read_vml_path("m 0,0 l 1000,500", "0,0", std::nullopt, 100, 100);
    EXPECT_EQ(zero->freeform.paths[0].pts[1], (std::pair<float, float>{100, 50}));
    const auto width_only = read_vml_path("m 0,0 l 21600,500", "21600", std::nullopt, 100, 100);
    EXPECT_EQ(width_only->freeform.paths[0].pts[1], (std::pair<float, float>{100, 50}));
}

TEST(VmlPath, AbsentResults) {
    EXPECT_FALSE(read_vml_path("m @1,0 l 10,10", std::nullopt, std::nullopt, 10, 10));
    EXPECT_FALSE(read_vml_path("", std::nullopt, std::nullopt, 10, 10));
    EXPECT_FALSE(read_vml_path("e", std::nullopt, std::nullopt, 10, 10));
}

TEST(VmlPath, SubpathCountIsCapped) {
    std::string path;
    for (int i = 0; i < 300; ++i) path += "m " + std::to_string(i) + ",0 l " + std::to_string(i) + ",5 ";
    const auto result = read_vml_path(path, std::nullopt, std::nullopt, 1000, 1000);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->freeform.paths.size(), 256U);
}

}  // namespace
}  // namespace quiltavel::docx::vml_path_test
