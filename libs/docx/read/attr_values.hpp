#pragma once

#include <cstddef>

// The one set of readers that turns attribute texts into integers, lengths and
// on/off switches, so that a given text reads the same in every part reader.
// All of them are pure and never fail loudly: an unreadable value is absent and
// the caller applies its own default.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "docx/xml/xml_element.hpp"

namespace quiltavel::docx {

// Every length these readers return lies within this many points either way.
inline constexpr float kMaxLengthPoints = 14400.0f;

// Divisors of plain numbers: twentieths of a point, EMU, 240ths of a line.
inline constexpr float kTwipsDivisor = 20.0f;
inline constexpr float kEmuDivisor = 12700.0f;
inline constexpr float kLineDivisor = 240.0f;

// A signed 64-bit integer: a plain decimal integer, else a finite decimal
// number rounded half away from zero and saturated; absent for anything else or
// for a trimmed text that is empty or longer than 40 bytes.
std::optional<std::int64_t> parse_int_attr(std::string_view text);

// An unsigned 32-bit decimal number: an optional "+", then ASCII digits only.
std::optional<std::uint32_t> parse_plain_u32(std::string_view text);

// The integer value of the attribute `name`, where it is present and reads as one.
std::optional<std::int64_t> int_attr(const XmlElement& element, std::string_view name);

// The "w:val" of the first child element `name`, where there is one.
std::optional<std::string_view> child_value(const XmlElement& element, std::string_view name);

// Whether the element has any element among its children.
bool has_child_element(const XmlElement& element);

// The first `count` characters of UTF-8 `text`.
std::string first_chars(std::string_view text, std::size_t count);

// Whether `text` holds a tab, a carriage return or a line feed.
inline bool has_line_break_or_tab(std::string_view text) { return text.find_first_of("\t\r\n") != std::string_view::npos; }

// A length in points: a number followed by an optional unit ("emu", "pt", "in",
// "cm", "mm", "pc", "pi", "px"); a bare number is divided by `divisor`. The
// result is finite and clamped to [-14400, 14400]; absent when unreadable.
std::optional<float> parse_length_attr(std::string_view text, float divisor);

// The attribute `name` of `element` read as twips by parse_length_attr; absent
// when the attribute is absent or unreadable.
std::optional<float> twips_attr(const XmlElement& element, std::string_view name);

// A line-spacing value in lines: a bare number counts 240ths of a line, a
// length with a unit counts 12 points per line.
std::optional<float> parse_line_multiple(std::string_view text);

// The element's "w:val" switch: absent is on; "0", "off", "false", "False" and
// "FALSE" (trimmed) are off; every other text is on.
bool on_off_val(const XmlElement& element);

// The first of "w:val", "w14:val", "w15:val": none is on; exactly "0", "off"
// or "false" (untrimmed, case-sensitive) is off; every other text is on.
bool on_off_any_val(const XmlElement& element);

// The decimal EMU text of a length in points (clamped, NaN as 0), for writers.
std::string points_to_emu_text(float points);

// Names under which several readers know the same functions above.
inline std::optional<float> parse_measure(std::string_view text, float divisor) {
  return parse_length_attr(text, divisor);
}
inline std::optional<float> attr_twips(const XmlElement& element, std::string_view name) {
  return twips_attr(element, name);
}
inline bool read_toggle(const XmlElement& element) { return on_off_val(element); }

// One on/off property element and the record field it sets.
template <class Record>
struct ToggleField {
    std::string_view name;
    std::optional<bool> Record::*field;
};

// Sets the field of the toggle named `name` from `element`; false when no
// toggle has that name.
template <class Record, std::size_t N>
bool apply_toggle(const ToggleField<Record> (&toggles)[N], std::string_view name, const XmlElement& element,
                  Record& record) {
    for (const ToggleField<Record>& t : toggles) {
        if (t.name == name) {
            record.*(t.field) = on_off_val(element);
            return true;
        }
    }
    return false;
}

}  // namespace quiltavel::docx
