#include "doc/table.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "doc/block.hpp"
#include "doc/paragraph.hpp"

namespace quiltavel::doc {

namespace {

bool is_table_block(const BlockPtr& block) { return block && block->table() != nullptr; }

bool is_empty_paragraph(const BlockPtr& block) {
    const Paragraph* para = block ? block->para() : nullptr;
    return para != nullptr && para->text.empty();
}

BlockPtr new_empty_paragraph_block() { return make_block(Paragraph::empty()); }

// A cell's block list must hold at least one block and end with a paragraph;
// merges can break that when the moved content ends with a table.
void ensure_cell_ends_with_paragraph(Cell& cell) {
    if (cell.blocks.empty() || is_table_block(cell.blocks.back())) {
        cell.blocks.push_back(new_empty_paragraph_block());
    }
}

// Span before capping: a stored 0 counts as one column.
std::uint32_t raw_span(const CellProps& props) { return props.span == 0 ? 1 : props.span; }

std::uint32_t saturating_add(std::uint32_t a, std::uint32_t b) {
    const std::uint32_t max = std::numeric_limits<std::uint32_t>::max();
    return a > max - b ? max : a + b;
}

std::uint32_t to_span(std::size_t columns) {
    return static_cast<std::uint32_t>(std::min<std::size_t>(columns, std::numeric_limits<std::uint32_t>::max()));
}

}  // namespace

Cell::Cell() = default;
Cell::Cell(const Cell& other) = default;
Cell::Cell(Cell&& other) noexcept = default;
Cell& Cell::operator=(const Cell& other) = default;
Cell& Cell::operator=(Cell&& other) noexcept = default;
Cell::~Cell() = default;
bool Cell::operator==(const Cell&) const = default;

Row::Row() = default;
Row::Row(const Row& other) = default;
Row::Row(Row&& other) noexcept = default;
Row& Row::operator=(const Row& other) = default;
Row& Row::operator=(Row&& other) noexcept = default;
Row::~Row() = default;
bool Row::operator==(const Row&) const = default;

Table::Table() = default;
Table::Table(const Table& other) = default;
Table::Table(Table&& other) noexcept = default;
Table& Table::operator=(const Table& other) = default;
Table& Table::operator=(Table&& other) noexcept = default;
Table::~Table() = default;
bool Table::operator==(const Table&) const = default;

std::size_t effective_span(const CellProps& props) {
    if (props.span == 0) return 1;
    return std::min<std::size_t>(props.span, kMaxGridColumns);
}

Cell Cell::empty() {
    Cell cell;
    cell.props.span = 1;
    cell.blocks.push_back(new_empty_paragraph_block());
    return cell;
}

Table Table::create(std::size_t row_count, std::size_t column_count, float width) {
    const std::size_t nrows = row_count == 0 ? 1 : std::min(row_count, kMaxTableRows);
    const std::size_t ncols = column_count == 0 ? 1 : std::min(column_count, kMaxGridColumns);

    // Any non-finite quotient (NaN or an infinite width) falls back to the
    // narrowest column, as does a quotient below it.
    float column_width = width / static_cast<float>(ncols);
    if (!std::isfinite(column_width) || column_width < kMinNewColumnWidth) column_width = kMinNewColumnWidth;

    Table table;
    table.props.style = "TableGrid";
    table.props.look.header_row = true;
    table.props.look.total_row = false;
    table.props.look.banded_rows = true;
    table.props.look.first_column = true;
    table.props.look.last_column = false;
    table.props.look.banded_columns = false;
    table.grid.assign(ncols, column_width);

    Row row;
    row.cells.reserve(ncols);
    for (std::size_t c = 0; c < ncols; ++c) {
        Cell cell = Cell::empty();
        cell.props.width = column_width;
        row.cells.push_back(std::move(cell));
    }
    // Each row gets its own paragraphs (fresh change stamps) rather than
    // sharing the first row's blocks.
    table.rows.reserve(nrows);
    table.rows.push_back(std::move(row));
    for (std::size_t r = 1; r < nrows; ++r) {
        Row next;
        next.cells.reserve(ncols);
        for (std::size_t c = 0; c < ncols; ++c) {
            Cell cell = Cell::empty();
            cell.props.width = column_width;
            next.cells.push_back(std::move(cell));
        }
        table.rows.push_back(std::move(next));
    }
    return table;
}

std::size_t Table::grid_column_of_cell(std::size_t row, std::size_t cell) const {
    if (row >= rows.size()) return 0;
    const auto& cells = rows[row].cells;
    const std::size_t end = std::min(cell, cells.size());
    std::size_t column = 0;
    for (std::size_t k = 0; k < end; ++k) column += effective_span(cells[k].props);
    return column;
}

std::optional<std::size_t> Table::cell_at_grid_column(std::size_t row, std::size_t column) const {
    if (row >= rows.size()) return std::nullopt;
    const auto& cells = rows[row].cells;
    std::size_t sum = 0;
    for (std::size_t k = 0; k < cells.size(); ++k) {
        sum += effective_span(cells[k].props);
        if (sum > column) return k;
    }
    return std::nullopt;
}

std::size_t Table::grid_column_count() const {
    std::size_t widest = grid.size();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        widest = std::max(widest, grid_column_of_cell(r, rows[r].cells.size()));
    }
    return widest;
}

