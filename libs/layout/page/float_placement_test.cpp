#include "layout/page/float_placement.hpp"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace quiltavel::layout::float_placement_test {
namespace {

using doc::FloatAlign;
using doc::FloatRel;
using doc::Wrap;

doc::SectionProps letter_page() {
    doc::SectionProps s;
    s.page_w = 612;
    s.page_h = 792;
    s.margin_left = 72;
    s.margin_right = 72;
    s.margin_top = 72;
    s.margin_bottom = 72;
    return s;
}

AnchorArea area_of(const doc::SectionProps& s, std::uint32_t page, std::uint8_t mirror = 0, float ax = 0, float ay = 0) {
    AnchorArea a;
    a.section = &s;
    a.page_number = page;
    a.mirror = mirror;
    a.area_x = ax;
    a.area_y = ay;
    return a;
}

doc::Float placed(FloatRel h, FloatRel v, std::optional<FloatAlign> ha = std::nullopt,
                  std::optional<FloatAlign> va = std::nullopt, float x = 0, float y = 0) {
    doc::Float f;
    f.wrap = Wrap::Square;
    f.h_rel = h;
    f.v_rel = v;
    f.h_align = ha;
    f.v_align = va;
    f.x = x;
    f.y = y;
    return f;
}

TEST(PositionFloat, SizesAreClamped) {
    const auto s = letter_page();
    const Rect r = position_float(area_of(s, 1), 0, 468, 0, 0, 5000, placed(FloatRel::Column, FloatRel::Paragraph));
    EXPECT_EQ(r.w, 1.0f);
    EXPECT_EQ(r.h, 4000.0f);
}

TEST(PositionFloat, InsideAndOutsideFollowPageParity) {
    const auto s = letter_page();
    const doc::Float inside = placed(FloatRel::Margin, FloatRel::Paragraph, FloatAlign::Inside);
    // Page 2 (a left-hand page): right edge on the right edge of the text area.
    const Rect even = position_float(area_of(s, 2), 0, 468, 0, 100, 50, inside);
    EXPECT_FLOAT_EQ(even.x + even.w, 612 - 72);
    // Page 3: left edge on the left edge of the text area.
    const Rect odd = position_float(area_of(s, 3), 0, 468, 0, 100, 50, inside);
    EXPECT_FLOAT_EQ(odd.x, 72);
    const doc::Float outside = placed(FloatRel::Margin, FloatRel::Paragraph, FloatAlign::Outside);
    EXPECT_FLOAT_EQ(position_float(area_of(s, 2), 0, 468, 0, 100, 50, outside).x, 72);
    EXPECT_FLOAT_EQ(position_float(area_of(s, 3), 0, 468, 0, 100, 50, outside).x, 440);
}

TEST(PositionFloat, MirroredMarginsSwapTheBands) {
    auto s = letter_page();
    s.margin_right = 36;
    const doc::Float left_margin = placed(FloatRel::LeftMargin, FloatRel::Paragraph, FloatAlign::Start);
    // Even page: region x -(36 - 72) - 72 = -36, 36 wide.
    const Rect even = position_float(area_of(s, 2, 1, 72), 0, 468, 0, 10, 10, left_margin);
    EXPECT_FLOAT_EQ(even.x, -36);
    const doc::Float left_end = placed(FloatRel::LeftMargin, FloatRel::Paragraph, FloatAlign::End);
    EXPECT_FLOAT_EQ(position_float(area_of(s, 2, 1, 72), 0, 468, 0, 10, 10, left_end).x, -36 + 36 - 10);
    // Odd page: region x -72, 72 wide.
    EXPECT_FLOAT_EQ(position_float(area_of(s, 3, 1, 72), 0, 468, 0, 10, 10, left_margin).x, -72);
    EXPECT_FLOAT_EQ(position_float(area_of(s, 3, 1, 72), 0, 468, 0, 10, 10, left_end).x, -72 + 72 - 10);
    // Without mirroring an even page keeps the bands.
    EXPECT_FLOAT_EQ(position_float(area_of(s, 2, 0, 72), 0, 468, 0, 10, 10, left_margin).x, -72);
}

TEST(PositionFloat, NarrowMarginRegionIsEighteenWide) {
    auto s = letter_page();
    s.margin_left = 300;
    s.margin_right = 300;
    const Rect r = position_float(area_of(s, 1), 0, 12, 0, 10, 10,
                                  placed(FloatRel::Margin, FloatRel::Paragraph, FloatAlign::End));
    EXPECT_FLOAT_EQ(r.x, 300 + 18 - 10);
}

TEST(PositionFloat, VerticalReferences) {
    const auto s = letter_page();
    struct Case {
        FloatRel rel;
        std::optional<FloatAlign> align;
        float offset;
        float expected_y;
    };
    const Case cases[] = {
        {FloatRel::Paragraph, FloatAlign::End, 0, 100 - 20},      // bottom on anchor y
        {FloatRel::Paragraph, FloatAlign::Center, 0, 100 - 10},   // middle on anchor y
        {FloatRel::Paragraph, std::nullopt, 12, 112},             // offset below anchor y
        {FloatRel::Margin, FloatAlign::Start, 0, 72 - 50},        // area_y 50
        {FloatRel::Margin, FloatAlign::End, 0, 792 - 72 - 20 - 50},
        {FloatRel::Page, FloatAlign::Center, 0, (792 - 20) * 0.5f - 50},
        {FloatRel::TopMargin, FloatAlign::End, 0, 72 - 20 - 50},
        {FloatRel::BottomMargin, FloatAlign::Start, 0, 792 - 72 - 50},
        {FloatRel::OutsideMargin, FloatAlign::Outside, 0, 792 - 20 - 50},  // outside aligns to the end
        {FloatRel::InsideMargin, FloatAlign::Inside, 0, -50},
    };
    for (const Case& c : cases) {
        const Rect r = position_float(area_of(s, 2, 0, 0, 50), 0, 468, 100, 10, 20,
                                      placed(FloatRel::Column, c.rel, std::nullopt, c.align, 0, c.offset));
        EXPECT_FLOAT_EQ(r.y, c.expected_y) << static_cast<int>(c.rel);
    }
}

TEST(PositionFloat, OffsetsAreClampedAndNonFiniteCountsAsZero) {
    const auto s = letter_page();
    EXPECT_FLOAT_EQ(position_float(area_of(s, 1), 5, 468, 0, 10, 10,
                                   placed(FloatRel::Column, FloatRel::Paragraph, std::nullopt, std::nullopt, 50000))
                        .x,
                    5 + 31680);
    EXPECT_FLOAT_EQ(
        position_float(area_of(s, 1), 5, 468, 0, 10, 10,
                       placed(FloatRel::Column, FloatRel::Paragraph, std::nullopt, std::nullopt,
                              std::numeric_limits<float>::infinity()))
            .x,
        5);
}

TEST(PositionFloat, MeasuringPassUsesTheColumnAndTheAnchor) {
    const Rect r = position_float(AnchorArea::no_page(), 10, 200, 30, 20, 10,
                                  placed(FloatRel::Page, FloatRel::Page, FloatAlign::Outside, FloatAlign::Start));
    EXPECT_FLOAT_EQ(r.x, 10 + 200 - 20);  // outside counts as end
    EXPECT_FLOAT_EQ(r.y, 30);
}

TEST(PositionFloat, NonFiniteResultIsAllZero) {
    const auto s = letter_page();
    const Rect r = position_float(area_of(s, 1), std::numeric_limits<float>::quiet_NaN(), 468, 0, 10, 10,
                                  placed(FloatRel::Column, FloatRel::Paragraph));
    EXPECT_EQ(r, Rect{});
}

TEST(FloatWrapBox, NoBoxForInlineBehindAndInFront) {
    for (Wrap w : {Wrap::Inline, Wrap::BehindText, Wrap::InFrontOfText}) {
        doc::Float f;
        f.wrap = w;
        EXPECT_FALSE(float_wrap_box(Rect{0, 0, 10, 10}, f, nullptr)) << static_cast<int>(w);
    }
}

TEST(FloatWrapBox, DistancesAndTopAndBottom) {
    doc::Float f;
    f.wrap = Wrap::TopAndBottom;
    f.dist = 2000;
    f.dist_top = -5;
    f.dist_bottom = std::numeric_limits<float>::quiet_NaN();
    f.wrap_text = doc::WrapSide::Left;
    const auto box = float_wrap_box(Rect{100, 100, 10, 20}, f, nullptr);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->rect, (Rect{100 - 1584, 100, 10 + 2 * 1584, 20}));
    EXPECT_TRUE(box->top_bottom);
    EXPECT_EQ(box->side, doc::WrapSide::Left);
    EXPECT_FALSE(box->contour);
}

