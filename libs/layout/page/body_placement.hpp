#pragma once

// Placement of body paragraphs into columns and pages: spacing between
// paragraphs, breaks, keeps, widow and orphan control.

#include <cstddef>

#include "doc/paragraph.hpp"
#include "layout/page/layout_state.hpp"

namespace quiltavel::layout {

// Places body block `block_index`, a paragraph; paragraphs on the zero-height
// list get a trial placement that leaves no height behind when they stay in
// their column.
void place_body_paragraph(LayoutContext& ctx, FlowCursor& cursor, const doc::Paragraph& para,
                          std::size_t block_index, float body_top);

// The placement proper.
void place_paragraph(LayoutContext& ctx, FlowCursor& cursor, const doc::Paragraph& para, std::size_t block_index,
                     float body_top);

// Height that the blocks after `block_index` need in the same column because
// of keep-with-next; at most eight paragraphs deep.
float keep_next_height(LayoutContext& ctx, std::size_t block_index, float width, std::size_t depth);

}  // namespace quiltavel::layout
