// Story block layout: spacing between paragraphs, floats with wrap, frames,
// tables and the order of the items.

#include "layout/page/story_blocks.hpp"

#include <gtest/gtest.h>

#include "doc/doc_test_builders.hpp"
#include "doc/table.hpp"
#include "layout/page/context_test_support.hpp"

namespace quiltavel::layout::story_blocks_test {
namespace {

using doc::builders::list_of;
using doc::builders::para;
using doc::builders::para_of;

doc::Paragraph spaced(const std::string& text, float before, float after, bool contextual = false) {
    doc::Paragraph p = para(text);
    p.props.space_before = before;
    p.props.space_after = after;
    p.props.contextual_spacing = contextual;
    p.props.line_spacing = doc::LineSpacing{doc::LineSpacing::Multiple{1.0f}};
    return p;
}

doc::InlineObject picture(doc::Wrap wrap, float w, float h) {
    doc::InlineObject::Image img;
    img.media = "none.png";
    img.w = w;
    img.h = h;
    img.float_.wrap = wrap;
    img.float_.h_rel = doc::FloatRel::Column;
    img.float_.v_rel = doc::FloatRel::Paragraph;
    return img;
}

class StoryBlocksTest : public ::testing::Test {
protected:
    StoryBlocksTest() : doc_(doc::Document::create()) {
        testing::wire_test_context(ctx_, doc_, state_, options_);
    }

    StoryLayout run(const std::vector<doc::Block>& blocks, float width = 300.0f, std::size_t depth = 0) {
        return layout_story_blocks(ctx_, doc::StoryRef::body(), list_of(blocks), {}, width, false, nullptr, depth,
                                   AnchorArea::no_page());
    }

    static std::vector<const PageItem::Lines*> lines_of(const StoryLayout& story) {
        std::vector<const PageItem::Lines*> out;
        for (const PageItem& item : story.items) {
            if (const auto* l = item.get_if<PageItem::Lines>()) out.push_back(l);
        }
        return out;
    }

    static float bottom_of(const PageItem::Lines& l) {
        const Line& last = l.para->lines[l.l1 - 1];
        return l.y + last.top + last.height - l.para->lines[l.l0].top;
    }

