#pragma once

// Itemisation of a stretch of paragraph text with one formatting: the faces
// that draw its characters (the run's font, its complex-script and East
// Asian fonts, symbol fonts, coverage fallback) and the cutting of the
// stretch into items that share a face, the complex-script formatting, the
// small-capitals reduction and the direction. ShapeBuilder::add_text
// (shaping.hpp) runs it and shapes every item.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "doc/symbol_fonts.hpp"

namespace quiltavel::fonts {
class FontFace;
}

namespace quiltavel::layout {

// The numeral modes of the view: how digits are shaped.
inline constexpr std::uint8_t kNumeralsArabic = 0;
inline constexpr std::uint8_t kNumeralsHindi = 1;
inline constexpr std::uint8_t kNumeralsContext = 2;

// The family to resolve for a run's font: the installed metric-compatible
// stand-in of a missing Windows family (Times New Roman, Arial, Courier New,
// Calibri, Cambria) first; else "Cambria" for a family the document declares roman (`roman_fonts`) that is neither Thai, nor a symbol
// font, nor installed (also without its character-set suffix); the family
// unchanged otherwise.
std::string roman_font_substitute(std::span<const std::string> roman_fonts, std::string_view family);

// A symbol font (Symbol, Wingdings, …) of a stretch and the face that
// draws it.
struct SymbolFont {
  std::string family;
  const fonts::FontFace* face = nullptr;
  bool real = false;  // the symbol family itself supplied the face
  doc::SymbolTable table;

  // The character that `ch` is drawn as.
  char32_t map_char(char32_t ch) const;
};

// The symbol font of a stretch in `family` drawn by `face`; none when the
// family is not a symbol font.
std::optional<SymbolFont> symbol_font_for(std::string_view family, const fonts::FontFace* face, bool real);

// True when `ch` is CJK, the face does not map it, and it is neither white
// space, nor a control character, nor U+00AD.
bool needs_east_asian_fallback(const fonts::FontFace& face, char32_t ch);

// Character classes of itemisation (code point ranges).
bool is_complex_range_char(char32_t ch);
bool is_rtl_block_char(char32_t ch);
bool is_cjk_char(char32_t ch);
bool is_hangul_char(char32_t ch);
bool is_east_asian_char(char32_t ch);

// The code point the shaper gets for `ch` under the numeral mode; `hindi`
// is the digit's context flag (used in mode "context" only).
char32_t convert_numeral(char32_t ch, std::uint8_t mode, bool hindi);

// The per-byte digit flags of the "context" mode: set for a digit that
// follows (or precedes, across digits and neutral separators) a character
// of odd level. `levels` are indexed by byte position within `text`.
std::vector<std::uint8_t> digit_context_flags(std::string_view text, std::span<const std::uint8_t> levels);

// Items longer than this many bytes are shaped in pieces.
inline constexpr std::size_t kShapingPieceBytes = 16 * 1024;

// Where the piece of an item that starts at `start` and ends at `end` (byte
// offsets in `text`) ends when it is shaped in pieces: `end` for a short
// item; otherwise a character boundary at most kShapingPieceBytes after
// `start` and past its middle, preferring the place after a space, then one
// between two ASCII characters, then one that splits no grapheme cluster.
std::size_t shaping_piece_end(std::string_view text, std::size_t start, std::size_t end);

// One item of a stretch: a maximal byte range sharing the explicit face, the
// small-capitals flag, the complex-script flag and the direction.
struct RunItem {
  std::size_t start = 0;
  std::size_t end = 0;
  const fonts::FontFace* face = nullptr;  // null: the base face of its formatting
  bool small = false;
  bool complex = false;
  bool rtl = false;

  bool operator==(const RunItem&) const = default;
};

}  // namespace quiltavel::layout
