#pragma once

// The two character classes between which East Asian auto spacing adds room:
// East Asian letters (ideographs, kana, full-width forms; Hangul excluded)
// and Western letters.

#include "base/unicode_ranges.hpp"

namespace quiltavel::layout {

using base::in_east_asian_ranges;
using base::in_hangul_ranges;

// An alphanumeric character of the East Asian blocks that is not Hangul.
bool is_east_asian_letter(char32_t c);

// An ASCII letter, or an alphabetic character above U+00A9, outside the East
// Asian and Hangul blocks. Digits are never Western letters.
bool is_western_letter(char32_t c);

}  // namespace quiltavel::layout