std::optional<std::pair<std::size_t, std::size_t>> Table::vmerge_extent(std::size_t row, std::size_t cell) const {
    if (row >= rows.size() || cell >= rows[row].cells.size()) return std::nullopt;
    const std::size_t g = grid_column_of_cell(row, cell);

    // The cell of `r` that starts exactly at g, if any.
    auto starting_at_g = [&](std::size_t r) -> const Cell* {
        const auto k = cell_at_grid_column(r, g);
        if (!k || grid_column_of_cell(r, *k) != g) return nullptr;
        return &rows[r].cells[*k];
    };

    std::size_t top = row;
    if (rows[row].cells[cell].props.vmerge == VMerge::Continue) {
        std::size_t r = row;
        while (true) {
            if (r == 0) {
                top = 0;
                break;
            }
            const Cell* above = starting_at_g(r - 1);
            if (above && above->props.vmerge == VMerge::Continue) {
                --r;
                continue;
            }
            top = (above && above->props.vmerge == VMerge::Restart) ? r - 1 : r;
            break;
        }
    }

    const Cell* top_cell = starting_at_g(top);
    if (top_cell && top_cell->props.vmerge == VMerge::None) return std::pair{top, std::size_t{1}};
    std::size_t count = 1;
    for (std::size_t r = top + 1; r < rows.size(); ++r) {
        const Cell* below = starting_at_g(r);
        if (!below || below->props.vmerge != VMerge::Continue) break;
        ++count;
    }
    return std::pair{top, count};
}

void Table::insert_row(std::size_t at, std::size_t template_row) {
    if (rows.empty() || rows.size() >= kMaxTableRows) return;
    const Row& model = rows[std::min(template_row, rows.size() - 1)];
    Row row;
    row.props = model.props;
    row.cells.reserve(model.cells.size());
    for (const Cell& source : model.cells) {
        Cell cell = Cell::empty();
        cell.props = source.props;
        // A new row inside a merged region extends it; it never starts one.
        if (cell.props.vmerge == VMerge::Restart) cell.props.vmerge = VMerge::None;
        row.cells.push_back(std::move(cell));
    }
    const std::size_t index = std::min(at, rows.size());
    rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(index), std::move(row));
}

void Table::delete_row(std::size_t row) {
    if (row >= rows.size()) return;
    for (std::size_t k = 0; k < rows[row].cells.size(); ++k) {
        if (rows[row].cells[k].props.vmerge != VMerge::Restart) continue;
        const std::size_t c = grid_column_of_cell(row, k);
        const auto next = cell_at_grid_column(row + 1, c);
        if (!next) continue;
        Cell& heir = rows[row + 1].cells[*next];
        if (heir.props.vmerge != VMerge::Continue) continue;
        const auto after = cell_at_grid_column(row + 2, c);
        const bool continues = after && rows[row + 2].cells[*after].props.vmerge == VMerge::Continue;
        heir.props.vmerge = continues ? VMerge::Restart : VMerge::None;
    }
    rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(row));
}

