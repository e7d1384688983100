#pragma once

// Decorative text effects of character formatting (fill, outline, shadow, glow,
// reflection) and the WordArt warp of shapes, with their clamping and layering.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "doc/color.hpp"
#include "doc/shape_effects.hpp"  // Shadow, Glow: shared with shape effects

namespace quiltavel::doc {

struct GradStop {
    float pos = 0.0f;           // percent along the gradient
    Rgb color;
    float transparency = 0.0f;  // percent

    bool operator==(const GradStop&) const = default;
};

struct TextFill {
    // The letters are not filled (hollow text).
    struct None {
        bool operator==(const None&) const;
    };
    struct Solid {
        Rgb color;
        float transparency = 0.0f;

        bool operator==(const Solid&) const;
    };
    struct Gradient {
        std::vector<GradStop> stops;
        float angle = 0.0f;  // degrees

        bool operator==(const Gradient&) const;
    };

    std::variant<None, Solid, Gradient> value;

    TextFill() = default;
    // Defined in text_effects.cpp, so that the variant's code is generated once.
    TextFill(None v);
    TextFill(Solid v);
    TextFill(Gradient v);
    TextFill(const TextFill& other);
    TextFill(TextFill&& other) noexcept;
    TextFill& operator=(const TextFill& other);
    TextFill& operator=(TextFill&& other) noexcept;
    ~TextFill();

    // The fill with its values in range; absent when a gradient keeps no stop.
    static std::optional<TextFill> sanitize(const TextFill& fill);

    bool operator==(const TextFill&) const;
};

struct TextOutline {
    std::optional<Rgb> color;   // absent: the outline line has no fill
    float width = 0.0f;         // points
    float transparency = 0.0f;  // percent

    bool operator==(const TextOutline&) const = default;
};

struct Reflection {
    float transparency = 0.0f;  // percent, at the start of the reflection
    float size = 0.0f;          // percent of the text height mirrored
    float distance = 0.0f;      // points
    float blur = 0.0f;          // points

    bool operator==(const Reflection&) const = default;
};

// Every part optional; the default value (no part present) is the empty record.
struct TextEffects {
    std::optional<TextFill> fill;
    std::optional<TextOutline> outline;
    std::optional<Shadow> shadow;
    std::optional<Glow> glow;
    std::optional<Reflection> reflection;

    // A copy with every value in its legal range; a glow of no size and a gradient
    // without stops are removed.
    static TextEffects sanitize(const TextEffects& effects);
    TextEffects sanitized() const { return sanitize(*this); }

    // Each part present in `other` replaces the same part here; absent parts leave ours.
    void overlay(const TextEffects& other);

    bool operator==(const TextEffects&) const;
};

// Effects of a named gallery preset built from a theme palette (dk1, lt1, dk2, lt2,
// accent1..6, hlink, folHlink order; missing entries come from the default palette),
// or absent for any other name.
std::optional<TextEffects> text_effect_preset(std::string_view name, std::span<const Rgb> palette);

// WordArt warp: a preset text shape with named integer adjustments.
struct TextWarp {
    struct Adjustment {
        std::string name;
        std::int64_t value = 0;

        bool operator==(const Adjustment&) const;
    };

    static constexpr std::size_t kMaxAdjustments = 8;
    static constexpr std::size_t kMaxAdjustmentName = 16;
    static constexpr std::int64_t kAdjustmentLimit = 100'000'000;

    std::string preset;
    std::vector<Adjustment> adj;

    // A warp with this preset and no adjustments when the name is a known preset.
    static std::optional<TextWarp> from_preset(std::string_view name);
    // True for the 41 preset names (exact comparison).
    static bool is_preset_name(std::string_view name);

    // Sets or appends one adjustment; invalid names and a ninth new name are ignored,
    // values are clamped to +-100,000,000.
    void set_adj(std::string_view name, std::int64_t value);
    // The value of the adjustment with exactly this name.
    std::optional<std::int64_t> get_adj(std::string_view name) const;
    // Absent for an unknown preset; otherwise the adjustments re-added through set_adj.
    std::optional<TextWarp> normalized() const;

    bool operator==(const TextWarp&) const;
};

}  // namespace quiltavel::doc
