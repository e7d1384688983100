#include "layout/table/table_layout.hpp"

#include <cmath>
#include <map>

#include <gtest/gtest.h>

#include "layout/table/table_test_support.hpp"

namespace quiltavel::layout::table_layout_test {
namespace {

using table_test::grid_table;
using table_test::para_with_lines;

// Block layout stand-in: every paragraph becomes one Lines item whose lines
// are 10 pt high, one line per character of its text, each line as long as
// `line_width` (or the layout width when that is shorter). Counts layouts in
// a counter that save/restore put back.
class FakeHost final : public TableLayoutHost {
public:
    doc::Document document_;
    std::optional<float> pct_base;
    float line_width = 50.0f;
    int counter = 0;
    std::vector<float> widths;  // width of every layout call
    std::vector<doc::BlockPath> paths;
    std::vector<bool> had_base;
    std::optional<std::vector<ContentWidth>> contents;

    const doc::Document& document() const override { return document_; }
    std::optional<float> table_pct_base() const override { return pct_base; }

    CellContent layout_cell_blocks(doc::StoryRef story, const doc::BlockList& blocks, const doc::BlockPath& path,
                                   float width, const CellBase* base, std::uint64_t) override {
        ++counter;
        widths.push_back(width);
        paths.push_back(path);
        had_base.push_back(base != nullptr);
        CellContent out;
        for (std::size_t b = 0; b < blocks.size(); ++b) {
            const doc::Paragraph* para = blocks[b]->para();
            if (para == nullptr) continue;
            std::vector<float> heights(para->text.size(), 10.0f);
            auto laid = para_with_lines(heights, true, std::min(line_width, width));
            doc::BlockPath block_path = path;
            block_path.push_back(static_cast<std::uint32_t>(b));
            PageItem item = table_test::lines_item(laid, 0, heights.size(), 0.0f, out.height, block_path);
            item.get_if<PageItem::Lines>()->story = story;
            out.items.push_back(std::move(item));
            out.height += 10.0f * static_cast<float>(heights.size());
        }
        return out;
    }
    std::any save_block_state() const override { return counter; }
    void restore_block_state(const std::any& state) override { counter = std::any_cast<int>(state); }
    std::optional<std::vector<ContentWidth>> column_content_widths(const doc::Table&, const doc::ResolvedTableStyle*,
                                                                   std::uint64_t) override {
        return contents;
    }
};

TableLayout lay_out(FakeHost& host, const doc::Table& table, float available = 400.0f) {
    return layout_table(host, doc::StoryRef::body(), table, doc::BlockPath{3}, available, 1);
}

template <class T>
std::vector<const T*> items_of(const RowLayout& row) {
    std::vector<const T*> out;
    for (const PageItem& item : row.items) {
        if (const T* p = item.get_if<T>()) out.push_back(p);
    }
    return out;
}

void no_margins(doc::Table& table) { table.props.cell_margins = MarginRecord{0.0f, 0.0f, 0.0f, 0.0f}; }

TEST(LayoutTable, TableWithoutRowsStillSized) {
    FakeHost host;
    doc::Table table;
    table.grid = {100.0f, 50.0f};
    table.props.fixed = true;
    const TableLayout laid = lay_out(host, table);
    EXPECT_TRUE(laid.rows.empty());
    EXPECT_FLOAT_EQ(laid.width, 150.0f);
}

TEST(LayoutTable, RowWithoutCellsIsFourHigh) {
    FakeHost host;
    doc::Table table = grid_table(1, 1, 100.0f);
    table.rows[0].cells.clear();
    const TableLayout laid = lay_out(host, table);
    ASSERT_EQ(laid.rows.size(), 1u);
    EXPECT_TRUE(laid.rows[0].items.empty());
    EXPECT_TRUE(laid.rows[0].cells.empty());
    EXPECT_FLOAT_EQ(laid.rows[0].height, 4.0f);
}

TEST(LayoutTable, CellContentPlacedInsideMarginsWithPaths) {
    FakeHost host;
    doc::Table table = grid_table(1, 2, 100.0f, "ab");
    table.props.cell_margins = MarginRecord{2.0f, 5.0f, 3.0f, 6.0f};
    const TableLayout laid = lay_out(host, table);
    ASSERT_EQ(laid.rows.size(), 1u);
    const RowLayout& row = laid.rows[0];
    EXPECT_FLOAT_EQ(row.height, 25.0f);  // 20 of text + 2 + 3
    EXPECT_FLOAT_EQ(row.bottom_pad, 3.0f);
    EXPECT_EQ(host.widths, (std::vector<float>{89.0f, 89.0f}));
    EXPECT_EQ(host.paths[1], (doc::BlockPath{3, 0, 1}));
    const auto lines = items_of<PageItem::Lines>(row);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_FLOAT_EQ(lines[1]->x, 105.0f);
    EXPECT_FLOAT_EQ(lines[1]->y, 2.0f);
    ASSERT_EQ(row.cells.size(), 2u);
    EXPECT_EQ(row.cells[1].content_bottom, 22.0f);
    EXPECT_FLOAT_EQ(row.cells[1].content_top, 2.0f);
    // Each cell's range ends with its own Cell item.
    for (std::size_t c = 0; c < row.cells.size(); ++c) {
        const auto* box = row.items[row.cells[c].end - 1].get_if<PageItem::Cell>();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->cell, c);
        EXPECT_EQ(box->table, (doc::BlockPath{3}));
    }
}

// A row that leaves its first grid column empty places its cells from the
// second column on: the last cell keeps the last column's full width.
TEST(LayoutTable, GridColumnsSkippedBeforeARow) {
    FakeHost host;
    doc::Table table = grid_table(2, 3, 100.0f, "ab");
    table.props.fixed = true;
    no_margins(table);
    table.rows[1].cells.pop_back();
    table.rows[1].props.grid_before = 1;
    const TableLayout laid = lay_out(host, table);
    EXPECT_FLOAT_EQ(laid.width, 300.0f);
    ASSERT_EQ(laid.rows.size(), 2u);
    const auto lines = items_of<PageItem::Lines>(laid.rows[1]);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_FLOAT_EQ(lines[0]->x, 100.0f);
    EXPECT_FLOAT_EQ(lines[1]->x, 200.0f);
    // Both cells of the row laid out at a column's width.
    EXPECT_EQ(std::vector<float>(host.widths.end() - 2, host.widths.end()), (std::vector<float>{100.0f, 100.0f}));
    // The row counts its skipped column in the grid it covers.
    EXPECT_EQ(row_grid_width(table.rows[1]), 3u);
    table.rows[1].props.grid_before = 500;
    EXPECT_EQ(row_first_column(table.rows[1]), 63u);
}

TEST(LayoutTable, RowHeightRules) {
    struct Case {
        doc::HeightRule rule;
        float height;
        std::string text;
        float expected;
        bool clip;
    };
    const Case cases[] = {
        {doc::HeightRule::Exact, 20.0f, "abcdef", 23.0f, true},  // 60 of text is clipped
        {doc::HeightRule::Exact, 20.0f, "a", 23.0f, false},
        {doc::HeightRule::AtLeast, 20.0f, "a", 25.0f, false},    // 20 + overhead 2 + 3
        {doc::HeightRule::AtLeast, 20.0f, "abc", 35.0f, false},  // content decides
        {doc::HeightRule::Auto, 0.0f, "", 5.0f, false},
    };
    for (const Case& c : cases) {
        FakeHost host;
        doc::Table table = grid_table(1, 1, 100.0f, c.text);
        table.props.cell_margins = MarginRecord{2.0f, 0.0f, 3.0f, 0.0f};
        table.rows[0].props.height_rule = c.rule;
        if (c.height > 0.0f) table.rows[0].props.height = c.height;
        const TableLayout laid = lay_out(host, table);
        EXPECT_FLOAT_EQ(laid.rows[0].height, c.expected) << c.text;
        EXPECT_EQ(items_of<PageItem::Cell>(laid.rows[0]).front()->clip, c.clip) << c.text;
    }
}

TEST(LayoutTable, HiddenEndMarksCollapseTheRow) {
    FakeHost host;
    doc::Table table = grid_table(1, 2, 100.0f, "");
    no_margins(table);
    EXPECT_FLOAT_EQ(lay_out(host, table).rows[0].height, 4.0f);
    for (auto& cell : table.rows[0].cells) cell.props.hide_mark = true;
    EXPECT_FLOAT_EQ(lay_out(host, table).rows[0].height, 0.0f);
}

TEST(LayoutTable, VerticalMergeGrowsTheLastRow) {
    FakeHost host;
    doc::Table table = grid_table(3, 2, 100.0f, "aa");  // rows of 20
    no_margins(table);
    table.rows[0].cells[0] = table_test::text_cell(std::string(10, 'x'));  // needs 100
    table.rows[0].cells[0].props.vmerge = doc::VMerge::Restart;
    table.rows[0].cells[0].props.shading = doc::Rgb{9, 9, 9};
    doc::Borders own;
    own.bottom = doc::Border{doc::BorderStyle::Single, 1.0f, std::nullopt, 0.0f};
    table.rows[0].cells[0].props.borders = own;  // hidden while the merge goes on
    table.rows[1].cells[0].props.vmerge = doc::VMerge::Continue;
    table.rows[2].cells[0].props.vmerge = doc::VMerge::Continue;
    doc::Borders borders;
    borders.top = doc::Border{doc::BorderStyle::Single, 1.0f, std::nullopt, 0.0f};
    borders.bottom = borders.top;
    table.props.borders = borders;
    const TableLayout laid = lay_out(host, table);
    ASSERT_EQ(laid.rows.size(), 3u);
    // The top border reserves 1 pt above row 0's content, the bottom border
    // 1 pt below the last row's; the merged cell needs 100 + 1.
    EXPECT_FLOAT_EQ(laid.rows[0].height, 21.0f);
    EXPECT_FLOAT_EQ(laid.rows[1].height, 20.0f);
    EXPECT_FLOAT_EQ(laid.rows[2].height, 60.0f);

    const auto fills = items_of<PageItem::Fill>(laid.rows[0]);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_FLOAT_EQ(fills[0]->rect.h, 101.0f);
    EXPECT_FLOAT_EQ(items_of<PageItem::Cell>(laid.rows[0])[0]->rect.h, 101.0f);

    const RowLayout& covered_row = laid.rows[1];
    const auto* covered = covered_row.items[covered_row.cells[0].start].get_if<PageItem::Cell>();
    ASSERT_NE(covered, nullptr);  // no fill, no content, no top rule before it
    EXPECT_TRUE(covered->covered);
    EXPECT_FALSE(covered_row.cells[0].content_bottom.has_value());
    // The restart cell draws no bottom line; the last covered cell does.
    const auto rules_of_cell = [](const RowLayout& row, std::size_t c) {
        std::vector<const PageItem::Rule*> out;
        for (auto k = row.cells[c].start; k < row.cells[c].end; ++k) {
            if (const auto* rule = row.items[k].get_if<PageItem::Rule>()) out.push_back(rule);
        }
        return out;
    };
    EXPECT_EQ(rules_of_cell(laid.rows[0], 0).size(), 1u);  // top only
    EXPECT_EQ(rules_of_cell(laid.rows[1], 0).size(), 0u);
    const auto last = rules_of_cell(laid.rows[2], 0);
    ASSERT_EQ(last.size(), 1u);
    EXPECT_FLOAT_EQ(last[0]->y0, laid.rows[2].height);
}

TEST(LayoutTable, VerticalAlignmentMovesContent) {
    struct Case {
        doc::VAlign align;
        float offset;
    };
    for (const Case& c : {Case{doc::VAlign::Top, 0.0f}, Case{doc::VAlign::Center, 10.0f},
                          Case{doc::VAlign::Bottom, 20.0f}}) {
        FakeHost host;
        doc::Table table = grid_table(1, 2, 100.0f, "a");
        no_margins(table);
        table.rows[0].cells[1] = table_test::text_cell("abc");  // 30 pt row
        table.rows[0].cells[0].props.valign = c.align;
        const TableLayout laid = lay_out(host, table);
        EXPECT_FLOAT_EQ(items_of<PageItem::Lines>(laid.rows[0])[0]->y, c.offset);
        EXPECT_EQ(laid.rows[0].cells[0].content_bottom, c.offset + 10.0f);
    }
}

TEST(LayoutTable, VisualBidiMirrorsCellBoxes) {
    FakeHost host;
    doc::Table table = grid_table(1, 2, 100.0f, "a");
    table.grid = {100.0f, 50.0f};
    table.props.bidi_visual = true;
    table.props.fixed = true;
    const TableLayout laid = lay_out(host, table);
    const auto cells = items_of<PageItem::Cell>(laid.rows[0]);
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0]->cell, 0u);
    EXPECT_FLOAT_EQ(cells[0]->rect.x, 50.0f);
    EXPECT_FLOAT_EQ(cells[0]->rect.w, 100.0f);
    EXPECT_FLOAT_EQ(cells[1]->rect.x, 0.0f);
}