void Table::insert_grid_column(std::size_t at) {
    if (grid.size() >= kMaxGridColumns) return;
    const std::size_t i = std::min(at, grid.size());
    float width = kDefaultColumnWidth;
    if (!grid.empty()) width = at < grid.size() ? grid[at] : grid.back();
    grid.insert(grid.begin() + static_cast<std::ptrdiff_t>(i), width);

    for (Row& row : rows) {
        Cell fresh = Cell::empty();
        fresh.props.width = width;
        std::size_t before = 0;
        std::size_t k = 0;
        for (; k < row.cells.size(); ++k) {
            if (before >= i) break;
            const std::size_t span = effective_span(row.cells[k].props);
            if (before + span > i) break;
            before += span;
        }
        if (k == row.cells.size()) {
            row.cells.push_back(std::move(fresh));
        } else if (before >= i) {
            row.cells.insert(row.cells.begin() + static_cast<std::ptrdiff_t>(k), std::move(fresh));
        } else {
            // The cell straddles the new column: it widens instead.
            row.cells[k].props.span = saturating_add(row.cells[k].props.span, 1);
        }
    }
}

void Table::delete_grid_column(std::size_t column) {
    if (grid.size() < 2 || column >= grid.size()) return;
    grid.erase(grid.begin() + static_cast<std::ptrdiff_t>(column));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const auto k = cell_at_grid_column(r, column);
        if (!k) continue;
        Cell& cell = rows[r].cells[*k];
        if (effective_span(cell.props) > 1) {
            cell.props.span -= 1;
        } else {
            rows[r].cells.erase(rows[r].cells.begin() + static_cast<std::ptrdiff_t>(*k));
        }
    }
    std::erase_if(rows, [](const Row& row) { return row.cells.empty(); });
}

void Table::merge_cells_in_row(std::size_t row, std::size_t first, std::size_t last) {
    if (row >= rows.size() || first >= last || last >= rows[row].cells.size()) return;
    auto& cells = rows[row].cells;
    Cell& target = cells[first];
    // A stored 0 covers one column; summing onto it as 0 would lose that column.
    target.props.span = raw_span(target.props);
    for (std::size_t k = first + 1; k <= last; ++k) {
        const Cell& taken = cells[k];
        target.props.span = saturating_add(target.props.span, raw_span(taken.props));
        for (const BlockPtr& block : taken.blocks) {
            if (!is_empty_paragraph(block)) target.blocks.push_back(block);
        }
    }
    cells.erase(cells.begin() + static_cast<std::ptrdiff_t>(first + 1),
                cells.begin() + static_cast<std::ptrdiff_t>(last + 1));
    Cell& merged = cells[first];
    if (merged.blocks.size() >= 2 && is_empty_paragraph(merged.blocks.front())) merged.blocks.erase(0);
    ensure_cell_ends_with_paragraph(merged);
}

void Table::merge_cells(std::size_t first_row, std::size_t last_row, std::size_t first_column,
                        std::size_t last_column) {
    if (rows.empty()) return;
    const std::size_t last_used = std::min(last_row, rows.size() - 1);
    if (last_used < first_row) return;

    for (std::size_t r = first_row; r <= last_used; ++r) {
        const auto i = cell_at_grid_column(r, first_column);
        const auto j = cell_at_grid_column(r, last_column);
        if (!i || !j) continue;
        merge_cells_in_row(r, *i, *j);
        VMerge state = VMerge::Continue;
        if (first_row == last_row) {
            state = VMerge::None;
        } else if (r == first_row) {
            state = VMerge::Restart;
        }
        rows[r].cells[*i].props.vmerge = state;
    }

    if (first_row < last_row && first_row < rows.size()) {
        const auto top = cell_at_grid_column(first_row, first_column);
        if (!top) return;
        for (std::size_t r = first_row + 1; r <= last_used; ++r) {
            const auto k = cell_at_grid_column(r, first_column);
            if (!k) continue;
            BlockList taken = std::move(rows[r].cells[*k].blocks);
            rows[r].cells[*k].blocks = BlockList{new_empty_paragraph_block()};
            rows[first_row].cells[*top].blocks.append(taken);
        }
        ensure_cell_ends_with_paragraph(rows[first_row].cells[*top]);
    }
}

