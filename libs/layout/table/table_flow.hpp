#pragma once

// Table flow: a body table reaches the page either as a float (placed where
// its floating position asks, the text wrapping around it) or row by row down
// the columns and pages of the section, with repeated header rows, rows kept
// together, rows split at the bottom of a column and the footnotes of placed
// rows reserved at the bottom of the page.

#include <cstddef>

#include "doc/table.hpp"
#include "doc/table_props.hpp"
#include "layout/page/layout_state.hpp"

namespace quiltavel::layout {

// Places body block `block_index`, a table; `body_top` is the y where content
// begins on a new page of the section.
void flow_table(LayoutContext& ctx, FlowCursor& cursor, const doc::Table& table, std::size_t block_index,
                float body_top);

// Page x of the left edge of a floating table `width` wide; `shift` is the
// first-cell margin shift, `mirror` the layout's mirrored-margins flag.
float floating_table_x(const FlowCursor& cursor, float width, const doc::TableFloat& placement, float shift,
                       bool mirror);

}  // namespace quiltavel::layout
