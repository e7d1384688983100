#include "base/utf8.hpp"

namespace quiltavel::base {
namespace {

bool is_continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

}  // namespace

bool is_char_boundary(std::string_view text, std::size_t offset) {
  if (offset == 0 || offset == text.size()) return true;
  if (offset > text.size()) return false;
  return !is_continuation(static_cast<unsigned char>(text[offset]));
}

Utf8Char decode_utf8_char(std::string_view text, std::size_t pos) {
  const auto b0 = static_cast<unsigned char>(text[pos]);
  if (b0 < 0x80) return {b0, 1, Utf8Status::WellFormed};
  // The lead byte fixes the length and the range of the second byte; that
  // range is what rules out overlong forms, surrogates and values past
  // U+10FFFF. Every later byte is a plain continuation byte.
  std::size_t length;
  char32_t c;
  unsigned char second_lo = 0x80;
  unsigned char second_hi = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2, c = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3, c = b0 & 0x0F;
    if (b0 == 0xE0) second_lo = 0xA0;
    if (b0 == 0xED) second_hi = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4, c = b0 & 0x07;
    if (b0 == 0xF0) second_lo = 0x90;
    if (b0 == 0xF4) second_hi = 0x8F;
  } else {
    return {};
  }
  for (std::size_t k = 1; k < length; ++k) {
    if (pos + k >= text.size()) return {0xFFFD, k, Utf8Status::Truncated};
    const auto b = static_cast<unsigned char>(text[pos + k]);
    const unsigned char lo = k == 1 ? second_lo : 0x80;
    const unsigned char hi = k == 1 ? second_hi : 0xBF;
    if (b < lo || b > hi) return {0xFFFD, k, Utf8Status::IllFormed};
    c = (c << 6) | (b & 0x3F);
  }
  return {c, length, Utf8Status::WellFormed};
}

char32_t decode_utf8(std::string_view text, std::size_t& pos) {
  if (pos >= text.size()) {
    ++pos;
    return 0xFFFD;
  }
  const Utf8Char decoded = decode_utf8_char(text, pos);
  pos += decoded.length;
  return decoded.value;
}

std::string utf8_lossy(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t pos = 0; pos < bytes.size();) {
    const Utf8Char decoded = decode_utf8_char(bytes, pos);
    if (decoded.status == Utf8Status::WellFormed) {
      out.append(bytes.substr(pos, decoded.length));
    } else {
      out += "\xEF\xBF\xBD";
    }
    pos += decoded.length;
  }
  return out;
}

void append_utf8(std::string& out, char32_t c) {
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::size_t utf8_length(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < text.size(); ++count) decode_utf8(text, pos);
  return count;
}

bool is_valid_utf8(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const Utf8Char decoded = decode_utf8_char(text, pos);
    if (decoded.status != Utf8Status::WellFormed) return false;
    pos += decoded.length;
  }
  return true;
}

std::size_t prev_char_boundary(std::string_view text, std::size_t offset) {
  if (offset > text.size()) offset = text.size();
  if (offset == 0) return 0;
  std::size_t pos = offset - 1;
  while (pos > 0 && !is_char_boundary(text, pos)) --pos;
  return pos;
}

std::size_t next_char_boundary(std::string_view text, std::size_t offset) {
  if (offset >= text.size()) return text.size();
  std::size_t pos = offset + 1;
  while (pos < text.size() && !is_char_boundary(text, pos)) ++pos;
  return pos;
}

}  // namespace quiltavel::base
