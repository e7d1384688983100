#include "fonts/names.hpp"

#include "base/utf8.hpp"

#include <algorithm>
#include <compare>
#include <cstdint>

#include <unicode/uchar.h>
#include <unicode/ucasemap.h>
#include <unicode/ustring.h>

namespace quiltavel::fonts {

char ascii_lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string ascii_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = ascii_lower(c);
  return out;
}

bool eq_ascii_ci(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
  }
  return true;
}

std::string_view trim_white(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t next = start;
    char32_t c = base::decode_utf8(text, next);
    if (!u_isUWhiteSpace(static_cast<UChar32>(c))) break;
    start = next;
  }
  std::size_t end = text.size();
  while (end > start) {
    std::size_t prev = base::prev_char_boundary(text, end);
    std::size_t pos = prev;
    char32_t c = base::decode_utf8(text, pos);
    if (!u_isUWhiteSpace(static_cast<UChar32>(c))) break;
    end = prev;
  }
  return text.substr(start, end - start);
}

std::string unicode_lower(std::string_view text) {
  bool ascii = std::all_of(text.begin(), text.end(),
                           [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (ascii) return ascii_lower(text);
  UErrorCode status = U_ZERO_ERROR;
  UCaseMap* map = ucasemap_open("", 0, &status);
  if (U_FAILURE(status)) return std::string(text);
  std::string out(text.size() * 3 + 16, '\0');
  status = U_ZERO_ERROR;
  int32_t n = ucasemap_utf8ToLower(map, out.data(), static_cast<int32_t>(out.size()), text.data(),
                                   static_cast<int32_t>(text.size()), &status);
  if (status == U_BUFFER_OVERFLOW_ERROR) {
    out.assign(static_cast<std::size_t>(n), '\0');
    status = U_ZERO_ERROR;
    n = ucasemap_utf8ToLower(map, out.data(), n, text.data(), static_cast<int32_t>(text.size()),
                             &status);
  }
  ucasemap_close(map);
  if (U_FAILURE(status)) return std::string(text);
  out.resize(static_cast<std::size_t>(n));
  return out;
}

bool cmp_names_ci(std::string_view a, std::string_view b) {
  // std::string compares through char_traits<char>, which orders bytes as
  // unsigned values: exactly the byte order wanted here.
  return unicode_lower(a) < unicode_lower(b);
}

void sort_names_ci(std::vector<std::string>& names) {
  // Lower-case each name once rather than at every comparison.
  std::vector<std::pair<std::string, std::size_t>> keyed;
  keyed.reserve(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) keyed.emplace_back(unicode_lower(names[i]), i);
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& x, const auto& y) { return x.first < y.first; });
  std::vector<std::string> sorted;
  sorted.reserve(names.size());
  for (auto& [key, index] : keyed) sorted.push_back(std::move(names[index]));
  names = std::move(sorted);
}

void dedup_names_ci(std::vector<std::string>& names) {
  std::vector<std::string> kept;
  kept.reserve(names.size());
  for (auto& name : names) {
    if (!kept.empty() && eq_ascii_ci(kept.back(), name)) continue;
    kept.push_back(std::move(name));
  }
  names = std::move(kept);
}

namespace {

// Component kinds in their sort order.
enum class ComponentKind : std::uint8_t { Prefix, Root, CurDir, ParentDir, Name };

struct Component {
  ComponentKind kind;
  std::string text;
  auto operator<=>(const Component&) const = default;
};

bool is_separator(char c) { return c == '/' || c == '\\'; }

std::vector<Component> path_components(const std::filesystem::path& path) {
  const std::string text = path.string();
  std::vector<Component> out;
  std::size_t pos = 0;
  // A drive letter with its colon, or a network share "\\server\share".
  if (text.size() >= 2 && text[1] == ':' &&
      ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z'))) {
    out.push_back({ComponentKind::Prefix, text.substr(0, 2)});
    pos = 2;
  } else if (text.size() > 2 && text[0] == '\\' && text[1] == '\\') {
    std::size_t end = 2;
    int parts = 0;
    while (end < text.size() && parts < 2) {
      std::size_t next = end;
      while (next < text.size() && !is_separator(text[next])) ++next;
      ++parts;
      end = next;
      if (parts < 2 && end < text.size()) ++end;
    }
    out.push_back({ComponentKind::Prefix, text.substr(0, end)});
    pos = end;
  }
  if (pos < text.size() && is_separator(text[pos])) {
    out.push_back({ComponentKind::Root, {}});
    while (pos < text.size() && is_separator(text[pos])) ++pos;
  }
  bool first = true;
  while (pos < text.size()) {
    std::size_t end = pos;
    while (end < text.size() && !is_separator(text[end])) ++end;
    std::string part = text.substr(pos, end - pos);
    if (part == ".") {
      if (first && out.empty()) out.push_back({ComponentKind::CurDir, {}});
    } else if (part == "..") {
      out.push_back({ComponentKind::ParentDir, {}});
    } else if (!part.empty()) {
      out.push_back({ComponentKind::Name, std::move(part)});
    }
    first = false;
    pos = end;
    while (pos < text.size() && is_separator(text[pos])) ++pos;
  }
  return out;
}

}  // namespace

bool font_path_less(const std::filesystem::path& a, const std::filesystem::path& b) {
  // Vectors compare lexicographically, a leading part first.
  return path_components(a) < path_components(b);
}

bool font_path_equal(const std::filesystem::path& a, const std::filesystem::path& b) {
  return path_components(a) == path_components(b);
}

void sort_font_paths(std::vector<std::filesystem::path>& paths) {
  std::vector<std::pair<std::vector<Component>, std::size_t>> keyed;
  keyed.reserve(paths.size());
  for (std::size_t i = 0; i < paths.size(); ++i) keyed.emplace_back(path_components(paths[i]), i);
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& x, const auto& y) { return x.first < y.first; });
  std::vector<std::filesystem::path> sorted;
  sorted.reserve(paths.size());
  for (auto& [key, index] : keyed) sorted.push_back(std::move(paths[index]));
  paths = std::move(sorted);
}

void dedup_font_paths(std::vector<std::filesystem::path>& paths) {
  std::vector<std::filesystem::path> kept;
  kept.reserve(paths.size());
  for (auto& path : paths) {
    if (!kept.empty() && font_path_equal(kept.back(), path)) continue;
    kept.push_back(std::move(path));
  }
  paths = std::move(kept);
}

}  // namespace quiltavel::fonts
