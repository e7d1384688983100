#include "doc/text_effects.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace quiltavel::doc {
namespace {

// A non-finite value takes `fallback` as it is; a finite one is clamped.
float finite_or_clamp(float value, float fallback, float low, float high) {
    if (!std::isfinite(value)) return fallback;
    return std::min(high, std::max(low, value));
}

// Angle in degrees reduced into [0, 360) after clamping to +-1,000,000.
float reduce_angle(float value) {
    float a = std::fmod(std::min(1'000'000.0f, std::max(-1'000'000.0f, value)), 360.0f);
    if (a < 0.0f) a += 360.0f;
    return a;
}

float sanitize_shadow_angle(float value) {
    if (!std::isfinite(value)) return 45.0f;
    float a = reduce_angle(value);
    // A tiny negative angle rounds up to 360 when 360 is added.
    if (!std::isfinite(a) || !(a < 360.0f)) return 0.0f;
    return a;
}

constexpr std::array<Rgb, 12> kDefaultPalette = {{
    {0x00, 0x00, 0x00},  // dk1
    {0xFF, 0xFF, 0xFF},  // lt1
    {0x0E, 0x28, 0x41},  // dk2
    {0xE8, 0xE8, 0xE8},  // lt2
    {0x15, 0x60, 0x82},  // accent1
    {0xE9, 0x71, 0x32},  // accent2
    {0x19, 0x6B, 0x24},  // accent3
    {0x0F, 0x9E, 0xD5},  // accent4
    {0xA0, 0x2B, 0x93},  // accent5
    {0x4E, 0xA7, 0x2E},  // accent6
    {0x46, 0x78, 0x86},  // hlink
    {0x96, 0x60, 0x7D},  // folHlink
}};

constexpr std::array<std::string_view, 41> kWarpPresets = {
    "textNoShape",       "textPlain",          "textStop",
    "textTriangle",      "textTriangleInverted", "textChevron",
    "textChevronInverted", "textRingInside",   "textRingOutside",
    "textArchUp",        "textArchDown",       "textCircle",
    "textButton",        "textArchUpPour",     "textArchDownPour",
    "textCirclePour",    "textButtonPour",     "textCurveUp",
    "textCurveDown",     "textCanUp",          "textCanDown",
    "textWave1",         "textWave2",          "textDoubleWave1",
    "textWave4",         "textInflate",        "textDeflate",
    "textInflateBottom", "textDeflateBottom",  "textInflateTop",
    "textDeflateTop",    "textDeflateInflate", "textDeflateInflateDeflate",
    "textFadeRight",     "textFadeLeft",       "textFadeUp",
    "textFadeDown",      "textSlantUp",        "textSlantDown",
    "textCascadeUp",     "textCascadeDown",
};

bool is_valid_adjustment_name(std::string_view name) {
    if (name.empty() || name.size() > TextWarp::kMaxAdjustmentName) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    });
}

}  // namespace

bool TextFill::None::operator==(const None&) const = default;
bool TextFill::Solid::operator==(const Solid&) const = default;
bool TextFill::Gradient::operator==(const Gradient&) const = default;

TextFill::TextFill(None v) : value(v) {}
TextFill::TextFill(Solid v) : value(v) {}
TextFill::TextFill(Gradient v) : value(std::move(v)) {}
TextFill::TextFill(const TextFill& other) = default;
TextFill::TextFill(TextFill&& other) noexcept = default;
TextFill& TextFill::operator=(const TextFill& other) = default;
TextFill& TextFill::operator=(TextFill&& other) noexcept = default;
TextFill::~TextFill() = default;
bool TextFill::operator==(const TextFill&) const = default;

bool TextEffects::operator==(const TextEffects&) const = default;
bool TextWarp::Adjustment::operator==(const Adjustment&) const = default;
bool TextWarp::operator==(const TextWarp&) const = default;

std::optional<TextFill> TextFill::sanitize(const TextFill& fill) {
    if (const auto* solid = std::get_if<Solid>(&fill.value)) {
        return TextFill{Solid{solid->color, finite_or_clamp(solid->transparency, 0.0f, 0.0f, 100.0f)}};
    }
    if (const auto* gradient = std::get_if<Gradient>(&fill.value)) {
        Gradient out;
        const std::size_t kept = std::min<std::size_t>(gradient->stops.size(), 10);
        out.stops.reserve(kept);
        for (std::size_t i = 0; i < kept; ++i) {
            const GradStop& stop = gradient->stops[i];
            out.stops.push_back(GradStop{finite_or_clamp(stop.pos, 0.0f, 0.0f, 100.0f), stop.color,
                                         finite_or_clamp(stop.transparency, 0.0f, 0.0f, 100.0f)});
        }
        if (out.stops.empty()) return std::nullopt;
        std::stable_sort(out.stops.begin(), out.stops.end(),
                         [](const GradStop& a, const GradStop& b) { return a.pos < b.pos; });
        out.angle = std::isfinite(gradient->angle) ? reduce_angle(gradient->angle) : 0.0f;
        return TextFill{std::move(out)};
    }
    return fill;
}

