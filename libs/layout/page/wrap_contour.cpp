#include "layout/page/wrap_contour.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>

#include "layout/grid_metrics.hpp"

namespace quiltavel::layout {

namespace {

using Pt = std::pair<float, float>;

// Pictures larger than this are not traced: decoding them would take more
// memory than an outline is worth.
constexpr std::uint64_t kMaxTracedPixels = 40'000'000;

constexpr std::size_t kMaxPolygonPoints = 1024;
constexpr std::size_t kMaxTracedPoints = 64;
constexpr std::uint32_t kGridCells = 48;

float finite_size(float v) {
    if (!std::isfinite(v)) return 0.0f;
    return std::clamp(v, 0.0f, 1'000'000.0f);
}

// Cross product of (b - a) and (c - a), in double for exact-enough hull tests.
double cross(const std::pair<double, double>& a, const std::pair<double, double>& b,
             const std::pair<double, double>& c) {
    return (b.first - a.first) * (c.second - a.second) - (b.second - a.second) * (c.first - a.first);
}

// Convex hull without duplicate and collinear points (monotone chain).
std::vector<std::pair<double, double>> convex_hull(std::vector<std::pair<double, double>> pts) {
    std::sort(pts.begin(), pts.end());
    pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
    if (pts.size() < 3) return pts;
    std::vector<std::pair<double, double>> hull(2 * pts.size());
    std::size_t k = 0;
    for (const auto& p : pts) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], p) <= 0) --k;
        hull[k++] = p;
    }
    for (std::size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
        const auto& p = pts[i - 1];
        while (k >= t && cross(hull[k - 2], hull[k - 1], p) <= 0) --k;
        hull[k++] = p;
    }
    hull.resize(k - 1);
    return hull;
}

// Removes, again and again, the vertex whose triangle with its neighbours
// has the smallest area (the first one on a tie) until `limit` remain.
void reduce_polygon(std::vector<std::pair<double, double>>& poly, std::size_t limit) {
    while (poly.size() > limit) {
        const std::size_t n = poly.size();
        std::size_t best = 0;
        double best_area = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            const double area = std::fabs(cross(poly[(i + n - 1) % n], poly[i], poly[(i + 1) % n])) * 0.5;
            if (i == 0 || area < best_area) {
                best = i;
                best_area = area;
            }
        }
        poly.erase(poly.begin() + static_cast<std::ptrdiff_t>(best));
    }
}

std::uint32_t saturating_floor(double v) {
    if (!(v > 0.0)) return 0;
    if (v >= 4294967295.0) return 4294967295u;
    return static_cast<std::uint32_t>(std::floor(v));
}

float crop_fraction(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

ContourPoints ellipse_outline(std::size_t count) {
    ContourPoints pts;
    for (std::size_t i = 0; i < count; ++i) {
        const double a = 2.0 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(count);
        pts.emplace_back(static_cast<float>(0.5 + 0.5 * std::cos(a)), static_cast<float>(0.5 + 0.5 * std::sin(a)));
    }
    return pts;
}

ContourPoints rounded_rectangle_outline(float w, float h, std::optional<std::uint32_t> adjust) {
    const float shorter = std::min(w, h);
    const float radius =
        adjust ? shorter * static_cast<float>(std::min<std::uint32_t>(*adjust, 50000)) / 100000.0f : 0.16f * shorter;
    const float rx = w > 0.0f ? radius / w : 0.0f;
    const float ry = h > 0.0f ? radius / h : 0.0f;
    // Corner centres clockwise from the top-right, each with its start angle.
    const std::array<std::pair<Pt, double>, 4> corners{{
        {{1.0f - rx, ry}, -90.0},
        {{1.0f - rx, 1.0f - ry}, 0.0},
        {{rx, 1.0f - ry}, 90.0},
        {{rx, ry}, 180.0},
    }};
    ContourPoints pts;
    for (const auto& [centre, start] : corners) {
        for (int step = 0; step <= 6; ++step) {
            const double a = (start + 15.0 * step) * std::numbers::pi / 180.0;
            pts.emplace_back(static_cast<float>(centre.first + rx * std::cos(a)),
                             static_cast<float>(centre.second + ry * std::sin(a)));
        }
    }
    return pts;
}

ContourPoints star_outline() {
    ContourPoints pts;
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 == 0 ? 0.5 : 0.5 * 0.382;
        const double a = (-90.0 + 36.0 * i) * std::numbers::pi / 180.0;
        pts.emplace_back(static_cast<float>(0.5 + r * std::cos(a)), static_cast<float>(0.5 + r * std::sin(a)));
    }
    return pts;
}

