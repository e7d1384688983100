#include "render/item_painter.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "doc/document.hpp"
#include "layout/drawing/effect_layers.hpp"
#include "render/dark_colors.hpp"
#include "render/shape_outline.hpp"

namespace quiltavel::render {
namespace {

using Item = layout::DrawItem;

void set_color(Canvas& canvas, doc::Rgb c, float alpha) { canvas.set_solid(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, alpha); }

float clamp_width(float width, float fallback) {
    return std::isfinite(width) ? std::clamp(width, 0.25f, 200.0f) : fallback;
}

BezPath segment(double x0, double y0, double x1, double y1) {
    return BezPath{fonts::MoveTo{{x0, y0}}, fonts::LineTo{{x1, y1}}};
}

CullRect intersect(const CullRect& a, const CullRect& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

void draw_rect(Canvas& canvas, const Item::Rect& r, const Affine& t, const CullRect& cull, const RenderOptions& o) {
    if (!rect_visible(r.rect.x, r.rect.y, r.rect.w, r.rect.h, cull)) return;
    canvas.set_transform(t);
    const doc::Rgb c = r.highlight ? dark_shading_color(o, r.color) : dark_map_color(o, r.color);
    set_color(canvas, c, quantize_alpha(r.opacity));
    canvas.fill_rect(r.rect.x, r.rect.y, double(r.rect.x + r.rect.w), double(r.rect.y + r.rect.h));
}

void draw_line(Canvas& canvas, const Item::Line& l, const Affine& t, const RenderOptions& o) {
    canvas.set_transform(t);
    set_color(canvas, dark_text_color(o, l.color, l.background), quantize_alpha(l.opacity));
    const double w = l.width;
    StrokeStyle base{w, LineJoin::Round, LineCap::Butt, 4, {}};
    switch (l.style) {
        case 1:
            base.dashes = {w, 2 * w};
            break;
        case 2:
            base.dashes = {4 * w, 2 * w};
            break;
        case 3: {
            const double dx = double(l.x1) - l.x0, dy = double(l.y1) - l.y0;
            const double len = std::max(std::hypot(dx, dy), 0.001);
            const double ox = 0.9 * w * -dy / len, oy = 0.9 * w * dx / len;
            canvas.set_stroke({0.6 * w, LineJoin::Round, LineCap::Butt, 4, {}});
            canvas.stroke_path(segment(l.x0 + ox, l.y0 + oy, l.x1 + ox, l.y1 + oy));
            canvas.stroke_path(segment(l.x0 - ox, l.y0 - oy, l.x1 - ox, l.y1 - oy));
            return;
        }
        case 4: {
            const BezPath wave = wave_path(l.x0, l.y0, l.x1, l.y1, std::max(1.2 * w, 0.8));
            if (wave.empty()) return;
            canvas.set_stroke(StrokeStyle::round(0.8 * w));
            canvas.stroke_path(wave);
            return;
        }
        default:
            break;
    }
    canvas.set_stroke(std::move(base));
    canvas.stroke_path(segment(l.x0, l.y0, l.x1, l.y1));
}

void draw_shape(Canvas& canvas, const Item::Shape& s, const Affine& t, const RenderOptions& o) {
    const double x = s.rect.x, y = s.rect.y, w = s.rect.w, h = s.rect.h;
    const auto adjustment = adjustment_from_corner(s.corner);
    auto outline = [&](double x0, double y0, double x1, double y1) {
        return shape_outline(s.kind, ShapeRect{x0, y0, x1, y1}, adjustment);
    };
    canvas.set_transform(t);
    const doc::ShapeEffects effects = doc::clamp_effect_params(s.effects);
    const bool has_fill = s.fill && s.kind != doc::ShapeKind::Line;
    const bool has_stroke = s.stroke.has_value();
    const float e = std::isfinite(s.stroke_width) ? std::clamp(s.stroke_width, 0.25f, 200.0f) : 0.75f;
    const bool any_effect = effects.shadow || effects.glow || effects.soft_edge;

    auto effect_copy = [&](float inset, float dx, float dy) {
        if (has_fill) {
            const double grow = inset + (has_stroke ? e / 2.0 : 0.0);
            const double x0 = x - grow + dx, y0 = y - grow + dy, x1 = x + w + grow + dx, y1 = y + h + grow + dy;
            if (x1 > x0 && y1 > y0) canvas.fill_path(outline(x0, y0, x1, y1));
        } else {
            const double width = 2.0 * inset + e;
            if (width > 0.05) {
                canvas.set_stroke(StrokeStyle::round(width));
                canvas.stroke_path(outline(x + dx, y + dy, x + w + dx, y + h + dy));
            }
        }
    };

    if (any_effect) {
        if (has_fill || has_stroke) {
            if (effects.shadow) {
                const auto& sh = *effects.shadow;
                const auto [dx, dy] = sh.offset();
                for (const auto& [inset, alpha] : effect_ramp(-sh.blur / 2, sh.blur / 2, 1 - sh.transparency / 100)) {
                    set_color(canvas, dark_map_color(o, sh.color), quantize_alpha(alpha));
                    effect_copy(inset, dx, dy);
                }
            }
            if (effects.glow) {
                const auto& g = *effects.glow;
                for (const auto& [inset, alpha] : effect_ramp(0, g.size, 1 - g.transparency / 100)) {
                    set_color(canvas, dark_map_color(o, g.color), quantize_alpha(alpha));
                    effect_copy(inset, 0, 0);
                }
            }
        }
        if (effects.soft_edge && has_fill) {
            const float r = std::max(std::min(static_cast<float>(std::min(w, h) / 2), *effects.soft_edge), 0.0f);
            for (const auto& [inset, alpha] : effect_ramp(-r, 0, 1)) {
                const double x0 = x - inset, y0 = y - inset, x1 = x + w + inset, y1 = y + h + inset;
                if (x1 > x0 && y1 > y0) {
                    set_color(canvas, dark_map_color(o, *s.fill), quantize_alpha(alpha));
                    canvas.fill_path(outline(x0, y0, x1, y1));
                }
            }
            return;
        }
    }
    const BezPath path = outline(x, y, x + w, y + h);
    if (has_fill) {
        set_color(canvas, dark_map_color(o, *s.fill), 1);
        canvas.fill_path(path);
    }
    if (has_stroke) {
        set_color(canvas, dark_map_color(o, *s.stroke), 1);
        StrokeStyle stroke = StrokeStyle::round(std::isnan(s.stroke_width) ? 0.25f : std::clamp(s.stroke_width, 0.25f, 200.0f));
        stroke.dashes.assign(s.dash.begin(), s.dash.end());
        canvas.set_stroke(std::move(stroke));
        canvas.stroke_path(path);
    }
}

void draw_ink(Canvas& canvas, const Item::Polyline& ink, const Affine& t, const CullRect& cull, const RenderOptions& o) {
    BezPath path;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (const auto& [px, py] : ink.points) {
        if (!std::isfinite(px) || !std::isfinite(py) || std::abs(px) >= 1e6f || std::abs(py) >= 1e6f) continue;
        if (path.empty()) {
            path.push_back(fonts::MoveTo{{px, py}});
            x0 = x1 = px;
            y0 = y1 = py;
        } else {
            path.push_back(fonts::LineTo{{px, py}});
            x0 = std::min<double>(x0, px);
            y0 = std::min<double>(y0, py);
            x1 = std::max<double>(x1, px);
            y1 = std::max<double>(y1, py);
        }
    }
    if (path.empty()) return;
    if (path.size() == 1) path.push_back(fonts::LineTo{std::get<fonts::MoveTo>(path[0]).p});
    const double grow = std::isfinite(ink.width) ? ink.width : 0.0;
    if (x0 - grow > cull.x1 || cull.x0 > x1 + grow || y0 - grow > cull.y1 || cull.y0 > y1 + grow) return;
    canvas.set_transform(t);
    set_color(canvas, dark_map_color(o, ink.color), quantize_alpha(ink.opacity));
    canvas.set_stroke(StrokeStyle::round(clamp_width(ink.width, 1.0f)));
    canvas.stroke_path(path);
}

void draw_path(Canvas& canvas, const Item::Path& p, const Affine& t, const RenderOptions& o) {
    const BezPath path = layout::segs_to_bez(p.segs);
    if (path.empty()) return;
    canvas.set_transform(t);
    if (p.fill) {
        set_color(canvas, dark_map_color(o, *p.fill), 1);
        canvas.fill_path(path);
    }
    if (p.stroke) {
        set_color(canvas, dark_map_color(o, *p.stroke), 1);
        const float width = std::isfinite(p.stroke_width) && p.stroke_width > 0 ? std::clamp(p.stroke_width, 0.25f, 200.0f)
                                                                                 : 0.75f;
        StrokeStyle stroke = StrokeStyle::round(width);
        stroke.dashes.assign(p.dash.begin(), p.dash.end());
        canvas.set_stroke(std::move(stroke));
        canvas.stroke_path(path);
    }
}

void draw_children(Canvas& canvas, const doc::Document& document, const std::vector<Item>& items, const Affine& t,
                   const CullRect& cull, const RenderOptions& o) {
    for (const Item& child : items) draw_display_list(canvas, document, child, t, cull, o);
}

void draw_turned(Canvas& canvas, const doc::Document& document, const Item::Turned& turned, const Affine& t,
                 const CullRect& cull, const RenderOptions& o) {
    double p = 1, q = 0, r = 0;
    if (turned.turn == 1) {
        p = 0, q = 1, r = -1;
    } else if (turned.turn == 2) {
        p = 0, q = -1, r = 1;
    }
    const Affine local = Affine::translate(turned.origin.x, turned.origin.y).then(Affine{p, q, r, p, 0, 0});
    draw_children(canvas, document, turned.items, t.then(local), map_rect_bounds(local.inverse(), cull), o);
}

void draw_rotated(Canvas& canvas, const doc::Document& document, const Item::Rotated& rotated, const Affine& t,
                  const CullRect& cull, const RenderOptions& o) {
    double deg = rotated.spin.deg;
    deg = std::isfinite(deg) ? std::fmod(deg, 360.0) : 0.0;
    if (deg < 0) deg += 360.0;
    const double theta = deg * std::numbers::pi / 180.0;
    const double fx = (rotated.spin.flip_h & 1) ? -1 : 1, fy = (rotated.spin.flip_v & 1) ? -1 : 1;
    const double cx = std::isfinite(rotated.center.x) ? rotated.center.x : 0.0;
    const double cy = std::isfinite(rotated.center.y) ? rotated.center.y : 0.0;
    const Affine local = Affine::translate(cx, cy)
                             .then(Affine::rotate(theta))
                             .then(Affine::scale(fx, fy))
                             .then(Affine::translate(-cx, -cy));
    draw_children(canvas, document, rotated.items, t.then(local), map_rect_bounds(local.inverse(), cull), o);
}

void draw_clip(Canvas& canvas, const doc::Document& document, const Item::Clip& clip, const Affine& t,
               const CullRect& cull, const RenderOptions& o) {
    const float x = clip.rect.x, y = clip.rect.y, x1 = clip.rect.x + clip.rect.w, y1 = clip.rect.y + clip.rect.h;
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(x1) || !std::isfinite(y1)) return;
    if (!rect_visible(x, y, clip.rect.w, clip.rect.h, cull)) return;
    canvas.set_transform(t);
    canvas.push_clip(BezPath{fonts::MoveTo{{x, y}}, fonts::LineTo{{x1, y}}, fonts::LineTo{{x1, y1}},
                             fonts::LineTo{{x, y1}}, fonts::Close{}});
    draw_children(canvas, document, clip.items, t, intersect(cull, CullRect{x, y, x1, y1}), o);
    canvas.pop_layer();
}

void draw_effect_path(Canvas& canvas, const Item::EffectPath& e, const Affine& t, const CullRect& cull,
                      const RenderOptions& o) {
    if (e.path.empty()) return;
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    auto add = [&](const fonts::PathPoint& p) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    };
    for (const auto& el : e.path) {
        std::visit(
            [&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, fonts::MoveTo> || std::is_same_v<V, fonts::LineTo>) add(v.p);
                if constexpr (std::is_same_v<V, fonts::QuadTo>) add(v.c), add(v.p);
                if constexpr (std::is_same_v<V, fonts::CurveTo>) add(v.c1), add(v.c2), add(v.p);
            },
            el);
    }
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) return;
    if (x0 - 200 > cull.x1 || cull.x0 > x1 + 200 || y0 - 200 > cull.y1 || cull.y0 > y1 + 200) return;
    canvas.set_transform(t);
    for (const layout::EffectLayer& layer : layout::text_effect_layers(e.path, e.effects, e.color, e.opacity)) {
        // Only the layers that show the text itself adapt to a dark page for contrast.
        auto colour = [&](doc::Rgb c) {
            return layer.primary != 0 ? dark_text_color(o, c, e.background) : dark_map_color(o, c);
        };
        if (const auto* solid = std::get_if<layout::EffectSolid>(&layer.paint)) {
            set_color(canvas, colour(solid->color), quantize_alpha(solid->alpha));
        } else {
            const auto& gradient = std::get<layout::EffectGradient>(layer.paint);
            LinearGradient paint;
            paint.x0 = gradient.start.first;
            paint.y0 = gradient.start.second;
            paint.x1 = gradient.end.first;
            paint.y1 = gradient.end.second;
            for (const layout::EffectStop& stop : gradient.stops) {
                const doc::Rgb c = colour(stop.color);
                paint.stops.push_back(GradientStop{std::clamp(stop.offset, 0.0f, 1.0f), c.r / 255.0f, c.g / 255.0f,
                                                   c.b / 255.0f, quantize_alpha(stop.alpha)});
            }
            canvas.set_paint(std::move(paint));
        }
        if (layer.stroke != 0) {
            canvas.set_stroke(StrokeStyle::round(layer.width));
            canvas.stroke_path(layer.path);
        } else {
            canvas.fill_path(layer.path);
        }
    }
}

}  // namespace

