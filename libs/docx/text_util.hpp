#pragma once

// Small text helpers shared by the package layer.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/unicode_ranges.hpp"
#include "base/utf8.hpp"

namespace quiltavel::docx {

using base::utf8_lossy;

// None when the bytes are well-formed UTF-8, else a description of the first fault.
std::optional<std::string> utf8_fault(std::string_view bytes);

using base::is_unicode_white_space;

using base::trim_unicode_white_space;

// Splits at Unicode White_Space, dropping empty pieces.
std::vector<std::string_view> split_unicode_white_space(std::string_view text);

// ASCII letters A-Z lowered, every other byte kept.
std::string ascii_lower(std::string_view text);
bool ascii_iequals(std::string_view a, std::string_view b);

// Splits at every `sep`, keeping empty pieces.
std::vector<std::string_view> split_all(std::string_view text, char sep);

// Lines split at line feeds; a carriage return before the line feed is dropped;
// a trailing line feed makes no extra empty line. At most `max_lines` lines.
std::vector<std::string_view> split_lines(std::string_view text, std::size_t max_lines = SIZE_MAX);

}  // namespace quiltavel::docx
