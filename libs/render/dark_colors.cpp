#include "render/dark_colors.hpp"

#include <algorithm>
#include <cmath>

#include "doc/document.hpp"
#include "render/shape_outline.hpp"

namespace quiltavel::render {
namespace {

doc::Rgb map_dark(doc::Rgb c, std::uint8_t level) {
    const int mx = std::max({c.r, c.g, c.b});
    const int mn = std::min({c.r, c.g, c.b});
    const int delta = (255 - mx) - mn;
    auto channel = [&](int v) {
        const int c1 = std::clamp(v + delta, 0, 255);
        return static_cast<std::uint8_t>(std::min(level + c1 * (255 - level) / 255, 255));
    };
    return {channel(c.r), channel(c.g), channel(c.b)};
}

float luma(doc::Rgb c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

double linear(std::uint8_t c) {
    const double s = c / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
}

double luminance(doc::Rgb c) { return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b); }

void blend(std::array<float, 3>& acc, doc::Rgb c, float alpha) {
    acc[0] += (c.r - acc[0]) * alpha;
    acc[1] += (c.g - acc[1]) * alpha;
    acc[2] += (c.b - acc[2]) * alpha;
}

bool inside(const layout::Rect& r, float px, float py) {
    return r.x <= px && px <= r.x + r.w && r.y <= py && py <= r.y + r.h;
}

}  // namespace

doc::Rgb dark_map_color(const RenderOptions& options, doc::Rgb rgb) {
    return options.dark ? map_dark(rgb, options.dark_level) : rgb;
}

doc::Rgb dark_shading_color(const RenderOptions& options, doc::Rgb rgb) {
    if (!options.dark) return rgb;
    auto channel = [](int c) { return static_cast<std::uint8_t>(16 + 58 * c / 255); };
    return {channel(rgb.r), channel(rgb.g), channel(rgb.b)};
}

doc::Rgb dark_text_color(const RenderOptions& options, doc::Rgb rgb, std::optional<doc::Rgb> background) {
    if (!options.dark) return rgb;
    const doc::Rgb mapped = map_dark(rgb, options.dark_level);
    if (!background) return mapped;
    const doc::Rgb chosen = luma(rgb) > luma(mapped) ? rgb : mapped;
    const doc::Rgb painted = dark_shading_color(options, *background);
    const double y1 = luminance(chosen), y2 = luminance(painted);
    const double ratio = (std::max(y1, y2) + 0.05) / (std::min(y1, y2) + 0.05);
    return ratio < 4.5 ? doc::Rgb{255, 255, 255} : chosen;
}

bool path_contains_nonzero(const BezPath& path, double px, double py) {
    int winding = 0;
    fonts::PathPoint start{}, cur{};
    auto edge = [&](fonts::PathPoint a, fonts::PathPoint b) {
        if (a.y <= py) {
            if (b.y > py && (b.x - a.x) * (py - a.y) - (px - a.x) * (b.y - a.y) > 0) ++winding;
        } else if (b.y <= py && (b.x - a.x) * (py - a.y) - (px - a.x) * (b.y - a.y) < 0) {
            --winding;
        }
    };
    constexpr int kSteps = 64;
    for (const auto& el : path) {
        if (const auto* m = std::get_if<fonts::MoveTo>(&el)) {
            edge(cur, start);
            start = cur = m->p;
        } else if (const auto* l = std::get_if<fonts::LineTo>(&el)) {
            edge(cur, l->p);
            cur = l->p;
        } else if (const auto* q = std::get_if<fonts::QuadTo>(&el)) {
            fonts::PathPoint prev = cur;
            for (int i = 1; i <= kSteps; ++i) {
                const double t = double(i) / kSteps, u = 1 - t;
                const fonts::PathPoint p{u * u * cur.x + 2 * u * t * q->c.x + t * t * q->p.x,
                                         u * u * cur.y + 2 * u * t * q->c.y + t * t * q->p.y};
                edge(prev, p);
                prev = p;
            }
            cur = q->p;
        } else if (const auto* c = std::get_if<fonts::CurveTo>(&el)) {
            fonts::PathPoint prev = cur;
            for (int i = 1; i <= kSteps; ++i) {
                const double t = double(i) / kSteps, u = 1 - t;
                const double a = u * u * u, b = 3 * u * u * t, cc = 3 * u * t * t, d = t * t * t;
                const fonts::PathPoint p{a * cur.x + b * c->c1.x + cc * c->c2.x + d * c->p.x,
                                         a * cur.y + b * c->c1.y + cc * c->c2.y + d * c->p.y};
                edge(prev, p);
                prev = p;
            }
            cur = c->p;
        } else {
            edge(cur, start);
            cur = start;
        }
    }
    edge(cur, start);
    return winding != 0;
}

void sample_items_color(const DisplayList& items, float x, float y, bool dark, std::uint8_t level,
                        std::array<float, 3>& acc, int depth) {
    if (depth > 16) return;
    auto map = [&](doc::Rgb c) { return dark ? map_dark(c, level) : c; };
    for (const DisplayItem& item : items) {
        if (const auto* r = item.get_if<layout::DrawItem::Rect>()) {
            if (!inside(r->rect, x, y)) continue;
            const float a = std::isfinite(r->opacity) ? std::clamp(r->opacity, 0.0f, 1.0f) : 1.0f;
            blend(acc, map(r->color), a);
        } else if (const auto* s = item.get_if<layout::DrawItem::Shape>()) {
            if (!s->fill || s->kind == doc::ShapeKind::Line || !inside(s->rect, x, y)) continue;
            const ShapeRect rect{s->rect.x, s->rect.y, double(s->rect.x) + s->rect.w, double(s->rect.y) + s->rect.h};
            const auto adjustment = adjustment_from_corner(s->corner);
            if (path_contains_nonzero(shape_outline(s->kind, rect, adjustment), x, y)) blend(acc, map(*s->fill), 1.0f);
        } else if (const auto* g = item.get_if<layout::DrawItem::Graphic>()) {
            sample_items_color(g->items, x, y, dark, level, acc, depth + 1);
        } else if (const auto* c = item.get_if<layout::DrawItem::Clip>()) {
            if (inside(c->rect, x, y)) sample_items_color(c->items, x, y, dark, level, acc, depth + 1);
        }
    }
}

doc::Rgb page_color_at(const doc::Document& document, const layout::Page& page, const RenderOptions& options,
                       float x, float y) {
    doc::Rgb base = document.settings.page_color.value_or(options.paper);
    base = dark_map_color(options, base);
    if (!std::isfinite(x) || !std::isfinite(y)) return base;
    const DisplayList items = layout::build_drawing_content(document, page, layout::DrawOptions{});
    std::array<float, 3> acc{float(base.r), float(base.g), float(base.b)};
    sample_items_color(items, x, y, options.dark, options.dark_level, acc, 0);
    auto channel = [](float v) { return static_cast<std::uint8_t>(std::clamp(std::round(v), 0.0f, 255.0f)); };
    return {channel(acc[0]), channel(acc[1]), channel(acc[2])};
}

}  // namespace quiltavel::render
