#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "doc/color.hpp"

namespace quiltavel::doc {

// A drop shadow (of a shape or of text).
struct Shadow {
    Rgb color{};
    float transparency = 0;  // percent
    float blur = 0;          // points
    float distance = 0;      // points
    float angle = 0;         // degrees, direction of the offset
    bool rot_with_shape = false;

    // (dx, dy) of the shadow, x to the right and y down, with distance and angle brought into range.
    std::pair<float, float> offset() const;

    // A named preset ("offsetRight", "offsetBottom", ..., "offsetCenter"); none for other names.
    static std::optional<Shadow> preset(std::string_view name);

    friend bool operator==(const Shadow&, const Shadow&) = default;
};

// A glow around a shape or text.
struct Glow {
    Rgb color{};
    float size = 0;          // radius in points
    float transparency = 0;  // percent
    friend bool operator==(const Glow&, const Glow&) = default;
};

// The drawn effects of a shape.
struct ShapeEffects {
    std::optional<Shadow> shadow;
    std::optional<Glow> glow;
    std::optional<float> soft_edge;  // radius in points

    // How far the effects reach beyond the shape: left, top, right, bottom, to the hundredth.
    std::array<float, 4> extent() const;

    friend bool operator==(const ShapeEffects&, const ShapeEffects&);
};

// The effects with every value in range; glows and soft edges that come out empty are dropped.
ShapeEffects clamp_effect_params(const ShapeEffects& effects);

// An angle in degrees brought into [0, 360); non-finite angles become 45.
float normalize_effect_angle(float degrees);

// The dash style of a shape's outline.
struct LineDash {
    struct Solid { friend bool operator==(const Solid&, const Solid&); };
    struct Dot { friend bool operator==(const Dot&, const Dot&); };
    struct Dash { friend bool operator==(const Dash&, const Dash&); };
    struct LongDash { friend bool operator==(const LongDash&, const LongDash&); };
    struct DashDot { friend bool operator==(const DashDot&, const DashDot&); };
    struct LongDashDot { friend bool operator==(const LongDashDot&, const LongDashDot&); };
    struct LongDashDotDot { friend bool operator==(const LongDashDotDot&, const LongDashDotDot&); };
    struct SystemDash { friend bool operator==(const SystemDash&, const SystemDash&); };
    struct SystemDot { friend bool operator==(const SystemDot&, const SystemDot&); };
    struct SystemDashDot { friend bool operator==(const SystemDashDot&, const SystemDashDot&); };
    struct SystemDashDotDot { friend bool operator==(const SystemDashDotDot&, const SystemDashDotDot&); };
    // Pairs of (dash, gap), each in thousandths of a percent of the line width.
    struct Custom {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
        friend bool operator==(const Custom&, const Custom&);
    };
    using Kind = std::variant<Solid, Dot, Dash, LongDash, DashDot, LongDashDot, LongDashDotDot, SystemDash, SystemDot,
                              SystemDashDot, SystemDashDotDot, Custom>;

    Kind value;

    LineDash() = default;
    // Defined in shape_effects.cpp, so that the variant's code is generated once.
    LineDash(const LineDash& other);
    LineDash(LineDash&& other) noexcept;
    LineDash& operator=(const LineDash& other);
    LineDash& operator=(LineDash&& other) noexcept;
    ~LineDash();
    template <class T>
        requires std::is_constructible_v<Kind, T&&>
    LineDash(T&& v) : value(std::forward<T>(v)) {}  // NOLINT: implicit from any variant

    template <class T> bool is() const { return std::holds_alternative<T>(value); }

    // The variant of a preset name ("dot", "lgDash", "sysDashDot", ...); every other name is Solid.
    static LineDash parse(std::string_view name);

    // Alternating dash and gap lengths in points for a line of `width`; empty for a solid line.
    std::vector<float> pattern(float width) const;

    friend bool operator==(const LineDash&, const LineDash&);
};

// One band of a soft fade: its position and the opacity it is drawn with.
struct FadeBand {
    float position = 0;
    float opacity = 0;
    friend bool operator==(const FadeBand&, const FadeBand&) = default;
};

// Bands that, laid over one another from the b end to the a end, build a fade reaching opacity `opacity`.
std::vector<FadeBand> fade_bands(float a, float b, float opacity);

}  // namespace quiltavel::doc