TEST(LayoutTable, RotatedCellUsesMeasuredLineLength) {
    FakeHost host;
    host.line_width = 100.0f;
    doc::Table table = grid_table(1, 1, 100.0f, "ab");
    no_margins(table);
    table.rows[0].cells[0].props.text_direction = doc::TextDirection::Up;
    const TableLayout laid = lay_out(host, table);
    EXPECT_FLOAT_EQ(laid.rows[0].height, 100.5f);
    // Trial at 648, then the real layout at 100.5; the trial left no trace.
    ASSERT_EQ(host.widths.size(), 2u);
    EXPECT_FLOAT_EQ(host.widths[0], 648.0f);
    EXPECT_FLOAT_EQ(host.widths[1], 100.5f);
    EXPECT_EQ(host.counter, 1);
    const auto lines = items_of<PageItem::Lines>(laid.rows[0]);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_FALSE(laid.rows[0].cells[0].content_bottom.has_value());
}

TEST(LayoutTable, RotatedCellInTallerRowIsLaidOutAgain) {
    FakeHost host;
    host.line_width = 40.0f;
    doc::Table table = grid_table(1, 2, 100.0f, "a");
    no_margins(table);
    table.rows[0].cells[0].props.text_direction = doc::TextDirection::Down;
    table.rows[0].cells[1] = table_test::text_cell(std::string(8, 'x'));  // 80 pt row
    const TableLayout laid = lay_out(host, table);
    EXPECT_FLOAT_EQ(laid.rows[0].height, 80.0f);
    ASSERT_EQ(host.widths.size(), 4u);  // trial, real, other cell, second layout
    EXPECT_FLOAT_EQ(host.widths[1], 40.5f);
    EXPECT_FLOAT_EQ(host.widths[3], 80.0f);
    EXPECT_EQ(host.counter, 2);  // the second layout replaced the first one's effect
}

