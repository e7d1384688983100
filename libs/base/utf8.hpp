#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace quiltavel::base {

// True when `offset` may start a character of `text`: it is 0, the length, or
// an offset inside the text whose byte is not a UTF-8 continuation byte.
bool is_char_boundary(std::string_view text, std::size_t offset);

enum class Utf8Status : std::uint8_t {
  WellFormed,
  IllFormed,  // a byte that no well-formed sequence can hold at this place
  Truncated,  // a well-formed start cut off by the end of the text
};

// One character read from UTF-8 text: its value (U+FFFD when ill-formed), the
// number of bytes it covers (at least 1) and whether those bytes were sound.
struct Utf8Char {
  char32_t value = 0xFFFD;
  std::size_t length = 1;
  Utf8Status status = Utf8Status::IllFormed;
};

// Reads the character at `pos` (which must be inside `text`). An ill-formed
// sequence covers its maximal ill-formed subpart: the longest start of a
// well-formed sequence, or one byte where there is none, so that "a\xE2\x82b"
// reads as 'a', one U+FFFD and 'b'.
Utf8Char decode_utf8_char(std::string_view text, std::size_t pos);

// Decodes the character at `pos` and moves `pos` past it, as decode_utf8_char
// does; past the end it gives U+FFFD and moves one byte, so a loop over
// decode_utf8 always terminates.
char32_t decode_utf8(std::string_view text, std::size_t& pos);

// The text with every ill-formed subpart replaced by one U+FFFD.
std::string utf8_lossy(std::string_view bytes);
inline std::string utf8_lossy(std::span<const std::uint8_t> bytes) {
  return utf8_lossy(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// Appends the UTF-8 form of `c`; surrogates and values above U+10FFFF are
// written as U+FFFD.
void append_utf8(std::string& out, char32_t c);

// Number of characters, an ill-formed subpart counting as one.
std::size_t utf8_length(std::string_view text);

// Whether the whole text is well-formed UTF-8.
bool is_valid_utf8(std::string_view text);

// The start of the character before `offset` (0 when offset is 0).
std::size_t prev_char_boundary(std::string_view text, std::size_t offset);

// The start of the character after the one at `offset` (the length at most).
std::size_t next_char_boundary(std::string_view text, std::size_t offset);

}  // namespace quiltavel::base