float quantize_alpha(float alpha) {
    const float a = std::isnan(alpha) ? 0.0f : std::clamp(alpha, 0.0f, 1.0f);
    return std::floor(a * 255.0f) / 255.0f;
}

bool rect_visible(float x, float y, float w, float h, const CullRect& cull) {
    const float right = x + w, bottom = y + h;
    return cull.x0 <= double(right) && cull.y0 <= double(bottom) && double(x) <= cull.x1 && double(y) <= cull.y1;
}

BezPath wave_path(double x0, double y0, double x1, double y1, double amplitude) {
    const double len = std::hypot(x1 - x0, y1 - y0);
    BezPath path;
    if (!std::isfinite(len) || len < 0.001) return path;
    const double ux = (x1 - x0) / len, uy = (y1 - y0) / len;
    const double nx = -uy, ny = ux;
    path.push_back(fonts::MoveTo{{x0, y0}});
    double t0 = 0;
    int index = 1;
    while (t0 < len && t0 < 20'000) {
        const double t1 = std::min(t0 + 2 * amplitude, len);
        if (!(t1 > t0)) break;
        const double mid = (t0 + t1) / 2;
        const double side = index % 2 == 1 ? -amplitude : amplitude;
        path.push_back(fonts::QuadTo{{x0 + ux * mid + nx * side, y0 + uy * mid + ny * side},
                                     {x0 + ux * t1, y0 + uy * t1}});
        t0 = t1;
        ++index;
    }
    return path;
}

