#pragma once

// The orders of the lists the font database sorts: fallback candidates for a
// text or a character, family names for the pickers, font files by path and
// the stops of a colour gradient. Every sort is stable.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fonts/color_glyph.hpp"
#include "fonts/fallback_rank.hpp"
#include "fonts/font_face.hpp"
#include "fonts/names.hpp"

namespace quiltavel::fonts {

// The rank of a candidate face for a text: `rtl` when some character of the
// text is right-to-left, `complex_char` the text's first character of a
// complex script.
FallbackRank fallback_rank_for_text(const FontFace& face, bool rtl, std::optional<std::uint32_t> complex_char);

// The rank of a candidate face for one character.
FallbackRank fallback_rank_for_char(const FontFace& face, std::uint32_t code_point, bool complex);

std::vector<FaceRef> sort_fallback_candidates_for_text(std::vector<FaceRef> faces, bool rtl,
                                                       std::optional<std::uint32_t> complex_char);
std::vector<FaceRef> sort_fallback_candidates_for_char(std::vector<FaceRef> faces, std::uint32_t code_point,
                                                       bool complex);

// Family names by their full Unicode lower-case form, byte by byte.
std::vector<std::string> sort_family_names(std::vector<std::string> names);

// Font-file records (a path and one more value) in path order.
template <class T>
std::vector<std::pair<std::filesystem::path, T>> sort_font_files_by_path(
    std::vector<std::pair<std::filesystem::path, T>> files) {
  std::stable_sort(files.begin(), files.end(),
                   [](const auto& a, const auto& b) { return font_path_less(a.first, b.first); });
  return files;
}

// Gradient stops by offset under the total order of floats (−0 before +0).
std::vector<GradientStop> sort_colour_stops(std::vector<GradientStop> stops);

}  // namespace quiltavel::fonts
