#include "docx/text_util.hpp"

#include <fmt/format.h>

#include "base/utf8.hpp"

namespace quiltavel::docx {

std::optional<std::string> utf8_fault(std::string_view bytes) {
  for (std::size_t pos = 0; pos < bytes.size();) {
    const base::Utf8Char decoded = base::decode_utf8_char(bytes, pos);
    switch (decoded.status) {
      case base::Utf8Status::WellFormed:
        break;
      case base::Utf8Status::Truncated:
        return fmt::format("incomplete utf-8 byte sequence from index {}", pos);
      case base::Utf8Status::IllFormed:
        return fmt::format("invalid utf-8 sequence of {} bytes from index {}", decoded.length, pos);
    }
    pos += decoded.length;
  }
  return std::nullopt;
}

std::vector<std::string_view> split_unicode_white_space(std::string_view text) {
  std::vector<std::string_view> pieces;
  std::size_t pos = 0;
  std::size_t piece_start = 0;
  bool in_piece = false;
  while (pos < text.size()) {
    const std::size_t at = pos;
    const char32_t c = base::decode_utf8(text, pos);
    if (is_unicode_white_space(c)) {
      if (in_piece) pieces.push_back(text.substr(piece_start, at - piece_start));
      in_piece = false;
    } else if (!in_piece) {
      in_piece = true;
      piece_start = at;
    }
  }
  if (in_piece) pieces.push_back(text.substr(piece_start));
  return pieces;
}

std::string ascii_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

bool ascii_iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

std::vector<std::string_view> split_all(std::string_view text, char sep) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = text.find(sep, start);
    if (at == std::string_view::npos) {
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, at - start));
    start = at + 1;
  }
}

std::vector<std::string_view> split_lines(std::string_view text, std::size_t max_lines) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size() && lines.size() < max_lines) {
    std::size_t at = text.find('\n', start);
    const bool last = at == std::string_view::npos;
    if (last) at = text.size();
    std::string_view line = text.substr(start, at - start);
    if (!last && line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    if (last) break;
    start = at + 1;
  }
  return lines;
}

}  // namespace quiltavel::docx