ContourPoints heart_outline() {
    // The classic heart curve, scaled into the unit square, y down.
    ContourPoints pts;
    constexpr int kSteps = 32;
    for (int i = 0; i < kSteps; ++i) {
        const double t = 2.0 * std::numbers::pi * i / kSteps;
        const double x = 16.0 * std::pow(std::sin(t), 3);
        const double y = 13.0 * std::cos(t) - 5.0 * std::cos(2 * t) - 2.0 * std::cos(3 * t) - std::cos(4 * t);
        pts.emplace_back(static_cast<float>(0.5 + x / 34.0), static_cast<float>(0.5 - (y - 2.5) / 31.0));
    }
    return pts;
}

ContourPoints arrow_outline(float w, float h) {
    const float head = w > 0.0f ? std::min(1.0f, std::min(w, h) * 0.5f / w) : 0.5f;
    const float hx = 1.0f - head;
    return {{0.0f, 0.25f}, {hx, 0.25f}, {hx, 0.0f}, {1.0f, 0.5f}, {hx, 1.0f}, {hx, 0.75f}, {0.0f, 0.75f}};
}

}  // namespace

ContourPoints wrap_polygon_points(const doc::WrapPolygon& polygon) {
    ContourPoints pts;
    const std::size_t n = std::min(polygon.points.size(), kMaxPolygonPoints);
    pts.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        pts.emplace_back(static_cast<float>(polygon.points[i].first) / 21600.0f,
                         static_cast<float>(polygon.points[i].second) / 21600.0f);
    }
    return pts;
}