TEST(FloatWrapBox, TurnedBoxKeepsItsCentre) {
    for (float rot : {90.0f, -90.0f, 450.0f}) {
        doc::Float f;
        f.wrap = Wrap::Square;
        f.rot = rot;
        const auto box = float_wrap_box(Rect{0, 0, 100, 50}, f, nullptr);
        ASSERT_TRUE(box);
        EXPECT_NEAR(box->rect.w, 50, 1e-3) << rot;
        EXPECT_NEAR(box->rect.h, 100, 1e-3) << rot;
        EXPECT_NEAR(box->rect.x + box->rect.w / 2, 50, 1e-3) << rot;
        EXPECT_NEAR(box->rect.y + box->rect.h / 2, 25, 1e-3) << rot;
        EXPECT_FALSE(box->top_bottom);
    }
}

TEST(FloatWrapBox, TightWithContourBoundsTheOutline) {
    doc::Float f;
    f.wrap = Wrap::Tight;
    f.dist = 4;
    f.dist_top = 2;
    f.dist_bottom = 3;
    // A diamond inside the object's 100 x 50 rectangle.
    auto diamond = std::make_shared<const ContourPoints>(ContourPoints{{0.5f, 0}, {1, 0.5f}, {0.5f, 1}, {0, 0.5f}});
    const auto box = float_wrap_box(Rect{10, 20, 100, 50}, f, diamond);
    ASSERT_TRUE(box);
    ASSERT_TRUE(box->contour);
    EXPECT_EQ(box->rect, (Rect{10 - 4, 20 - 2, 100 + 8, 50 + 5}));
    EXPECT_FALSE(box->contour->keep_gaps);
    EXPECT_FLOAT_EQ(box->contour->distance, 4);
    // The outline's top point sits at the middle of the rectangle, relative to the box.
    EXPECT_FLOAT_EQ(box->contour->points[0].first, 4 + 50);
    EXPECT_FLOAT_EQ(box->contour->points[0].second, 2);
    f.wrap = Wrap::Through;
    EXPECT_TRUE(float_wrap_box(Rect{10, 20, 100, 50}, f, diamond)->contour->keep_gaps);
    // Two points make no outline: the rectangle box is used.
    auto line = std::make_shared<const ContourPoints>(ContourPoints{{0, 0}, {1, 1}});
    const auto plain = float_wrap_box(Rect{10, 20, 100, 50}, f, line);
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->contour);
}

