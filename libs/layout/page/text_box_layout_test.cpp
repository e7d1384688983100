// Text box content: box metrics, anchoring, turned text, cutting, chains of
// linked boxes and boxes met inside themselves.

#include "layout/page/text_box_layout.hpp"

#include <gtest/gtest.h>

#include "doc/doc_test_builders.hpp"
#include "layout/page/item_geometry.hpp"
#include "layout/page/context_test_support.hpp"

namespace quiltavel::layout::text_box_layout_test {
namespace {

using doc::builders::add_part;
using doc::builders::para;
using doc::builders::para_of;

TEST(TextBoxMetrics, InsetsAndWidths) {
    const TextBoxMetrics plain = text_box_metrics(nullptr, 100, 50);
    EXPECT_FLOAT_EQ(plain.layout_width, 85.6f);
    EXPECT_FLOAT_EQ(plain.cross, 42.8f);
    doc::TextBody body;
    body.inset = std::array<std::uint32_t, 4>{30000000, 12700, 0, 0};
    const TextBoxMetrics big = text_box_metrics(&body, 2000, 50);
    EXPECT_FLOAT_EQ(big.left, 1584);
    EXPECT_FLOAT_EQ(big.top, 1);
    EXPECT_FLOAT_EQ(big.layout_width, 2000 - 1584);
    EXPECT_FLOAT_EQ(text_box_metrics(nullptr, 10, 50).layout_width, 12);
    body = {};
    body.vert = doc::TextVert::Vert270;
    const TextBoxMetrics turned = text_box_metrics(&body, 100, 50);
    EXPECT_FLOAT_EQ(turned.layout_width, 42.8f);
    EXPECT_FLOAT_EQ(turned.cross, 85.6f);
}

class TextBoxTest : public ::testing::Test {
protected:
    TextBoxTest() : doc_(doc::Document::create()) {
        testing::wire_test_context(ctx_, doc_, state_, options_);
    }

    std::uint32_t box(std::vector<doc::Block> blocks) { return add_part(doc_, doc::PartKind::TextBox, std::move(blocks)); }

    // A shape in the body that carries text box `id` at the given size.
    void carry(std::uint32_t id, float w, float h) {
        auto shape = doc::builders::shape_showing(id);
        shape.get_if<doc::InlineObject::Shape>()->w = w;
        shape.get_if<doc::InlineObject::Shape>()->h = h;
        doc_.body.push_back(doc::make_block(para_of({shape})));
    }

    static std::vector<const PageItem::Lines*> lines_of(const PageItems& items) {
        std::vector<const PageItem::Lines*> out;
        for (const PageItem& i : items) {
            if (const auto* l = i.get_if<PageItem::Lines>()) out.push_back(l);
        }
        return out;
    }

    static std::size_t shown_lines(const PageItems& items) {
        std::size_t n = 0;
        for (const auto* l : lines_of(items)) n += l->l1 - l->l0;
        return n;
    }

    static doc::Paragraph long_text(int words) {
        std::string text;
        for (int i = 0; i < words; ++i) text += "word ";
        return para(text);
    }

    void reset_run() { ctx_.floats.reset(); }

