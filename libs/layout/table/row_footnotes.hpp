#pragma once

// Footnotes of placed table rows: the notes that the lines just placed refer
// to are laid out and added to the page, and the column bottom is lowered by
// what the note area gained.

#include <utility>

#include "layout/page/layout_state.hpp"

namespace quiltavel::layout {

// Footnote part ids referenced by the body Lines items of `items`, in order,
// without repeats and without the notes already on the page.
std::vector<std::uint32_t> placed_row_note_ids(const FlowCursor& cursor, const PageItems& items);

// Returns (growth of the note area, new column bottom); nothing changes on an
// unpaginated cursor.
std::pair<float, float> collect_page_footnotes(LayoutContext& ctx, FlowCursor& cursor, const PageItems& items);

}  // namespace quiltavel::layout
