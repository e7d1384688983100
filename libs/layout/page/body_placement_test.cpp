// Body paragraph placement: spacing between paragraphs, page breaks, keeps,
// widow and orphan control, and what a trailing page break leaves behind.

#include "layout/page/body_placement.hpp"

#include <gtest/gtest.h>

#include <string>

#include "doc/doc_test_builders.hpp"
#include "layout/page/page_advance.hpp"

namespace quiltavel::layout::body_placement_test {
namespace {

using doc::builders::para;

std::string words(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += (i ? " word" : "word") + std::to_string(i % 10);
    return s;
}

class BodyPlacementTest : public ::testing::Test {
protected:
    BodyPlacementTest() : doc_(doc::Document::create()) { doc_.body.clear(); }

    void add(doc::Paragraph p) { doc_.body.push_back(doc::Block(std::move(p))); }

    // Places every body paragraph from the top of a fresh page.
    void place_all(float page_h = 792.0f) {
        ctx_.doc = &doc_;
        ctx_.state = &state_;
        ctx_.options = &options_;
        ctx_.title = ctx_.author = ctx_.file_name = std::make_shared<const std::string>();
        ctx_.note_numbers = std::make_shared<const NoteNumbers>();
        cursor_ = FlowCursor{};
        cursor_.section = doc_.last_section;
        cursor_.section.page_h = page_h;
        cursor_.footer_limit = 3.4e38f;
        new_page(ctx_, cursor_, 0, cursor_.section.margin_top);
        for (std::size_t i = 0; i < doc_.body.size(); ++i) {
            if (doc_.body[i]->para() == nullptr) continue;
            place_body_paragraph(ctx_, cursor_, *doc_.body[i]->para(), i, cursor_.section.margin_top);
        }
    }

    // (page index, Lines item) of the body paragraph `block`, in order.
    std::vector<std::pair<std::size_t, PageItem::Lines>> lines_of(std::size_t block) const {
        std::vector<std::pair<std::size_t, PageItem::Lines>> out;
        for (std::size_t p = 0; p < cursor_.pages.size(); ++p) {
            for (const PageItem& item : cursor_.pages[p].items) {
                const auto* l = item.get_if<PageItem::Lines>();
                if (l != nullptr && l->path == doc::BlockPath{static_cast<std::uint32_t>(block)}) out.emplace_back(p, *l);
            }
        }
        return out;
    }

    static float bottom(const PageItem::Lines& l) {
        const Line& first = l.para->lines[l.l0];
        const Line& last = l.para->lines[l.l1 - 1];
        return l.y + last.top + last.height - first.top;
    }

    // The gap between the text of paragraph 0 and that of paragraph 1.
    float gap() const { return lines_of(1).front().second.y - bottom(lines_of(0).back().second); }

