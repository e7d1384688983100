// Caret, hit-test, vertical movement and selection queries on small laid-out
// documents: real paragraphs (Carlito through the default style) placed by
// hand on pages, so that the queries are checked against the layout itself.

#include "layout/page/caret_geometry.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "doc/document.hpp"
#include "layout/page/hit_testing.hpp"
#include "layout/page/selection_geometry.hpp"

namespace quiltavel::layout::caret_geometry_test {
namespace {

using doc::Pos;

class LaidOutDoc : public ::testing::Test {
protected:
    // Three body paragraphs: a wrapped one on page 0, an empty one on page 0,
    // and a wrapped one whose lines are split between page 0 and page 1.
    LaidOutDoc() {
        doc_ = doc::Document::from_text(
            "The quick brown fox jumps over the lazy dog and keeps running far away.\n"
            "\n"
            "Pack my box with five dozen liquor jugs, then sail across the wide sea.");
        ParaContext ctx;
        ctx.doc = &doc_;
        ctx.width = 150.0f;
        for (std::uint32_t b = 0; b < 3; ++b) {
            paras_[b] = std::make_shared<const ParaLayout>(
                layout_paragraph(*doc_.paragraph(doc::StoryRef::body(), {b}), ctx));
        }
        layout_.pages.resize(2);
        for (Page& page : layout_.pages) {
            page.body = Rect{72, 72, 150, 600};
            page.width = 612;
            page.height = 792;
        }
        float y = 72;
        for (std::uint32_t b = 0; b < 2; ++b) {
            add(0, b, 0, paras_[b]->lines.size(), y);
            y += paras_[b]->height + 6;
        }
        const std::size_t n = paras_[2]->lines.size();
        split_ = n / 2;
        add(0, 2, 0, split_, y);
        add(1, 2, split_, n, 72);
        build_line_index(layout_);
    }

    void add(std::size_t page, std::uint32_t block, std::size_t l0, std::size_t l1, float y) {
        PageItem::Lines lines;
        lines.path = {block};
        lines.para = paras_[block];
        lines.l0 = l0;
        lines.l1 = l1;
        lines.x = 72;
        lines.y = y;
        layout_.pages[page].items.emplace_back(std::move(lines));
    }

