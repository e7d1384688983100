#pragma once

// The table block: rows of cells mapped onto a grid of columns, with the grid
// arithmetic and the structural edits the table commands use. Every operation
// works on a table its caller owns exclusively (already made unique) and never
// fails: indices outside the table make it do nothing or return nothing.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "doc/block_list.hpp"
#include "doc/content_control.hpp"
#include "doc/table_props.hpp"

namespace quiltavel::doc {

// Limits of the grid arithmetic.
inline constexpr std::size_t kMaxGridColumns = 63;
inline constexpr std::size_t kMaxTableRows = 32767;
// Width of a column created without a known width.
inline constexpr float kDefaultColumnWidth = 72.0f;
// Narrowest column of a new table.
inline constexpr float kMinNewColumnWidth = 6.0f;

struct Cell {
    CellProps props;
    // Never empty and never ending with a table once an edit here is done.
    BlockList blocks;
    ControlWrap controls;

    // Special members are defined in table.cpp: tables are copied and compared all over the
    // tree, and their code is generated once there.
    Cell();
    Cell(const Cell& other);
    Cell(Cell&& other) noexcept;
    Cell& operator=(const Cell& other);
    Cell& operator=(Cell&& other) noexcept;
    ~Cell();

    // One empty paragraph, span 1, everything else unset.
    static Cell empty();

    bool operator==(const Cell&) const;
};

struct Row {
    RowProps props;
    std::vector<Cell> cells;
    ControlWrap controls;

    Row();
    Row(const Row& other);
    Row(Row&& other) noexcept;
    Row& operator=(const Row& other);
    Row& operator=(Row&& other) noexcept;
    ~Row();

    bool operator==(const Row&) const;
};

// Span a cell covers on the grid: 0 counts as 1, values above 63 as 63.
std::size_t effective_span(const CellProps& props);

struct Table {
    TableProps props;
    std::vector<float> grid;
    std::vector<Row> rows;
    ControlWrap controls;

    Table();
    Table(const Table& other);
    Table(Table&& other) noexcept;
    Table& operator=(const Table& other);
    Table& operator=(Table&& other) noexcept;
    ~Table();

    bool operator==(const Table&) const;

    static Table create(std::size_t rows, std::size_t columns, float width);

    std::size_t grid_column_of_cell(std::size_t row, std::size_t cell) const;
    std::optional<std::size_t> cell_at_grid_column(std::size_t row, std::size_t column) const;
    std::size_t grid_column_count() const;
    // (first row, row count) of the vertically merged region holding the cell.
    std::optional<std::pair<std::size_t, std::size_t>> vmerge_extent(std::size_t row,
                                                                     std::size_t cell) const;

    void insert_row(std::size_t at, std::size_t template_row);
    void delete_row(std::size_t row);
    void insert_grid_column(std::size_t at);
    void delete_grid_column(std::size_t column);
    void merge_cells_in_row(std::size_t row, std::size_t first, std::size_t last);
    void merge_cells(std::size_t first_row, std::size_t last_row, std::size_t first_column,
                     std::size_t last_column);
    std::vector<std::size_t> split_cell_columns(std::size_t row, std::size_t cell, std::size_t parts);
    bool split_cell(std::size_t row, std::size_t cell, std::size_t columns, std::size_t row_count);
};

}  // namespace quiltavel::doc
