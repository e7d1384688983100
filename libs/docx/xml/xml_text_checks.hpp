#pragma once

// Byte scans that decide whether the XML parser may store a text or an
// attribute value exactly as written.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace quiltavel::docx {

// True when every byte is below 0x80: such text is valid UTF-8 as it stands.
// Eight bytes at a time: texts run to tens of bytes.
inline bool xml_text_is_ascii(std::string_view text) {
  const char* p = text.data();
  std::size_t n = text.size();
  std::uint64_t seen = 0;
  for (; n >= 8; p += 8, n -= 8) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    seen |= word;
  }
  for (; n > 0; ++p, --n) seen |= static_cast<unsigned char>(*p);
  return (seen & 0x8080808080808080ull) == 0;
}

// True when an attribute value is stored exactly as written: nothing to
// normalise (no reference, tab, line feed or carriage return) and ASCII.
inline bool xml_attribute_value_is_plain(std::string_view raw) {
  unsigned char seen = 0;
  bool special = false;
  for (const char c : raw) {
    seen |= static_cast<unsigned char>(c);
    special |= c == '&' || c == '\t' || c == '\n' || c == '\r';
  }
  return seen < 0x80 && !special;
}

}  // namespace quiltavel::docx
