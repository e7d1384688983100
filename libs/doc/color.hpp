#pragma once

// Colours of the property records and the highlight enumeration, with the
// parsers of their WordprocessingML and command names.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace quiltavel::doc {

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;

    // Six upper-case hexadecimal digits, red first, no "#": {255, 0, 10} -> "FF000A".
    std::string to_hex() const;

    bool operator==(const Rgb&) const = default;
};

// A text colour: automatic or a fixed RGB value.
struct Color {
    struct Auto {
        bool operator==(const Auto&) const = default;
    };

    std::variant<Auto, Rgb> value;

    Color() = default;
    Color(Auto a) : value(a) {}
    Color(Rgb rgb) : value(rgb) {}

    bool is_auto() const { return std::holds_alternative<Auto>(value); }
    // The RGB value, or null for the automatic colour.
    const Rgb* rgb() const { return std::get_if<Rgb>(&value); }

    bool operator==(const Color&) const = default;
};

enum class Highlight : std::uint8_t {
    None,
    Yellow,
    BrightGreen,
    Turquoise,
    Pink,
    Blue,
    Red,
    DarkBlue,
    Teal,
    Green,
    Violet,
    DarkRed,
    DarkYellow,
    Gray50,
    Gray25,
    Black,
    White,
};

// Reads "RRGGBB" after trimming white space and skipping any leading "#"s;
// absent unless exactly six hexadecimal digits remain.
std::optional<Rgb> parse_hex_color(std::string_view text);

// "auto"/"automatic" (ASCII case-insensitive, untrimmed) give Auto; anything else
// is read by parse_hex_color.
std::optional<Color> parse_color(std::string_view text);

// WordprocessingML highlight names ("yellow", "darkCyan", ...); unknown names give None.
Highlight parse_highlight(std::string_view name);

}  // namespace quiltavel::doc