std::vector<std::size_t> Table::split_cell_columns(std::size_t row, std::size_t cell, std::size_t parts) {
    if (row >= rows.size() || cell >= rows[row].cells.size()) return {};
    parts = parts == 0 ? 1 : std::min(parts, kMaxGridColumns);
    const std::size_t span = effective_span(rows[row].cells[cell].props);
    if (parts == 1) return {span};

    const std::size_t h = grid_column_of_cell(row, cell);
    std::size_t m = h + span;
    while (grid.size() < m && grid.size() < kMaxGridColumns) grid.push_back(kDefaultColumnWidth);
    if (grid.size() < m) return {span};

    float total = 0.0f;
    for (std::size_t l = h; l < m; ++l) {
        if (!std::isfinite(grid[l]) || grid[l] <= 0.0f) grid[l] = kDefaultColumnWidth;
        total += grid[l];
    }

    constexpr float kTolerance = 0.01f;
    std::vector<std::size_t> boundaries;
    for (std::size_t p = 1; p < parts; ++p) {
        const float target = static_cast<float>(p) * total / static_cast<float>(parts);
        float u = 0.0f;
        for (std::size_t l = h; l < m; ++l) {
            const float w = grid[l];
            if (l > h && std::fabs(target - u) <= kTolerance) {
                boundaries.push_back(l);  // an existing grid line is reused
                break;
            }
            if (target < u + w - kTolerance) {
                if (target > u + kTolerance && grid.size() < kMaxGridColumns) {
                    grid[l] = target - u;
                    grid.insert(grid.begin() + static_cast<std::ptrdiff_t>(l + 1), w - (target - u));
                    // The grid line is new: every cell over column l now spans one more.
                    std::vector<std::optional<std::size_t>> covering(rows.size());
                    for (std::size_t r = 0; r < rows.size(); ++r) covering[r] = cell_at_grid_column(r, l);
                    for (std::size_t r = 0; r < rows.size(); ++r) {
                        if (!covering[r]) continue;
                        CellProps& props = rows[r].cells[*covering[r]].props;
                        props.span = saturating_add(raw_span(props), 1);
                    }
                    ++m;
                    boundaries.push_back(l + 1);
                }
                break;
            }
            u += w;
        }
    }
    boundaries.erase(std::unique(boundaries.begin(), boundaries.end()), boundaries.end());

    std::vector<std::pair<std::size_t, std::size_t>> pieces;  // [from, to) grid columns
    std::size_t from = h;
    for (std::size_t b : boundaries) {
        if (b > from) pieces.emplace_back(from, b);
        from = std::max(from, b);
    }
    if (m > from) pieces.emplace_back(from, m);

    auto width_of = [&](std::size_t a, std::size_t b) -> std::optional<float> {
        if (b > grid.size()) return std::nullopt;
        float sum = 0.0f;
        for (std::size_t l = a; l < b; ++l) sum += grid[l];
        return sum;
    };

    auto& cells = rows[row].cells;
    std::vector<std::size_t> spans;
    spans.reserve(pieces.size());
    for (std::size_t n = 0; n < pieces.size(); ++n) {
        const auto [a, b] = pieces[n];
        spans.push_back(b - a);
        if (n == 0) {
            cells[cell].props.span = to_span(b - a);
            cells[cell].props.width = width_of(a, b);
        } else {
            Cell piece = Cell::empty();
            piece.props.span = to_span(b - a);
            piece.props.width = width_of(a, b);
            cells.insert(cells.begin() + static_cast<std::ptrdiff_t>(cell + n), std::move(piece));
        }
    }
    return spans;
}

