#include "layout/table/table_flow.hpp"

#include <gtest/gtest.h>

#include "layout/table/row_footnotes.hpp"
#include "layout/table/table_test_support.hpp"

namespace quiltavel::layout::table_flow_test {
namespace {

FlowCursor letter_cursor(std::uint32_t page, float left = 72.0f, float right = 72.0f) {
    FlowCursor cursor;
    cursor.section.page_w = 595.0f;
    cursor.section.margin_left = left;
    cursor.section.margin_right = right;
    cursor.section.gutter = 0.0f;
    cursor.page_number = page;
    cursor.columns = {{0.0f, 595.0f - left - right}};
    return cursor;
}

doc::TableFloat placed(doc::FloatRel h_rel, std::optional<doc::FloatAlign> align, float x = 0.0f) {
    doc::TableFloat f;
    f.h_rel = h_rel;
    f.h_align = align;
    f.x = x;
    return f;
}

TEST(FloatingTableX, AnchorsAndAlignments) {
    const FlowCursor cursor = letter_cursor(1);
    EXPECT_FLOAT_EQ(floating_table_x(cursor, 200.0f, placed(doc::FloatRel::Margin, doc::FloatAlign::Center), 0, false),
                    197.5f);
    EXPECT_FLOAT_EQ(floating_table_x(cursor, 200.0f, placed(doc::FloatRel::Page, doc::FloatAlign::End), 0, false),
                    395.0f);
    EXPECT_FLOAT_EQ(floating_table_x(cursor, 200.0f, placed(doc::FloatRel::Margin, std::nullopt, 36.0f), 5.4f, false),
                    102.6f);
    EXPECT_FLOAT_EQ(floating_table_x(cursor, 200.0f, placed(doc::FloatRel::Margin, std::nullopt, 1e9f), 0, false),
                    72.0f + 31680.0f);
}

TEST(FloatingTableX, InsideAndOutsideFollowThePage) {
    const auto x = [](std::uint32_t page, doc::FloatAlign align) {
        return floating_table_x(letter_cursor(page), 100.0f, placed(doc::FloatRel::Margin, align), 0, false);
    };
    EXPECT_FLOAT_EQ(x(3, doc::FloatAlign::Inside), 72.0f);
    EXPECT_FLOAT_EQ(x(4, doc::FloatAlign::Inside), 423.0f);
    EXPECT_FLOAT_EQ(x(3, doc::FloatAlign::Outside), 423.0f);
    EXPECT_FLOAT_EQ(x(4, doc::FloatAlign::Outside), 72.0f);
}

TEST(FloatingTableX, MirroredEvenPageAnticipatesTheShift) {
    const FlowCursor cursor = letter_cursor(2, 90.0f, 54.0f);
    const doc::TableFloat f = placed(doc::FloatRel::Page, doc::FloatAlign::End);
    EXPECT_FLOAT_EQ(floating_table_x(cursor, 200.0f, f, 0, true), 431.0f);
    EXPECT_FLOAT_EQ(floating_table_x(cursor, 200.0f, f, 0, false), 395.0f);
}

TEST(RowFootnotes, ReferencesOfPlacedLinesOnceEach) {
    auto para = std::make_shared<ParaLayout>(*table_test::para_with_lines({10, 10, 10}));
    para->notes = {{0, 7}, {1, 8}, {2, 9}, {1, 7}};
    FlowCursor cursor = letter_cursor(1);
    PlacedNote already;
    already.part = 8;
    cursor.notes.push_back(already);
    PageItems items{table_test::lines_item(para, 0, 2, 0, 0), table_test::lines_item(para, 0, 1, 0, 0)};
    EXPECT_EQ(placed_row_note_ids(cursor, items), (std::vector<std::uint32_t>{7}));
    items.push_back(table_test::lines_item(para, 2, 3, 0, 0));
    EXPECT_EQ(placed_row_note_ids(cursor, items), (std::vector<std::uint32_t>{7, 9}));
    // Lines of other stories and ranges outside the paragraph count nothing.
    PageItems other{table_test::lines_item(para, 2, 3, 0, 0), table_test::lines_item(para, 5, 6, 0, 0)};
    other[0].get_if<PageItem::Lines>()->story = doc::StoryRef::part(4);
    EXPECT_TRUE(placed_row_note_ids(cursor, other).empty());
}

}  // namespace
}  // namespace quiltavel::layout::table_flow_test

namespace quiltavel::layout::table_flow_test {
namespace {

// A real layout run in two columns: rows that do not fit in the first column
// continue in the second, with the header row repeated at its top.
TEST(FlowTable, RowsContinueInNextColumnWithHeader) {
    doc::Document document;
    LayoutState state = LayoutState::create();
    LayoutOptions options;
    LayoutContext ctx;
    ctx.doc = &document;
    ctx.state = &state;
    ctx.options = &options;

    FlowCursor cursor = letter_cursor(1);
    cursor.columns = {{0.0f, 200.0f}, {250.0f, 200.0f}};
    cursor.pages.emplace_back();
    cursor.col_top = 72.0f;
    cursor.y = 72.0f;
    cursor.page_bottom = 400.0f;
    cursor.col_bottom = 400.0f;

    doc::Table table = table_test::grid_table(12, 1, 150.0f, "cell");
    table.rows[0].props.header = true;
    for (auto& row : table.rows) {
        row.props.height = 40.0f;
        row.props.height_rule = doc::HeightRule::Exact;
    }
    flow_table(ctx, cursor, table, 0, 72.0f);

    ASSERT_EQ(cursor.pages.size(), 1u);
    EXPECT_EQ(cursor.column, 1u);
    std::vector<std::pair<std::size_t, float>> cells;  // (row, x) of every Cell item placed
    for (const PageItem& item : cursor.pages[0].items) {
        if (const auto* box = item.get_if<PageItem::Cell>()) cells.emplace_back(box->row, box->rect.x);
    }
    // Column 1 holds rows 0..7 (8 x 40 = 320 of 328); column 2 the header and rows 8..11.
    ASSERT_EQ(cells.size(), 13u);
    EXPECT_EQ(cells[7].first, 7u);
    EXPECT_EQ(cells[8].first, 0u);
    EXPECT_FLOAT_EQ(cells[8].second, cells[0].second + 250.0f);
    EXPECT_EQ(cells[9].first, 8u);
    EXPECT_FLOAT_EQ(cursor.y, 72.0f + 5 * 40.0f);
}

}  // namespace
}  // namespace quiltavel::layout::table_flow_test
