#include "doc/shape_effects.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quiltavel::doc {

namespace {

constexpr float kMaxShadowTransparency = 100.0f;
constexpr float kDefaultTransparency = 60.0f;
constexpr float kMaxShadowBlur = 100.0f;
constexpr float kMaxShadowDistance = 200.0f;
constexpr float kMaxGlowSize = 150.0f;
constexpr float kMaxSoftEdge = 100.0f;
constexpr float kAngleLimit = 1'000'000.0f;

// `v` clamped to [lo, hi]; `fallback` when it is not finite.
float clamp_finite(float v, float lo, float hi, float fallback) {
    return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
}

double radians(float degrees) { return static_cast<double>(degrees) * std::numbers::pi / 180.0; }

float to_hundredth(float v) { return static_cast<float>(std::round(static_cast<double>(v) * 100.0) / 100.0); }

}  // namespace

bool operator==(const ShapeEffects&, const ShapeEffects&) = default;
bool operator==(const LineDash::Solid&, const LineDash::Solid&) = default;
bool operator==(const LineDash::Dot&, const LineDash::Dot&) = default;
bool operator==(const LineDash::Dash&, const LineDash::Dash&) = default;
bool operator==(const LineDash::LongDash&, const LineDash::LongDash&) = default;
bool operator==(const LineDash::DashDot&, const LineDash::DashDot&) = default;
bool operator==(const LineDash::LongDashDot&, const LineDash::LongDashDot&) = default;
bool operator==(const LineDash::LongDashDotDot&, const LineDash::LongDashDotDot&) = default;
bool operator==(const LineDash::SystemDash&, const LineDash::SystemDash&) = default;
bool operator==(const LineDash::SystemDot&, const LineDash::SystemDot&) = default;
bool operator==(const LineDash::SystemDashDot&, const LineDash::SystemDashDot&) = default;
bool operator==(const LineDash::SystemDashDotDot&, const LineDash::SystemDashDotDot&) = default;
bool operator==(const LineDash::Custom&, const LineDash::Custom&) = default;

LineDash::LineDash(const LineDash& other) = default;
LineDash::LineDash(LineDash&& other) noexcept = default;
LineDash& LineDash::operator=(const LineDash& other) = default;
LineDash& LineDash::operator=(LineDash&& other) noexcept = default;
LineDash::~LineDash() = default;
bool operator==(const LineDash&, const LineDash&) = default;

float normalize_effect_angle(float degrees) {
    if (!std::isfinite(degrees)) return 45.0f;
    float a = std::fmod(std::clamp(degrees, -kAngleLimit, kAngleLimit), 360.0f);
    if (a < 0.0f) a += 360.0f;
    // A tiny negative remainder can round up to exactly 360.
    if (!std::isfinite(a) || a >= 360.0f) return 0.0f;
    return a;
}

ShapeEffects clamp_effect_params(const ShapeEffects& effects) {
    ShapeEffects out = effects;
    if (out.shadow) {
        Shadow& s = *out.shadow;
        s.transparency = clamp_finite(s.transparency, 0.0f, kMaxShadowTransparency, kDefaultTransparency);
        s.blur = clamp_finite(s.blur, 0.0f, kMaxShadowBlur, 0.0f);
        s.distance = clamp_finite(s.distance, 0.0f, kMaxShadowDistance, 0.0f);
        s.angle = normalize_effect_angle(s.angle);
    }
    if (out.glow) {
        Glow& g = *out.glow;
        g.size = clamp_finite(g.size, 0.0f, kMaxGlowSize, 0.0f);
        g.transparency = clamp_finite(g.transparency, 0.0f, kMaxShadowTransparency, kDefaultTransparency);
        if (!(g.size > 0.0f)) out.glow.reset();
    }
    if (out.soft_edge) {
        const float radius = clamp_finite(*out.soft_edge, 0.0f, kMaxSoftEdge, 0.0f);
        if (radius > 0.0f) {
            out.soft_edge = radius;
        } else {
            out.soft_edge.reset();
        }
    }
    return out;
}

std::array<float, 4> ShapeEffects::extent() const {
    const ShapeEffects e = clamp_effect_params(*this);
    const float glow = e.glow ? e.glow->size : 0.0f;
    std::array<float, 4> sides{glow, glow, glow, glow};  // left, top, right, bottom
    if (e.shadow) {
        const float r = e.shadow->blur / 2.0f;
        const auto [dx, dy] = e.shadow->offset();
        const std::array<float, 4> reach{r - dx, r - dy, r + dx, r + dy};
        for (std::size_t i = 0; i < sides.size(); ++i) sides[i] = std::max({sides[i], reach[i], 0.0f});
    }
    for (float& side : sides) side = to_hundredth(side);
    return sides;
}

std::pair<float, float> Shadow::offset() const {
    const float d = clamp_finite(distance, 0.0f, kMaxShadowDistance, 0.0f);
    const double a = radians(normalize_effect_angle(angle));
    return {static_cast<float>(d * std::cos(a)), static_cast<float>(d * std::sin(a))};
}

