#include "fonts/face_order.hpp"
#include "base/numeric.hpp"

#include <bit>

#include "fonts/script_fallback.hpp"

namespace quiltavel::fonts {

namespace {


std::vector<FaceRef> sorted(std::vector<FaceRef> faces, const FallbackContext& context) {
  std::vector<std::pair<FallbackRank, std::size_t>> ranked;
  ranked.reserve(faces.size());
  for (std::size_t i = 0; i < faces.size(); ++i) ranked.emplace_back(fallback_rank(*faces[i], context), i);
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<FaceRef> out;
  out.reserve(faces.size());
  for (const auto& [rank, i] : ranked) out.push_back(std::move(faces[i]));
  return out;
}

}  // namespace

FallbackRank fallback_rank_for_text(const FontFace& face, bool rtl, std::optional<std::uint32_t> complex_char) {
  return fallback_rank(face, FallbackContext{rtl, complex_char});
}

FallbackRank fallback_rank_for_char(const FontFace& face, std::uint32_t code_point, bool complex) {
  return fallback_rank(face, FallbackContext{is_rtl_char(code_point),
                                             complex ? std::optional(code_point) : std::nullopt});
}

std::vector<FaceRef> sort_fallback_candidates_for_text(std::vector<FaceRef> faces, bool rtl,
                                                       std::optional<std::uint32_t> complex_char) {
  return sorted(std::move(faces), FallbackContext{rtl, complex_char});
}

std::vector<FaceRef> sort_fallback_candidates_for_char(std::vector<FaceRef> faces, std::uint32_t code_point,
                                                       bool complex) {
  return sorted(std::move(faces), FallbackContext{is_rtl_char(code_point),
                                                  complex ? std::optional(code_point) : std::nullopt});
}

std::vector<std::string> sort_family_names(std::vector<std::string> names) {
  sort_names_ci(names);
  return names;
}

std::vector<GradientStop> sort_colour_stops(std::vector<GradientStop> stops) {
  std::stable_sort(stops.begin(), stops.end(), [](const GradientStop& a, const GradientStop& b) {
    return base::total_order_key(a.offset) < base::total_order_key(b.offset);
  });
  return stops;
}

}  // namespace quiltavel::fonts
