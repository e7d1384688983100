// Wrap obstacles of the current page: the footer's page-anchored floating
// tables, which footer is chosen, and the page's own obstacles.

#include "layout/page/page_obstacles.hpp"

#include <gtest/gtest.h>

#include "doc/doc_test_builders.hpp"
#include "doc/table.hpp"
#include "layout/page/text_box_layout.hpp"
#include "layout/page/context_test_support.hpp"

namespace quiltavel::layout::page_obstacles_test {
namespace {

using doc::builders::add_part;
using doc::builders::para;

class PageObstaclesTest : public ::testing::Test {
protected:
    PageObstaclesTest() : doc_(doc::Document::create()) {
        testing::wire_test_context(ctx_, doc_, state_, options_);
    }

    // A footer whose floating table stands at page position (x, 700).
    std::uint32_t footer_with_table(float x) {
        doc::Table table = doc::builders::table_of({{{para("cell")}}});
        doc::TableFloat f;
        f.h_rel = doc::FloatRel::Page;
        f.v_rel = doc::FloatRel::Page;
        f.x = x;
        f.y = 700;
        table.props.float_ = f;
        return add_part(doc_, doc::PartKind::Footer, {table, para("")});
    }

    FlowCursor cursor_on(std::uint32_t number) {
        FlowCursor cursor;
        cursor.section = doc_.last_section;
        Page page;
        page.number = number;
        cursor.pages.push_back(page);
        return cursor;
    }

    doc::Document doc_;
    LayoutState state_;
    LayoutOptions options_;
    LayoutContext ctx_;
};

TEST_F(PageObstaclesTest, FooterTablesThenThePagesOwn) {
    doc_.last_section.footers.default_ = footer_with_table(100);
    FlowCursor cursor = cursor_on(1);
    PageObstacle own;
    own.rect = Rect{1, 2, 3, 4};
    cursor.obstacles.push_back(own);
    ctx_.equation_counter = 5;
    const auto first = page_obstacles(ctx_, cursor);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_FLOAT_EQ(first[0].rect.x, 100);
    EXPECT_FLOAT_EQ(first[0].rect.y, 700);
    EXPECT_EQ(first[1].rect, own.rect);
    EXPECT_EQ(ctx_.equation_counter, 5);  // the footer's layout leaves no trace
    const auto second = page_obstacles(ctx_, cursor);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[0].rect, first[0].rect);
    EXPECT_EQ(float_caches(ctx_).footer_obstacles.size(), 1u);
}

TEST_F(PageObstaclesTest, ReadModeAndUnpaginatedGiveOnlyThePagesOwn) {
    doc_.last_section.footers.default_ = footer_with_table(100);
    FlowCursor cursor = cursor_on(1);
    options_.view_mode = 3;
    EXPECT_TRUE(page_obstacles(ctx_, cursor).empty());
    options_.view_mode = 0;
    cursor.unpaginated = true;
    EXPECT_TRUE(page_obstacles(ctx_, cursor).empty());
}

TEST_F(PageObstaclesTest, TitlePageWithoutFirstFooterHasNone) {
    doc_.last_section.footers.default_ = footer_with_table(100);
    doc_.last_section.title_page = true;
    EXPECT_TRUE(page_obstacles(ctx_, cursor_on(1)).empty());
    FlowCursor second = cursor_on(1);
    Page next;
    next.number = 2;
    second.pages.push_back(next);
    EXPECT_EQ(page_obstacles(ctx_, second).size(), 1u);  // not the section's first page
}

TEST_F(PageObstaclesTest, EvenPagesFallBackToTheDefaultFooter) {
    doc_.settings.even_odd_headers = true;
    doc_.last_section.footers.default_ = footer_with_table(100);
    const auto even = page_obstacles(ctx_, cursor_on(2));
    ASSERT_EQ(even.size(), 1u);
    doc_.last_section.footers.even = footer_with_table(300);
    ctx_.floats.reset();
    const auto own_even = page_obstacles(ctx_, cursor_on(2));
    ASSERT_EQ(own_even.size(), 1u);
    EXPECT_FLOAT_EQ(own_even[0].rect.x, 300);
}

}  // namespace
}  // namespace quiltavel::layout::page_obstacles_test
