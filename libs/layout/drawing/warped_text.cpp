#include "layout/drawing/warped_text.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "layout/drawing/glyph_runs.hpp"
#include "layout/drawing/item_painting.hpp"

namespace quiltavel::layout {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

std::pair<float, float> wave_envelope(float t, float a) {
    const float s = std::sin(2 * kPi * t);
    return {a - a * s, 1 - a - a * s};
}
std::pair<float, float> inflate_envelope(float t, float a) {
    const float s = 1 - std::sin(kPi * t);
    return {a * s, 1 - a * s};
}
std::pair<float, float> deflate_envelope(float t, float a) {
    const float s = std::sin(kPi * t);
    return {a * s, 1 - a * s};
}
std::pair<float, float> chevron_envelope(float t, float a) {
    const float d = std::fabs(2 * t - 1);
    return {a * d, 1 - a * (1 - d)};
}
std::pair<float, float> chevron_inverted_envelope(float t, float a) {
    const float d = std::fabs(2 * t - 1);
    return {a * (1 - d), 1 - a * d};
}
std::pair<float, float> slant_up_envelope(float t, float a) { return {a * (1 - t), 1 - a * t}; }
std::pair<float, float> slant_down_envelope(float t, float a) { return {a * t, 1 - a * (1 - t)}; }
std::pair<float, float> triangle_envelope(float t, float a) { return {a * std::fabs(2 * t - 1), 1.0f}; }
std::pair<float, float> triangle_inverted_envelope(float t, float a) { return {0.0f, 1 - a * std::fabs(2 * t - 1)}; }

struct EnvelopePreset {
    std::string_view name;
    EnvelopeFunction envelope;
    float default_amount;
    float largest_amount;
};

constexpr EnvelopePreset kEnvelopePresets[] = {
    {"textWave1", wave_envelope, 0.125f, 0.3f},
    {"textInflate", inflate_envelope, 0.3f, 0.45f},
    {"textDeflate", deflate_envelope, 0.3f, 0.45f},
    {"textChevron", chevron_envelope, 0.4f, 0.9f},
    {"textChevronInverted", chevron_inverted_envelope, 0.4f, 0.9f},
    {"textSlantUp", slant_up_envelope, 0.4f, 0.9f},
    {"textSlantDown", slant_down_envelope, 0.4f, 0.9f},
    {"textTriangle", triangle_envelope, 0.5f, 0.9f},
    {"textTriangleInverted", triangle_inverted_envelope, 0.5f, 0.9f},
};

std::optional<std::int64_t> adj_named(const doc::TextWarp& warp, std::string_view name) {
    for (const auto& a : warp.adj) {
        if (a.name == name) return a.value;
    }
    return std::nullopt;
}

struct OutlineRecord {
    std::vector<fonts::PathElement> path;
    doc::TextEffects effects;
    doc::Rgb color;
    float opacity = 1.0f;
};

struct WarpBounds {
    double x0 = INFINITY;
    double y0 = INFINITY;
    double x1 = -INFINITY;
    double y1 = -INFINITY;
};

void add_path_bounds(const std::vector<fonts::PathElement>& path, WarpBounds& into) {
    WarpBounds b;
    auto add = [&](const fonts::PathPoint& p) {
        b.x0 = std::min(b.x0, p.x);
        b.y0 = std::min(b.y0, p.y);
        b.x1 = std::max(b.x1, p.x);
        b.y1 = std::max(b.y1, p.y);
    };
    for (const fonts::PathElement& e : path) {
        std::visit(
            [&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, fonts::MoveTo> || std::is_same_v<V, fonts::LineTo>) add(v.p);
                if constexpr (std::is_same_v<V, fonts::QuadTo>) add(v.c), add(v.p);
                if constexpr (std::is_same_v<V, fonts::CurveTo>) add(v.c1), add(v.c2), add(v.p);
            },
            e);
    }
    if (!std::isfinite(b.x0) || !std::isfinite(b.y0) || !std::isfinite(b.x1) || !std::isfinite(b.y1)) return;
    into.x0 = std::min(into.x0, b.x0);
    into.y0 = std::min(into.y0, b.y0);
    into.x1 = std::max(into.x1, b.x1);
    into.y1 = std::max(into.y1, b.y1);
}

