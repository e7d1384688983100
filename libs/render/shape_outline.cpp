#include "render/shape_outline.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quiltavel::render {
namespace {

using fonts::Close;
using fonts::CurveTo;
using fonts::LineTo;
using fonts::MoveTo;
using fonts::PathPoint;

void polygon(BezPath& path, std::initializer_list<PathPoint> points) {
    bool first = true;
    for (const PathPoint& p : points) {
        if (first) {
            path.push_back(MoveTo{p});
            first = false;
        } else {
            path.push_back(LineTo{p});
        }
    }
    path.push_back(Close{});
}

// Appends an elliptic arc from angle a0 to a1 (radians, y down) as cubic
// pieces short enough to stay within a tenth of a point of the true curve.
void arc(BezPath& path, double cx, double cy, double rx, double ry, double a0, double a1) {
    const double r = std::max(std::abs(rx), std::abs(ry));
    // A quarter arc's cubic deviates by about 2.7e-4 r; halving the angle divides that by 64.
    int pieces = 1;
    double err = 2.7e-4 * r * std::pow(std::abs(a1 - a0) / (std::numbers::pi / 2), 6);
    while (err > 0.1 && pieces < 64) {
        pieces *= 2;
        err /= 64;
    }
    const double step = (a1 - a0) / pieces;
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    for (int i = 0; i < pieces; ++i) {
        const double t0 = a0 + step * i;
        const double t1 = t0 + step;
        const double c0 = std::cos(t0), s0 = std::sin(t0), c1 = std::cos(t1), s1 = std::sin(t1);
        path.push_back(CurveTo{{cx + rx * (c0 - k * s0), cy + ry * (s0 + k * c0)},
                               {cx + rx * (c1 + k * s1), cy + ry * (s1 - k * c1)},
                               {cx + rx * c1, cy + ry * s1}});
    }
}

void ellipse(BezPath& path, double cx, double cy, double rx, double ry) {
    path.push_back(MoveTo{{cx + rx, cy}});
    arc(path, cx, cy, rx, ry, 0, 2 * std::numbers::pi);
    path.push_back(Close{});
}

}  // namespace

std::optional<std::uint32_t> adjustment_from_corner(std::optional<float> corner) {
    if (!corner || !std::isfinite(*corner) || *corner < 0) return std::nullopt;
    return static_cast<std::uint32_t>(std::min(*corner, 4.0e9f));
}

double rounded_corner_radius(const ShapeRect& rect, std::optional<std::uint32_t> adjustment) {
    float w = static_cast<float>(rect.x1 - rect.x0);
    float h = static_cast<float>(rect.y1 - rect.y0);
    if (!std::isfinite(w)) w = 0;
    if (!std::isfinite(h)) h = 0;
    const float m = std::max(std::min(w, h), 0.0f);
    const double factor = adjustment ? std::min<std::uint32_t>(*adjustment, 50'000) / 100'000.0 : 0.16;
    const double r = std::abs(m * factor);
    return std::min(r, std::min(std::abs(static_cast<double>(w)), std::abs(static_cast<double>(h))) / 2);
}

BezPath shape_outline(ShapeKind kind, const ShapeRect& rect, std::optional<std::uint32_t> adjustment) {
    const double x0 = rect.x0, y0 = rect.y0, x1 = rect.x1, y1 = rect.y1;
    const double w = x1 - x0, h = y1 - y0, cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    BezPath path;
    switch (kind) {
        case ShapeKind::Rectangle:
        case ShapeKind::TextBox:
        case ShapeKind::Freeform:
            polygon(path, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
            break;
        case ShapeKind::RoundedRectangle: {
            const double r = rounded_corner_radius(rect, adjustment);
            const double l = std::min(x0, x1), t = std::min(y0, y1), rr = std::max(x0, x1), b = std::max(y0, y1);
            const double pi = std::numbers::pi;
            path.push_back(MoveTo{{l + r, t}});
            path.push_back(LineTo{{rr - r, t}});
            if (r > 0) arc(path, rr - r, t + r, r, r, -pi / 2, 0);
            path.push_back(LineTo{{rr, b - r}});
            if (r > 0) arc(path, rr - r, b - r, r, r, 0, pi / 2);
            path.push_back(LineTo{{l + r, b}});
            if (r > 0) arc(path, l + r, b - r, r, r, pi / 2, pi);
            path.push_back(LineTo{{l, t + r}});
            if (r > 0) arc(path, l + r, t + r, r, r, pi, 3 * pi / 2);
            path.push_back(Close{});
            break;
        }
        case ShapeKind::Ellipse:
            ellipse(path, cx, cy, std::abs(w) / 2, std::abs(h) / 2);
            break;
        case ShapeKind::FlowchartOr:
            ellipse(path, cx, cy, std::abs(w) / 2, std::abs(h) / 2);
            path.push_back(MoveTo{{x0, cy}});
            path.push_back(LineTo{{x1, cy}});
            path.push_back(MoveTo{{cx, y0}});
            path.push_back(LineTo{{cx, y1}});
            break;
        case ShapeKind::Triangle:
            polygon(path, {{cx, y0}, {x1, y1}, {x0, y1}});
            break;
        case ShapeKind::RightTriangle:
            polygon(path, {{x0, y0}, {x1, y1}, {x0, y1}});
            break;
        case ShapeKind::Diamond:
            polygon(path, {{cx, y0}, {x1, cy}, {cx, y1}, {x0, cy}});
            break;
        case ShapeKind::Line:
        case ShapeKind::StraightConnector:
        case ShapeKind::ElbowConnector:
        case ShapeKind::CurvedConnector:
            path.push_back(MoveTo{{x0, y0}});
            path.push_back(LineTo{{x1, y1}});
            break;
        case ShapeKind::Arrow: {
            const double shaft = 0.2 * h, head = x1 - 0.5 * h;
            polygon(path, {{x0, cy - shaft},
                           {head, cy - shaft},
                           {head, y0},
                           {x1, cy},
                           {head, y1},
                           {head, cy + shaft},
                           {x0, cy + shaft}});
            break;
        }
        case ShapeKind::Star: {
            for (int i = 0; i < 10; ++i) {
                const double angle = i * std::numbers::pi / 5 - std::numbers::pi / 2;
                const double rho = i % 2 == 0 ? 1.0 : 0.4;
                const PathPoint p{cx + rho * std::cos(angle) * w / 2, cy + rho * std::sin(angle) * h / 2};
                if (i == 0) {
                    path.push_back(MoveTo{p});
                } else {
                    path.push_back(LineTo{p});
                }
            }
            path.push_back(Close{});
            break;
        }
        case ShapeKind::Heart:
            path.push_back(MoveTo{{cx, y0 + 0.3 * h}});
            path.push_back(CurveTo{{cx, y0}, {x0, y0}, {x0, y0 + 0.3 * h}});
            path.push_back(CurveTo{{x0, y0 + 0.6 * h}, {cx - 0.1 * w, y0 + 0.75 * h}, {cx, y1}});
            path.push_back(CurveTo{{cx + 0.1 * w, y0 + 0.75 * h}, {x1, y0 + 0.6 * h}, {x1, y0 + 0.3 * h}});
            path.push_back(CurveTo{{x1, y0}, {cx, y0}, {cx, y0 + 0.3 * h}});
            path.push_back(Close{});
            break;
    }
    return path;
}

}  // namespace quiltavel::render
