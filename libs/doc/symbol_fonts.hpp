#pragma once

// Symbol-font tables (Symbol, Wingdings, Wingdings 2, Wingdings 3, Webdings) and single-byte code pages.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace quiltavel::doc {

// 224 entries for the codes 0x20..0xFF (index code - 0x20): the Unicode scalar value of the glyph, 0 if unmapped.
using SymbolTable = std::span<const std::uint32_t, 224>;

// The table of a symbol font named `font` (trimmed, ASCII case-insensitive); none for other fonts.
std::optional<SymbolTable> is_symbol_font(std::string_view font);

// The Unicode character shown for `c` in the symbol font `font`; none when the font is not a symbol font or
// the code is not mapped. Codes in U+F020..U+F0FF are read as their low byte.
std::optional<char32_t> symbol_to_unicode(std::string_view font, char32_t c);

// A byte of ANSI code page `codepage` (874, 1250-1258, 10000; anything else reads as windows-1252).
char32_t decode_ansi_byte(std::uint16_t codepage, std::uint8_t byte);

// As decode_ansi_byte, also knowing the DOS code pages 437, 737, 850, 852, 857 and 866.
char32_t decode_codepage_byte(std::uint16_t codepage, std::uint8_t byte);

// Whether the code page has a table of its own (1252 included).
bool is_supported_codepage(std::uint32_t codepage);

}  // namespace quiltavel::doc