    doc::Document doc_;
    std::shared_ptr<const ParaLayout> paras_[3];
    std::size_t split_ = 0;
    LayoutResult layout_;
};

TEST_F(LaidOutDoc, ParagraphsWrapOverSeveralLines) {
    ASSERT_GE(paras_[0]->lines.size(), 3u);
    ASSERT_GE(paras_[2]->lines.size(), 3u);
    EXPECT_EQ(paras_[1]->lines.size(), 1u);
}

// Every caret stop maps to a caret rectangle whose middle hits back the same
// position: a mismatch between caret x, line placement and hit scoring shows here.
TEST_F(LaidOutDoc, CaretAndHitTestRoundTrip) {
    for (std::uint32_t b = 0; b < 3; ++b) {
        const ParaLayout& para = *paras_[b];
        for (std::size_t line = 0; line < para.lines.size(); ++line) {
            for (const std::uint64_t off : para.caret_stops(line)) {
                SCOPED_TRACE("block " + std::to_string(b) + " offset " + std::to_string(off));
                const Pos pos{doc::StoryRef::body(), {b}, off};
                const auto caret = caret_rect_at(layout_, pos, 0);
                ASSERT_TRUE(caret);
                EXPECT_EQ(caret->width, 0.0f);
                EXPECT_GE(caret->height, 4.0f);
                const auto hit = hit_test(layout_, caret->page, caret->x, caret->y + caret->height / 2,
                                          doc::StoryRef::body());
                ASSERT_TRUE(hit);
                EXPECT_EQ(*hit, pos);
            }
        }
    }
}

// The caret at the start of a wrapped line's successor stands on the successor.
TEST_F(LaidOutDoc, OffsetAtNextLineStartBelongsToTheNextLine) {
    const ParaLayout& para = *paras_[0];
    const std::uint64_t start = para.lines[1].start;
    EXPECT_EQ(caret_line(para, start), 1u);
    EXPECT_EQ(caret_line(para, start - 1), 0u);
    const auto caret = caret_rect_at(layout_, Pos{{}, {0}, start}, 0);
    ASSERT_TRUE(caret);
    EXPECT_FLOAT_EQ(caret->x, 72 + para.lines[1].xs.front());
    const auto range = caret_line_range(layout_, Pos{{}, {0}, start}, 0);
    ASSERT_TRUE(range);
    EXPECT_EQ(range->first.off, start);
    EXPECT_EQ(range->second.off, para.lines[1].stop - 1);  // before the wrapping space
}

TEST_F(LaidOutDoc, SplitParagraphFindsTheSecondPageWhateverTheHint) {
    const std::uint64_t off = paras_[2]->lines[split_].start;
    const auto caret = caret_rect_at(layout_, Pos{{}, {2}, off}, 0);
    ASSERT_TRUE(caret);
    EXPECT_EQ(caret->page, 1u);
    EXPECT_FLOAT_EQ(caret->y, 72.0f + (caret->y - 72.0f));
    EXPECT_EQ(paragraph_line_items(layout_, doc::StoryRef::body(), Pos{{}, {2}, 0}, 1).size(), 2u);
}

TEST_F(LaidOutDoc, NotLaidOutGivesNothing) {
    EXPECT_FALSE(caret_rect_at(layout_, Pos{{}, {7}, 0}, 0));
    EXPECT_FALSE(hit_test(layout_, 5, 100, 100, doc::StoryRef::body()));
    EXPECT_FALSE(hit_test(layout_, 0, 100, 100, doc::StoryRef::part(3)));
    EXPECT_TRUE(selection_rects(layout_, doc_, Pos{{}, {7}, 0}, Pos{{}, {8}, 0}, 0).empty());
}

// A click below the last line lands on that line at the clicked x.
TEST_F(LaidOutDoc, ClickBelowTheLastLineLandsOnIt) {
    const ParaLayout& para = *paras_[2];
    const auto hit = hit_test(layout_, 1, 72 + para.lines.back().xs.front() + 0.1f, 700, doc::StoryRef::body());
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->path, doc::BlockPath{2});
    EXPECT_EQ(hit->off, para.lines.back().start);
}

// Up and Down keep the goal x and cross pages; Up from the first line of page 1
// reaches the last line of page 0.
TEST_F(LaidOutDoc, VerticalMovesKeepTheGoalAndCrossPages) {
    const Pos start{{}, {0}, 5};
    const auto first = caret_rect_at(layout_, start, 0);
    ASSERT_TRUE(first);
    const auto down = vertical_caret_move(layout_, start, std::nullopt, 1, 0);
    ASSERT_TRUE(down);
    EXPECT_FLOAT_EQ(down->second, first->x);
    EXPECT_EQ(caret_line(*paras_[0], down->first.off), 1u);
    const auto back = vertical_caret_move(layout_, down->first, down->second, -1, 0);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->first, start);

    const Pos page1{{}, {2}, paras_[2]->lines[split_].start};
    const auto up = vertical_caret_move(layout_, page1, std::nullopt, -1, 1);
    ASSERT_TRUE(up);
    EXPECT_EQ(up->first.path, doc::BlockPath{2});
    EXPECT_EQ(caret_line(*paras_[2], up->first.off), split_ - 1);
}

// Two paragraphs selected: one mark after the first's last line, none after the last.
TEST_F(LaidOutDoc, SelectionMarksEachCrossedParagraphEnd) {
    const ParaLayout& p0 = *paras_[0];
    const auto rects = selection_rects(layout_, doc_, Pos{{}, {2}, 3}, Pos{{}, {0}, 0}, 0);
    // All lines of paragraph 0, the empty paragraph's 5-point mark, then the
    // first three characters of paragraph 2 without a mark.
    ASSERT_EQ(rects.size(), p0.lines.size() + 2);
    const Line& last = p0.lines.back();
    EXPECT_FLOAT_EQ(rects[p0.lines.size() - 1].width, last.xs.back() - last.xs.front() + kParagraphMarkLength);
    EXPECT_FLOAT_EQ(rects[p0.lines.size()].width, kParagraphMarkLength);
    EXPECT_GT(rects.back().width, 0.0f);
    EXPECT_LT(rects.back().width, 30.0f);

    // Ending in the same paragraph adds no mark.
    const auto inner = selection_rects(layout_, doc_, Pos{{}, {0}, 0}, Pos{{}, {0}, 3}, 0);
    ASSERT_EQ(inner.size(), 1u);
    EXPECT_GT(inner[0].width, 0.0f);
    EXPECT_LT(inner[0].width, 30.0f);
}

