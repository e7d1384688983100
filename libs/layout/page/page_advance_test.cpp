// Page advance: the new page's rules, body rectangle and number, vertical
// alignment of the finished page, and notes set at its bottom.

#include "layout/page/page_advance.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace quiltavel::layout::page_advance_test {
namespace {

doc::SectionProps letter() {
    doc::SectionProps s;
    s.page_w = 612;
    s.page_h = 792;
    s.margin_top = 72;
    s.margin_bottom = 72;
    s.margin_left = 72;
    s.margin_right = 72;
    s.columns.count = 1;
    return s;
}

PageItem line_fill(float y, float h) { return PageItem::Fill{Rect{72, y, 100, h}, doc::Rgb{}}; }

class PageAdvanceTest : public ::testing::Test {
protected:
    PageAdvanceTest() : doc_(doc::Document::create()) {
        ctx_.doc = &doc_;
        ctx_.options = &options_;
        cursor_.section = letter();
        cursor_.footer_limit = 3.4e38f;
    }
    doc::Document doc_;
    LayoutOptions options_;
    LayoutContext ctx_;
    FlowCursor cursor_;
};

TEST_F(PageAdvanceTest, ColumnRulesSitInTheMiddleOfEachGap) {
    cursor_.section.columns.count = 3;
    cursor_.section.columns.space = 36;
    cursor_.section.columns.separator = true;
    new_page(ctx_, cursor_, 0, 72);
    const Page& page = cursor_.page();
    std::vector<PageItem::Rule> rules;
    for (const PageItem& item : page.items) {
        if (const auto* r = item.get_if<PageItem::Rule>()) rules.push_back(*r);
    }
    ASSERT_EQ(rules.size(), 2u);
    const auto cols = doc::section_columns(cursor_.section);
    ASSERT_EQ(cols.size(), 3u);
    for (std::size_t i = 0; i < 2; ++i) {
        const float gap_mid = (cols[i].first + cols[i].second + cols[i + 1].first) * 0.5f + 72.0f;
        EXPECT_FLOAT_EQ(rules[i].x0, gap_mid);
        EXPECT_FLOAT_EQ(rules[i].x1, gap_mid);
        EXPECT_FLOAT_EQ(rules[i].y0, 72);
        EXPECT_FLOAT_EQ(rules[i].y1, 720);
        EXPECT_FLOAT_EQ(rules[i].border.width, 0.5f);
        EXPECT_EQ(rules[i].border.style, doc::BorderStyle::Single);
    }
    EXPECT_EQ(cursor_.first_content, 2u);

    FlowCursor web;
    web.section = cursor_.section;
    web.unpaginated = true;
    new_page(ctx_, web, 0, 18);
    EXPECT_TRUE(web.page().items.empty());
    EXPECT_FLOAT_EQ(web.page().height, kUnboundedPageHeight);
    EXPECT_FLOAT_EQ(web.col_bottom, kUnboundedBottom);
}

TEST_F(PageAdvanceTest, FooterLimitSetsTheBodyBottom) {
    struct Case {
        float footer_limit;
        float expected;
    };
    for (const Case c : {Case{700, 700}, Case{3.4e38f, 720}, Case{80, 108},
                         Case{std::numeric_limits<float>::quiet_NaN(), 108}}) {
        FlowCursor cur;
        cur.section = letter();
        cur.footer_limit = c.footer_limit;
        new_page(ctx_, cur, 5, 72);
        EXPECT_FLOAT_EQ(cur.col_bottom, c.expected) << c.footer_limit;
        EXPECT_FLOAT_EQ(cur.page().body.h, c.expected - 72) << c.footer_limit;
        EXPECT_FLOAT_EQ(cur.page().body.x, 72);
        EXPECT_FLOAT_EQ(cur.page().body.w, 468);
        EXPECT_EQ(cur.page().first_block, 5u);
    }
}

TEST_F(PageAdvanceTest, PageNumbersCountPresetAndSaturate) {
    new_page(ctx_, cursor_, 0, 72);
    new_page(ctx_, cursor_, 0, 72);
    EXPECT_EQ(cursor_.page().number, 2u);
    cursor_.preset = true;
    cursor_.preset_number = 4294967295u;
    new_page(ctx_, cursor_, 0, 72);
    EXPECT_EQ(cursor_.page().number, 4294967295u);
    EXPECT_FALSE(cursor_.preset);
    new_page(ctx_, cursor_, 0, 72);
    EXPECT_EQ(cursor_.page().number, 4294967295u);
    EXPECT_EQ(cursor_.behind_counts.size(), cursor_.pages.size());
}

TEST_F(PageAdvanceTest, BottomAlignmentMovesTheSectionContentByTheFreeSpace) {
    cursor_.section.valign = doc::PageVAlign::Bottom;
    new_page(ctx_, cursor_, 0, 72);
    cursor_.page().items.push_back(line_fill(72, 20));
    cursor_.content_depth = 620;  // 100 pt free above the page bottom at 720
    align_page_body(cursor_);
    EXPECT_FLOAT_EQ(cursor_.page().items.back().get_if<PageItem::Fill>()->rect.y, 172);
}

TEST_F(PageAdvanceTest, JustifiedAlignmentSpreadsTheFreeSpaceOverParagraphStarts) {
    cursor_.section.valign = doc::PageVAlign::Justify;
    new_page(ctx_, cursor_, 0, 72);
    for (int i = 0; i < 4; ++i) {
        cursor_.para_starts.push_back(cursor_.page().items.size());
        cursor_.page().items.push_back(line_fill(72.0f + 20.0f * i, 20));
    }
    cursor_.content_depth = 720 - 75;  // 75 free, three gaps after the first start
    align_page_body(cursor_);
    const auto y = [&](std::size_t i) { return cursor_.page().items[i].get_if<PageItem::Fill>()->rect.y; };
    EXPECT_FLOAT_EQ(y(0), 72);
    EXPECT_FLOAT_EQ(y(1), 92 + 25);
    EXPECT_FLOAT_EQ(y(2), 112 + 50);
    EXPECT_FLOAT_EQ(y(3), 132 + 75);

    FlowCursor two;
    two.section = letter();
    two.section.valign = doc::PageVAlign::Justify;
    two.section.columns.count = 2;
    new_page(ctx_, two, 0, 72);
    two.para_starts = {0, 1};
    two.page().items = {line_fill(72, 20), line_fill(92, 20)};
    two.content_depth = 112;
    align_page_body(two);
    EXPECT_FLOAT_EQ(two.page().items[1].get_if<PageItem::Fill>()->rect.y, 92);
}

TEST_F(PageAdvanceTest, NotesGoToThePageBottomWithADefaultSeparator) {
    new_page(ctx_, cursor_, 0, 72);
    cursor_.page().items.push_back(line_fill(72, 20));
    PlacedNote note;
    note.part = 9;
    note.height = 30;
    note.items.push_back(line_fill(0, 30));
    cursor_.notes.push_back(note);
    cursor_.col_bottom = 720 - 12 - 30;  // the flow lowers it when it accepts a note
    cursor_.y = 92;
    place_page_notes(cursor_);
    EXPECT_TRUE(cursor_.notes.empty());
    const PageItems& items = cursor_.page().items;
    ASSERT_EQ(items.size(), 3u);
    const auto* rule = items[1].get_if<PageItem::Rule>();
    ASSERT_NE(rule, nullptr);
    // Separator 12 + note 30 end on the page bottom (720): the area starts at 678.
    EXPECT_FLOAT_EQ(rule->y0, 678 + 6);
    EXPECT_FLOAT_EQ(rule->x1 - rule->x0, 144);
    EXPECT_FLOAT_EQ(items[2].get_if<PageItem::Fill>()->rect.y, 690);
    EXPECT_FLOAT_EQ(items[2].get_if<PageItem::Fill>()->rect.x, 72 + 72);
}

TEST_F(PageAdvanceTest, NotesBeneathTextFollowTheLastLine) {
    new_page(ctx_, cursor_, 0, 72);
    cursor_.page_notes_beneath = true;
    PageItem::Lines lines;
    auto para = std::make_shared<ParaLayout>();
    para->lines.push_back(Line{});
    para->lines.back().height = 20;
    lines.para = para;
    lines.l0 = 0;
    lines.l1 = 1;
    lines.x = 72;
    lines.y = 72;
    cursor_.page().items.push_back(lines);
    PlacedNote note;
    note.height = 30;
    note.items.push_back(line_fill(0, 30));
    cursor_.notes.push_back(note);
    cursor_.col_bottom = 720 - 12 - 30;  // the flow lowers it when it accepts a note
    cursor_.y = 92;
    place_page_notes(cursor_);
    const auto* rule = cursor_.page().items[1].get_if<PageItem::Rule>();
    ASSERT_NE(rule, nullptr);
    EXPECT_FLOAT_EQ(rule->y0, 92 + 6);
}

TEST_F(PageAdvanceTest, CarriedNotesOpenTheNextPageNoteArea) {
    new_page(ctx_, cursor_, 0, 72);
    PlacedNote note;
    note.height = 40;
    note.items.push_back(line_fill(0, 40));
    cursor_.carried.push_back(note);
    new_page(ctx_, cursor_, 0, 72);
    ASSERT_EQ(cursor_.notes.size(), 1u);
    EXPECT_TRUE(cursor_.carried.empty());
    EXPECT_FLOAT_EQ(cursor_.col_bottom, 720 - 12 - 40);
}

TEST_F(PageAdvanceTest, NextColumnThenNextPage) {
    cursor_.section.columns.count = 2;
    cursor_.section.columns.space = 36;
    new_page(ctx_, cursor_, 0, 72);
    cursor_.y = 300;
    next_column_or_page(ctx_, cursor_, 0, 72);
    EXPECT_EQ(cursor_.column, 1u);
    EXPECT_FLOAT_EQ(cursor_.y, 72);
    EXPECT_FLOAT_EQ(cursor_.earlier_columns_depth, 300);
    EXPECT_EQ(cursor_.pages.size(), 1u);
    next_column_or_page(ctx_, cursor_, 0, 72);
    EXPECT_EQ(cursor_.pages.size(), 2u);
    EXPECT_EQ(cursor_.column, 0u);
}

}  // namespace
}  // namespace quiltavel::layout::page_advance_test
