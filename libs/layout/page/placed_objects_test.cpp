// Finding placed objects by anchor, text box and point, and rotated frames.

#include "layout/page/placed_objects.hpp"

#include <gtest/gtest.h>

namespace quiltavel::layout::placed_objects_test {
namespace {

PageItem::Object object_at(Rect rect, std::uint64_t off, float deg = 0, std::optional<std::uint32_t> box = {},
                           doc::Wrap wrap = doc::Wrap::Square) {
    PageItem::Object o;
    o.rect = rect;
    o.spin.deg = deg;
    o.path = {0};
    o.off = off;
    o.text_box = box;
    o.wrap = wrap;
    return o;
}

TEST(PlacedObjects, TopMostObjectWinsForOneAnchor) {
    LayoutResult layout;
    layout.pages.resize(2);
    layout.pages[1].items.emplace_back(object_at(Rect{0, 0, 10, 10}, 3));
    layout.pages[1].items.emplace_back(object_at(Rect{50, 0, 10, 10}, 3));
    const doc::Pos anchor{{}, {0}, 3};
    EXPECT_FALSE(find_object_on_page(layout, anchor, 0));
    EXPECT_FALSE(find_object_on_page(layout, anchor, 9));
    const auto found = find_object_in_layout(layout, anchor, 0);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->page, 1u);
    EXPECT_EQ(found->rect.x, 50.0f);
    EXPECT_EQ(placed_object_anchor(*found), anchor);
}

TEST(PlacedObjects, RotatedFramesAreHitWhereTheyLie) {
    LayoutResult layout;
    layout.pages.resize(1);
    layout.pages[0].items.emplace_back(object_at(Rect{100, 100, 100, 20}, 0, 90));
    // Turned upright, the 100 x 20 frame spans y 60..160 at x 140..160.
    EXPECT_TRUE(object_at_point(layout, 0, 150, 65, 0, {}));
    EXPECT_FALSE(object_at_point(layout, 0, 105, 110, 0, {}));
}

TEST(PlacedObjects, TextBoxesAreGrabbedByTheirBorder) {
    LayoutResult layout;
    layout.pages.resize(1);
    layout.pages[0].items.emplace_back(object_at(Rect{100, 100, 200, 100}, 0, 0, 5));
    EXPECT_FALSE(object_at_point(layout, 0, 200, 150, 3, {}));
    EXPECT_TRUE(object_at_point(layout, 0, 98, 150, 3, {}));
    EXPECT_EQ(object_frame_on_page(layout, 5, 0)->rect.w, 200.0f);
}

// A picture behind text is only selected where no text is under the point.
TEST(PlacedObjects, BehindTextObjectsYieldToText) {
    auto para = std::make_shared<ParaLayout>();
    Line line;
    line.height = 12;
    line.right = 100;
    para->lines.push_back(line);
    LayoutResult layout;
    layout.pages.resize(1);
    PageItem::Lines text;
    text.path = {0};
    text.para = para;
    text.l1 = 1;
    text.x = 0;
    text.y = 100;
    layout.pages[0].items.emplace_back(text);
    layout.pages[0].items.emplace_back(object_at(Rect{0, 0, 300, 300}, 0, 0, {}, doc::Wrap::BehindText));
    EXPECT_FALSE(object_at_point(layout, 0, 50, 105, 0, {}));
    EXPECT_TRUE(object_at_point(layout, 0, 250, 250, 0, {}));
}

TEST(PlacedObjects, BoundsAroundRotatedFrames) {
    PlacedObject o;
    o.rect = Rect{0, 0, 100, 50};
    o.spin.deg = 90;
    EXPECT_EQ(object_bounds(o), (Rect{25, -25, 50, 100}));
    PlacedObject minus = o;
    minus.spin.deg = -90;
    PlacedObject turned = o;
    turned.spin.deg = 270;
    EXPECT_EQ(object_bounds(minus), object_bounds(turned));
}

}  // namespace
}  // namespace quiltavel::layout::placed_objects_test