    doc::Document doc_;
    LayoutState state_;
    LayoutOptions options_;
    LayoutContext ctx_;
};

TEST_F(StoryBlocksTest, EmptyListGivesNothing) {
    const StoryLayout out = layout_story_blocks(ctx_, doc::StoryRef::body(), doc::BlockList{}, {}, 300, false, nullptr,
                                                0, AnchorArea::no_page());
    EXPECT_TRUE(out.items.empty());
    EXPECT_EQ(out.height, 0.0f);
    EXPECT_EQ(out.float_bottom, 0.0f);
    EXPECT_EQ(out.last_top, 0.0f);
}

TEST_F(StoryBlocksTest, ContextualSpacingTakesTheSpaceBack) {
    const StoryLayout out = run({spaced("One", 0, 12, true), spaced("Two", 6, 0)});
    const auto lines = lines_of(out);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_FLOAT_EQ(lines[1]->y, bottom_of(*lines[0]));
    EXPECT_FLOAT_EQ(out.last_top, bottom_of(*lines[0]) + 12);  // the y at which the second block began
}

TEST_F(StoryBlocksTest, SpacesCollapseToTheLargerUnlessSummed) {
    const StoryLayout collapsed = run({spaced("One", 0, 12), spaced("Two", 18, 0)});
    auto lines = lines_of(collapsed);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_FLOAT_EQ(lines[1]->y - bottom_of(*lines[0]), 18);
    doc_.settings.sum_paragraph_spacing = true;
    const StoryLayout summed = run({spaced("One", 0, 12), spaced("Two", 18, 0)});
    lines = lines_of(summed);
    EXPECT_FLOAT_EQ(lines[1]->y - bottom_of(*lines[0]), 30);
}

TEST_F(StoryBlocksTest, AutomaticSpacesAtTheEndsOfTheList) {
    doc::Paragraph first = spaced("One", 20, 0);
    first.props.space_before_auto = true;
    doc::Paragraph last = spaced("Two", 0, 20);
    last.props.space_after_auto = true;
    const StoryLayout out = run({first, last});
    const auto lines = lines_of(out);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_FLOAT_EQ(lines[0]->y, 0);
    EXPECT_FLOAT_EQ(out.height, bottom_of(*lines[1]));
    // Without the automatic flag the last paragraph keeps its space after.
    const StoryLayout plain = run({spaced("One", 0, 0), spaced("Two", 0, 20)});
    EXPECT_FLOAT_EQ(plain.height, bottom_of(*lines_of(plain)[1]) + 20);
}

TEST_F(StoryBlocksTest, BehindTextObjectsComeFirstAndFrontObjectsAfterTheirParagraph) {
    const StoryLayout out = run({spaced("One", 0, 0), spaced("Two", 0, 0),
                                 para_of({std::string("Three"), picture(doc::Wrap::BehindText, 40, 40),
                                          picture(doc::Wrap::InFrontOfText, 30, 30)})});
    ASSERT_FALSE(out.items.empty());
    const auto* behind = out.items.front().get_if<PageItem::Image>();
    ASSERT_TRUE(behind);
    EXPECT_FLOAT_EQ(behind->rect.w, 40);
    // After the third paragraph's Lines item: the front picture and the Object frames.
    std::size_t third_lines = 0;
    for (std::size_t i = 0; i < out.items.size(); ++i) {
        if (const auto* l = out.items[i].get_if<PageItem::Lines>(); l && l->path == doc::BlockPath{2}) third_lines = i;
    }
    bool front_after = false;
    for (std::size_t i = third_lines + 1; i < out.items.size(); ++i) {
        if (const auto* img = out.items[i].get_if<PageItem::Image>(); img && img->rect.w == 30) front_after = true;
    }
    EXPECT_TRUE(front_after);
}

TEST_F(StoryBlocksTest, SquarePictureNarrowsTheLinesBesideIt) {
    doc::InlineObject pic = picture(doc::Wrap::Square, 150, 60);
    pic.get_if<doc::InlineObject::Image>()->float_.h_align = doc::FloatAlign::Start;
    const std::string words = "words words words words words words words words words words words words";
    const StoryLayout with = run({para_of({pic, std::string(words)})});
    const StoryLayout without = run({para(words)});
    const auto a = lines_of(with);
    const auto b = lines_of(without);
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_GT(a[0]->para->lines.size(), b[0]->para->lines.size());
    EXPECT_GE(a[0]->para->lines.front().left, 150.0f);
}

TEST_F(StoryBlocksTest, InlineTableStartsBelowAnOverlappingPicture) {
    doc::InlineObject pic = picture(doc::Wrap::Square, 100, 80);
    doc::Table table = doc::builders::table_of({{{para("cell")}}});
    const StoryLayout out = run({spaced("", 0, 0), para_of({pic}), table, spaced("", 0, 0)});
    float first_cell_y = -1;
    for (const PageItem& item : out.items) {
        if (const auto* c = item.get_if<PageItem::Cell>()) {
            first_cell_y = c->rect.y;
            break;
        }
    }
    EXPECT_GE(first_cell_y, 80.0f);
}

TEST_F(StoryBlocksTest, FramedParagraphLeavesTheFlowAlone) {
    doc::Paragraph framed = spaced("Framed", 0, 0);
    doc::TextFrame frame;
    frame.w = 100;
    frame.x = 40;
    frame.y = 30;
    frame.h_anchor = "text";
    frame.v_anchor = "text";
    framed.props.frame = frame;
    const StoryLayout out = run({framed, spaced("Next", 0, 0)});
    const auto lines = lines_of(out);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_FLOAT_EQ(lines[0]->x, 40);
    EXPECT_FLOAT_EQ(lines[0]->y, 30);
    EXPECT_FLOAT_EQ(lines[1]->y, 0);  // the next paragraph is not moved down
    EXPECT_GT(out.float_bottom, 30);
}

TEST_F(StoryBlocksTest, FloatingTableIsMovedBelowAnEarlierFrame) {
    doc::Paragraph framed = spaced("Framed", 0, 0);
    doc::TextFrame frame;
    frame.w = 200;
    frame.h = 50;
    frame.h_exact = true;
    framed.props.frame = frame;
    doc::Table table = doc::builders::table_of({{{para("cell")}}});
    table.props.float_ = doc::TableFloat{};
    doc::Table overlapping = table;
    overlapping.props.float_->overlap = true;
    const StoryLayout moved = run({framed, table, spaced("", 0, 0)});
    ASSERT_EQ(moved.table_boxes.size(), 1u);
    EXPECT_GE(moved.table_boxes[0].y, 50.0f);
    const StoryLayout kept = run({framed, overlapping, spaced("", 0, 0)});
    ASSERT_EQ(kept.table_boxes.size(), 1u);
    EXPECT_LT(kept.table_boxes[0].y, 50.0f);
}

TEST_F(StoryBlocksTest, TablesTooDeepAreLeftOut) {
    doc::Table table = doc::builders::table_of({{{para("cell")}}});
    const StoryLayout deep = run({table, spaced("", 0, 0)}, 300, 9);
    for (const PageItem& item : deep.items) EXPECT_FALSE(item.is<PageItem::Cell>());
    const StoryLayout shallow = run({table, spaced("", 0, 0)}, 300, 8);
    EXPECT_TRUE(std::any_of(shallow.items.begin(), shallow.items.end(),
                            [](const PageItem& i) { return i.is<PageItem::Cell>(); }));
}

}  // namespace
}  // namespace quiltavel::layout::story_blocks_test
