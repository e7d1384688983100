#pragma once

// The test that vertical caret movement applies to each laid-out line it
// may land on: beyond the current line in the direction of travel, between
// two block paths, and not in a neighbouring cell of the same table row.

#include <cstdint>
#include <vector>

namespace quiltavel::layout {

// A line the caret may land on: its paragraph's block path and its
// vertical coordinate.
struct CaretLineEntry {
    std::vector<std::uint32_t> path;
    float coordinate = 0.0f;
};

// Whether `candidate` lies beyond `reference` in `direction` (negative: its
// coordinate greater), strictly between the reference's path and `other`
// in document order, and differs from neither of them first at a cell index.
bool path_move_candidate(int direction, const CaretLineEntry& reference, const std::vector<std::uint32_t>& other,
                         const CaretLineEntry& candidate);

}  // namespace quiltavel::layout