std::optional<ContourPoints> shape_wrap_outline(doc::ShapeKind kind, float width, float height,
                                                std::optional<std::uint32_t> adjust) {
    using doc::ShapeKind;
    const float w = finite_size(width);
    const float h = finite_size(height);
    switch (kind) {
        case ShapeKind::RoundedRectangle: return rounded_rectangle_outline(w, h, adjust);
        case ShapeKind::Ellipse:
        case ShapeKind::FlowchartOr: return ellipse_outline(48);
        case ShapeKind::Triangle: return ContourPoints{{0.5f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
        case ShapeKind::RightTriangle: return ContourPoints{{0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
        case ShapeKind::Diamond: return ContourPoints{{0.5f, 0.0f}, {1.0f, 0.5f}, {0.5f, 1.0f}, {0.0f, 0.5f}};
        case ShapeKind::Arrow: return arrow_outline(w, h);
        case ShapeKind::Star: return star_outline();
        case ShapeKind::Heart: return heart_outline();
        default: return std::nullopt;
    }
}

std::optional<ContourPoints> trace_opaque_rows(const OpaqueGrid& grid, const RgbaPixels& pixels) {
    const std::uint32_t cols = std::clamp<std::uint32_t>(grid.columns, 1, 1024);
    const std::uint32_t rows = std::clamp<std::uint32_t>(grid.rows, 1, 1024);
    const std::uint64_t c = std::max<std::uint32_t>(grid.cell, 1);
    const std::uint64_t s = std::max<std::uint32_t>(grid.step, 1);
    const std::uint64_t pw = pixels.width;
    const std::uint64_t ph = pixels.height;
    if (pixels.rgba.size() < pw * ph * 4) return std::nullopt;
    auto opaque = [&](std::uint32_t col, std::uint32_t row) {
        const std::uint64_t cx0 = grid.x0 + col * c;
        const std::uint64_t cy0 = grid.y0 + row * c;
        const std::uint64_t cx1 = std::min<std::uint64_t>(grid.x1, cx0 + c);
        const std::uint64_t cy1 = std::min<std::uint64_t>(grid.y1, cy0 + c);
        for (std::uint64_t y = cy0; y < cy1 && y < ph; y += s) {
            for (std::uint64_t x = cx0; x < cx1 && x < pw; x += s) {
                if (pixels.rgba[(y * pw + x) * 4 + 3] >= 128) return true;
            }
        }
        return false;
    };
    std::vector<std::pair<double, double>> pts;
    bool any = false;
    bool all_full = true;
    for (std::uint32_t r = 0; r < rows; ++r) {
        std::optional<std::uint32_t> first, last;
        for (std::uint32_t i = 0; i < cols; ++i) {
            if (opaque(i, r)) {
                if (!first) first = i;
                last = i;
            }
        }
        if (!first) {
            all_full = false;
            continue;
        }
        any = true;
        if (*first != 0 || *last != cols - 1) all_full = false;
        const double a = *first;
        const double b = *last + 1.0;
        pts.insert(pts.end(), {{a, r}, {a, r + 1.0}, {b, r}, {b, r + 1.0}});
    }
    if (!any || all_full) return std::nullopt;
    auto hull = convex_hull(std::move(pts));
    reduce_polygon(hull, kMaxTracedPoints);
    if (hull.size() < 3) return std::nullopt;
    ContourPoints out;
    out.reserve(hull.size());
    for (const auto& [x, y] : hull) out.emplace_back(static_cast<float>(x / cols), static_cast<float>(y / rows));
    return out;
}

std::optional<ContourPoints> picture_outline(const RgbaPixels& pixels, const std::array<float, 4>& crop) {
    const double pw = pixels.width;
    const double ph = pixels.height;
    const std::uint32_t x0 = std::min(pixels.width, saturating_floor(crop_fraction(crop[0]) * pw));
    const std::uint32_t x1 = std::min(pixels.width, std::max(x0, saturating_floor((1.0 - crop_fraction(crop[2])) * pw)));
    const std::uint32_t y0 = std::min(pixels.height, saturating_floor(crop_fraction(crop[1]) * ph));
    const std::uint32_t y1 = std::min(pixels.height, std::max(y0, saturating_floor((1.0 - crop_fraction(crop[3])) * ph)));
    if (x0 == x1 || y0 == y1) return std::nullopt;
    const std::uint32_t w = x1 - x0;
    const std::uint32_t h = y1 - y0;
    OpaqueGrid grid;
    grid.cell = std::max<std::uint32_t>(1, (std::max(w, h) + kGridCells - 1) / kGridCells);
    grid.step = std::max<std::uint32_t>(1, grid.cell / 8);
    grid.columns = (w + grid.cell - 1) / grid.cell;
    grid.rows = (h + grid.cell - 1) / grid.cell;
    grid.x0 = x0;
    grid.y0 = y0;
    grid.x1 = x1;
    grid.y1 = y1;
    auto traced = trace_opaque_rows(grid, pixels);
    if (!traced) return std::nullopt;
    const float sx = static_cast<float>(static_cast<double>(grid.columns) * grid.cell / w);
    const float sy = static_cast<float>(static_cast<double>(grid.rows) * grid.cell / h);
    for (auto& [x, y] : *traced) {
        x *= sx;
        y *= sy;
        x = std::isnan(x) ? 1.0f : std::min(x, 1.0f);
        y = std::isnan(y) ? 1.0f : std::min(y, 1.0f);
    }
    return traced;
}

std::optional<RgbaPixels> decode_alpha_picture(const std::vector<std::uint8_t>& bytes) {
    static constexpr std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    RasterLimits limits;
    limits.max_bytes = kMaxTracedPixels * 4;
    limits.alpha_only = true;
    if (bytes.size() >= 8 && std::memcmp(bytes.data(), kPng, 8) == 0) return decode_png(bytes, limits);
    if (bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 && std::memcmp(bytes.data() + 8, "WEBP", 4) == 0) {
        return decode_webp(bytes, limits);
    }
    return std::nullopt;
}

bool picture_decoding_available() {
    return true;
}

SharedContourPoints object_contour(const doc::InlineObject& object, const doc::Document& document,
                                   PictureContourCache& cache) {
    const doc::Float* placement = nullptr;
    if (const auto* img = object.get_if<doc::InlineObject::Image>()) placement = &img->float_;
    if (const auto* gr = object.get_if<doc::InlineObject::Graphic>()) placement = &gr->float_;
    if (const auto* sh = object.get_if<doc::InlineObject::Shape>()) placement = &sh->float_;
    if (const auto* grp = object.get_if<doc::InlineObject::Group>()) placement = &grp->float_;
    if (!placement || (placement->wrap != doc::Wrap::Tight && placement->wrap != doc::Wrap::Through)) return nullptr;
    if (placement->wrap_polygon) {
        return std::make_shared<const ContourPoints>(wrap_polygon_points(*placement->wrap_polygon));
    }
    if (const auto* sh = object.get_if<doc::InlineObject::Shape>()) {
        std::optional<std::uint32_t> adjust;
        if (sh->extra.corner && std::isfinite(*sh->extra.corner) && *sh->extra.corner >= 0.0f) {
            adjust = static_cast<std::uint32_t>(std::min(*sh->extra.corner, 4.0e9f));
        }
        auto outline = shape_wrap_outline(sh->kind, sh->w, sh->h, adjust);
        return outline ? std::make_shared<const ContourPoints>(std::move(*outline)) : nullptr;
    }
    const auto* img = object.get_if<doc::InlineObject::Image>();
    if (!img) return nullptr;
    const auto media = document.media.find(img->media);
    if (media == document.media.end() || !media->second) return nullptr;
    PictureContourKey key;
    key.media = img->media;
    key.bytes = media->second.get();
    key.length = media->second->size();
    for (std::size_t i = 0; i < 4; ++i) key.crop[i] = std::bit_cast<std::uint32_t>(img->crop[i]);
    if (auto hit = cache.find(key); hit != cache.end()) return hit->second.value_or(nullptr);
    if (cache.size() > kMaxPictureContours) cache.clear();
    SharedContourPoints answer;
    if (auto pixels = decode_alpha_picture(*media->second)) {
        if (auto outline = picture_outline(*pixels, img->crop)) {
            answer = std::make_shared<const ContourPoints>(std::move(*outline));
        }
    }
    cache.emplace(std::move(key), std::optional<SharedContourPoints>(answer));
    return answer;
}

std::optional<Rect> contour_bounds(const std::vector<std::pair<float, float>>& points, float dist, float dist_top,
                                   float dist_bottom) {
    if (points.size() <= 2) return std::nullopt;
    float min_x = points.front().first, max_x = min_x;
    float min_y = points.front().second, max_y = min_y;
    for (const auto& [x, y] : points) {
        if (!std::isfinite(x) || !std::isfinite(y)) return std::nullopt;
        min_x = std::min(min_x, x);
        max_x = std::max(max_x, x);
        min_y = std::min(min_y, y);
        max_y = std::max(max_y, y);
    }
    const Rect r{min_x - dist, min_y - dist_top, max_x - min_x + 2.0f * dist, max_y - min_y + dist_top + dist_bottom};
    if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.w) || !std::isfinite(r.h)) return std::nullopt;
    return r;
}

std::optional<Contour> wrap_contour_from_points(const std::vector<std::pair<float, float>>& points, float dist,
                                                float dist_top, float dist_bottom, bool through) {
    const auto bounds = contour_bounds(points, dist, dist_top, dist_bottom);
    if (!bounds) return std::nullopt;
    std::vector<std::pair<float, float>> local;
    local.reserve(points.size());
    for (const auto& [x, y] : points) local.emplace_back(x - bounds->x, y - bounds->y);
    // A band of text is blocked by the outline up to `dist_top` below it and
    // `dist_bottom` above it.
    return Contour::create(std::move(local), dist, dist_top, dist_bottom, through);
}

std::optional<PageObstacle> contour_wrap_box(const Rect& rect, const doc::Float& placement,
                                             const ContourPoints& contour) {
    std::optional<Rect> bounds;
    const ContourFromPoints build = [&bounds](const std::vector<std::pair<float, float>>& points, float dist,
                                              float dist_top, float dist_bottom,
                                              bool through) -> std::optional<Contour> {
        bounds = contour_bounds(points, dist, dist_top, dist_bottom);
        return wrap_contour_from_points(points, dist, dist_top, dist_bottom, through);
    };
    auto built = wrap_contour(rect.x, rect.y, rect.w, rect.h, placement, contour, build);
    if (!built || !bounds) return std::nullopt;
    PageObstacle box;
    box.rect = *bounds;
    box.contour = std::make_shared<const Contour>(std::move(*built));
    box.top_bottom = false;
    box.side = placement.wrap_text;
    return box;
}

}  // namespace quiltavel::layout