// Curves as line-tos, each piece short enough to stay within `tolerance` of the curve.
std::vector<fonts::PathElement> flattened(const std::vector<fonts::PathElement>& path, double tolerance) {
    std::vector<fonts::PathElement> out;
    fonts::PathPoint pen{0, 0};
    auto pieces = [&](double length) {
        const double n = std::ceil(std::sqrt(length / (8.0 * tolerance)) * 2.0);
        return static_cast<int>(std::clamp(n, 1.0, 256.0));
    };
    for (const fonts::PathElement& e : path) {
        if (const auto* m = std::get_if<fonts::MoveTo>(&e)) {
            out.push_back(e);
            pen = m->p;
        } else if (const auto* l = std::get_if<fonts::LineTo>(&e)) {
            out.push_back(e);
            pen = l->p;
        } else if (const auto* q = std::get_if<fonts::QuadTo>(&e)) {
            const double length = std::hypot(q->c.x - pen.x, q->c.y - pen.y) + std::hypot(q->p.x - q->c.x, q->p.y - q->c.y);
            const int n = pieces(length);
            for (int i = 1; i <= n; ++i) {
                const double t = static_cast<double>(i) / n;
                const double u = 1 - t;
                out.emplace_back(fonts::LineTo{{u * u * pen.x + 2 * u * t * q->c.x + t * t * q->p.x,
                                                u * u * pen.y + 2 * u * t * q->c.y + t * t * q->p.y}});
            }
            pen = q->p;
        } else if (const auto* c = std::get_if<fonts::CurveTo>(&e)) {
            const double length = std::hypot(c->c1.x - pen.x, c->c1.y - pen.y) +
                                  std::hypot(c->c2.x - c->c1.x, c->c2.y - c->c1.y) +
                                  std::hypot(c->p.x - c->c2.x, c->p.y - c->c2.y);
            const int n = pieces(length);
            for (int i = 1; i <= n; ++i) {
                const double t = static_cast<double>(i) / n;
                const double u = 1 - t;
                const double a = u * u * u, b = 3 * u * u * t, d = 3 * u * t * t, f = t * t * t;
                out.emplace_back(fonts::LineTo{{a * pen.x + b * c->c1.x + d * c->c2.x + f * c->p.x,
                                                a * pen.y + b * c->c1.y + d * c->c2.y + f * c->p.y}});
            }
            pen = c->p;
        } else {
            out.push_back(e);
        }
    }
    return out;
}

struct Normaliser {
    float x0 = 0, y0 = 0, w = 1, h = 1;
};

fonts::PathPoint warp_page_point(const TextWarpGeometry& geometry, const Normaliser& n, const fonts::PathPoint& p) {
    float u = (static_cast<float>(p.x) - n.x0) / n.w;
    float v = (static_cast<float>(p.y) - n.y0) / n.h;
    const Point mapped = warp_map(geometry, u, v);
    return fonts::PathPoint{mapped.x, mapped.y};
}

// Every element of a flattened path mapped, straight pieces cut so that they bend with the warp.
std::vector<fonts::PathElement> warped_path(const std::vector<fonts::PathElement>& path,
                                            const TextWarpGeometry& geometry, const Normaliser& n, double longest) {
    std::vector<fonts::PathElement> out;
    std::optional<fonts::PathPoint> previous;
    for (const fonts::PathElement& e : path) {
        if (const auto* m = std::get_if<fonts::MoveTo>(&e)) {
            out.emplace_back(fonts::MoveTo{warp_page_point(geometry, n, m->p)});
            previous = m->p;
        } else if (const auto* l = std::get_if<fonts::LineTo>(&e)) {
            if (!previous) {
                out.emplace_back(fonts::MoveTo{warp_page_point(geometry, n, l->p)});
                previous = l->p;
                continue;
            }
            const fonts::PathPoint q = *previous;
            const double length = std::hypot(l->p.x - q.x, l->p.y - q.y);
            int count = static_cast<int>(std::ceil(length / longest));
            count = std::clamp(count, 1, 256);
            for (int i = 1; i <= count; ++i) {
                const double t = static_cast<double>(i) / count;
                out.emplace_back(fonts::LineTo{
                    warp_page_point(geometry, n, fonts::PathPoint{q.x + t * (l->p.x - q.x), q.y + t * (l->p.y - q.y)})});
            }
            previous = l->p;
        } else if (std::holds_alternative<fonts::Close>(e)) {
            out.emplace_back(fonts::Close{});
        }
    }
    return out;
}

}  // namespace

std::optional<TextWarpGeometry> text_warp_geometry(const doc::TextWarp& warp, const Rect& box, float ratio) {
    if (!(std::isfinite(box.w) && std::isfinite(box.h) && box.w > 0.5f && box.h > 0.5f)) return std::nullopt;
    const std::optional<std::int64_t> adj = adj_named(warp, "adj");
    float sweep_base = kPi;
    if (adj) {
        const float degrees = std::clamp(static_cast<float>(*adj) / 60000.0f, 10.0f, 350.0f);
        sweep_base = degrees * kPi / 180.0f;
    }
    auto arc = [&](bool up, float start, float sweep) {
        const float r = std::isfinite(ratio) ? std::clamp(ratio, 0.0f, 10.0f) : 0.2f;
        const float band = std::clamp(std::fabs(sweep) * r, 0.08f, 0.6f);
        return TextWarpGeometry{TextWarpGeometry::Arc{box, up, start, sweep, band}};
    };
    if (warp.preset == "textArchUp") return arc(true, sweep_base / 2 + kPi / 2, -sweep_base);
    if (warp.preset == "textArchDown") return arc(false, 3 * kPi / 2 - sweep_base / 2, sweep_base);
    if (warp.preset == "textCircle") return arc(true, 4.692389f, -6.2431855f);
    for (const EnvelopePreset& preset : kEnvelopePresets) {
        if (preset.name != warp.preset) continue;
        float amount = preset.default_amount;
        if (adj) amount = std::min(std::max(static_cast<float>(*adj) / 100000.0f, 0.0f), preset.largest_amount);
        return TextWarpGeometry{TextWarpGeometry::Envelope{box, amount, preset.envelope}};
    }
    return std::nullopt;
}

