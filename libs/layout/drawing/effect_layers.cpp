#include "layout/drawing/effect_layers.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quiltavel::layout {

namespace {

struct PathBounds {
    double x0 = INFINITY;
    double y0 = INFINITY;
    double x1 = -INFINITY;
    double y1 = -INFINITY;

    void add(const fonts::PathPoint& p) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    bool finite() const {
        return std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1);
    }
};

PathBounds bounds_of(const std::vector<fonts::PathElement>& path) {
    PathBounds b;
    for (const fonts::PathElement& e : path) {
        std::visit(
            [&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, fonts::MoveTo> || std::is_same_v<V, fonts::LineTo>) {
                    b.add(v.p);
                } else if constexpr (std::is_same_v<V, fonts::QuadTo>) {
                    b.add(v.c);
                    b.add(v.p);
                } else if constexpr (std::is_same_v<V, fonts::CurveTo>) {
                    b.add(v.c1);
                    b.add(v.c2);
                    b.add(v.p);
                }
            },
            e);
    }
    return b;
}

// Every point of the path mapped through `map`.
template <class Map>
std::vector<fonts::PathElement> mapped_path(const std::vector<fonts::PathElement>& path, Map map) {
    std::vector<fonts::PathElement> out;
    out.reserve(path.size());
    for (const fonts::PathElement& e : path) {
        if (const auto* m = std::get_if<fonts::MoveTo>(&e)) {
            out.emplace_back(fonts::MoveTo{map(m->p)});
        } else if (const auto* l = std::get_if<fonts::LineTo>(&e)) {
            out.emplace_back(fonts::LineTo{map(l->p)});
        } else if (const auto* q = std::get_if<fonts::QuadTo>(&e)) {
            out.emplace_back(fonts::QuadTo{map(q->c), map(q->p)});
        } else if (const auto* c = std::get_if<fonts::CurveTo>(&e)) {
            out.emplace_back(fonts::CurveTo{map(c->c1), map(c->c2), map(c->p)});
        } else {
            out.emplace_back(fonts::Close{});
        }
    }
    return out;
}

float percent_alpha(float transparency, float opacity) {
    const float t = std::isfinite(transparency) ? std::clamp(transparency, 0.0f, 100.0f) : 0.0f;
    return (1.0f - t / 100.0f) * opacity;
}

}  // namespace

std::vector<std::pair<float, float>> blur_steps(float spread, float alpha) {
    std::vector<std::pair<float, float>> steps;
    const float e = std::isfinite(spread) ? std::clamp(spread, -1000.0f, 1000.0f) : 0.0f;
    if (!std::isfinite(alpha) || alpha <= 0.0f) {
        return steps;
    }
    const float a = std::min(alpha, 1.0f);
    if (e < 0.25f) {
        steps.emplace_back(e / 2.0f, a);
        return steps;
    }
    const int n = std::clamp(static_cast<int>(std::ceil(e / 1.5f)), 3, 12);
    for (int i = 1; i <= n; ++i) {
        const float fi = static_cast<float>(i);
        const float fn = static_cast<float>(n);
        const float s = e - (fi - 0.5f) * e / fn;
        const float denominator = 1.0f - (fi - 1.0f) * a / fn;
        const float ai = denominator > 0.0f ? std::clamp(1.0f - (1.0f - a * fi / fn) / denominator, 0.0f, 1.0f) : 1.0f;
        steps.emplace_back(s, ai);
    }
    return steps;
}