TextEffects TextEffects::sanitize(const TextEffects& effects) {
    TextEffects out;
    if (effects.fill) out.fill = TextFill::sanitize(*effects.fill);
    if (effects.outline) {
        const TextOutline& o = *effects.outline;
        out.outline = TextOutline{o.color, finite_or_clamp(o.width, 0.75f, 0.0f, 20.0f),
                                  finite_or_clamp(o.transparency, 0.0f, 0.0f, 100.0f)};
    }
    if (effects.shadow) {
        Shadow s = *effects.shadow;
        s.transparency = finite_or_clamp(s.transparency, 60.0f, 0.0f, 100.0f);
        s.blur = finite_or_clamp(s.blur, 0.0f, 0.0f, 100.0f);
        s.distance = finite_or_clamp(s.distance, 0.0f, 0.0f, 200.0f);
        s.angle = sanitize_shadow_angle(s.angle);
        out.shadow = s;
    }
    if (effects.glow) {
        Glow g = *effects.glow;
        g.size = finite_or_clamp(g.size, 0.0f, 0.0f, 150.0f);
        g.transparency = finite_or_clamp(g.transparency, 60.0f, 0.0f, 100.0f);
        if (g.size > 0.0f) out.glow = g;
    }
    if (effects.reflection) {
        const Reflection& r = *effects.reflection;
        out.reflection = Reflection{finite_or_clamp(r.transparency, 50.0f, 0.0f, 100.0f),
                                    finite_or_clamp(r.size, 50.0f, 0.0f, 100.0f),
                                    finite_or_clamp(r.distance, 0.0f, 0.0f, 100.0f),
                                    finite_or_clamp(r.blur, 0.0f, 0.0f, 100.0f)};
    }
    return out;
}

void TextEffects::overlay(const TextEffects& other) {
    if (other.fill) fill = other.fill;
    if (other.outline) outline = other.outline;
    if (other.shadow) shadow = other.shadow;
    if (other.glow) glow = other.glow;
    if (other.reflection) reflection = other.reflection;
}

std::optional<TextEffects> text_effect_preset(std::string_view name, std::span<const Rgb> palette) {
    auto color = [&](std::size_t k) { return k < palette.size() ? palette[k] : kDefaultPalette[k]; };
    auto solid = [&](std::size_t k) { return TextFill{TextFill::Solid{color(k), 0.0f}}; };
    auto gradient = [&](std::size_t from, std::size_t to) {
        return TextFill{TextFill::Gradient{{GradStop{0.0f, color(from), 0.0f}, GradStop{100.0f, color(to), 0.0f}},
                                           90.0f}};
    };
    auto outline = [&](std::size_t k, float width) { return TextOutline{color(k), width, 0.0f}; };

    TextEffects fx;
    if (name == "solid") {
        fx.fill = solid(4);
    } else if (name == "hollow") {
        fx.fill = TextFill{TextFill::None{}};
        fx.outline = outline(2, 1.0f);
    } else if (name == "sunset") {
        fx.fill = gradient(5, 8);
        fx.outline = outline(2, 0.5f);
    } else if (name == "glowing") {
        fx.fill = solid(1);
        fx.outline = outline(4, 0.5f);
        fx.glow = Glow{color(4), 6.0f, 55.0f};
    } else if (name == "outlined") {
        fx.fill = solid(1);
        fx.outline = outline(4, 1.0f);
    } else if (name == "gradient") {
        fx.fill = gradient(4, 7);
    } else if (name == "shadowed") {
        fx.fill = solid(2);
        fx.shadow = Shadow{Rgb{0, 0, 0}, 55.0f, 3.0f, 3.0f, 45.0f, false};
    } else if (name == "reflected") {
        fx.fill = solid(4);
        fx.reflection = Reflection{50.0f, 50.0f, 0.0f, 0.5f};
    } else {
        return std::nullopt;
    }
    return fx;
}

bool TextWarp::is_preset_name(std::string_view name) {
    return std::find(kWarpPresets.begin(), kWarpPresets.end(), name) != kWarpPresets.end();
}

std::optional<TextWarp> TextWarp::from_preset(std::string_view name) {
    if (!is_preset_name(name)) return std::nullopt;
    TextWarp warp;
    warp.preset = std::string(name);
    return warp;
}

void TextWarp::set_adj(std::string_view name, std::int64_t value) {
    if (!is_valid_adjustment_name(name)) return;
    value = std::clamp(value, -kAdjustmentLimit, kAdjustmentLimit);
    for (Adjustment& a : adj) {
        if (a.name == name) {
            a.value = value;
            return;
        }
    }
    if (adj.size() >= kMaxAdjustments) return;
    adj.push_back(Adjustment{std::string(name), value});
}

std::optional<std::int64_t> TextWarp::get_adj(std::string_view name) const {
    for (const Adjustment& a : adj) {
        if (a.name == name) return a.value;
    }
    return std::nullopt;
}

std::optional<TextWarp> TextWarp::normalized() const {
    auto out = from_preset(preset);
    if (!out) return std::nullopt;
    for (const Adjustment& a : adj) out->set_adj(a.name, a.value);
    return out;
}

}  // namespace quiltavel::doc
