#include "doc/table.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "doc/block.hpp"
#include "doc/paragraph.hpp"

namespace quiltavel::doc::table_test {
namespace {

BlockPtr para_block(const std::string& text) { return make_block(Paragraph::create(text, CharProps{})); }

// A cell holding one paragraph per text; "" gives an empty paragraph.
Cell text_cell(const std::vector<std::string>& texts, std::uint32_t span = 1) {
    Cell cell;
    cell.props.span = span;
    for (const auto& t : texts) cell.blocks.push_back(para_block(t));
    return cell;
}

// The texts of a cell's blocks; a table block reads as "<table>".
std::vector<std::string> texts_of(const Cell& cell) {
    std::vector<std::string> out;
    for (const BlockPtr& b : cell.blocks) out.push_back(b->para() ? b->para()->text : std::string("<table>"));
    return out;
}

bool ends_with_paragraph(const Cell& cell) { return !cell.blocks.empty() && cell.blocks.back()->is_para(); }

Table table_of(std::vector<std::vector<Cell>> rows, std::vector<float> grid) {
    Table t;
    t.grid = std::move(grid);
    for (auto& cells : rows) {
        Row row;
        row.cells = std::move(cells);
        t.rows.push_back(std::move(row));
    }
    return t;
}

// A column of one-span cells, `count` rows tall, with the given vmerge states.
Table vertical(const std::vector<VMerge>& states) {
    std::vector<std::vector<Cell>> rows;
    for (std::size_t r = 0; r < states.size(); ++r) {
        Cell cell = text_cell({"r" + std::to_string(r)});
        cell.props.vmerge = states[r];
        rows.push_back({std::move(cell)});
    }
    return table_of(std::move(rows), {100.0f});
}

std::vector<VMerge> states_of(const Table& t, std::size_t cell = 0) {
    std::vector<VMerge> out;
    for (const Row& r : t.rows) out.push_back(r.cells.at(cell).props.vmerge);
    return out;
}

// ---- construction ----

TEST(TableCreate, CountsAreClampedAndFloored) {
    Table one = Table::create(0, 0, 500.0f);
    ASSERT_EQ(one.rows.size(), 1u);
    ASSERT_EQ(one.rows[0].cells.size(), 1u);
    EXPECT_EQ(one.grid, std::vector<float>{500.0f});

    Table wide = Table::create(3, 200, 600.0f);
    EXPECT_EQ(wide.rows.size(), 3u);
    ASSERT_EQ(wide.grid.size(), 63u);
    EXPECT_FLOAT_EQ(wide.grid[0], 600.0f / 63.0f);
    EXPECT_EQ(wide.rows[2].cells.size(), 63u);

    Table narrow = Table::create(2, 10, 20.0f);
    EXPECT_EQ(narrow.grid, std::vector<float>(10, 6.0f));

    EXPECT_EQ(Table::create(40000, 1, 72.0f).rows.size(), 32767u);
}

TEST(TableCreate, EveryNonFiniteWidthGivesTheNarrowestColumn) {
    const float cases[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity(), -50.0f};
    for (float width : cases) {
        Table t = Table::create(1, 4, width);
        EXPECT_EQ(t.grid, std::vector<float>(4, 6.0f)) << width;
        for (const Cell& c : t.rows[0].cells) {
            ASSERT_TRUE(c.props.width.has_value());
            EXPECT_EQ(*c.props.width, 6.0f) << width;
        }
    }
}

TEST(TableCreate, PropsRowsAndCells) {
    Table t = Table::create(2, 3, 300.0f);
    EXPECT_EQ(t.props.style, std::optional<std::string>("TableGrid"));
    EXPECT_TRUE(t.props.look.header_row);
    EXPECT_FALSE(t.props.look.total_row);
    EXPECT_TRUE(t.props.look.banded_rows);
    EXPECT_TRUE(t.props.look.first_column);
    EXPECT_FALSE(t.props.look.last_column);
    EXPECT_FALSE(t.props.look.banded_columns);
    EXPECT_EQ(t.props.width, std::nullopt);
    EXPECT_EQ(t.controls, ControlWrap{});
    for (const Row& row : t.rows) {
        EXPECT_EQ(row.props, RowProps{});
        for (const Cell& c : row.cells) {
            EXPECT_EQ(c.props.span, 1u);
            EXPECT_EQ(c.props.width, std::optional<float>(100.0f));
            ASSERT_EQ(c.blocks.size(), 1u);
            ASSERT_TRUE(c.blocks[0]->is_para());
            EXPECT_TRUE(c.blocks[0]->para()->text.empty());
        }
    }
    // Cells do not share one paragraph block.
    EXPECT_NE(t.rows[0].cells[0].blocks[0].get(), t.rows[1].cells[0].blocks[0].get());
}

TEST(TableCell, EmptyCell) {
    Cell c = Cell::empty();
    CellProps expected;
    expected.span = 1;
    EXPECT_EQ(c.props, expected);
    EXPECT_EQ(c.controls, ControlWrap{});
    ASSERT_EQ(c.blocks.size(), 1u);
    EXPECT_EQ(*c.blocks[0]->para(), Paragraph::empty());
}

// ---- grid arithmetic ----

TEST(TableGrid, EffectiveSpans) {
    Table t = table_of({{text_cell({"a"}, 0), text_cell({"b"}, 1), text_cell({"c"}, 100)}}, {});
    EXPECT_EQ(t.grid_column_of_cell(0, 0), 0u);
    EXPECT_EQ(t.grid_column_of_cell(0, 1), 1u);
    EXPECT_EQ(t.grid_column_of_cell(0, 2), 2u);
    EXPECT_EQ(t.grid_column_of_cell(0, 9), 65u);  // past the end counts the whole row
    EXPECT_EQ(t.grid_column_of_cell(5, 0), 0u);
    EXPECT_EQ(t.cell_at_grid_column(0, 0), std::optional<std::size_t>(0));
    EXPECT_EQ(t.cell_at_grid_column(0, 1), std::optional<std::size_t>(1));
    EXPECT_EQ(t.cell_at_grid_column(0, 64), std::optional<std::size_t>(2));
    EXPECT_EQ(t.cell_at_grid_column(0, 65), std::nullopt);
    EXPECT_EQ(t.cell_at_grid_column(3, 0), std::nullopt);
    EXPECT_EQ(t.grid_column_count(), 65u);
    EXPECT_EQ(t.rows[0].cells[2].props.span, 100u);  // only the effective value is capped

    Table no_rows;
    no_rows.grid = {10, 20, 30};
    EXPECT_EQ(no_rows.grid_column_count(), 3u);
}

// ---- rows ----

TEST(TableRows, InsertRowCopiesTemplateShapeWithEmptyCells) {
    Table t = table_of({{text_cell({"a"}, 2), text_cell({"b"})}, {text_cell({"c"}), text_cell({"d"}), text_cell({"e"})}},
                       {10, 10, 10});
    t.rows[0].props.header = true;
    t.rows[0].cells[0].props.vmerge = VMerge::Restart;
    t.rows[0].cells[1].props.vmerge = VMerge::Continue;
    t.insert_row(5, 0);
    ASSERT_EQ(t.rows.size(), 3u);
    const Row& added = t.rows[2];
    EXPECT_TRUE(added.props.header);
    ASSERT_EQ(added.cells.size(), 2u);
    EXPECT_EQ(added.cells[0].props.span, 2u);
    EXPECT_EQ(added.cells[0].props.vmerge, VMerge::None);
    EXPECT_EQ(added.cells[1].props.vmerge, VMerge::Continue);
    EXPECT_EQ(texts_of(added.cells[0]), std::vector<std::string>{""});

    Table empty;
    empty.insert_row(0, 0);
    EXPECT_TRUE(empty.rows.empty());
}

TEST(TableRows, DeleteRowRepairsVerticalMerges) {
    Table three = vertical({VMerge::Restart, VMerge::Continue, VMerge::Continue});
    three.delete_row(0);
    EXPECT_EQ(states_of(three), (std::vector<VMerge>{VMerge::Restart, VMerge::Continue}));

    Table two = vertical({VMerge::Restart, VMerge::Continue});
    two.delete_row(0);
    EXPECT_EQ(states_of(two), std::vector<VMerge>{VMerge::None});

    Table same = vertical({VMerge::None, VMerge::None});
    same.delete_row(7);
    EXPECT_EQ(same.rows.size(), 2u);
}

TEST(TableRows, VmergeExtent) {
    Table t = vertical({VMerge::None, VMerge::Restart, VMerge::Continue, VMerge::Continue, VMerge::None});
    using Extent = std::optional<std::pair<std::size_t, std::size_t>>;
    EXPECT_EQ(t.vmerge_extent(0, 0), (Extent{{0, 1}}));
    EXPECT_EQ(t.vmerge_extent(1, 0), (Extent{{1, 3}}));
    EXPECT_EQ(t.vmerge_extent(3, 0), (Extent{{1, 3}}));
    EXPECT_EQ(t.vmerge_extent(4, 0), (Extent{{4, 1}}));
    EXPECT_EQ(t.vmerge_extent(9, 0), std::nullopt);
    EXPECT_EQ(t.vmerge_extent(0, 3), std::nullopt);

    // A Continue under a None cell starts its own region.
    Table orphan = vertical({VMerge::None, VMerge::Continue, VMerge::Continue});
    EXPECT_EQ(orphan.vmerge_extent(2, 0), (Extent{{1, 2}}));
    // Continue cells up to row 0 make row 0 the top.
    Table from_top = vertical({VMerge::Continue, VMerge::Continue});
    EXPECT_EQ(from_top.vmerge_extent(1, 0), (Extent{{0, 2}}));
}

// ---- grid columns ----

TEST(TableColumns, InsertGridColumn) {
    Table t = table_of({{text_cell({"a"}), text_cell({"b"}, 2)}, {}}, {10, 20, 30});
    t.insert_grid_column(2);  // inside the spanning cell: it widens
    EXPECT_EQ(t.grid, (std::vector<float>{10, 20, 30, 30}));
    ASSERT_EQ(t.rows[0].cells.size(), 2u);
    EXPECT_EQ(t.rows[0].cells[1].props.span, 3u);
    ASSERT_EQ(t.rows[1].cells.size(), 1u);  // a row without cells gets one
    EXPECT_EQ(t.rows[1].cells[0].props.width, std::optional<float>(30.0f));

    t.insert_grid_column(1);  // at a cell boundary: a new cell before "b"
    EXPECT_EQ(t.grid, (std::vector<float>{10, 20, 20, 30, 30}));
    EXPECT_EQ(texts_of(t.rows[0].cells[1]), std::vector<std::string>{""});
    EXPECT_EQ(t.rows[0].cells[1].props.width, std::optional<float>(20.0f));
    EXPECT_EQ(texts_of(t.rows[0].cells[2]), std::vector<std::string>{"b"});

    t.insert_grid_column(99);  // past the end: appended, width of the last column
    EXPECT_EQ(t.grid.back(), 30.0f);
    EXPECT_EQ(t.grid.size(), 6u);

    Table empty_grid = table_of({{}}, {});
    empty_grid.insert_grid_column(0);
    EXPECT_EQ(empty_grid.grid, std::vector<float>{72.0f});

    Table full = Table::create(1, 63, 630.0f);
    full.insert_grid_column(0);
    EXPECT_EQ(full.grid.size(), 63u);
    EXPECT_EQ(full.rows[0].cells.size(), 63u);
}

TEST(TableColumns, DeleteGridColumn) {
    Table t = table_of({{text_cell({"a"}), text_cell({"b"}, 2)}, {text_cell({"c"}, 3)}, {text_cell({"d"})}},
                       {10, 20, 30});
    t.delete_grid_column(2);
    EXPECT_EQ(t.grid, (std::vector<float>{10, 20}));
    EXPECT_EQ(t.rows[0].cells[1].props.span, 1u);
    EXPECT_EQ(t.rows[1].cells[0].props.span, 2u);
    t.delete_grid_column(0);  // the row whose only cell goes disappears
    ASSERT_EQ(t.rows.size(), 2u);
    EXPECT_EQ(texts_of(t.rows[0].cells[0]), std::vector<std::string>{"b"});
    EXPECT_EQ(t.rows[1].cells[0].props.span, 1u);
    t.delete_grid_column(0);  // never the last column
    EXPECT_EQ(t.grid, std::vector<float>{20});
    t.delete_grid_column(5);
    EXPECT_EQ(t.rows.size(), 2u);
}

// ---- merging ----

TEST(TableMerge, MergeInRowDropsEmptyParagraphs) {
    struct Case {
        std::vector<std::string> first, second, expected;
    };
    const Case cases[] = {
        {{"", "A"}, {"B"}, {"A", "B"}},
        {{"A"}, {"", "B", ""}, {"A", "B"}},
        {{""}, {""}, {""}},
        {{""}, {"B"}, {"B"}},
    };
    for (const Case& c : cases) {
        Table t = table_of({{text_cell(c.first), text_cell(c.second, 2)}}, {10, 10, 10});
        t.merge_cells_in_row(0, 0, 1);
        ASSERT_EQ(t.rows[0].cells.size(), 1u);
        EXPECT_EQ(texts_of(t.rows[0].cells[0]), c.expected);
        EXPECT_EQ(t.rows[0].cells[0].props.span, 3u);
    }
}

TEST(TableMerge, MergeInRowIgnoresBadRanges) {
    Table t = table_of({{text_cell({"a"}), text_cell({"b"})}}, {10, 10});
    const Table before = t;
    t.merge_cells_in_row(0, 1, 1);
    t.merge_cells_in_row(0, 1, 0);
    t.merge_cells_in_row(0, 0, 2);
    t.merge_cells_in_row(3, 0, 1);
    EXPECT_EQ(t, before);
}

TEST(TableMerge, StoredZeroSpanCountsAsOneColumn) {
    Table t = table_of({{text_cell({"a"}, 0), text_cell({"b"}, 0)}}, {10, 10});
    t.merge_cells_in_row(0, 0, 1);
    EXPECT_EQ(t.rows[0].cells[0].props.span, 2u);
    EXPECT_EQ(t.grid_column_count(), 2u);
}

TEST(TableMerge, RectangleMergeStacksContentInTopCell) {
    Table t = table_of({{text_cell({"a"}), text_cell({"b"})},
                        {text_cell({"c"}), text_cell({"d"})},
                        {text_cell({"e"}), text_cell({"f"})}},
                       {10, 10});
    t.merge_cells(0, 2, 0, 1);
    for (const Row& r : t.rows) ASSERT_EQ(r.cells.size(), 1u);
    EXPECT_EQ(states_of(t), (std::vector<VMerge>{VMerge::Restart, VMerge::Continue, VMerge::Continue}));
    EXPECT_EQ(texts_of(t.rows[0].cells[0]), (std::vector<std::string>{"a", "b", "c", "d", "e", "f"}));
    EXPECT_EQ(texts_of(t.rows[1].cells[0]), std::vector<std::string>{""});
    EXPECT_EQ(texts_of(t.rows[2].cells[0]), std::vector<std::string>{""});
    EXPECT_EQ(t.rows[0].cells[0].props.span, 2u);

    Table single = table_of({{text_cell({"a"}), text_cell({"b"})}}, {10, 10});
    single.merge_cells(0, 0, 0, 1);
    EXPECT_EQ(single.rows[0].cells[0].props.vmerge, VMerge::None);
    EXPECT_EQ(texts_of(single.rows[0].cells[0]), (std::vector<std::string>{"a", "b"}));
}

// Merges move whole block lists between cells; the cell that receives them
// must still end with a paragraph and never be empty.
TEST(TableMerge, MergedCellNeverEndsWithTableOrIsEmpty) {
    auto nested_cell = [] {
        Cell cell;
        cell.props.span = 1;
        cell.blocks.push_back(make_block(Table::create(1, 1, 50.0f)));
        cell.blocks.push_back(para_block(""));
        return cell;
    };
    // In a row: the trailing empty paragraph of the second cell is dropped.
    Table row_merge = table_of({{text_cell({""}), nested_cell()}}, {10, 10});
    row_merge.merge_cells_in_row(0, 0, 1);
    const Cell& merged = row_merge.rows[0].cells[0];
    EXPECT_TRUE(ends_with_paragraph(merged));
    EXPECT_EQ(texts_of(merged).front(), "<table>");

    // Both cells with no blocks at all.
    Cell bare;
    bare.props.span = 1;
    Table bare_merge = table_of({{bare, bare}}, {10, 10});
    bare_merge.merge_cells_in_row(0, 0, 1);
    EXPECT_TRUE(ends_with_paragraph(bare_merge.rows[0].cells[0]));

    // Vertically: the lower cell's list ends with a table.
    Cell lower;
    lower.props.span = 1;
    lower.blocks.push_back(para_block("x"));
    lower.blocks.push_back(make_block(Table::create(1, 1, 50.0f)));
    Table column = table_of({{text_cell({"top"})}, {lower}}, {10});
    column.merge_cells(0, 1, 0, 0);
    EXPECT_TRUE(ends_with_paragraph(column.rows[0].cells[0]));
    EXPECT_EQ(texts_of(column.rows[0].cells[0]), (std::vector<std::string>{"top", "x", "<table>", ""}));
    EXPECT_EQ(texts_of(column.rows[1].cells[0]), std::vector<std::string>{""});
}

// ---- splitting ----

TEST(TableSplit, ReusesExistingGridLines) {
    Table t = table_of({{text_cell({"a"}, 3)}, {text_cell({"b"}), text_cell({"c"}), text_cell({"d"})}}, {30, 30, 30});
    const auto spans = t.split_cell_columns(0, 0, 3);
    EXPECT_EQ(spans, (std::vector<std::size_t>{1, 1, 1}));
    EXPECT_EQ(t.grid, (std::vector<float>{30, 30, 30}));
    ASSERT_EQ(t.rows[0].cells.size(), 3u);
    EXPECT_EQ(texts_of(t.rows[0].cells[0]), std::vector<std::string>{"a"});
    EXPECT_EQ(t.rows[0].cells[2].props.width, std::optional<float>(30.0f));
    EXPECT_EQ(t.rows[1].cells.size(), 3u);
}

TEST(TableSplit, SplitsAGridColumnAndWidensOtherRows) {
    Table t = table_of({{text_cell({"a"}), text_cell({"b"})}, {text_cell({"c"}), text_cell({"d"})}}, {90, 50});
    const auto spans = t.split_cell_columns(0, 0, 2);
    EXPECT_EQ(spans, (std::vector<std::size_t>{1, 1}));
    EXPECT_EQ(t.grid, (std::vector<float>{45, 45, 50}));
    ASSERT_EQ(t.rows[0].cells.size(), 3u);
    EXPECT_EQ(t.rows[0].cells[0].props.width, std::optional<float>(45.0f));
    EXPECT_EQ(t.rows[1].cells[0].props.span, 2u);
    EXPECT_EQ(t.rows[1].cells[1].props.span, 1u);

    EXPECT_TRUE(t.split_cell_columns(0, 9, 2).empty());
    EXPECT_EQ(t.split_cell_columns(1, 0, 1), std::vector<std::size_t>{2});
}

TEST(TableSplit, SplitCellRegroupsVerticalMerges) {
    Table t = vertical({VMerge::Restart, VMerge::Continue, VMerge::Continue, VMerge::Continue});
    EXPECT_FALSE(t.split_cell(0, 0, 1, 3));
    EXPECT_EQ(states_of(t), (std::vector<VMerge>{VMerge::Restart, VMerge::Continue, VMerge::Continue,
                                                 VMerge::Continue}));
    EXPECT_TRUE(t.split_cell(2, 0, 1, 2));
    EXPECT_EQ(states_of(t), (std::vector<VMerge>{VMerge::Restart, VMerge::Continue, VMerge::Restart,
                                                 VMerge::Continue}));
}

TEST(TableSplit, SplitSingleRowCellIntoRowsAndColumns) {
    Table t = table_of({{text_cell({"a"}), text_cell({"b"})}}, {80, 40});
    ASSERT_TRUE(t.split_cell(0, 0, 2, 2));
    ASSERT_EQ(t.rows.size(), 2u);
    EXPECT_EQ(t.grid, (std::vector<float>{40, 40, 40}));
    // Top row: the split cell in two pieces, the neighbour now starts a merge.
    ASSERT_EQ(t.rows[0].cells.size(), 3u);
    EXPECT_EQ(texts_of(t.rows[0].cells[0]), std::vector<std::string>{"a"});
    EXPECT_EQ(t.rows[0].cells[0].props.vmerge, VMerge::None);
    EXPECT_EQ(t.rows[0].cells[1].props.vmerge, VMerge::None);
    EXPECT_EQ(t.rows[0].cells[2].props.vmerge, VMerge::Restart);
    // New row: the same pieces, and a Continue cell under the neighbour.
    ASSERT_EQ(t.rows[1].cells.size(), 3u);
    EXPECT_EQ(t.rows[1].cells[0].props.span, 1u);
    EXPECT_EQ(t.rows[1].cells[1].props.span, 1u);
    EXPECT_EQ(t.rows[1].cells[0].props.width, std::optional<float>(40.0f));
    EXPECT_EQ(t.rows[1].cells[2].props.vmerge, VMerge::Continue);
    for (const Row& r : t.rows) {
        for (const Cell& c : r.cells) EXPECT_TRUE(ends_with_paragraph(c));
    }
    EXPECT_FALSE(t.split_cell(5, 0, 2, 2));
}

}  // namespace
}  // namespace quiltavel::doc::table_test
