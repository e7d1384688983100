#pragma once

// Removal of content-control marks whose partner was not copied, so that a copied fragment holds whole
// controls only.

#include <vector>

#include "doc/block.hpp"
#include "doc/block_list.hpp"
#include "doc/controls.hpp"
#include "doc/position.hpp"

namespace quiltavel::doc {

// Appends the unmatched inline marks and table-level marks of `blocks` and of its table cells, with paths
// relative to `blocks` under `prefix`.
void collect_unmatched_controls(const BlockList& blocks, const BlockPath& prefix, unsigned depth,
                                std::vector<InlineControlMark>& inline_marks,
                                std::vector<TableControlMark>& table_marks);

// Removes from the fragment's blocks every control mark whose partner is not among them.
void strip_unmatched_controls(std::vector<Block>& blocks);

}  // namespace quiltavel::doc
