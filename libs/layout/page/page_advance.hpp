#pragma once

// Finishing a page (vertical alignment, notes at its bottom) and beginning
// the next one (border and column rules, body rectangle, page number).

#include <cstddef>

#include "layout/page/layout_state.hpp"

namespace quiltavel::layout {

// Finishes the current page and begins the next; `first_block` is the body
// block being placed, `body_top` the y at which content begins.
void new_page(LayoutContext& ctx, FlowCursor& cursor, std::size_t first_block, float body_top);

// Moves the current page's content down as the section's vertical alignment asks.
void align_page_body(FlowCursor& cursor);

// Sets the current page's notes with their separator at the bottom of the
// page; what does not fit is carried to the next page.
void place_page_notes(FlowCursor& cursor);

// Moves to the next column, or begins a new page after the last column.
void next_column_or_page(LayoutContext& ctx, FlowCursor& cursor, std::size_t first_block, float body_top);

}  // namespace quiltavel::layout
