#include "layout/table/cell_splits.hpp"

#include <limits>

#include <gtest/gtest.h>

#include "layout/table/table_test_support.hpp"

namespace quiltavel::layout::cell_splits_test {
namespace {

using table_test::lines_item;
using table_test::para_with_lines;

std::uint64_t split_of(const PageItem& item, float cut, CellSplitRecord record = {}) {
    const std::vector<PageItem> items{item};
    std::vector<std::uint64_t> out;
    cell_item_split_lines(items, cell_lines_bottom(items), cut, record, out);
    EXPECT_EQ(out.size(), 1u);
    return out.empty() ? 999 : out[0];
}

TEST(CellLineSplits, WidowAndOrphanControl) {
    struct Case {
        const char* name;
        std::size_t lines;
        std::size_t l0;
        float cut;
        bool widow;
        std::uint64_t expected;
    };
    // Lines are 10 high, the item's first line at y 0.
    const Case cases[] = {
        {"four of five fit, widow", 5, 0, 40.0f, true, 3},
        {"four of five fit, no widow", 5, 0, 40.0f, false, 4},
        {"first line only, widow", 5, 0, 10.0f, true, 0},
        {"first line only, no widow", 5, 0, 10.0f, false, 1},
        {"two lines, first fits", 2, 0, 10.0f, true, 0},
        {"continuation piece", 6, 2, 10.0f, true, 3},
        {"tolerance", 5, 0, 39.99f, false, 4},
        {"nothing fits", 5, 0, 5.0f, true, 0},
        {"everything fits", 3, 0, 100.0f, true, 3},
    };
    for (const Case& c : cases) {
        auto para = para_with_lines(std::vector<float>(c.lines, 10.0f), c.widow);
        EXPECT_EQ(split_of(lines_item(para, c.l0, c.lines, 0.0f, 0.0f), c.cut), c.expected) << c.name;
    }
}

TEST(CellLineSplits, NonTextItemsAndTurnedLinesGetZero) {
    EXPECT_EQ(split_of(PageItem(PageItem::Fill{Rect{0, 0, 10, 100}, doc::Rgb{}}), 5.0f), 0u);
    PageItem turned = lines_item(para_with_lines({10, 10, 10}), 0, 3, 0.0f, 0.0f);
    turned.get_if<PageItem::Lines>()->turn = Turn::Up;
    EXPECT_EQ(split_of(turned, 5.0f), 0u);
}

TEST(CellLineSplits, ReachMovesTheLastLine) {
    auto para = para_with_lines({10, 10, 10, 10, 10});
    const PageItem item = lines_item(para, 0, 5, 0.0f, 0.0f);
    EXPECT_EQ(split_of(item, 50.0f), 5u);
    EXPECT_EQ(split_of(item, 50.0f, CellSplitRecord{true, 60.0f}), 3u);   // last moves, and with it the line before
    EXPECT_EQ(split_of(item, 50.0f, CellSplitRecord{false, 60.0f}), 5u);  // the flag decides
    EXPECT_EQ(split_of(item, 50.0f, CellSplitRecord{true, std::numeric_limits<float>::quiet_NaN()}), 5u);
}

TEST(CellLineSplits, CellWithoutTextHasLowestBottom) {
    const std::vector<PageItem> items{PageItem(PageItem::Fill{})};
    EXPECT_EQ(cell_lines_bottom(items), std::numeric_limits<float>::lowest());
}

TEST(CellLineSplits, PerCellVectors) {
    auto para = para_with_lines({10, 10, 10, 10});
    const std::vector<PageItem> a{lines_item(para, 0, 4, 0, 0), PageItem(PageItem::Fill{})};
    const std::vector<PageItem> b{lines_item(para, 0, 4, 0, 0)};
    const std::vector<CellSplitInput> cells{{a, {}}, {b, {}}};
    std::vector<std::vector<std::uint64_t>> out;
    split_cells_at_cut(cells, 20.0f, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0], (std::vector<std::uint64_t>{2, 0}));
    EXPECT_EQ(out[1], (std::vector<std::uint64_t>{2}));
}

// One cell with one five-line paragraph (tops 0, 12, 24, 36, 48) at y 5,
// borders on top and bottom, shading to the row's bottom.
RowLayout five_line_row() {
    RowLayout row;
    row.height = 70.0f;
    row.bottom_pad = 5.0f;
    const doc::Border line{doc::BorderStyle::Single, 1.0f, std::nullopt, 0.0f};
    row.items.push_back(PageItem(PageItem::Fill{Rect{0, 0, 100, 70}, doc::Rgb{1, 2, 3}}));
    row.items.push_back(lines_item(para_with_lines({12, 12, 12, 12, 12}), 0, 5, 5.0f, 5.0f));
    row.items.push_back(PageItem(PageItem::Rule{0, 0, 100, 0, line}));
    row.items.push_back(PageItem(PageItem::Rule{0, 70, 100, 70, line}));
    row.items.push_back(PageItem(PageItem::Rule{0, 0, 0, 70, line}));
    PageItem::Cell box;
    box.rect = Rect{0, 0, 100, 70};
    box.table = {0};
    row.items.push_back(PageItem(box));
    row.cells.push_back(CellItems{65.0f, 0, row.items.size(), 5.0f});
    return row;
}

TEST(SplitTableRow, CutsParagraphsBordersAndFills) {
    const auto split = split_table_row(five_line_row(), 45.0f);
    ASSERT_TRUE(split.has_value());
    const RowLayout& first = split->first;
    const RowLayout& rest = split->rest;
    EXPECT_FLOAT_EQ(first.height, 45.0f);
    EXPECT_FLOAT_EQ(rest.height, 46.0f);
    EXPECT_TRUE(first.cells.empty());
    ASSERT_EQ(rest.cells.size(), 1u);
    EXPECT_EQ(rest.cells[0].content_bottom, 41.0f);
    EXPECT_EQ(rest.cells[0].end, rest.items.size());

    std::vector<const PageItem::Lines*> first_lines;
    std::vector<const PageItem::Rule*> first_rules;
    for (const PageItem& item : first.items) {
        if (auto* l = item.get_if<PageItem::Lines>()) first_lines.push_back(l);
        if (auto* r = item.get_if<PageItem::Rule>()) first_rules.push_back(r);
    }
    ASSERT_EQ(first_lines.size(), 1u);
    EXPECT_EQ(first_lines[0]->l0, 0u);
    EXPECT_EQ(first_lines[0]->l1, 2u);
    ASSERT_EQ(first_rules.size(), 3u);
    EXPECT_FLOAT_EQ(first_rules[0]->y0, 0.0f);   // top border stays
    EXPECT_FLOAT_EQ(first_rules[1]->y0, 45.0f);  // bottom border moves to the cut
    EXPECT_FLOAT_EQ(first_rules[2]->y1, 45.0f);  // side border cut

    const PageItem::Fill* rest_fill = nullptr;
    const PageItem::Lines* rest_lines = nullptr;
    std::vector<const PageItem::Rule*> rest_rules;
    for (const PageItem& item : rest.items) {
        if (auto* f = item.get_if<PageItem::Fill>()) rest_fill = f;
        if (auto* l = item.get_if<PageItem::Lines>()) rest_lines = l;
        if (auto* r = item.get_if<PageItem::Rule>()) rest_rules.push_back(r);
    }
    ASSERT_NE(rest_lines, nullptr);
    EXPECT_EQ(rest_lines->l0, 2u);
    EXPECT_EQ(rest_lines->l1, 5u);
    EXPECT_FLOAT_EQ(rest_lines->y, 5.0f);
    ASSERT_NE(rest_fill, nullptr);
    EXPECT_FLOAT_EQ(rest_fill->rect.y, 0.0f);
    EXPECT_FLOAT_EQ(rest_fill->rect.h, 46.0f);  // still reaches the bottom
    ASSERT_EQ(rest_rules.size(), 3u);
    EXPECT_FLOAT_EQ(rest_rules[0]->y0, 0.0f);   // top border repeated
    EXPECT_FLOAT_EQ(rest_rules[1]->y0, 46.0f);  // bottom border at the continuation's bottom
    EXPECT_FLOAT_EQ(rest_rules[2]->y0, 0.0f);
    EXPECT_FLOAT_EQ(rest_rules[2]->y1, 46.0f);
}

TEST(SplitTableRow, GuardsGiveNothing) {
    const RowLayout row = five_line_row();
    for (float a : {0.0f, 70.0f, 80.0f, std::numeric_limits<float>::quiet_NaN()}) {
        EXPECT_FALSE(split_table_row(row, a).has_value()) << a;
    }
    EXPECT_FALSE(split_table_row(row, 10.0f).has_value());  // nothing fits above lim (5)
    RowLayout short_row;
    short_row.height = 70.0f;
    short_row.items.push_back(lines_item(para_with_lines({12}), 0, 1, 0.0f, 5.0f));
    short_row.cells.push_back(CellItems{17.0f, 0, 1, 5.0f});
    EXPECT_FALSE(split_table_row(short_row, 30.0f).has_value());  // nothing to cut
}

TEST(SplitTableRow, LoneFirstLineKeepsTheRowWhole) {
    RowLayout row;
    row.height = 40.0f;
    row.items.push_back(lines_item(para_with_lines({10, 10, 10}), 0, 3, 0.0f, 0.0f));
    row.cells.push_back(CellItems{30.0f, 0, 1, 0.0f});
    EXPECT_FALSE(split_table_row(row, 15.0f).has_value());
    row.items[0] = lines_item(para_with_lines({10, 10, 10}, false), 0, 3, 0.0f, 0.0f);
    const auto split = split_table_row(row, 15.0f);
    ASSERT_TRUE(split.has_value());
    EXPECT_GE(split->rest.height, 4.0f);
}

}  // namespace
}  // namespace quiltavel::layout::cell_splits_test
