#pragma once

// Office Math markup shared by the equation reader and writer: the value
// conventions of property elements (on/off, character, plain values, counts)
// and the spellings of the enumerated values.

#include <cstdint>
#include <optional>
#include <string_view>

#include "doc/math.hpp"
#include "docx/xml/xml_element.hpp"

namespace quiltavel::docx {

// A character property read from markup: the element may be absent (the
// default applies), present without a usable `m:val` (no character), or give one.
struct OmmlChar {
    bool present = false;
    std::optional<char32_t> chr;

    bool operator==(const OmmlChar&) const = default;
};

// The on/off value of a property element's `m:val`: a missing attribute is on;
// trimmed "0", "off" and "false" (lower case, capitalised or all capitals) are off.
bool omml_on_off(const XmlElement& element);
// The on/off value of the first child called `name`; `fallback` when there is
// none (or when `parent` is null).
bool omml_child_on_off(const XmlElement* parent, std::string_view name, bool fallback);
// The first character of the raw `m:val` of the first child called `name`.
OmmlChar omml_child_char(const XmlElement* parent, std::string_view name);
// The raw `m:val` of the first child called `name`.
std::optional<std::string_view> omml_child_val(const XmlElement* parent, std::string_view name);

// A trimmed decimal with an optional leading "+", saturating at `cap`; none
// when the text holds anything else.
std::optional<std::uint32_t> omml_decimal(std::string_view text, std::uint32_t cap);

// Value spellings. The readers map unknown spellings to the defaults of the
// markup; the writers spell the model's values back.
doc::FracKind frac_kind_from_val(std::optional<std::string_view> val);
std::optional<std::string_view> frac_kind_val(doc::FracKind kind);  // none for Bar
std::optional<doc::LimLoc> lim_loc_from_val(std::optional<std::string_view> val);
std::string_view lim_loc_val(doc::LimLoc loc);
doc::MathScr math_scr_from_val(std::optional<std::string_view> val);
std::string_view math_scr_val(doc::MathScr scr);
std::optional<doc::MathSty> math_sty_from_val(std::optional<std::string_view> val);
std::string_view math_sty_val(doc::MathSty sty);
doc::ColJc col_jc_from_val(std::optional<std::string_view> val);
std::string_view col_jc_val(doc::ColJc jc);
doc::MathJc math_jc_from_val(std::optional<std::string_view> val);
std::optional<std::string_view> math_jc_val(doc::MathJc jc);  // none for CenterGroup

// Defaults of the character properties when their element is absent.
inline constexpr char32_t kNaryDefaultChr = U'\u222B';
inline constexpr char32_t kAccDefaultChr = U'\u0302';
inline constexpr char32_t kGroupChrDefaultChr = U'\u23DF';
inline constexpr char32_t kDelimDefaultBeg = U'(';
inline constexpr char32_t kDelimDefaultSep = U'|';
inline constexpr char32_t kDelimDefaultEnd = U')';

// Matrix limits: rows, cells in a row, column justifications.
inline constexpr std::size_t kMathMaxMatrixRows = 1000;
inline constexpr std::size_t kMathMaxMatrixCells = 64;
inline constexpr std::size_t kMathMaxMatrixColumns = 64;

// Run sizes kept, in points.
inline constexpr float kMathMinRunSize = 1.0F;
inline constexpr float kMathMaxRunSize = 1638.0F;

}  // namespace quiltavel::docx
