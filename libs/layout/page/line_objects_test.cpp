// Object items of laid-out lines: which chunk brings which object, where
// behind-text drawings go, the frame items and story-placed objects.

#include "layout/page/line_objects.hpp"

#include <gtest/gtest.h>

#include "doc/doc_test_builders.hpp"
#include "layout/page/para_cache.hpp"
#include "layout/page/context_test_support.hpp"

namespace quiltavel::layout::line_objects_test {
namespace {

using doc::builders::para_of;

doc::InlineObject picture(doc::Wrap wrap, float rot = 0) {
    doc::InlineObject::Image img;
    img.media = "p.png";
    img.w = 20;
    img.h = 10;
    img.float_.wrap = wrap;
    img.float_.rot = rot;
    img.float_.h_rel = doc::FloatRel::Column;
    img.float_.v_rel = doc::FloatRel::Paragraph;
    return img;
}

class LineObjectsTest : public ::testing::Test {
protected:
    LineObjectsTest() : doc_(doc::Document::create()) {
        testing::wire_test_context(ctx_, doc_, state_, options_);
    }

    std::shared_ptr<const ParaLayout> lay_out(const doc::Paragraph& p, float width = 120) {
        return cached_paragraph_layout(ctx_, p, width, nullptr, {}, std::nullopt);
    }

    ObjectItems emit(const doc::Paragraph& p, const ParaLayout& layout, std::size_t first, std::size_t end,
                     const PlacementMap* para_map = nullptr, const PlacementMap* page_map = nullptr) {
        LineObjectAnchor anchor;
        anchor.region_x = 72;
        anchor.region_w = 120;
        anchor.para_map = para_map;
        anchor.area = AnchorArea::no_page();
        anchor.anchor_y = 100;
        return emit_line_objects(ctx_, doc::StoryRef::body(), {3}, p, layout, first, end, 72, 100, anchor, page_map, 0);
    }

    // The line of the paragraph that holds object `index`.
    static std::size_t line_of_object(const ParaLayout& layout, std::size_t index) {
        for (std::size_t li = 0; li < layout.lines.size(); ++li) {
            for (auto c = layout.lines[li].c0; c < layout.lines[li].c1; ++c) {
                if (layout.clusters[c].kind == ClusterKind::Object && layout.clusters[c].object == index) return li;
            }
        }
        return layout.lines.size();
    }

    static std::size_t count_objects(const PageItems& items) {
        return static_cast<std::size_t>(
            std::count_if(items.begin(), items.end(), [](const PageItem& i) { return i.is<PageItem::Object>(); }));
    }

