#include "doc/connectors.hpp"
#include "base/numeric.hpp"

#include <cmath>
#include <compare>

namespace quiltavel::doc {
namespace {

constexpr float kHalfSqrt2 = 0.70710677f;
constexpr float kRadiansPerDegree = 0.017453292f;


// Rotation in radians: the angle reduced into [0, 360) degrees, 0 when not finite.
float rotation_radians(float rot) {
    if (!std::isfinite(rot)) return 0.0f;
    float r = std::fmod(rot, 360.0f);
    if (r < 0.0f) r += 360.0f;
    return (r >= 0.0f && r < 360.0f) ? r * kRadiansPerDegree : 0.0f;
}

}  // namespace

bool is_connector_kind(ShapeKind kind) {
    return kind == ShapeKind::StraightConnector || kind == ShapeKind::ElbowConnector ||
           kind == ShapeKind::CurvedConnector;
}

bool ShapeExtra::is_default() const {
    return id == 0 && !warp && !start && !end && !arrow_start && !arrow_end && !corner && !dash;
}

std::vector<PointF> connection_sites(ShapeKind kind, float w, float h) {
    w = base::finite_or_zero(w);
    h = base::finite_or_zero(h);
    const float k = kHalfSqrt2;
    switch (kind) {
        case ShapeKind::Ellipse:
            return {{w / 2, 0.0f},
                    {w / 2 * (1 - k), h / 2 * (1 - k)},
                    {0.0f, h / 2},
                    {w / 2 * (1 - k), h / 2 * (1 + k)},
                    {w / 2, h},
                    {w / 2 * (1 + k), h / 2 * (1 + k)},
                    {w, h / 2},
                    {w / 2 * (1 + k), h / 2 * (1 - k)}};
        case ShapeKind::Triangle:
            return {{w / 2, 0.0f}, {w / 4, h / 2}, {0.0f, h}, {w / 2, h}, {w, h}, {3 * w / 4, h / 2}};
        case ShapeKind::RightTriangle:
            return {{0.0f, 0.0f}, {0.0f, h / 2}, {0.0f, h}, {w / 2, h}, {w, h}, {w / 2, h / 2}};
        case ShapeKind::Line:
        case ShapeKind::StraightConnector:
        case ShapeKind::ElbowConnector:
        case ShapeKind::CurvedConnector:
            return {{0.0f, 0.0f}, {w, h}};
        default:
            return {{w / 2, 0.0f}, {0.0f, h / 2}, {w / 2, h}, {w, h / 2}};
    }
}

std::optional<PointF> shape_connection_point(ShapeKind kind, const ShapeBox& box,
                                             const ShapeTransform& transform, std::size_t index) {
    const std::vector<PointF> sites = connection_sites(kind, box.w, box.h);
    if (index >= sites.size()) return std::nullopt;
    const auto [sx, sy] = sites[index];
    const float a = rotation_radians(transform.rot);
    const float cx = box.x + box.w / 2;
    const float cy = box.y + box.h / 2;
    float dx = box.x + sx - cx;
    float dy = box.y + sy - cy;
    // Mirroring first, then rotation about the centre (clockwise, y down the page).
    if (transform.flip_h) dx = -dx;
    if (transform.flip_v) dy = -dy;
    const float px = cx + dx * std::cos(a) - dy * std::sin(a);
    const float py = cy + dx * std::sin(a) + dy * std::cos(a);
    if (!std::isfinite(px) || !std::isfinite(py)) return std::nullopt;
    return PointF{px, py};
}

std::optional<NearestSite> nearest_connection_site(ShapeKind kind, const ShapeBox& box,
                                                   const ShapeTransform& transform, PointF point) {
    const std::size_t count = connection_sites(kind, box.w, box.h).size();
    std::optional<NearestSite> best;
    for (std::size_t i = 0; i < count; ++i) {
        auto site = shape_connection_point(kind, box, transform, i);
        if (!site) continue;
        const float d = std::hypot(site->first - point.first, site->second - point.second);
        // Strictly smaller in the total order of floats: a later tie never wins.
        if (!best || std::strong_order(d, best->distance) < 0) best = NearestSite{*site, i, d};
    }
    return best;
}

std::optional<std::vector<PathSeg>> connector_path(ShapeKind kind, float w, float h) {
    w = base::finite_or_zero(w);
    h = base::finite_or_zero(h);
    switch (kind) {
        case ShapeKind::StraightConnector:
            return std::vector<PathSeg>{PathSeg::Move{0.0f, 0.0f}, PathSeg::Line{w, h}};
        case ShapeKind::ElbowConnector:
            return std::vector<PathSeg>{PathSeg::Move{0.0f, 0.0f}, PathSeg::Line{w / 2, 0.0f},
                                        PathSeg::Line{w / 2, h}, PathSeg::Line{w, h}};
        case ShapeKind::CurvedConnector:
            return std::vector<PathSeg>{PathSeg::Move{0.0f, 0.0f},
                                        PathSeg::Cubic{w / 2, 0.0f, w / 2, h, w, h}};
        default:
            return std::nullopt;
    }
}

bool PathSeg::operator==(const PathSeg&) const = default;
bool ShapeExtra::operator==(const ShapeExtra&) const = default;

}  // namespace quiltavel::doc