Point warp_map(const TextWarpGeometry& geometry, float u, float v) {
    if (!std::isfinite(u)) u = 0.0f;
    if (!std::isfinite(v)) v = 0.0f;
    if (const auto* envelope = std::get_if<TextWarpGeometry::Envelope>(&geometry.value)) {
        const auto [top, bottom] = envelope->envelope(std::clamp(u, -1.0f, 2.0f), envelope->amount);
        const Rect& b = envelope->box;
        return Point{b.x + u * b.w, b.y + (top + v * (bottom - top)) * b.h};
    }
    const auto& arc = std::get<TextWarpGeometry::Arc>(geometry.value);
    const float theta = arc.start + u * arc.sweep;
    const float k = arc.up ? 1.0f - v * arc.band : (1.0f - arc.band) + v * arc.band;
    const Rect& b = arc.box;
    const float cx = b.x + b.w / 2.0f;
    const float cy = b.y + b.h / 2.0f;
    return Point{cx + b.w / 2.0f * k * std::cos(theta), cy - b.h / 2.0f * k * std::sin(theta)};
}

void draw_warped_text(const doc::Document& document, const std::vector<const PageItem*>& lines,
                      const WarpedTextBox& box, const DrawOptions& options, float opacity, DrawList& out) {
    DrawList items;
    for (const PageItem* line : lines) draw_page_item(document, *line, options, opacity, Spin{}, items);
    std::vector<OutlineRecord> records;
    DrawList others;
    for (const DrawItem& item : items) {
        if (const auto* glyphs = item.get_if<DrawItem::Glyphs>()) {
            if (glyphs->opacity > 0.0f && glyphs->face != nullptr) {
                records.push_back(OutlineRecord{
                    glyph_run_outline(*glyphs->face, glyphs->size, glyphs->synth_italic != 0, glyphs->glyphs),
                    doc::TextEffects{}, glyphs->color, glyphs->opacity});
            }
            DrawItem::Glyphs hidden = *glyphs;
            hidden.opacity = 0.0f;
            others.emplace_back(std::move(hidden));
        } else if (const auto* effect = item.get_if<DrawItem::EffectPath>()) {
            records.push_back(OutlineRecord{effect->path, effect->effects, effect->color, effect->opacity});
        }
    }
    WarpBounds bounds;
    for (const OutlineRecord& record : records) {
        if (!record.path.empty()) add_path_bounds(record.path, bounds);
    }
    if (!std::isfinite(bounds.x0)) {
        std::move(items.begin(), items.end(), std::back_inserter(out));
        return;
    }
    auto side = [](float v) { return std::isnan(v) ? 1.0f : std::max(v, 1.0f); };
    Rect warp_box{box.rect.x + 7.2f, box.rect.y + 3.6f, side(box.rect.w - 14.4f), side(box.rect.h - 7.2f)};
    for (float* v : {&warp_box.x, &warp_box.y, &warp_box.w, &warp_box.h}) {
        if (!std::isfinite(*v)) *v = 0.0f;
    }
    const float bw = static_cast<float>(bounds.x1 - bounds.x0);
    const float bh = static_cast<float>(bounds.y1 - bounds.y0);
    doc::TextWarp warp;
    warp.preset = box.preset;
    for (const auto& [name, value] : box.adj) warp.adj.push_back(doc::TextWarp::Adjustment{name, value});
    const auto geometry = text_warp_geometry(warp, warp_box, bh / std::max(bw, 0.001f));
    if (!geometry) {
        std::move(items.begin(), items.end(), std::back_inserter(out));
        return;
    }
    const Normaliser normaliser{static_cast<float>(bounds.x0), static_cast<float>(bounds.y0), std::max(bw, 0.001f),
                                std::max(bh, 0.001f)};
    const double longest = std::max(bw / 96.0f, 0.25f);
    for (OutlineRecord& record : records) {
        out.emplace_back(DrawItem::EffectPath{warped_path(flattened(record.path, 0.05), *geometry, normaliser, longest),
                                              std::move(record.effects), std::nullopt, record.opacity, record.color});
    }
    std::move(others.begin(), others.end(), std::back_inserter(out));
}

}  // namespace quiltavel::layout
