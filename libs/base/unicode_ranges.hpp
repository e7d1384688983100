#pragma once

// Character classes that several libraries ask about, each kept once. Where
// two questions look alike but their ranges differ on purpose, each has a
// predicate of its own.

#include <string_view>

namespace quiltavel::base {

// Whether the character has the Unicode White_Space property.
bool is_unicode_white_space(char32_t c);

// The text without White_Space characters at either end (a view into it; an
// ill-formed sequence counts as a character that is not white space).
std::string_view trim_unicode_white_space(std::string_view text);

// Whether the character lies in an East Asian block: CJK radicals and
// punctuation, kana, Bopomofo, ideographs with their extensions and
// compatibility forms, vertical and CJK compatibility forms, and the halfwidth
// and fullwidth forms. The Hangul blocks other than the halfwidth forms are
// not part of it.
bool in_east_asian_ranges(char32_t c);

// Whether the character lies in a Hangul block: the Jamo, the compatibility
// Jamo, both extended Jamo blocks, the syllables and the halfwidth Hangul forms.
bool in_hangul_ranges(char32_t c);

// Whether the character lies in the Hangul Jamo, compatibility Jamo or
// syllables block (the extended Jamo and halfwidth forms left out).
bool in_hangul_syllable_blocks(char32_t c);

}  // namespace quiltavel::base
