#pragma once

// Value enumerations of character and section properties with their names.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quiltavel::doc {

enum class Underline : std::uint8_t {
    None,
    Single,
    Words,
    Double,
    Thick,
    Dotted,
    Dash,
    DotDash,
    DotDotDash,
    Wave,
    DoubleWave,
};

struct Ligatures {
    bool standard = false;
    bool contextual = false;
    bool historical = false;
    bool discretional = false;

    // "none", "all", or the set flags joined in camel case ("standardContextual").
    std::string name() const;

    bool operator==(const Ligatures&) const = default;
};

enum class CombineBrackets : std::uint8_t {
    None,
    Round,
    Square,
    Angle,
    Curly,
};

enum class TextDirection : std::uint8_t {
    Horizontal,
    Down,
    Up,
};

// WordprocessingML underline names; unknown names (and "single") give Single.
Underline parse_underline_kind(std::string_view name);

// "none", "round", "square", "angle", "curly"; anything else is absent.
std::optional<CombineBrackets> parse_combine_brackets(std::string_view name);

// The inverse of Ligatures::name; absent when no combination has this name.
std::optional<Ligatures> parse_ligatures(std::string_view name);

// "tbRl", "rl", "tbRlV", "rlV", "tbLrV", "lrV" give Down; "btLr", "lr" give Up;
// anything else gives Horizontal.
TextDirection parse_text_direction(std::string_view name);

}  // namespace quiltavel::doc