std::vector<EffectLayer> text_effect_layers(const std::vector<fonts::PathElement>& path,
                                            const doc::TextEffects& raw_effects, doc::Rgb run_color, float opacity) {
    std::vector<EffectLayer> layers;
    const doc::TextEffects effects = raw_effects.sanitized();
    const float o = std::isfinite(opacity) ? std::clamp(opacity, 0.0f, 1.0f) : 1.0f;
    const PathBounds b = bounds_of(path);
    if (path.empty() || !b.finite()) {
        return layers;
    }

    // 3. The fill.
    std::optional<std::variant<EffectSolid, EffectGradient>> fill;
    std::optional<doc::Rgb> fill_color;
    if (!effects.fill) {
        fill = EffectSolid{o, run_color};
        fill_color = run_color;
    } else if (const auto* solid = std::get_if<doc::TextFill::Solid>(&effects.fill->value)) {
        fill = EffectSolid{percent_alpha(solid->transparency, o), solid->color};
        fill_color = solid->color;
    } else if (const auto* gradient = std::get_if<doc::TextFill::Gradient>(&effects.fill->value)) {
        EffectGradient paint;
        for (const doc::GradStop& stop : gradient->stops) {
            paint.stops.push_back(EffectStop{stop.pos / 100.0f, stop.color, percent_alpha(stop.transparency, o)});
        }
        const double theta = static_cast<double>(gradient->angle) * std::numbers::pi / 180.0;
        const double dx = std::cos(theta);
        const double dy = std::sin(theta);
        const double cx = (b.x0 + b.x1) / 2.0;
        const double cy = (b.y0 + b.y1) / 2.0;
        const double h = (std::fabs(dx) * (b.x1 - b.x0) + std::fabs(dy) * (b.y1 - b.y0)) / 2.0;
        paint.start = {static_cast<float>(cx - h * dx), static_cast<float>(cy - h * dy)};
        paint.end = {static_cast<float>(cx + h * dx), static_cast<float>(cy + h * dy)};
        if (!gradient->stops.empty()) fill_color = gradient->stops[gradient->stops.size() / 2].color;
        fill = std::move(paint);
    }

    // 4. The outline.
    std::optional<EffectLayer> outline;
    if (effects.outline && effects.outline->color) {
        EffectLayer layer;
        layer.path = path;
        layer.paint = EffectSolid{percent_alpha(effects.outline->transparency, o), *effects.outline->color};
        layer.stroke = 1;
        layer.width = std::isnan(effects.outline->width) ? 0.25f : std::max(effects.outline->width, 0.25f);
        layer.primary = 1;
        outline = std::move(layer);
    }

    // 5. The colour a reflection fades from.
    doc::Rgb base = run_color;
    if (fill_color) {
        base = *fill_color;
    } else if (outline) {
        base = effects.outline->color.value_or(run_color);
    }

    // 6a. Reflection.
    if (const auto& reflection = effects.reflection) {
        const double distance = std::isfinite(reflection->distance) ? reflection->distance : 0.0;
        const double axis2 = 2.0 * b.y1 + distance;
        EffectLayer layer;
        layer.path = mapped_path(path, [&](fonts::PathPoint p) { return fonts::PathPoint{p.x, axis2 - p.y}; });
        const float size = std::max(reflection->size / 100.0f, 0.01f);
        const float top = static_cast<float>(b.y1 + distance);
        EffectGradient paint;
        paint.start = {static_cast<float>(b.x0), top};
        paint.end = {static_cast<float>(b.x0), top + static_cast<float>(b.y1 - b.y0) * size};
        paint.stops = {EffectStop{0.0f, base, percent_alpha(reflection->transparency, o)},
                       EffectStop{1.0f, base, 0.0f}};
        layer.paint = std::move(paint);
        layers.push_back(std::move(layer));
    }
    // 6b. Shadow.
    if (const auto& shadow = effects.shadow) {
        float angle = std::isfinite(shadow->angle) ? std::clamp(shadow->angle, -1e6f, 1e6f) : 45.0f;
        angle = std::fmod(angle, 360.0f);
        if (angle < 0.0f) angle += 360.0f;
        const float distance = std::isfinite(shadow->distance) ? std::clamp(shadow->distance, 0.0f, 200.0f) : 0.0f;
        const double rad = static_cast<double>(angle) * std::numbers::pi / 180.0;
        const double mx = distance * std::cos(rad);
        const double my = distance * std::sin(rad);
        const auto moved = mapped_path(path, [&](fonts::PathPoint p) { return fonts::PathPoint{p.x + mx, p.y + my}; });
        const float t = std::isfinite(shadow->transparency) ? std::clamp(shadow->transparency, 0.0f, 100.0f) : 60.0f;
        for (const auto& [s, a] : blur_steps(shadow->blur / 2.0f, (1.0f - t / 100.0f) * o)) {
            layers.push_back(EffectLayer{moved, EffectSolid{a, shadow->color}, 0, 0.0f, 0});
            if (s > 0.05f) layers.push_back(EffectLayer{moved, EffectSolid{a, shadow->color}, 1, 2.0f * s, 0});
        }
    }
    // 6c. Glow.
    if (const auto& glow = effects.glow) {
        const float t = std::isfinite(glow->transparency) ? std::clamp(glow->transparency, 0.0f, 100.0f) : 60.0f;
        for (const auto& [s, a] : blur_steps(glow->size, (1.0f - t / 100.0f) * o)) {
            if (s > 0.05f) layers.push_back(EffectLayer{path, EffectSolid{a, glow->color}, 1, 2.0f * s, 0});
        }
    }
    // 6d, 6e. The text itself.
    if (fill) layers.push_back(EffectLayer{path, std::move(*fill), 0, 0.0f, 1});
    if (outline) layers.push_back(std::move(*outline));
    return layers;
}

}  // namespace quiltavel::layout
