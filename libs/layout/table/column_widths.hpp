#pragma once

// Column count, column widths and positions of a table, the table-level cell
// margins and the table's offset inside the width its caller offers.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "doc/border.hpp"
#include "doc/style_sheet.hpp"
#include "doc/table.hpp"
#include "doc/table_styles.hpp"

namespace quiltavel::layout {

// The (min, max) content width of one grid column, cell margins included.
struct ContentWidth {
    float min = 0.0f;
    float max = 0.0f;

    bool operator==(const ContentWidth&) const = default;
};

// Cell margins in the order top, left, bottom, right.
using MarginRecord = std::array<float, 4>;

inline constexpr MarginRecord kDefaultCellMargins = {0.0f, 5.4f, 0.0f, 5.4f};

// What the sizing needs of the caller besides the table and its style.
struct ColumnSizing {
    float available = 0.0f;
    std::uint64_t depth = 1;
    std::optional<float> pct_base;  // reference width of percentages at depth 1
    std::uint32_t compat_mode = 15;
    // Measures the column contents; called only for tables that are not fixed.
    // Absent or returning none: the columns are not fitted to their content.
    std::function<std::optional<std::vector<ContentWidth>>()> content_widths;
};

struct TableColumns {
    std::size_t count = 1;          // n, at least 1
    std::size_t declared = 0;       // larger of the grid size and the widest row, before the floor of 1
    std::vector<float> widths;      // n entries
    std::vector<float> positions;   // n + 1 entries, positions[0] = 0
    float width = 0.0f;             // the last position
    float x = 0.0f;                 // offset inside the available width; may be negative
    MarginRecord margins = kDefaultCellMargins;  // table-level cell margins
};

// Grid columns one row covers: the columns it leaves empty before its first
// cell and after its last (at most 63 each), and its cells' spans (0 counts
// 1, at most 63 each).
std::size_t row_grid_width(const doc::Row& row);

// The grid column of a row's first cell: the columns it leaves empty before
// it, at most 63.
std::size_t row_first_column(const doc::Row& row);

// Larger of the grid size and the widest row (may be 0).
std::size_t declared_column_count(const doc::Table& table);

// Table-level cell margins: the table's own, else the style's, else the defaults.
MarginRecord table_cell_margins(const doc::Table& table, const doc::ResolvedTableStyle* style);

// Margins of cell `cell` of row `row` after the table level and the cell's own
// margins are layered; indexes out of range give the table level.
MarginRecord effective_cell_margins(const doc::StyleSheet& sheet, const doc::Table& table, std::size_t row,
                                    std::size_t cell);

// Left margin of the first cell of the first row (the compatibility shift of
// floating tables).
float table_first_cell_margin(const doc::StyleSheet& sheet, const doc::Table& table);

// Sizes and places the columns of `table`.
TableColumns table_columns(const doc::Table& table, const doc::ResolvedTableStyle* style,
                           const ColumnSizing& sizing);

// Fits `widths` to the measured contents (automatic or preferred-width rules)
// and caps the result; `target` is the width the table is meant to have.
// Exposed for tests; table_columns calls it.
void fit_columns_to_content(std::vector<float>& widths, const std::vector<ContentWidth>& contents,
                            float available, float target, bool automatic);

}  // namespace quiltavel::layout
