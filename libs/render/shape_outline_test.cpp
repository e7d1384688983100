#include "render/shape_outline.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace quiltavel::render::shape_outline_test {
namespace {

using fonts::Close;
using fonts::CurveTo;
using fonts::LineTo;
using fonts::MoveTo;
using fonts::PathPoint;

std::vector<PathPoint> points_of(const BezPath& path) {
    std::vector<PathPoint> out;
    for (const auto& el : path) {
        if (const auto* m = std::get_if<MoveTo>(&el)) out.push_back(m->p);
        if (const auto* l = std::get_if<LineTo>(&el)) out.push_back(l->p);
    }
    return out;
}

TEST(ShapeOutline, RectangleIsFourCornersClockwiseAndClosed) {
    const BezPath path = shape_outline(ShapeKind::Rectangle, {0, 0, 100, 50}, std::nullopt);
    EXPECT_EQ(path, (BezPath{MoveTo{{0, 0}}, LineTo{{100, 0}}, LineTo{{100, 50}}, LineTo{{0, 50}}, Close{}}));
}

TEST(ShapeOutline, RoundedRectangleRadius) {
    struct Case {
        const char* name;
        std::optional<std::uint32_t> adjustment;
        double radius;
    } cases[] = {{"default 0.16", std::nullopt, 8}, {"25,000", 25'000u, 12.5}, {"80,000 is a pill", 80'000u, 25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(rounded_corner_radius({0, 0, 100, 50}, c.adjustment), c.radius);
        // The outline starts where the top edge leaves the rounded corner.
        const BezPath path = shape_outline(ShapeKind::RoundedRectangle, {0, 0, 100, 50}, c.adjustment);
        EXPECT_EQ(std::get<MoveTo>(path.front()).p, (PathPoint{c.radius, 0}));
    }
}

TEST(ShapeOutline, ArrowVertices) {
    const auto pts = points_of(shape_outline(ShapeKind::Arrow, {0, 0, 100, 40}, std::nullopt));
    EXPECT_EQ(pts, (std::vector<PathPoint>{{0, 12}, {80, 12}, {80, 0}, {100, 20}, {80, 40}, {80, 28}, {0, 28}}));
}

TEST(ShapeOutline, StarStartsAtTopAndAlternatesRadius) {
    const auto pts = points_of(shape_outline(ShapeKind::Star, {0, 0, 100, 100}, std::nullopt));
    ASSERT_EQ(pts.size(), 10u);
    EXPECT_NEAR(pts[0].x, 50, 1e-9);
    EXPECT_NEAR(pts[0].y, 0, 1e-9);
    const double angle = -54.0 * M_PI / 180.0;
    EXPECT_NEAR(pts[1].x, 50 + 20 * std::cos(angle), 1e-9);
    EXPECT_NEAR(pts[1].y, 50 + 20 * std::sin(angle), 1e-9);
}

TEST(ShapeOutline, LineKeepsDirectionAndIsOpen) {
    for (ShapeKind kind : {ShapeKind::Line, ShapeKind::StraightConnector, ShapeKind::ElbowConnector,
                           ShapeKind::CurvedConnector}) {
        EXPECT_EQ(shape_outline(kind, {100, 0, 0, 100}, std::nullopt),
                  (BezPath{MoveTo{{100, 0}}, LineTo{{0, 100}}}));
    }
}

// Polygons follow the corners as given; ellipses and rounded rectangles use the sorted rectangle.
TEST(ShapeOutline, NegativeExtents) {
    const auto tri = points_of(shape_outline(ShapeKind::Triangle, {100, 100, 0, 0}, std::nullopt));
    EXPECT_EQ(tri, (std::vector<PathPoint>{{50, 100}, {0, 0}, {100, 0}}));
    const BezPath ellipse = shape_outline(ShapeKind::Ellipse, {100, 50, 0, 0}, std::nullopt);
    EXPECT_EQ(std::get<MoveTo>(ellipse.front()).p, (PathPoint{100, 25}));
    const BezPath rounded = shape_outline(ShapeKind::RoundedRectangle, {100, 50, 0, 0}, std::nullopt);
    EXPECT_EQ(std::get<MoveTo>(rounded.front()).p.y, 0);
}

// Every curve point of an ellipse lies on it within a tenth of a point.
TEST(ShapeOutline, LargeEllipseStaysWithinTolerance) {
    const double rx = 2000, ry = 1000;
    const BezPath path = shape_outline(ShapeKind::Ellipse, {-rx, -ry, rx, ry}, std::nullopt);
    PathPoint cur = std::get<MoveTo>(path.front()).p;
    for (const auto& el : path) {
        const auto* c = std::get_if<CurveTo>(&el);
        if (!c) continue;
        for (double t = 0.1; t < 1; t += 0.1) {
            const double u = 1 - t;
            const double x = u * u * u * cur.x + 3 * u * u * t * c->c1.x + 3 * u * t * t * c->c2.x + t * t * t * c->p.x;
            const double y = u * u * u * cur.y + 3 * u * u * t * c->c1.y + 3 * u * t * t * c->c2.y + t * t * t * c->p.y;
            const double angle = std::atan2(y / ry, x / rx);
            EXPECT_LT(std::hypot(x - rx * std::cos(angle), y - ry * std::sin(angle)), 0.1);
        }
        cur = c->p;
    }
}

TEST(ShapeOutline, EveryKindYieldsAPath) {
    for (int k = 0; k <= 15; ++k) {
        EXPECT_FALSE(shape_outline(static_cast<ShapeKind>(k), {0, 0, 10, 10}, std::nullopt).empty()) << k;
    }
}

}  // namespace
}  // namespace quiltavel::render::shape_outline_test
