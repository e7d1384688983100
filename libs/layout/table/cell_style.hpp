#pragma once

// The paragraph and character formatting that a table style gives the text of
// one cell, from the set of style regions that apply to the cell.

#include <cstdint>
#include <utility>

#include "doc/char_props.hpp"
#include "doc/para_props.hpp"
#include "doc/table_styles.hpp"

namespace quiltavel::layout {

// Bit n of `mask` selects the n-th region of doc::kRegionLayerOrder; regions
// are layered in that order, so corners win over rows, rows over columns,
// columns over bands and bands over the whole table. Bits above 12 are ignored.
// The result starts from the style's own paragraph properties and an empty
// character record; the whole-table region contributes the style's own
// character properties and paragraph alignment.
std::pair<doc::ParaProps, doc::CharProps> table_style_cell_props(const doc::ResolvedTableStyle& style,
                                                                 std::uint32_t mask);

}  // namespace quiltavel::layout