TEST(FrameFloat, ReadsTheFrameStrings) {
    doc::TextFrame frame;
    frame.x = 15;
    frame.y = 25;
    frame.h_space = 3;
    frame.v_space = 4;
    EXPECT_EQ(frame_float(frame).wrap, Wrap::Square);
    frame.wrap = "around";
    EXPECT_EQ(frame_float(frame).wrap, Wrap::Square);
    frame.wrap = "none";
    EXPECT_EQ(frame_float(frame).wrap, Wrap::InFrontOfText);
    frame.wrap = "notBeside";
    EXPECT_EQ(frame_float(frame).wrap, Wrap::TopAndBottom);
    frame.wrap = "Tight";  // case-sensitive
    EXPECT_EQ(frame_float(frame).wrap, Wrap::Square);
    frame.h_anchor = "page";
    frame.v_anchor = "margin";
    frame.x_align = "inline";
    frame.y_align = "bottom";
    const doc::Float f = frame_float(frame);
    EXPECT_EQ(f.h_rel, FloatRel::Page);
    EXPECT_EQ(f.v_rel, FloatRel::Margin);
    EXPECT_FALSE(f.h_align);
    EXPECT_EQ(f.v_align, FloatAlign::End);
    EXPECT_EQ(f.x, 15);
    EXPECT_EQ(f.dist, 3);
    EXPECT_EQ(f.dist_top, 4);
    EXPECT_EQ(f.dist_bottom, 4);
    frame.h_anchor = "text";
    frame.v_anchor = "";
    EXPECT_EQ(frame_float(frame).h_rel, FloatRel::Column);
    EXPECT_EQ(frame_float(frame).v_rel, FloatRel::Paragraph);
}

