#include "doc/freeform.hpp"
#include "base/ascii.hpp"

#include <algorithm>
#include <cmath>

namespace quiltavel::doc {
namespace {

float clamp_coordinate(float v) {
    return std::clamp(v, -Freeform::kCoordinateLimit, Freeform::kCoordinateLimit);
}

// A size must be finite and above 0 after clamping, else it becomes 0.
float sanitize_extent(float v) {
    if (!std::isfinite(v)) return 0.0f;
    float clamped = clamp_coordinate(v);
    return clamped > 0.0f ? clamped : 0.0f;
}

float scale_for(float box, float extent) {
    float scale = extent > 0.0f ? box / extent : 1.0f;
    return std::isfinite(scale) ? scale : 1.0f;
}

float distance(float ax, float ay, float bx, float by) { return std::hypot(ax - bx, ay - by); }

}  // namespace

std::optional<PenKind> parse_pen_kind(std::string_view name) {
    if (base::equals_ascii_ci(name, "pen")) return PenKind::Pen;
    if (base::equals_ascii_ci(name, "pencil")) return PenKind::Pencil;
    if (base::equals_ascii_ci(name, "highlighter")) return PenKind::Highlighter;
    return std::nullopt;
}

Freeform Freeform::sanitize(Freeform freeform) {
    freeform.w = sanitize_extent(freeform.w);
    freeform.h = sanitize_extent(freeform.h);
    freeform.alpha = std::isfinite(freeform.alpha) ? std::clamp(freeform.alpha, 0.0f, 1.0f) : 1.0f;
    // The cut comes before empty paths are removed.
    if (freeform.paths.size() > kMaxPaths) freeform.paths.resize(kMaxPaths);
    for (FreePath& path : freeform.paths) {
        std::erase_if(path.pts, [](const std::pair<float, float>& p) {
            return !std::isfinite(p.first) || !std::isfinite(p.second);
        });
        if (path.pts.size() > kMaxPoints) path.pts.resize(kMaxPoints);
        for (auto& [x, y] : path.pts) {
            x = clamp_coordinate(x);
            y = clamp_coordinate(y);
        }
    }
    std::erase_if(freeform.paths, [](const FreePath& path) { return path.pts.empty(); });
    return freeform;
}

std::vector<FreePath> Freeform::placed_paths(float x, float y, float width, float height) const {
    const float sx = scale_for(width, w);
    const float sy = scale_for(height, h);
    const std::size_t path_count = std::min(paths.size(), kMaxPaths);
    std::vector<FreePath> out;
    out.reserve(path_count);
    for (std::size_t i = 0; i < path_count; ++i) {
        const FreePath& path = paths[i];
        FreePath placed;
        placed.closed = path.closed;
        const std::size_t point_count = std::min(path.pts.size(), kMaxPoints);
        placed.pts.reserve(point_count);
        for (std::size_t k = 0; k < point_count; ++k) {
            placed.pts.emplace_back(x + path.pts[k].first * sx, y + path.pts[k].second * sy);
        }
        out.push_back(std::move(placed));
    }
    return out;
}

std::optional<float> Freeform::distance_to(float x, float y, float width, float height, float px,
                                           float py) const {
    std::optional<float> best;
    auto consider = [&](float candidate) {
        if (std::isfinite(candidate) && (!best || candidate < *best)) best = candidate;
    };
    for (const FreePath& path : placed_paths(x, y, width, height)) {
        const auto& pts = path.pts;
        if (pts.empty()) continue;
        if (pts.size() == 1) {
            consider(distance(px, py, pts[0].first, pts[0].second));
            continue;
        }
        const std::size_t segments = (path.closed && pts.size() > 2) ? pts.size() : pts.size() - 1;
        for (std::size_t i = 0; i < segments; ++i) {
            const auto& [ax, ay] = pts[i];
            const auto& [nx, ny] = pts[(i + 1) % pts.size()];
            const float bx = nx - ax;
            const float by = ny - ay;
            const float length_sq = bx * bx + by * by;
            float t = 0.0f;
            if (length_sq > 0.0f) {
                t = std::clamp(((px - ax) * bx + (py - ay) * by) / length_sq, 0.0f, 1.0f);
            }
            consider(distance(px, py, ax + t * bx, ay + t * by));
        }
    }
    return best;
}

}  // namespace quiltavel::doc
