#include "layout/table/caret_line_filter.hpp"

#include <algorithm>

namespace quiltavel::layout {

namespace {

// In a block path, positions 2, 5, 8, … hold cell indexes.
bool is_cell_position(std::size_t position) { return position % 3 == 2; }

// Whether the first position where the two paths differ (within the
// shorter) is a cell index.
bool first_difference_is_cell(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (a[i] != b[i]) return is_cell_position(i);
    }
    return false;
}

}  // namespace

bool path_move_candidate(int direction, const CaretLineEntry& reference, const std::vector<std::uint32_t>& other,
                         const CaretLineEntry& candidate) {
    const bool beyond = direction < 0 ? candidate.coordinate > reference.coordinate
                                      : candidate.coordinate < reference.coordinate;
    if (!beyond) return false;
    const std::vector<std::uint32_t>& lo = std::min(reference.path, other);
    const std::vector<std::uint32_t>& hi = std::max(reference.path, other);
    if (!(lo < candidate.path && candidate.path < hi)) return false;
    return !first_difference_is_cell(candidate.path, other) && !first_difference_is_cell(candidate.path, reference.path);
}

}  // namespace quiltavel::layout
