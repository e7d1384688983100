#include "fonts/fallback_rank.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "fonts/names.hpp"
#include "fonts/script_fallback.hpp"

namespace quiltavel::fonts {

FallbackContext fallback_context(std::span<const std::uint32_t> text) {
  FallbackContext context;
  for (std::uint32_t cp : text) {
    if (is_rtl_char(cp)) context.rtl = true;
    if (!context.shaping_char && needs_complex_shaping(cp)) context.shaping_char = cp;
  }
  return context;
}

FallbackRank fallback_rank(const FontFace& face, const FallbackContext& context) {
  FallbackRank rank;
  if (context.rtl) {
    auto list = rtl_fallback_families();
    rank.rtl_preference = static_cast<std::uint32_t>(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (eq_ascii_ci(list[i], face.family())) {
        rank.rtl_preference = static_cast<std::uint32_t>(i);
        break;
      }
    }
  }
  if (context.shaping_char) {
    rank.lacks_gsub = !face.has_gsub();
    rank.script_rank = script_family_rank(*context.shaping_char, face.family());
  }
  rank.not_ui_family = !eq_ascii_ci(face.family(), "Source Sans 3");
  rank.italic = face.italic();
  double distance = std::fabs(static_cast<double>(face.weight()) - 400.0);
  if (std::isnan(distance)) {
    rank.weight_distance = 0;
  } else if (distance >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
    rank.weight_distance = std::numeric_limits<std::int32_t>::max();
  } else {
    rank.weight_distance = static_cast<std::int32_t>(distance);
  }
  return rank;
}

void sort_fallback_candidates(std::vector<const FontFace*>& faces, const FallbackContext& context) {
  std::vector<std::pair<FallbackRank, const FontFace*>> ranked;
  ranked.reserve(faces.size());
  for (const FontFace* face : faces) ranked.emplace_back(fallback_rank(*face, context), face);
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 0; i < faces.size(); ++i) faces[i] = ranked[i].second;
}

}  // namespace quiltavel::fonts
