#pragma once

// Small pure text functions shared by the document model: cleaning names,
// cutting texts to a number of characters, character filters, digit mapping,
// camel-case joining and the joining of equation rows.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/unicode_ranges.hpp"
#include "doc/math.hpp"

namespace quiltavel::doc {

using base::is_unicode_white_space;
using base::trim_unicode_white_space;

// A name or title cleaned for storage: leading white space and controls
// dropped, at most 255 characters, controls turned into spaces, trailing white space dropped.
std::string limit_text_255(std::string_view text);

// At most n characters, each C0/C1 control (U+0000-U+001F, U+007F-U+009F) turned into a space.
std::string replace_c1_controls(std::string_view text, std::size_t n);

// The first n characters of the text (the whole text when shorter).
std::string take_chars(std::string_view text, std::size_t n);

// The text without any U+FFFC object placeholder.
std::string strip_object_chars(std::string_view text);

// Text set in a symbol font mapped to Unicode through the font's table; the
// text unchanged for a font that is not a symbol font.
std::string decode_symbol_font_text(std::string_view text, std::string_view font);

// Drops characters below U+0021 and U+007F.
std::string strip_controls_and_spaces(std::string_view text);

// Drops white space, "-" and "_".
std::string strip_separators(std::string_view text);

// Keeps only alphabetic and numeric characters ("Heading 1" -> "Heading1").
std::string keep_alphanumeric(std::string_view text);

// ASCII digits replaced by the full-width digits U+FF10..U+FF19.
std::string fullwidth_digits(std::string_view text);

// Each decimal digit d of the text replaced by table[d].
std::string map_digits(std::string_view digits, const std::array<char32_t, 10>& table);

// Words joined, every later word's leading ASCII lower-case letter raised
// ("standard", "contextual" -> "standardContextual").
std::string join_camel_case(const std::vector<std::string_view>& words);

// The lists concatenated with a run "&" between neighbours, then merged.
MathList join_with_alignment_marks(std::vector<MathList> rows);

}  // namespace quiltavel::doc
