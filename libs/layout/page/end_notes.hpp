#pragma once

// Notes placed after the text of a section or of the document: a separator
// below the last body text, then the notes one after the other down the
// remaining columns and pages, cut between lines where a column ends.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "layout/page/layout_state.hpp"

namespace quiltavel::layout {

// Placement steps of one call; from the last on every piece is placed whole.
inline constexpr std::size_t kMaxEndNoteSteps = 10000;

// Places the notes of `notes` (part ids, in reference order) at the cursor;
// `block_index` is handed to every page advance. Nothing happens for an empty
// list or an unpaginated cursor; ids that name no part are skipped.
void place_end_notes(LayoutContext& ctx, FlowCursor& cursor, std::vector<std::uint32_t> notes,
                     std::size_t block_index);

}  // namespace quiltavel::layout
