#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quiltavel::base {

// True when `offset` may start a character of `text`: it is 0, the length, or
// an offset inside the text whose byte is not a UTF-8 continuation byte.
bool is_char_boundary(std::string_view text, std::size_t offset);

// Decodes the character at `pos` and moves `pos` past it. Malformed or
// truncated sequences give U+FFFD and consume one byte, so a loop over
// decode_utf8 always terminates.
char32_t decode_utf8(std::string_view text, std::size_t& pos);

// Appends the UTF-8 form of `c`; surrogates and values above U+10FFFF are
// written as U+FFFD.
void append_utf8(std::string& out, char32_t c);

// Number of code points (malformed bytes count one each).
std::size_t utf8_length(std::string_view text);

// Whether the whole text is well-formed UTF-8.
bool is_valid_utf8(std::string_view text);

// The start of the character before `offset` (0 when offset is 0).
std::size_t prev_char_boundary(std::string_view text, std::size_t offset);

// The start of the character after the one at `offset` (the length at most).
std::size_t next_char_boundary(std::string_view text, std::size_t offset);

}  // namespace quiltavel::base
