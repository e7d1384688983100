#include "layout/table/table_flow.hpp"

#include <gtest/gtest.h>

#include "doc/document.hpp"
#include "doc/inline_object.hpp"
#include "layout/page/layout_entry.hpp"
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

// The header row is never left alone at the bottom of a column: when the
// first body row cannot stand below it (an exact height that does not fit),
// the header moves on with it.
TEST(FlowTable, HeaderRowMovesWithAFirstRowThatDoesNotFit) {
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
    cursor.y = 330.0f;  // 70 points left: room for the header, not for both rows
    cursor.page_bottom = 400.0f;
    cursor.col_bottom = 400.0f;

    doc::Table table = table_test::grid_table(3, 1, 150.0f, "cell");
    table.rows[0].props.header = true;
    for (auto& row : table.rows) {
        row.props.height = 40.0f;
        row.props.height_rule = doc::HeightRule::Exact;
    }
    flow_table(ctx, cursor, table, 0, 72.0f);

    std::vector<std::pair<std::size_t, float>> cells;  // (row, y) of every Cell item placed
    for (const PageItem& item : cursor.pages[0].items) {
        if (const auto* box = item.get_if<PageItem::Cell>()) cells.emplace_back(box->row, box->rect.y);
    }
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[0].first, 0u);
    EXPECT_FLOAT_EQ(cells[0].second, 72.0f);  // the header opens the second column
    EXPECT_EQ(cursor.column, 1u);
    EXPECT_FLOAT_EQ(cursor.y, 72.0f + 3 * 40.0f);
}

// A picture in a body table's cell that is placed against the page (and may
// leave the cell) stands where the page says, not moved by the cell's place.
TEST(FlowTable, CellPicturePlacedAgainstThePage) {
    doc::Document document = doc::Document::create();
    doc::InlineObject::Image image;
    image.media = "image1.png";
    image.w = 50.0f;
    image.h = 40.0f;
    image.float_.wrap = doc::Wrap::InFrontOfText;
    image.float_.h_rel = doc::FloatRel::Page;
    image.float_.v_rel = doc::FloatRel::Page;
    image.float_.x = 300.0f;
    image.float_.y = 500.0f;
    image.float_.outside_cell = true;
    doc::Table table = table_test::grid_table(2, 2, 150.0f, "cell");
    doc::Paragraph holder = doc::Paragraph::create("anchor", doc::CharProps{});
    (void)holder.insert_object(0, doc::InlineObject(image), doc::CharProps{});
    table.rows[1].cells[1].blocks = doc::BlockList{};
    table.rows[1].cells[1].blocks.push_back(doc::make_block(std::move(holder)));
    document.body.clear();
    document.body.push_back(doc::make_block(doc::Paragraph::create("before the table", doc::CharProps{})));
    document.body.push_back(doc::make_block(std::move(table)));

    LayoutState state = LayoutState::create();
    const LayoutResult result = layout_document(document, state, LayoutOptions{});
    ASSERT_FALSE(result.pages.empty());
    std::size_t pictures = 0;
    for (const PageItem& item : result.pages[0].items) {
        if (const auto* picture = item.get_if<PageItem::Image>()) {
            ++pictures;
            EXPECT_FLOAT_EQ(picture->rect.x, 300.0f);
            EXPECT_FLOAT_EQ(picture->rect.y, 500.0f);
            EXPECT_EQ(picture->path, (doc::BlockPath{1, 1, 1, 0}));  // table, row, cell, block
        }
    }
    EXPECT_EQ(pictures, 1u);
}

}  // namespace
}  // namespace quiltavel::layout::table_flow_test
