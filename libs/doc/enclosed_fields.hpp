#pragma once

// Enclosed characters: the field instruction "eq \o\ac(symbol,text)" with an
// optional " \* enlarge" switch, read, recognised and written here.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quiltavel::doc {

enum class EnclosureShape : std::uint8_t { Circle, Square, Triangle, Diamond };

// The byte that stands for "no shape" wherever an optional shape is kept in one byte.
inline constexpr std::uint8_t kNoEnclosureShape = 4;

struct EnclosedChars {
    // The enclosed characters as the code's item yields them after cleaning (never blank).
    std::string text;
    // The symbol is enlarged (switch " \* enlarge"); false shrinks the text instead.
    bool enlarge = false;
    EnclosureShape shape = EnclosureShape::Circle;

    bool operator==(const EnclosedChars&) const = default;
};

enum class OverstrikeAlign : std::uint8_t { Left, Center, Right };

// Any EQ overstrike code.
struct OverstrikeField {
    // The cleaned arguments, at most 16.
    std::vector<std::string> items;
    OverstrikeAlign align = OverstrikeAlign::Center;

    bool operator==(const OverstrikeField&) const = default;
};

inline constexpr std::size_t kMaxOverstrikeItems = 16;

// Reads an EQ overstrike code; none when the text is not one.
std::optional<OverstrikeField> parse_overstrike_field(std::string_view instr);

// The displayed text of one raw argument (nested switches and escapes removed).
std::string clean_overstrike_item(std::string_view raw);

// The shape of an enclosing symbol (one character after trimming), or none.
std::optional<EnclosureShape> enclosure_shape_of(std::string_view text);

// An overstrike code with one enclosing symbol and one non-blank text.
std::optional<EnclosedChars> parse_enclosure_field(std::string_view instr);

// "eq \o\ac(" symbol "," escaped text ")", without the style switch.
std::string enclosure_base_code(const EnclosedChars& enclosure);

// The base code, followed by " \* enlarge" when enlarge is set.
std::string enclosure_field_code(const EnclosedChars& enclosure);

// "circle", "square", "triangle", "diamond" (trimmed, ASCII case-insensitive).
std::optional<EnclosureShape> parse_enclosure_shape_name(std::string_view name);

// "enlarge" gives true, "shrink" false (trimmed, ASCII case-insensitive).
std::optional<bool> parse_enclosure_style_name(std::string_view name);

// One character of any width, or two that are not wide; no control characters
// and no object placeholder.
bool is_valid_enclosure_text(std::string_view text);

}  // namespace quiltavel::doc