TEST(FrameAlign, Values) {
    EXPECT_EQ(frame_align("left"), FloatAlign::Start);
    EXPECT_EQ(frame_align("top"), FloatAlign::Start);
    EXPECT_EQ(frame_align("center"), FloatAlign::Center);
    EXPECT_EQ(frame_align("right"), FloatAlign::End);
    EXPECT_EQ(frame_align("bottom"), FloatAlign::End);
    EXPECT_EQ(frame_align("inside"), FloatAlign::Inside);
    EXPECT_EQ(frame_align("outside"), FloatAlign::Outside);
    EXPECT_EQ(frame_align("inline"), std::nullopt);
    EXPECT_EQ(frame_align("Left"), std::nullopt);
    EXPECT_EQ(frame_align(std::nullopt), std::nullopt);
}

TEST(PositionTableFloat, MarginRegionAtLeastEighteenHighAndCompatShift) {
    auto s = letter_page();
    s.margin_top = 400;
    s.margin_bottom = 390;
    doc::TableFloat t;
    t.h_rel = FloatRel::Column;
    t.v_rel = FloatRel::Margin;
    t.v_align = FloatAlign::End;
    t.x = 20;
    const Rect r = position_table_float(area_of(s, 1), 468, 0, 100, 10, t, 5.4f);
    EXPECT_FLOAT_EQ(r.y, 400 + 18 - 10);
    EXPECT_FLOAT_EQ(r.x, 20 - 5.4f);
    t.h_align = FloatAlign::Center;
    EXPECT_FLOAT_EQ(position_table_float(area_of(s, 1), 468, 0, 100, 10, t, 5.4f).x, (468 - 100) * 0.5f);
}

TEST(PositionTableFloat, MeasuringPassKeepsPageTablesAtTheFlow) {
    doc::TableFloat t;
    t.v_rel = FloatRel::Page;
    t.y = 300;
    t.h_rel = FloatRel::Page;
    t.h_align = FloatAlign::End;
    const Rect r = position_table_float(AnchorArea::no_page(), 200, 42, 50, 10, t, 0);
    EXPECT_FLOAT_EQ(r.y, 42);
    EXPECT_FLOAT_EQ(r.x, 150);
}

TEST(TableWrapRect, GrowsByTheDistances) {
    doc::TableFloat t;
    t.dist = {1, 2, 3, 2000};
    EXPECT_EQ(table_wrap_rect(Rect{10, 10, 100, 50}, t), (Rect{9, 8, 104, 50 + 2 + 1584}));
}

}  // namespace
}  // namespace quiltavel::layout::float_placement_test