std::optional<Shadow> Shadow::preset(std::string_view name) {
    struct Entry {
        std::string_view name;
        float angle;
    };
    static constexpr Entry kOffsets[] = {
        {"offsetRight", 0.0f},      {"offsetBottomRight", 45.0f}, {"offsetBottom", 90.0f},
        {"offsetBottomLeft", 135.0f}, {"offsetLeft", 180.0f},       {"offsetTopLeft", 225.0f},
        {"offsetTop", 270.0f},      {"offsetTopRight", 315.0f},
    };
    Shadow s;
    s.color = Rgb{0, 0, 0};
    s.transparency = kDefaultTransparency;
    s.rot_with_shape = false;
    if (name == "offsetCenter") {
        s.blur = 5.0f;
        s.distance = 0.0f;
        s.angle = 45.0f;
        return s;
    }
    for (const Entry& entry : kOffsets) {
        if (entry.name == name) {
            s.blur = 4.0f;
            s.distance = 3.0f;
            s.angle = entry.angle;
            return s;
        }
    }
    return std::nullopt;
}

LineDash LineDash::parse(std::string_view name) {
    if (name == "dot") return Dot{};
    if (name == "dash") return Dash{};
    if (name == "lgDash") return LongDash{};
    if (name == "dashDot") return DashDot{};
    if (name == "lgDashDot") return LongDashDot{};
    if (name == "lgDashDotDot") return LongDashDotDot{};
    if (name == "sysDash") return SystemDash{};
    if (name == "sysDot") return SystemDot{};
    if (name == "sysDashDot") return SystemDashDot{};
    if (name == "sysDashDotDot") return SystemDashDotDot{};
    return Solid{};
}

std::vector<float> LineDash::pattern(float width) const {
    constexpr float kMinLength = 0.01f;
    constexpr float kMaxLength = 20'000.0f;
    constexpr std::size_t kMaxCustomPairs = 64;
    const float w = std::isfinite(width) ? std::clamp(width, 0.25f, 200.0f) : 0.75f;

    std::vector<float> lengths;
    if (const auto* custom = std::get_if<Custom>(&value)) {
        const std::size_t pairs = std::min(custom->pairs.size(), kMaxCustomPairs);
        lengths.reserve(pairs * 2);
        for (std::size_t i = 0; i < pairs; ++i) {
            lengths.push_back(static_cast<float>(custom->pairs[i].first / 100'000.0 * w));
            lengths.push_back(static_cast<float>(custom->pairs[i].second / 100'000.0 * w));
        }
    } else {
        static constexpr float kDot[] = {1, 3};
        static constexpr float kDash[] = {4, 3};
        static constexpr float kLongDash[] = {8, 3};
        static constexpr float kDashDot[] = {4, 3, 1, 3};
        static constexpr float kLongDashDot[] = {8, 3, 1, 3};
        static constexpr float kLongDashDotDot[] = {8, 3, 1, 3, 1, 3};
        static constexpr float kSystemDash[] = {3, 1};
        static constexpr float kSystemDot[] = {1, 1};
        static constexpr float kSystemDashDot[] = {3, 1, 1, 1};
        static constexpr float kSystemDashDotDot[] = {3, 1, 1, 1, 1, 1};
        struct Preset {
            std::span<const float> operator()(const Solid&) const { return {}; }
            std::span<const float> operator()(const Dot&) const { return kDot; }
            std::span<const float> operator()(const Dash&) const { return kDash; }
            std::span<const float> operator()(const LongDash&) const { return kLongDash; }
            std::span<const float> operator()(const DashDot&) const { return kDashDot; }
            std::span<const float> operator()(const LongDashDot&) const { return kLongDashDot; }
            std::span<const float> operator()(const LongDashDotDot&) const { return kLongDashDotDot; }
            std::span<const float> operator()(const SystemDash&) const { return kSystemDash; }
            std::span<const float> operator()(const SystemDot&) const { return kSystemDot; }
            std::span<const float> operator()(const SystemDashDot&) const { return kSystemDashDot; }
            std::span<const float> operator()(const SystemDashDotDot&) const { return kSystemDashDotDot; }
            std::span<const float> operator()(const Custom&) const { return {}; }
        };
        for (const float unit : std::visit(Preset{}, value)) lengths.push_back(unit * w);
    }
    for (float& length : lengths) length = std::clamp(length, kMinLength, kMaxLength);
    return lengths;
}

std::vector<FadeBand> fade_bands(float a, float b, float opacity) {
    constexpr float kLimit = 1'000.0f;
    if (!std::isfinite(opacity) || !(opacity > 0.0f)) return {};
    const float c = std::min(opacity, 1.0f);
    a = clamp_finite(a, -kLimit, kLimit, 0.0f);
    b = clamp_finite(b, -kLimit, kLimit, 0.0f);
    const float span = std::max(b - a, 0.0f);
    if (span < 0.25f) return {FadeBand{(a + b) / 2.0f, c}};

    const int n = std::clamp(static_cast<int>(std::ceil(span / 1.5f)), 3, 12);
    const float count = static_cast<float>(n);
    std::vector<FadeBand> bands;
    bands.reserve(static_cast<std::size_t>(n));
    for (int i = 1; i <= n; ++i) {
        const float fi = static_cast<float>(i);
        const float position = b - (fi - 0.5f) * span / count;
        const float divisor = 1.0f - c * (fi - 1.0f) / count;
        const float band = divisor > 0.0f ? std::clamp(1.0f - (1.0f - c * fi / count) / divisor, 0.0f, 1.0f) : 1.0f;
        bands.push_back(FadeBand{position, band});
    }
    return bands;
}

}  // namespace quiltavel::doc