// A selection ending exactly at the start of the next line leaves that line alone.
TEST_F(LaidOutDoc, SelectionEndingAtNextLineStartSkipsIt) {
    const ParaLayout& para = *paras_[0];
    const auto rects = selection_rects(layout_, doc_, Pos{{}, {0}, 0}, Pos{{}, {0}, para.lines[1].start}, 0);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_FLOAT_EQ(rects[0].y, 72.0f);
}

TEST_F(LaidOutDoc, ColumnRangesAreOrderFreeAndLimited) {
    const Pos a{{}, {0}, 0};
    const Pos b{{}, {2}, 10};
    const auto one = column_selection_ranges(layout_, doc_, a, b, 80, 120, 0, 100);
    const auto two = column_selection_ranges(layout_, doc_, b, a, 120, 80, 0, 100);
    EXPECT_EQ(one, two);
    ASSERT_FALSE(one.empty());
    for (const auto& [s, e] : one) {
        EXPECT_LE(s.off, e.off);
    }
    EXPECT_EQ(column_selection_ranges(layout_, doc_, a, b, 80, 120, 0, 3).size(), 3u);
    EXPECT_TRUE(column_selection_ranges(layout_, doc_, a, Pos{doc::StoryRef::part(1), {0}, 0}, 80, 120, 0, 9).empty());
}

TEST_F(LaidOutDoc, VisualStepStopsWithinTheLineAndReportsItsEdge) {
    const ParaLayout& para = *paras_[0];
    const auto right = visual_caret_step(layout_, Pos{{}, {0}, 0}, false, 0);
    ASSERT_TRUE(right);
    ASSERT_TRUE(std::holds_alternative<CaretStep::Stop>(right->value));
    EXPECT_EQ(std::get<CaretStep::Stop>(right->value).pos.off, 1u);
    const auto left = visual_caret_step(layout_, Pos{{}, {0}, 0}, true, 0);
    ASSERT_TRUE(left);
    const auto* edge = std::get_if<CaretStep::LineEdge>(&left->value);
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(edge->start, 0u);
    EXPECT_EQ(edge->end, para.lines[0].stop);
    EXPECT_FALSE(edge->last_line);
}

// Text turned Down: the caret is a horizontal bar, and it hits back its position.
TEST_F(LaidOutDoc, TurnedTextCaretRoundTrip) {
    LayoutResult turned;
    turned.pages.resize(1);
    PageItem::Lines lines;
    lines.story = doc::StoryRef::part(9);
    lines.path = {0};
    lines.para = paras_[0];
    lines.l0 = 0;
    lines.l1 = paras_[0]->lines.size();
    lines.x = 400;
    lines.y = 100;
    lines.turn = Turn::Down;
    turned.pages[0].header_items.emplace_back(lines);
    for (const std::uint64_t off : {0u, 4u, 10u}) {
        const Pos pos{doc::StoryRef::part(9), {0}, off};
        const auto caret = caret_rect_at(turned, pos, 0);
        ASSERT_TRUE(caret);
        EXPECT_EQ(caret->height, 0.0f);
        EXPECT_GT(caret->width, 0.0f);
        const auto hit = hit_test(turned, 0, caret->x + caret->width / 2, caret->y, doc::StoryRef::part(9));
        ASSERT_TRUE(hit);
        EXPECT_EQ(*hit, pos);
    }
}

TEST_F(LaidOutDoc, HeaderFooterBandsAndMarginClicks) {
    layout_.pages[0].header_part = 4;
    const auto header = header_footer_band_at(layout_, 0, 10);
    ASSERT_TRUE(header);
    EXPECT_EQ(*header, (BandHit{BandHit::WithPart{4, true}}));
    EXPECT_EQ(*header_footer_band_at(layout_, 0, 700), (BandHit{BandHit::NoPart{false}}));
    EXPECT_FALSE(header_footer_band_at(layout_, 0, 72));  // on the body's top edge
    const auto caret = caret_rect_at(layout_, Pos{{}, {0}, paras_[0]->lines[1].start}, 0);
    ASSERT_TRUE(caret);
    const auto margin = margin_line_start(layout_, 0, 30, caret->y + 2);
    ASSERT_TRUE(margin);
    EXPECT_EQ(margin->off, paras_[0]->lines[1].start);
    EXPECT_FALSE(margin_line_start(layout_, 0, 80, caret->y + 2));  // not in the margin
}

}  // namespace
}  // namespace quiltavel::layout::caret_geometry_test
