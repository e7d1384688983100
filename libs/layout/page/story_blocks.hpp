#pragma once

// A list of blocks laid out as one column of a given width without page
// breaks: paragraphs with their spacing, tables, floating objects with text
// wrap, framed paragraphs and floating tables. Headers, footers, notes, note
// separators, text boxes and table cells are laid out this way.

#include <cstddef>
#include <vector>

#include "doc/block_list.hpp"
#include "doc/position.hpp"
#include "layout/page/float_placement.hpp"
#include "layout/page/layout_state.hpp"
#include "layout/page/page_items.hpp"
#include "layout/para_layout.hpp"  // StyleOverride

namespace quiltavel::layout {

struct StoryLayout {
    PageItems items;                       // relative to the column's top-left corner
    std::vector<Rect> table_boxes;         // wrap boxes of the floating tables
    std::vector<PageObstacle> page_boxes;  // those of floating tables anchored to the page
    float height = 0.0f;
    float float_bottom = 0.0f;  // lowest bottom of frames and floating tables; 0 without
    float last_top = 0.0f;      // where the last block began
};

// Tables nested this deep are left out.
inline constexpr std::size_t kMaxStoryTableDepth = 9;

// Lays out `blocks` of `story` (block i has the path prefix + [i]) at
// `width`. `cell_base` is the table style's formatting of a cell (used only
// in cells; null: none). Never fails.
StoryLayout layout_story_blocks(LayoutContext& ctx, const doc::StoryRef& story, const doc::BlockList& blocks,
                                const doc::BlockPath& prefix, float width, bool in_cell, const StyleOverride* cell_base,
                                std::size_t depth, const AnchorArea& area);

}  // namespace quiltavel::layout
