#include "layout/table/caret_line_filter.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace quiltavel::layout::caret_line_filter_test {
namespace {

TEST(PathMoveCandidate, DirectionRangeAndSiblingCells) {
    // The caret leaves row 0, cell 0 of table block 2 (coordinate 100); the range ends at block 5.
    const CaretLineEntry reference{{2, 0, 0, 0}, 100.0f};
    const std::vector<std::uint32_t> other{5};
    struct Case {
        const char* name;
        int direction;
        CaretLineEntry candidate;
        bool passes;
    };
    const Case cases[] = {
        {"next row of the same table, beyond", 1, {{2, 1, 0, 0}, 80.0f}, true},
        {"next row, not beyond", 1, {{2, 1, 0, 0}, 120.0f}, false},
        {"cell to the right in the same row", 1, {{2, 0, 1, 0}, 80.0f}, false},
        {"a paragraph after the table", 1, {{3}, 50.0f}, true},
        {"the far bound itself", 1, {{5}, 50.0f}, false},
        {"the reference itself", 1, {{2, 0, 0, 0}, 50.0f}, false},
        {"past the far bound", 1, {{6}, 50.0f}, false},
        {"the other direction wants a greater coordinate", -1, {{3}, 150.0f}, true},
        {"a coordinate that is not a number", 1, {{3}, NAN}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(path_move_candidate(c.direction, reference, other, c.candidate), c.passes);
    }
}

}  // namespace
}  // namespace quiltavel::layout::caret_line_filter_test
