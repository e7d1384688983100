#include "layout/page/column_balance.hpp"

#include <gtest/gtest.h>

namespace quiltavel::layout::column_balance_test {
namespace {

PageItem fill(float y) { return PageItem::Fill{Rect{0, y, 1, 1}, {}}; }

TEST(BalanceCheckpoint, BeforeAnyPage) {
    LayoutContext ctx;
    FlowCursor cursor;
    const BalanceCheckpoint cp = take_balance_checkpoint(ctx, cursor);
    EXPECT_EQ(cp.page_count, 0u);
    EXPECT_EQ(cp.last_page_items, 0u);
    EXPECT_EQ(cp.last_behind, 0u);
}

// Taking a checkpoint leaves the cursor as it was and copies the counters.
TEST(BalanceCheckpoint, CopiesStateNotPages) {
    LayoutContext ctx;
    ctx.equation_counter = 4;
    ctx.page_fields.page = 3;
    ctx.numbering.lists.counters[7] = {1, 2};
    FlowCursor cursor;
    cursor.pages.resize(2);
    cursor.pages[1].items = {fill(1), fill(2), fill(3)};
    cursor.behind_counts = {0, 1};
    cursor.y = 140.0f;

    const BalanceCheckpoint cp = take_balance_checkpoint(ctx, cursor);
    EXPECT_EQ(cursor.pages.size(), 2u);
    EXPECT_EQ(cursor.pages[1].items.size(), 3u);
    EXPECT_EQ(cursor.behind_counts, (std::vector<std::size_t>{0, 1}));
    EXPECT_TRUE(cp.cursor.pages.empty());
    EXPECT_TRUE(cp.cursor.behind_counts.empty());
    EXPECT_EQ(cp.cursor.y, 140.0f);
    EXPECT_EQ(cp.page_count, 2u);
    EXPECT_EQ(cp.last_page_items, 3u);
    EXPECT_EQ(cp.last_behind, 1u);
    EXPECT_EQ(cp.equation_counter, 4);
    EXPECT_EQ(cp.page_number, 3u);

    ctx.numbering.lists.counters[7][0] = 9;
    EXPECT_EQ(cp.numbering.lists.counters.at(7)[0], 1u);
}

// A probe rolls back to the checkpoint: later pages go, behind-text items
// added at the front of the page go, earlier items stay.
TEST(BalanceTrial, RollsBackToTheCheckpoint) {
    doc::Document document = doc::Document::create();
    LayoutContext ctx;
    ctx.doc = &document;
    FlowCursor cursor;
    cursor.pages.resize(1);
    cursor.pages[0].items = {fill(0), fill(10), fill(20)};  // fill(0) is behind text
    cursor.behind_counts = {1};
    cursor.y = 30.0f;
    cursor.col_top = 20.0f;
    cursor.page_bottom = 700.0f;
    cursor.lines_depth = 30.0f;
    const BalanceCheckpoint cp = take_balance_checkpoint(ctx, cursor);

    // The flow went on: a behind-text item at the front, two more items, a new page.
    cursor.pages[0].items.insert(cursor.pages[0].items.begin(), fill(-1));
    cursor.pages[0].items.push_back(fill(40));
    cursor.behind_counts[0] = 2;
    cursor.pages.emplace_back();
    cursor.behind_counts.push_back(0);
    cursor.y = 90.0f;
    ctx.equation_counter = 12;

    const BalanceProbe probe{&cp, 5, 5, 0, 20.0f, 72.0f};
    EXPECT_TRUE(balance_trial(probe, ctx, cursor, 50.0f));
    ASSERT_EQ(cursor.pages.size(), 1u);
    const PageItems& items = cursor.pages[0].items;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].get_if<PageItem::Fill>()->rect.y, 0.0f);
    EXPECT_EQ(items[2].get_if<PageItem::Fill>()->rect.y, 20.0f);
    EXPECT_EQ(cursor.behind_counts, (std::vector<std::size_t>{1}));
    EXPECT_EQ(cursor.y, 30.0f);
    EXPECT_EQ(ctx.equation_counter, 0);
    EXPECT_FALSE(cursor.balance.active);
    EXPECT_FLOAT_EQ(cursor.col_bottom, 700.0f);

    // The fit test allows 0.5 pt of slack below top + height.
    EXPECT_TRUE(balance_trial(probe, ctx, cursor, 9.5f));
    EXPECT_FALSE(balance_trial(probe, ctx, cursor, 9.4f));
}

}  // namespace
}  // namespace quiltavel::layout::column_balance_test
