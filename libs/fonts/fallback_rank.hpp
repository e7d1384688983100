#pragma once

// The order in which loaded faces are tried as fallback for a text.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "fonts/font_face.hpp"

namespace quiltavel::fonts {

struct FallbackContext {
  bool rtl = false;
  std::optional<std::uint32_t> shaping_char;
};

// Compared field by field, each ascending.
struct FallbackRank {
  std::uint32_t rtl_preference = 0;
  bool lacks_gsub = false;
  std::size_t script_rank = 0;
  bool not_ui_family = true;
  bool italic = false;
  std::int32_t weight_distance = 0;
  auto operator<=>(const FallbackRank&) const = default;
};

FallbackContext fallback_context(std::span<const std::uint32_t> text);
FallbackRank fallback_rank(const FontFace& face, const FallbackContext& context);
// Stable sort by ascending rank.
void sort_fallback_candidates(std::vector<const FontFace*>& faces, const FallbackContext& context);

}  // namespace quiltavel::fonts
