#include "doc/freeform.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quiltavel::doc::freeform_test {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::nanf("");

FreePath path(std::vector<std::pair<float, float>> pts, bool closed = false) {
    return FreePath{std::move(pts), closed};
}

TEST(ParsePenKind, AsciiCaseInsensitiveExactWords) {
    EXPECT_EQ(parse_pen_kind("Highlighter"), PenKind::Highlighter);
    EXPECT_EQ(parse_pen_kind("PENCIL"), PenKind::Pencil);
    EXPECT_EQ(parse_pen_kind("pen"), PenKind::Pen);
    for (const char* name : {"marker", " pen", "", "pens"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(parse_pen_kind(name), std::nullopt);
    }
}

TEST(FreeformSanitize, SizesAndAlpha) {
    struct Case {
        float in;
        float extent;
    };
    for (const Case& c : {Case{2'000'000.0f, 1'000'000.0f}, Case{-5.0f, 0.0f}, Case{kNaN, 0.0f},
                          Case{kInf, 0.0f}, Case{40.0f, 40.0f}}) {
        SCOPED_TRACE(c.in);
        Freeform f;
        f.w = c.in;
        f.h = c.in;
        Freeform out = Freeform::sanitize(f);
        EXPECT_EQ(out.w, c.extent);
        EXPECT_EQ(out.h, c.extent);
    }
    Freeform f;
    f.alpha = 1.5f;
    EXPECT_EQ(Freeform::sanitize(f).alpha, 1.0f);
    f.alpha = kInf;
    EXPECT_EQ(Freeform::sanitize(f).alpha, 1.0f);
    f.alpha = -0.5f;
    EXPECT_EQ(Freeform::sanitize(f).alpha, 0.0f);
}

TEST(FreeformSanitize, PointsAndPaths) {
    Freeform f;
    f.ink = PenKind::Pen;
    f.order = 7;
    f.paths.push_back(path({{0, 0}, {kNaN, 3}, {4, 4}, {5, kInf}, {2e6f, -3e6f}}, true));
    Freeform out = Freeform::sanitize(f);
    ASSERT_EQ(out.paths.size(), 1u);
    EXPECT_EQ(out.paths[0], path({{0, 0}, {4, 4}, {1e6f, -1e6f}}, true));
    EXPECT_EQ(out.ink, PenKind::Pen);
    EXPECT_EQ(out.order, 7u);
}

// The cut to 256 paths comes before empty paths are removed.
TEST(FreeformSanitize, PathCapBeforeRemovingEmptyPaths) {
    Freeform f;
    for (int i = 0; i < 300; ++i) {
        f.paths.push_back(i < 100 ? path({}) : path({{static_cast<float>(i), 0.0f}}));
    }
    Freeform out = Freeform::sanitize(f);
    ASSERT_EQ(out.paths.size(), 156u);
    EXPECT_EQ(out.paths.front().pts[0].first, 100.0f);
    EXPECT_EQ(out.paths.back().pts[0].first, 255.0f);

    Freeform only_bad;
    only_bad.paths.push_back(path({{kNaN, kNaN}}));
    EXPECT_TRUE(Freeform::sanitize(only_bad).paths.empty());
}

TEST(FreeformSanitize, PointCapKeepsFirstFiveThousand) {
    Freeform f;
    FreePath p;
    for (int i = 0; i < 6000; ++i) p.pts.emplace_back(static_cast<float>(i), 0.0f);
    f.paths.push_back(p);
    Freeform out = Freeform::sanitize(f);
    ASSERT_EQ(out.paths[0].pts.size(), 5000u);
    EXPECT_EQ(out.paths[0].pts.back().first, 4999.0f);
}

TEST(FreeformPlacedPaths, ScalesIntoBoxAndLeavesZeroExtentUnscaled) {
    Freeform f;
    f.w = 10.0f;
    f.h = 0.0f;
    f.paths.push_back(path({{5, 2}, {10, 4}}, true));
    auto placed = f.placed_paths(100.0f, 200.0f, 50.0f, 30.0f);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0], path({{125, 202}, {150, 204}}, true));

    f.w = 0.0f;
    placed = f.placed_paths(100.0f, 0.0f, 50.0f, 30.0f);
    EXPECT_EQ(placed[0].pts[1], (std::pair<float, float>{110.0f, 4.0f}));
}

TEST(FreeformDistance, SegmentsPointsAndClosingSegment) {
    Freeform f;
    f.paths.push_back(path({{0, 0}, {10, 0}}));
    EXPECT_EQ(f.distance_to(0, 0, 0, 0, 5, 5), 5.0f);

    Freeform square;
    square.paths.push_back(path({{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
    auto open = square.distance_to(0, 0, 0, 0, -3, 5);
    ASSERT_TRUE(open);
    EXPECT_NEAR(*open, std::sqrt(34.0f), 1e-4f);
    square.paths[0].closed = true;
    EXPECT_EQ(square.distance_to(0, 0, 0, 0, -3, 5), 3.0f);

    Freeform dot;
    dot.paths.push_back(path({{3, 4}}));
    EXPECT_EQ(dot.distance_to(0, 0, 0, 0, 0, 0), 5.0f);

    // A repeated point gives a zero-length segment measured from its start.
    Freeform repeated;
    repeated.paths.push_back(path({{1, 1}, {1, 1}}));
    EXPECT_EQ(repeated.distance_to(0, 0, 0, 0, 4, 5), 5.0f);

    EXPECT_EQ(Freeform{}.distance_to(0, 0, 10, 10, 1, 1), std::nullopt);
    EXPECT_EQ(f.distance_to(0, 0, 0, 0, kNaN, 1), std::nullopt);
}

}  // namespace
}  // namespace quiltavel::doc::freeform_test