std::vector<std::pair<float, float>> effect_ramp(float a, float b, float alpha) {
    auto clamp_pos = [](float v) { return std::isfinite(v) ? std::clamp(v, -1000.0f, 1000.0f) : 0.0f; };
    a = clamp_pos(a);
    b = clamp_pos(b);
    std::vector<std::pair<float, float>> steps;
    if (std::isnan(alpha)) return steps;
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    if (!(alpha > 0)) return steps;
    const float span = std::max(b - a, 0.0f);
    if (span < 0.25f) {
        steps.emplace_back((a + b) / 2, alpha);
        return steps;
    }
    const int n = std::min(std::max(static_cast<int>(std::ceil(span / 1.5f)), 3), 12);
    for (int i = 1; i <= n; ++i) {
        const float inset = b - (i - 0.5f) * span / n;
        const float divisor = 1 - (i - 1) * alpha / n;
        const float step = divisor > 0 ? 1 - (1 - alpha * i / n) / divisor : 1.0f;
        steps.emplace_back(inset, std::clamp(step, 0.0f, 1.0f));
    }
    return steps;
}

void draw_display_list(Canvas& canvas, const doc::Document& document, const DisplayItem& item,
                       const Affine& transform, const CullRect& cull, const RenderOptions& options) {
    std::visit(
        [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, Item::Glyphs>) draw_glyphs(canvas, v, transform, cull, options);
            else if constexpr (std::is_same_v<V, Item::Rect>) draw_rect(canvas, v, transform, cull, options);
            else if constexpr (std::is_same_v<V, Item::Line>) draw_line(canvas, v, transform, options);
            else if constexpr (std::is_same_v<V, Item::Image>) draw_image(canvas, document, v, transform, cull, options);
            else if constexpr (std::is_same_v<V, Item::Shape>) draw_shape(canvas, v, transform, options);
            else if constexpr (std::is_same_v<V, Item::Polyline>) draw_ink(canvas, v, transform, cull, options);
            else if constexpr (std::is_same_v<V, Item::Path>) draw_path(canvas, v, transform, options);
            else if constexpr (std::is_same_v<V, Item::Graphic>) draw_children(canvas, document, v.items, transform, cull, options);
            else if constexpr (std::is_same_v<V, Item::Mark>) draw_mark(canvas, v, transform, options);
            else if constexpr (std::is_same_v<V, Item::Turned>) draw_turned(canvas, document, v, transform, cull, options);
            else if constexpr (std::is_same_v<V, Item::Rotated>) draw_rotated(canvas, document, v, transform, cull, options);
            else if constexpr (std::is_same_v<V, Item::Clip>) draw_clip(canvas, document, v, transform, cull, options);
            else if constexpr (std::is_same_v<V, Item::EffectPath>) draw_effect_path(canvas, v, transform, cull, options);
            else if constexpr (std::is_same_v<V, Item::Label>) draw_label(canvas, v, transform, options);
        },
        item.value);
}

}  // namespace quiltavel::render