bool Table::split_cell(std::size_t row, std::size_t cell, std::size_t columns, std::size_t row_count) {
    const auto extent = vmerge_extent(row, cell);
    if (!extent) return false;
    const auto [top, region_rows] = *extent;
    const std::size_t g = grid_column_of_cell(row, cell);
    const auto top_cell = cell_at_grid_column(top, g);
    if (!top_cell) return false;
    const std::size_t factor = row_count == 0 ? 1 : std::min(row_count, kMaxTableRows);

    std::vector<std::size_t> rows_to_adjust;
    if (region_rows == 1) {
        if (rows.size() + factor - 1 > kMaxTableRows) return false;
        if (factor >= 2) {
            Row& top_row = rows[top];
            Row model;
            model.props = top_row.props;
            for (std::size_t k = 0; k < top_row.cells.size(); ++k) {
                Cell piece = Cell::empty();
                piece.props = top_row.cells[k].props;
                if (k == *top_cell) {
                    piece.props.vmerge = VMerge::None;
                    top_row.cells[k].props.vmerge = VMerge::None;
                } else {
                    piece.props.vmerge = VMerge::Continue;
                    if (top_row.cells[k].props.vmerge == VMerge::None) top_row.cells[k].props.vmerge = VMerge::Restart;
                }
                model.cells.push_back(std::move(piece));
            }
            for (std::size_t n = 1; n < factor; ++n) {
                Row copy = model;
                // Fresh paragraphs per row, so no two cells share one block.
                for (Cell& c : copy.cells) c.blocks = BlockList{new_empty_paragraph_block()};
                rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(top + n), std::move(copy));
                rows_to_adjust.push_back(top + n);
            }
        }
    } else {
        if (region_rows % factor != 0) return false;
        if (factor >= 2) {
            const std::size_t per_group = region_rows / factor;
            for (std::size_t k = 0; k < region_rows; ++k) {
                const auto c = cell_at_grid_column(top + k, g);
                if (!c) continue;
                VMerge state = VMerge::Continue;
                if (per_group == 1) {
                    state = VMerge::None;
                } else if (k % per_group == 0) {
                    state = VMerge::Restart;
                }
                rows[top + k].cells[*c].props.vmerge = state;
            }
        }
        for (std::size_t k = 1; k < region_rows; ++k) rows_to_adjust.push_back(top + k);
    }

    if (columns < 2) return true;
    const VMerge top_state = rows[top].cells[*top_cell].props.vmerge;
    const std::vector<std::size_t> spans = split_cell_columns(top, *top_cell, std::min(columns, kMaxGridColumns));
    for (std::size_t n = 1; n < spans.size(); ++n) rows[top].cells[*top_cell + n].props.vmerge = top_state;

    std::size_t spans_total = 0;
    for (std::size_t s : spans) spans_total += s;

    for (std::size_t r : rows_to_adjust) {
        const auto k = cell_at_grid_column(r, g);
        if (!k || grid_column_of_cell(r, *k) != g) continue;
        auto& cells = rows[r].cells;
        if (effective_span(cells[*k].props) != spans_total) continue;
        const VMerge state = cells[*k].props.vmerge;
        std::size_t column = g;
        for (std::size_t n = 0; n < spans.size(); ++n) {
            Cell& piece = n == 0 ? cells[*k] : *cells.insert(cells.begin() + static_cast<std::ptrdiff_t>(*k + n), Cell::empty());
            piece.props.span = to_span(spans[n]);
            piece.props.vmerge = state;
            const std::size_t end = column + spans[n];
            if (end <= grid.size()) {
                float width = 0.0f;
                for (std::size_t l = column; l < end; ++l) width += grid[l];
                piece.props.width = width;
            } else {
                piece.props.width.reset();
            }
            column = end;
        }
    }
    return true;
}

}  // namespace quiltavel::doc