TEST(LayoutTable, StyleGivesCellBasesAndFills) {
    FakeHost host;
    doc::Style style;
    style.id = "Banded";
    style.kind = doc::StyleKind::Table;
    style.table = doc::TableStyleParts{};
    style.table->header_fill = doc::Rgb{10, 20, 30};
    host.document_.styles.styles.push_back(style);
    doc::Table table = grid_table(2, 1, 100.0f, "a");
    table.props.style = "Banded";
    table.props.look.header_row = true;
    const TableLayout laid = lay_out(host, table);
    EXPECT_EQ(host.had_base, (std::vector<bool>{true, true}));
    ASSERT_EQ(items_of<PageItem::Fill>(laid.rows[0]).size(), 1u);
    EXPECT_EQ(items_of<PageItem::Fill>(laid.rows[0])[0]->color, (doc::Rgb{10, 20, 30}));
    EXPECT_TRUE(items_of<PageItem::Fill>(laid.rows[1]).empty());
    table.props.style = "Missing";
    FakeHost plain;
    plain.document_ = host.document_;
    lay_out(plain, table);
    EXPECT_EQ(plain.had_base, (std::vector<bool>{false, false}));
}

TEST(LayoutTable, ContentWidthsFitAutomaticColumns) {
    FakeHost host;
    host.contents = std::vector<ContentWidth>{{20.0f, 60.0f}, {20.0f, 140.0f}};
    doc::Table table = grid_table(1, 2, 100.0f, "a");
    const TableLayout laid = lay_out(host, table, 400.0f);
    EXPECT_FLOAT_EQ(laid.width, 200.0f);
    EXPECT_FLOAT_EQ(items_of<PageItem::Cell>(laid.rows[0])[1]->rect.x, 60.0f);
}

}  // namespace
}  // namespace quiltavel::layout::table_layout_test
