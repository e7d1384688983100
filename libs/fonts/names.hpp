#pragma once

// Orderings of family-name lists and of font-file path lists, and the ASCII
// case folding that font-name comparisons use.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quiltavel::fonts {

// Folds only the letters A to Z; every other byte stays as it is.
char ascii_lower(char c);
std::string ascii_lower(std::string_view text);

// Same length and equal bytes after folding A to Z.
bool eq_ascii_ci(std::string_view a, std::string_view b);

// The text without Unicode white space at either end.
std::string_view trim_white(std::string_view text);

// Full Unicode lower-casing without locale tailoring (final sigma included).
std::string unicode_lower(std::string_view text);

// True when `a` sorts strictly before `b`: the byte order of both names after
// full Unicode lower-casing.
bool cmp_names_ci(std::string_view a, std::string_view b);

// Stable sort by cmp_names_ci.
void sort_names_ci(std::vector<std::string>& names);

// Drops every name equal under ASCII folding to the last name kept before it.
void dedup_names_ci(std::vector<std::string>& names);

// The path order: component by component ("/" and "\" both separate), names
// compared as bytes without folding. True when `a` sorts before `b`.
bool font_path_less(const std::filesystem::path& a, const std::filesystem::path& b);
bool font_path_equal(const std::filesystem::path& a, const std::filesystem::path& b);

// Stable sort by the path order.
void sort_font_paths(std::vector<std::filesystem::path>& paths);

// Drops every path equal (by components) to the last path kept before it.
void dedup_font_paths(std::vector<std::filesystem::path>& paths);

}  // namespace quiltavel::fonts