    doc::Document doc_;
    LayoutState state_;
    LayoutOptions options_;
    LayoutContext ctx_;
};

TEST_F(LineObjectsTest, FloatsComeWithTheFirstChunkAndInlineObjectsWithTheirLine) {
    std::string words;
    for (int i = 0; i < 40; ++i) words += "word ";
    const doc::Paragraph p = para_of({words, picture(doc::Wrap::Square), picture(doc::Wrap::Inline), words});
    const auto layout = lay_out(p);
    const std::size_t line = line_of_object(*layout, 1);
    ASSERT_GE(line, 2u);
    ASSERT_LT(line + 1, layout->lines.size());

    const ObjectItems head = emit(p, *layout, 0, line);
    EXPECT_TRUE(std::any_of(head.front_items.begin(), head.front_items.end(),
                            [](const PageItem& i) { return i.is<PageItem::Image>(); }));
    EXPECT_EQ(count_objects(head.front_items), 1u);  // the float's frame only

    const ObjectItems tail = emit(p, *layout, line, layout->lines.size());
    EXPECT_FALSE(std::any_of(tail.front_items.begin(), tail.front_items.end(),
                             [](const PageItem& i) { return i.is<PageItem::Image>(); }));
    ASSERT_EQ(count_objects(tail.front_items), 1u);  // the inline picture's frame
    const auto* frame = tail.front_items.back().get_if<PageItem::Object>();
    EXPECT_EQ(frame->wrap, doc::Wrap::Inline);
    EXPECT_EQ(frame->path, doc::BlockPath{3});
    EXPECT_FLOAT_EQ(frame->rect.w, 20);
    EXPECT_GE(frame->rect.x, 72);
    EXPECT_FLOAT_EQ(frame->origin.x, 72);
    EXPECT_FLOAT_EQ(frame->origin.y, 100);

    EXPECT_TRUE(emit(p, *layout, layout->lines.size(), layout->lines.size() + 1).front_items.empty());
}

TEST_F(LineObjectsTest, BehindTextDrawingGoesBehindItsFrameInFront) {
    const doc::Paragraph p = para_of({std::string("text"), picture(doc::Wrap::BehindText, -90)});
    const auto layout = lay_out(p);
    const ObjectItems out = emit(p, *layout, 0, layout->lines.size());
    ASSERT_EQ(out.behind_items.size(), 1u);
    EXPECT_TRUE(out.behind_items[0].is<PageItem::Image>());
    ASSERT_EQ(out.front_items.size(), 1u);
    const auto* frame = out.front_items[0].get_if<PageItem::Object>();
    ASSERT_TRUE(frame);
    EXPECT_FLOAT_EQ(frame->spin.deg, 270);
    EXPECT_EQ(frame->off, 4u);
    // Positioned by the anchor: the column region and the anchor y.
    EXPECT_EQ(frame->rect, (Rect{72, 100, 20, 10}));
}

TEST_F(LineObjectsTest, PlacementMapsGiveTheRectangle) {
    const doc::Paragraph p = para_of({picture(doc::Wrap::Square, 720)});
    const auto layout = lay_out(p);
    PlacementMap page_map{{0, Rect{300, 400, 20, 10}}};
    const ObjectItems out = emit(p, *layout, 0, layout->lines.size(), nullptr, &page_map);
    const auto* frame = out.front_items.back().get_if<PageItem::Object>();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->rect, (Rect{300, 400, 20, 10}));
    EXPECT_FLOAT_EQ(frame->spin.deg, 0);
}

TEST_F(LineObjectsTest, StoryPlacedObjectReachesTheCurrentPageOnce) {
    const doc::Paragraph p = para_of({picture(doc::Wrap::BehindText)});
    const auto layout = lay_out(p);
    PlacementMap para_map{{0, Rect{5, 6, 20, 10}}};
    // Without a page being built the object stays with the story.
    EXPECT_EQ(emit(p, *layout, 0, layout->lines.size(), &para_map).behind_items.size(), 1u);
    ctx_.page = CurrentPage{};
    for (int i = 0; i < 2; ++i) {
        const ObjectItems out = emit(p, *layout, 0, layout->lines.size(), &para_map);
        EXPECT_TRUE(out.behind_items.empty());
        EXPECT_TRUE(out.front_items.empty());
    }
    EXPECT_EQ(ctx_.page->behind.size(), 1u);
    EXPECT_EQ(ctx_.page->front.size(), 1u);
    EXPECT_EQ(ctx_.page->anchors.size(), 1u);
}

TEST_F(LineObjectsTest, HiddenObjectsAreSkipped) {
    doc::InlineObject hidden = picture(doc::Wrap::Square);
    hidden.get_if<doc::InlineObject::Image>()->float_.hidden = true;
    const doc::Paragraph p = para_of({hidden});
    const auto layout = lay_out(p);
    const ObjectItems out = emit(p, *layout, 0, layout->lines.size());
    EXPECT_TRUE(out.front_items.empty());
    EXPECT_TRUE(out.behind_items.empty());
}

TEST_F(LineObjectsTest, ChainHeadNamesTheFirstBox) {
    const std::uint32_t a = doc::builders::add_part(doc_, doc::PartKind::TextBox, {doc::builders::para("a")});
    const std::uint32_t b = doc::builders::add_part(doc_, doc::PartKind::TextBox, {doc::builders::para("")});
    doc_.parts.at(a).body.next = b;
    EXPECT_EQ(text_box_chain_head(ctx_, b), a);
    EXPECT_EQ(text_box_chain_head(ctx_, a), a);
    EXPECT_EQ(text_box_chain_head(ctx_, 999), 999u);
}

}  // namespace
}  // namespace quiltavel::layout::line_objects_test
