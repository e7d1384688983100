// Floats of a body paragraph placed on the page before its layout.

#include "layout/page/anchored_floats.hpp"

#include <gtest/gtest.h>

#include "doc/doc_test_builders.hpp"
#include "layout/page/context_test_support.hpp"

namespace quiltavel::layout::anchored_floats_test {
namespace {

using doc::builders::para_of;

doc::InlineObject picture(doc::Wrap wrap, bool hidden = false) {
    doc::InlineObject::Image img;
    img.media = "p.png";
    img.w = 150;
    img.h = 60;
    img.float_.wrap = wrap;
    img.float_.hidden = hidden;
    img.float_.h_rel = doc::FloatRel::Column;
    img.float_.v_rel = doc::FloatRel::Paragraph;
    img.float_.h_align = doc::FloatAlign::Start;
    return img;
}

class AnchoredFloatsTest : public ::testing::Test {
protected:
    AnchoredFloatsTest() : doc_(doc::Document::create()) {
        testing::wire_test_context(ctx_, doc_, state_, options_);
        cursor_.section = doc_.last_section;
        cursor_.page_number = 1;
        cursor_.pages.push_back(Page{});
    }

    doc::Document doc_;
    LayoutState state_;
    LayoutOptions options_;
    LayoutContext ctx_;
    FlowCursor cursor_;
};

TEST_F(AnchoredFloatsTest, SquarePicturePushesTheLinesAsideOnce) {
    std::string words;
    for (int i = 0; i < 30; ++i) words += "word ";
    const doc::Paragraph p = para_of({picture(doc::Wrap::Square), words});
    const float left = doc_.last_section.margin_left + doc_.last_section.gutter;
    const FloatPlacement first = place_anchored_floats(ctx_, cursor_, p, 100, 10, 0, std::nullopt);
    ASSERT_EQ(first.placed.size(), 1u);
    EXPECT_EQ(first.placed.at(0), (Rect{left, 90, 150, 60}));
    ASSERT_EQ(cursor_.obstacles.size(), 1u);
    ASSERT_FALSE(first.exclusions.empty());
    EXPECT_FLOAT_EQ(first.exclusions[0].top, -10);
    EXPECT_FLOAT_EQ(first.exclusions[0].right, 150);
    EXPECT_GE(first.layout->lines.front().left, 150.0f);
    // Laid out again for the same page: still one obstacle.
    (void)place_anchored_floats(ctx_, cursor_, p, 100, 10, 0, std::nullopt);
    EXPECT_EQ(cursor_.obstacles.size(), 1u);
}

TEST_F(AnchoredFloatsTest, BehindTextHiddenAndUnpaginated) {
    const doc::Paragraph behind = para_of({picture(doc::Wrap::BehindText), std::string("text")});
    const FloatPlacement placed = place_anchored_floats(ctx_, cursor_, behind, 100, 0, 0, std::nullopt);
    EXPECT_EQ(placed.placed.size(), 1u);
    EXPECT_TRUE(cursor_.obstacles.empty());

    const doc::Paragraph hidden = para_of({picture(doc::Wrap::Square, true), std::string("text")});
    EXPECT_TRUE(place_anchored_floats(ctx_, cursor_, hidden, 100, 0, 0, std::nullopt).placed.empty());
    EXPECT_TRUE(cursor_.obstacles.empty());

    PageObstacle earlier;
    earlier.rect = Rect{72, 100, 50, 50};
    cursor_.obstacles.push_back(earlier);
    cursor_.unpaginated = true;
    const doc::Paragraph square = para_of({picture(doc::Wrap::Square), std::string("text")});
    const FloatPlacement unpaginated = place_anchored_floats(ctx_, cursor_, square, 100, 0, 1, std::nullopt);
    EXPECT_TRUE(unpaginated.placed.empty());
    EXPECT_EQ(cursor_.obstacles.size(), 1u);
    EXPECT_EQ(unpaginated.exclusions.size(), 1u);  // still laid out against the page's obstacles
}

}  // namespace
}  // namespace quiltavel::layout::anchored_floats_test
