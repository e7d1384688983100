// The items of a graphic mapped into the frame they are drawn in.

#include "layout/drawing/graphic_items.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "doc/graphic.hpp"

namespace quiltavel::layout::graphic_items_test {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

doc::GraphicItem text_item(std::string text, float size, doc::GraphicTextAlign align) {
    doc::GraphicItem::Text t;
    t.text = std::move(text);
    t.rect = {0, 0, 100, 20};
    t.size = size;
    t.align = align;
    return doc::GraphicItem(t);
}

TEST(GraphicItems, ShapesAndStrokesScaleWithTheFrame) {
    doc::Graphic graphic;
    graphic.w = 400.0f;  // twice the frame's width
    graphic.h = 100.0f;
    doc::GraphicItem::Shape shape;
    shape.rect = {100, 10, 50, -5};
    shape.stroke = doc::Rgb{1, 2, 3};
    shape.stroke_width = 2.0f;
    graphic.items.emplace_back(shape);
    DrawList out;
    draw_graphic_items(graphic, Rect{10, 20, 200, 100}, "Carlito", 1.0f, out);
    ASSERT_EQ(out.size(), 1u);
    const auto& drawn = std::get<DrawItem::Shape>(out[0].value);
    EXPECT_EQ(drawn.rect, (Rect{60, 30, 25, 0}));  // a negative height becomes 0
    EXPECT_FLOAT_EQ(drawn.stroke_width, 2.0f * (0.5f + 1.0f) / 2.0f);

    // A graphic without a width keeps its x coordinates unscaled.
    graphic.w = 0.0f;
    out.clear();
    draw_graphic_items(graphic, Rect{10, 20, 200, 100}, "Carlito", 1.0f, out);
    EXPECT_FLOAT_EQ(std::get<DrawItem::Shape>(out[0].value).rect.x, 110.0f);
}

// A path whose first point is not finite loses what follows up to the next
// good move, and the close that ends it.
TEST(GraphicItems, PathsDropSegmentsAfterABadMove) {
    doc::Graphic graphic;
    graphic.w = 10.0f;
    graphic.h = 10.0f;
    doc::GraphicItem::Path path;
    path.segs = {doc::PathSeg::Move{kNaN, 0}, doc::PathSeg::Line{1, 1}, doc::PathSeg::Close{},
                 doc::PathSeg::Move{2, 2}, doc::PathSeg::Line{3, 3}, doc::PathSeg::Close{}};
    graphic.items.emplace_back(path);
    DrawList out;
    draw_graphic_items(graphic, Rect{0, 0, 10, 10}, "Carlito", 1.0f, out);
    ASSERT_EQ(out.size(), 1u);
    const auto& segs = std::get<DrawItem::Path>(out[0].value).segs;
    ASSERT_EQ(segs.size(), 3u);
    EXPECT_EQ(segs[0], doc::PathSeg(doc::PathSeg::Move{2, 2}));
    EXPECT_EQ(segs[2], doc::PathSeg(doc::PathSeg::Close{}));
}

TEST(GraphicItems, TextSizeAlignmentAndEmptyText) {
    doc::Graphic graphic;
    graphic.w = 100.0f;
    graphic.h = 20.0f;
    graphic.items.push_back(text_item("Sales", 1000.0f, doc::GraphicTextAlign::Center));
    graphic.items.push_back(text_item("", 10.0f, doc::GraphicTextAlign::Left));
    graphic.items.push_back(text_item("East", 10.0f, doc::GraphicTextAlign::Right));
    DrawList out;
    draw_graphic_items(graphic, Rect{0, 0, 100, 20}, "Carlito", 0.5f, out);
    ASSERT_EQ(out.size(), 2u);  // the empty text draws nothing
    const auto& big = std::get<DrawItem::Glyphs>(out[0].value);
    EXPECT_EQ(big.size, 400.0f);
    EXPECT_EQ(big.text, "Sales");
    EXPECT_EQ(big.opacity, 0.5f);
    const auto& right = std::get<DrawItem::Glyphs>(out[1].value);
    ASSERT_EQ(right.glyphs.size(), 4u);
    // Right-aligned text ends at the rectangle's right edge.
    EXPECT_LT(right.glyphs.back().x, 100.0f);
    EXPECT_GT(right.glyphs.front().x, 60.0f);
}

}  // namespace
}  // namespace quiltavel::layout::graphic_items_test
