#pragma once

// Two adjustments of a paragraph's clusters after shaping: snapping East
// Asian text to the section's character grid, and, where no grid applies,
// the automatic space between East Asian letters and Western letters or
// digits.

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "doc/resolved_para.hpp"
#include "layout/para_layout.hpp"

namespace quiltavel::layout {

// When the paragraph snaps to the grid and the grid has a character pitch,
// widens each snapping Text or Space cluster to a whole number of cells and
// centres its glyphs; returns whether snapping applied (auto spacing is then
// skipped). Otherwise changes nothing and returns false.
bool snap_to_char_grid(std::string_view text, const doc::ResolvedPara& rp, const CharGrid& grid,
                       std::vector<Cluster>& clusters, std::vector<Glyph>& glyphs,
                       const std::vector<StyleRun>& styles);

// Adds a quarter of the font size after an East Asian letter followed by a
// Western letter or digit (and before one that follows such a letter or
// digit), as `rp.auto_space_de` and `rp.auto_space_dn` ask; returns each
// (cluster index, space added) in cluster order.
std::vector<std::pair<std::uint64_t, float>> east_asian_auto_space(std::string_view text,
                                                                   const doc::ResolvedPara& rp,
                                                                   std::vector<Cluster>& clusters,
                                                                   const std::vector<StyleRun>& styles,
                                                                   const std::vector<ShownText>& shown);

}  // namespace quiltavel::layout
