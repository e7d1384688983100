#include "layout/page/item_helpers.hpp"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace quiltavel::layout::item_helpers_test {
namespace {

std::vector<std::pair<float, float>> mapped(std::pair<float, float> p, const ContourPlacement& c) {
    std::vector<std::pair<float, float>> out;
    transform_contour_points(std::vector{p}, c, out);
    return out;
}

void expect_near(std::pair<float, float> a, std::pair<float, float> b) {
    EXPECT_NEAR(a.first, b.first, 1e-3);
    EXPECT_NEAR(a.second, b.second, 1e-3);
}

TEST(TransformContourPoints, ScaleOffsetFlipsAndTurns) {
    ContourPlacement c;
    c.sx = 100;
    c.sy = 50;
    c.ox = 10;
    c.oy = 20;
    c.cx = 60;
    c.cy = 45;
    expect_near(mapped({0, 0}, c)[0], {10, 20});
    c.spin.flip_h = true;
    c.spin.flip_v = true;  // a reflection through the centre
    expect_near(mapped({0, 0}, c)[0], {110, 70});
    c.spin = Spin{90, false, false};
    const auto quarter = mapped({1, 0.5f}, c)[0];  // (110, 45) is 50 right of the centre
    expect_near(quarter, {60, 95});
    c.spin.deg = 450;
    expect_near(mapped({1, 0.5f}, c)[0], quarter);
    c.spin.deg = -90;
    const auto minus = mapped({1, 0.5f}, c)[0];
    c.spin.deg = 270;
    expect_near(mapped({1, 0.5f}, c)[0], minus);
    c.spin = Spin{std::numeric_limits<float>::quiet_NaN(), true, false};
    expect_near(mapped({1, 0.5f}, c)[0], {10, 45});
    std::vector<std::pair<float, float>> out{{1, 1}};
    transform_contour_points({}, c, out);
    EXPECT_EQ(out.size(), 1u);
}

std::shared_ptr<ParaLayout> two_lines() {
    auto p = std::make_shared<ParaLayout>();
    Line a;
    a.top = 0;
    a.height = 12;
    a.right = 100;
    Line b = a;
    b.top = 12;
    b.right = 60;
    p->lines = {a, b};
    return p;
}

TEST(FindStoryLinesNear, MarginsAroundTheLines) {
    PageItem::Lines lines;
    lines.story = doc::StoryRef::part(7);
    lines.para = two_lines();
    lines.l0 = 0;
    lines.l1 = 2;
    lines.x = 100;
    lines.y = 50;
    const std::vector<PageItem> header{PageItem(PageItem::Fill{}), PageItem(lines)};
    const std::vector<PageItem> footer{PageItem(lines)};
    const auto story = doc::StoryRef::part(7);
    EXPECT_TRUE(find_story_lines_near(header, {}, story, 61, 60));   // 39 left of x
    EXPECT_FALSE(find_story_lines_near(header, {}, story, 59, 60));  // 41 left of x
    EXPECT_TRUE(find_story_lines_near(header, {}, story, 100 + 60 + 40, 60));  // last line's width
    EXPECT_FALSE(find_story_lines_near(header, {}, story, 100 + 60 + 41, 60));
    EXPECT_TRUE(find_story_lines_near(header, {}, story, 120, 48.5f));
    EXPECT_FALSE(find_story_lines_near(header, {}, story, 120, 47.5f));
    EXPECT_TRUE(find_story_lines_near(header, {}, story, 120, 50 + 24 + 2));
    EXPECT_FALSE(find_story_lines_near(header, {}, doc::StoryRef::part(8), 120, 60));

    const auto first = find_story_lines_near(header, footer, story, 120, 60);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->next, 2u);
    const auto second = find_story_lines_near(header, footer, story, 120, 60, first->next);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->lines, footer[0].get_if<PageItem::Lines>());
    EXPECT_FALSE(find_story_lines_near(header, footer, story, 120, 60, second->next));
}

TEST(FindStoryLinesNear, BodyMatchesAnyBodyItemAndBadRangesDoNot) {
    PageItem::Lines lines;
    lines.story = doc::StoryRef{doc::StoryKind::Body, 99};
    lines.para = two_lines();
    lines.l0 = 0;
    lines.l1 = 1;
    const std::vector<PageItem> items{PageItem(lines)};
    EXPECT_TRUE(find_story_lines_near(items, {}, doc::StoryRef::body(), 10, 5));
    lines.l1 = 3;  // past the paragraph's lines
    const std::vector<PageItem> bad{PageItem(lines)};
    EXPECT_FALSE(find_story_lines_near(bad, {}, doc::StoryRef::body(), 10, 5));
}

}  // namespace
}  // namespace quiltavel::layout::item_helpers_test
