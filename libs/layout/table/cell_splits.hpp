#pragma once

// Cutting a laid-out table row at a page break: where each cell's paragraphs
// break (with widow and orphan control per paragraph) and the two row parts
// that result.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "layout/page/page_items.hpp"
#include "layout/table/table_layout.hpp"

namespace quiltavel::layout {

// What the line split reads of a cell besides its items: when `flag` is set,
// the cell's last line is taken to reach at least `reach` (the content bottom).
struct CellSplitRecord {
    bool flag = false;
    float reach = 0.0f;
};

// One cell of the row being split.
struct CellSplitInput {
    std::span<const PageItem> items;
    CellSplitRecord record;
};

// The lowest y reached by the cell's horizontal Lines items; the lowest finite
// float when it has none.
float cell_lines_bottom(std::span<const PageItem> items);

// Appends one split index per item: for a Lines item, the first line that does
// not stay above `cut` (+ 0.01); 0 for every other item and for turned lines.
void cell_item_split_lines(std::span<const PageItem> items, float cell_bottom, float cut,
                           const CellSplitRecord& record, std::vector<std::uint64_t>& out);

// Appends, per cell, the split indexes of its items.
void split_cells_at_cut(std::span<const CellSplitInput> cells, float cut,
                        std::vector<std::vector<std::uint64_t>>& out);

struct TableRowSplit {
    RowLayout first;
    RowLayout rest;
};

// Cuts `row` so that its first part is `available` high; the rest starts at 0.
// None when the row cannot be cut there (nothing to cut, nothing fits, or a
// paragraph whose first line would stand alone).
std::optional<TableRowSplit> split_table_row(const RowLayout& row, float available);

}  // namespace quiltavel::layout
