#pragma once

// Paragraph-path walks over one block list. The Document lookups that
// resolve addresses are members of Document (document.hpp).

#include <vector>

#include "doc/block_list.hpp"
#include "doc/position.hpp"

namespace quiltavel::doc {

// Appends the paths of the paragraphs of `blocks` (whose own path is `path`)
// in document order, table cells included; lists deeper than 16 are left out.
// `path` is used as a working stack and comes back unchanged.
void collect_paragraph_paths(const BlockList& blocks, BlockPath& path, std::vector<BlockPath>& out,
                             unsigned depth);

// Appends the paths of the paragraphs of `blocks` that lie between `start`
// and `end`, both included, in document order, without building paths
// outside the range. `path` comes back unchanged.
void collect_paragraph_paths_between(const BlockList& blocks, BlockPath& path, std::vector<BlockPath>& out,
                                     unsigned depth, const BlockPath& start, const BlockPath& end);

}  // namespace quiltavel::doc