    doc::Document doc_;
    LayoutState state_;
    LayoutOptions options_;
    LayoutContext ctx_;
    FlowCursor cursor_;
};

doc::Paragraph spaced(const std::string& text, float before, float after, const char* style = nullptr) {
    doc::Paragraph p = para(text);
    p.props.space_before = before;
    p.props.space_after = after;
    if (style != nullptr) p.props.style = style;
    p.renew_stamp();
    return p;
}

TEST_F(BodyPlacementTest, LargerSpaceWinsUnlessSpacingIsSummed) {
    add(spaced("first", 0, 12));
    add(spaced("second", 6, 0));
    place_all();
    EXPECT_NEAR(gap(), 12.0f, 0.01f);
    doc_.settings.sum_paragraph_spacing = true;
    place_all();
    EXPECT_NEAR(gap(), 18.0f, 0.01f);
}

TEST_F(BodyPlacementTest, ContextualSpacingBetweenParagraphsOfOneStyle) {
    doc::Paragraph a = spaced("first", 0, 12, "Normal");
    doc::Paragraph b = spaced("second", 6, 0, "Normal");
    a.props.contextual_spacing = true;
    b.props.contextual_spacing = true;
    add(a);
    add(b);
    place_all();
    EXPECT_NEAR(gap(), 0.0f, 0.01f);

    doc_.body.clear();
    b.props.contextual_spacing = false;
    add(a);
    add(b);
    place_all();
    EXPECT_NEAR(gap(), 0.0f, 0.01f);  // max(6 - 12, 0)
}

TEST_F(BodyPlacementTest, PageBreakBeforeAtTheTopMakesNoEmptyPage) {
    doc::Paragraph top = para("top");
    top.props.page_break_before = true;
    top.renew_stamp();
    add(top);
    add(para("middle"));
    doc::Paragraph later = spaced("later", 20, 0);
    later.props.page_break_before = true;
    later.renew_stamp();
    add(later);
    place_all();
    ASSERT_EQ(cursor_.pages.size(), 2u);
    EXPECT_EQ(lines_of(0).front().first, 0u);
    EXPECT_EQ(lines_of(2).front().first, 1u);
    // compatMode 15: the space before is dropped after the forced break.
    EXPECT_NEAR(lines_of(2).front().second.y, doc_.last_section.margin_top, 0.01f);
}

TEST_F(BodyPlacementTest, WidowControlMovesAThreeLineParagraphWhole) {
    add(para(words(40)));  // fills most of a short page
    add(para(words(40)));
    place_all();
    const float one_para = bottom(lines_of(0).back().second) - doc_.last_section.margin_top;
    const std::size_t lines_per_para = lines_of(0).front().second.l1;
    ASSERT_GE(lines_per_para, 3u);
    const float line_h = one_para / static_cast<float>(lines_per_para);
    // A page that leaves room for all but the last line of the second paragraph.
    const float page_h = doc_.last_section.margin_top + doc_.last_section.margin_bottom + one_para +
                         line_h * static_cast<float>(lines_per_para - 1) + line_h * 0.5f;
    place_all(page_h);
    const auto second = lines_of(1);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[0].second.l1 - second[0].second.l0, lines_per_para - 2);
    EXPECT_EQ(second[1].second.l1 - second[1].second.l0, 2u);
}

TEST_F(BodyPlacementTest, WidowControlOffSplitsWhereTheColumnEnds) {
    doc::Paragraph a = para(words(40));
    doc::Paragraph b = para(words(40));
    b.props.widow_control = false;
    b.renew_stamp();
    add(a);
    add(b);
    place_all();
    const float one_para = bottom(lines_of(0).back().second) - doc_.last_section.margin_top;
    const std::size_t n = lines_of(0).front().second.l1;
    const float line_h = one_para / static_cast<float>(n);
    const float page_h = doc_.last_section.margin_top + doc_.last_section.margin_bottom + one_para +
                         line_h * static_cast<float>(n - 1) + line_h * 0.5f;
    place_all(page_h);
    const auto second = lines_of(1);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[1].second.l1 - second[1].second.l0, 1u);
}

TEST_F(BodyPlacementTest, TrailingPageBreakLeavesNoEmptyLineAndNoSpaceBefore) {
    add(para("before the break\f"));
    add(spaced("after", 24, 0));
    place_all();
    ASSERT_EQ(cursor_.pages.size(), 2u);
    const auto after = lines_of(1);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].first, 1u);
    EXPECT_NEAR(after[0].second.y, doc_.last_section.margin_top, 0.01f);
    for (const auto& [page, lines] : lines_of(0)) EXPECT_EQ(page, 0u);
}

TEST_F(BodyPlacementTest, KeepNextHeightCountsTablesAndFollowingParagraphs) {
    add(para("kept"));
    doc_.body.push_back(doc::Block(doc::Table::create(1, 1, 100)));
    place_all();
    EXPECT_FLOAT_EQ(keep_next_height(ctx_, 0, 400, 0), 24.0f);
    EXPECT_FLOAT_EQ(keep_next_height(ctx_, 1, 400, 0), 0.0f);
}

TEST_F(BodyPlacementTest, KeepWithNextMovesTheParagraphToTheNextPage) {
    add(para(words(40)));
    doc::Paragraph heading = para("Heading");
    heading.props.keep_next = true;
    heading.renew_stamp();
    add(heading);
    add(para(words(40)));
    place_all();
    const float first = bottom(lines_of(0).back().second);
    const float heading_h = bottom(lines_of(1).back().second) - lines_of(1).front().second.y;
    // Room for the heading but not for the next paragraph's first two lines.
    const float page_h = first + heading_h + 5.0f + doc_.last_section.margin_bottom;
    place_all(page_h);
    ASSERT_FALSE(lines_of(1).empty());
    EXPECT_EQ(lines_of(1).front().first, 1u);
}

}  // namespace
}  // namespace quiltavel::layout::body_placement_test