    doc::Document doc_;
    LayoutState state_;
    LayoutOptions options_;
    LayoutContext ctx_;
};

TEST_F(TextBoxTest, AnchoringMovesShortContentDown) {
    const std::uint32_t id = box({para("Hi")});
    const Rect frame{10, 20, 100, 50};
    const PageItems top = layout_text_box_content(ctx_, id, frame, 0);
    const auto top_lines = lines_of(top);
    ASSERT_EQ(top_lines.size(), 1u);
    EXPECT_FLOAT_EQ(top_lines[0]->x, 10 + 7.2f);
    EXPECT_FLOAT_EQ(top_lines[0]->y, 20 + 3.6f);
    const float content = items_bottom(top) - (20 + 3.6f);
    doc_.parts.at(id).body.anchor = doc::TextAnchor::Center;
    const PageItems centred_items = layout_text_box_content(ctx_, id, frame, 0);
    const auto centred = lines_of(centred_items);
    EXPECT_NEAR(centred[0]->y - top_lines[0]->y, (42.8f - content) * 0.5f, 1e-3);
    doc_.parts.at(id).body.anchor = doc::TextAnchor::Bottom;
    const PageItems bottom_items = layout_text_box_content(ctx_, id, frame, 0);
    const auto bottom = lines_of(bottom_items);
    EXPECT_NEAR(bottom[0]->y - top_lines[0]->y, 42.8f - content, 1e-3);
}

TEST_F(TextBoxTest, TurnedBoxesStartAtTheirEdge) {
    const std::uint32_t id = box({para("Down the frame")});
    doc_.parts.at(id).body.vert = doc::TextVert::Vert;
    const Rect frame{10, 20, 100, 50};
    const PageItems down_items = layout_text_box_content(ctx_, id, frame, 0);
    const auto down = lines_of(down_items);
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(down[0]->turn, Turn::Down);
    EXPECT_FLOAT_EQ(down[0]->x, 10 + 100 - 7.2f);
    EXPECT_FLOAT_EQ(down[0]->y, 20 + 3.6f);
    doc_.parts.at(id).body.vert = doc::TextVert::Vert270;
    const PageItems up_items = layout_text_box_content(ctx_, id, frame, 0);
    const auto up = lines_of(up_items);
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(up[0]->turn, Turn::Up);
    EXPECT_FLOAT_EQ(up[0]->x, 10 + 7.2f);
    EXPECT_FLOAT_EQ(up[0]->y, 20 + 50 - 3.6f);
}

TEST_F(TextBoxTest, UnchainedContentIsCutUnlessTheBoxGrows) {
    const std::uint32_t id = box({long_text(60)});
    const Rect frame{0, 0, 100, 50};
    const std::size_t cut = shown_lines(layout_text_box_content(ctx_, id, frame, 0));
    doc_.parts.at(id).body.auto_fit = true;
    const std::size_t all = shown_lines(layout_text_box_content(ctx_, id, frame, 0));
    EXPECT_GT(all, cut);
    EXPECT_GE(cut, 1u);
}

TEST_F(TextBoxTest, ChainShowsTheOverflowInTheNextBox) {
    const std::uint32_t a = box({long_text(60)});
    const std::uint32_t b = box({para("")});
    doc_.parts.at(a).body.next = b;
    carry(a, 100, 50);
    carry(b, 100, 50);
    const PageItems first_items = layout_text_box_content(ctx_, a, Rect{0, 0, 100, 50}, 0);
    const PageItems second_items = layout_text_box_content(ctx_, b, Rect{200, 300, 100, 50}, 0);
    const auto first = lines_of(first_items);
    const auto second = lines_of(second_items);
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    // Both boxes show the head's text, one laid-out paragraph shared between them.
    EXPECT_EQ(first[0]->para.get(), second[0]->para.get());
    EXPECT_EQ(second[0]->story, doc::StoryRef::part(a));
    EXPECT_EQ(second[0]->l0, first.back()->l1);  // the first line that did not fit
    EXPECT_FLOAT_EQ(second[0]->y, 300 + 3.6f);   // at the top of the second box
}

TEST_F(TextBoxTest, ChainWhoseTextFitsTheFirstBox) {
    const std::uint32_t a = box({para("short")});
    const std::uint32_t b = box({para("")});
    const std::uint32_t c = box({para("")});
    doc_.parts.at(a).body.next = b;
    doc_.parts.at(b).body.next = c;
    carry(a, 100, 50);
    carry(b, 100, 50);
    carry(c, 100, 50);
    EXPECT_EQ(shown_lines(layout_text_box_content(ctx_, a, Rect{0, 0, 100, 50}, 0)), 1u);
    EXPECT_TRUE(layout_text_box_content(ctx_, b, Rect{0, 0, 100, 50}, 0).empty());
    EXPECT_TRUE(layout_text_box_content(ctx_, c, Rect{0, 0, 100, 50}, 0).empty());
}

TEST_F(TextBoxTest, BoxInsideItselfShowsNothingInside) {
    const std::uint32_t id = box({para("outer")});
    // The box's own text carries a shape showing the same box.
    doc_.parts.at(id).blocks.push_back(doc::make_block(para_of({std::string("x"), doc::builders::shape_showing(id)})));
    const PageItems items = layout_text_box_content(ctx_, id, Rect{0, 0, 300, 300}, 0);
    // The inner shape gets its frame but no content of its own: the only
    // Lines items are the box's two paragraphs.
    for (const auto* l : lines_of(items)) EXPECT_EQ(l->story, doc::StoryRef::part(id));
    EXPECT_EQ(lines_of(items).size(), 2u);
    EXPECT_EQ(ctx_.story_guard.depth(), 0u);
}

TEST(ItemsBottom, IgnoresInvalidLineRangesAndNeverNegative) {
    PageItems items;
    items.push_back(PageItem::Fill{Rect{0, -50, 10, 10}, {}});
    EXPECT_FLOAT_EQ(items_bottom(items), 0);
    items.push_back(PageItem::Fill{Rect{0, 10, 10, 15}, {}});
    PageItem::Lines bad;
    bad.para = std::make_shared<ParaLayout>();
    bad.y = 500;
    items.push_back(bad);
    EXPECT_FLOAT_EQ(items_bottom(items), 25);
}

}  // namespace
}  // namespace quiltavel::layout::text_box_layout_test
