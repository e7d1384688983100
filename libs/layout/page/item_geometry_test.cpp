// Moving, turning, measuring, clipping and splitting page items.

#include "layout/page/item_geometry.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "layout/page/layout_state.hpp"

namespace quiltavel::layout::item_geometry_test {
namespace {

PageItem::Image image_at(Rect rect) {
    PageItem::Image image;
    image.rect = rect;
    return image;
}

// A paragraph of `n` lines, each `h` high, whose `right` values are given.
std::shared_ptr<const ParaLayout> lines_of(std::size_t n, float h, std::vector<float> rights = {}) {
    auto para = std::make_shared<ParaLayout>();
    for (std::size_t i = 0; i < n; ++i) {
        Line line;
        line.top = static_cast<float>(i) * h;
        line.height = h;
        line.baseline = line.top + h * 0.8f;
        line.right = i < rights.size() ? rights[i] : 100.0f;
        para->lines.push_back(line);
    }
    return para;
}

PageItem lines_item(std::shared_ptr<const ParaLayout> para, float x, float y, Turn turn = Turn::Horizontal,
                    std::uint32_t part = 0) {
    PageItem::Lines lines;
    lines.story = part != 0 ? doc::StoryRef::part(part) : doc::StoryRef::body();
    lines.path = {0};
    lines.l0 = 0;
    lines.l1 = para->lines.size();
    lines.para = std::move(para);
    lines.x = x;
    lines.y = y;
    lines.turn = turn;
    return lines;
}

TEST(ItemGeometry, TranslateReachesNestedClipsRuleEndsAndObjectOrigins) {
    PageItem::Clip inner{Rect{0, 0, 5, 5}, {}, {PageItem::Fill{Rect{1, 2, 3, 4}, {}}}};
    PageItem outer = PageItem::Clip{Rect{0, 0, 10, 10}, {}, {PageItem(inner)}};
    outer.translate(10, 20);
    const auto& nested = std::get<PageItem::Clip>(std::get<PageItem::Clip>(outer.value).items[0].value);
    EXPECT_EQ(nested.rect, (Rect{10, 20, 5, 5}));
    EXPECT_EQ(std::get<PageItem::Fill>(nested.items[0].value).rect, (Rect{11, 22, 3, 4}));

    PageItem rule = PageItem::Rule{0, 1, 2, 3, {}};
    rule.translate(1, 1);
    const auto& r = std::get<PageItem::Rule>(rule.value);
    EXPECT_EQ((std::array{r.x0, r.y0, r.x1, r.y1}), (std::array{1.0f, 2.0f, 3.0f, 4.0f}));

    PageItem::Object object;
    object.origin = Point{5, 6};
    PageItem obj = object;
    obj.translate(1, 2);
    EXPECT_EQ(std::get<PageItem::Object>(obj.value).origin, (Point{6, 8}));
}

TEST(ItemGeometry, QuarterTurnsMapCornersAndSwapSizes) {
    PageItem down = PageItem::Fill{Rect{72, 72, 468, 20}, {}};
    down.quarter_turn(Turn::Down, 612, 0);
    EXPECT_EQ(std::get<PageItem::Fill>(down.value).rect, (Rect{520, 72, 20, 468}));
    PageItem up = PageItem::Fill{Rect{72, 72, 468, 20}, {}};
    up.quarter_turn(Turn::Up, 0, 792);
    EXPECT_EQ(std::get<PageItem::Fill>(up.value).rect, (Rect{72, 252, 20, 468}));

    PageItem text = lines_item(lines_of(1, 12), 0, 0);
    text.quarter_turn(Turn::Down, 612, 0);
    EXPECT_EQ(std::get<PageItem::Lines>(text.value).x, 612.0f);
    EXPECT_EQ(std::get<PageItem::Lines>(text.value).y, 0.0f);
    text.quarter_turn(Turn::Up, 0, 0);  // an item turned once keeps its first turn
    EXPECT_EQ(std::get<PageItem::Lines>(text.value).turn, Turn::Down);
}

TEST(ItemGeometry, TurnedLinesRectAndExtents) {
    const auto para = lines_of(3, 12, {100, 180, 150});
    EXPECT_EQ(turned_lines_rect(lines_item(para, 300, 100, Turn::Down)), (Rect{264, 100, 36, 180}));
    EXPECT_EQ(turned_lines_rect(lines_item(para, 300, 100, Turn::Up)), (Rect{300, -80, 36, 180}));
    EXPECT_FALSE(turned_lines_rect(lines_item(para, 300, 100)));
    EXPECT_EQ(item_vertical_extent(PageItem::Rule{0, 50, 100, 10, {}}), (std::pair{10.0f, 50.0f}));
    EXPECT_EQ(item_vertical_extent(lines_item(para, 0, 10)), (std::pair{10.0f, 46.0f}));
}

TEST(ItemGeometry, ClippingKeepsWhatShowsAboveTheBottom) {
    PageItems items;
    items.emplace_back(image_at(Rect{0, 99.6f, 10, 10}));
    items.emplace_back(image_at(Rect{0, 100.5f, 10, 10}));
    items.emplace_back(PageItem::Fill{Rect{0, 80, 10, 50}, {}});
    const PageItems kept = clip_items_at(std::move(items), 100);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_TRUE(kept[0].is<PageItem::Image>());
    EXPECT_EQ(std::get<PageItem::Fill>(kept[1].value).rect, (Rect{0, 80, 10, 20.5f}));

    // The first text item keeps its too-tall first line; a later paragraph
    // starting below the limit is dropped whole.
    PageItems story;
    story.push_back(lines_item(lines_of(2, 30), 0, 0));
    story.push_back(lines_item(lines_of(1, 12), 0, 31));
    const PageItems clipped = clip_items_at(std::move(story), 20);
    ASSERT_EQ(clipped.size(), 1u);
    EXPECT_EQ(std::get<PageItem::Lines>(clipped[0].value).l1, 1u);
}

PlacedNote note_of_three_lines() {
    PlacedNote note;
    note.part = 7;
    note.height = 36;
    note.items.push_back(lines_item(lines_of(3, 12), 0, 0, Turn::Horizontal, 7));
    return note;
}

TEST(ItemGeometry, NoteCutsLieAtLineBottomsClearOfObstacles) {
    PlacedNote one;
    one.part = 7;
    one.items.push_back(lines_item(lines_of(1, 12), 0, 0, Turn::Horizontal, 7));
    EXPECT_TRUE(note_cut_positions(one).empty());

    PlacedNote note = note_of_three_lines();
    EXPECT_EQ(note_cut_positions(note), (std::vector<float>{12, 24}));
    PlacedNote blocked = note;
    blocked.items.emplace_back(image_at(Rect{0, 10, 5, 20}));
    EXPECT_TRUE(note_cut_positions(blocked).empty());
    PlacedNote touching = note;
    touching.items.emplace_back(image_at(Rect{0, 0, 5, 12}));
    EXPECT_EQ(note_cut_positions(touching), (std::vector<float>{12, 24}));
}

TEST(ItemGeometry, SplittingANoteMovesTheTailToTheTop) {
    auto [head, tail] = split_placed_note(note_of_three_lines(), 24);
    ASSERT_EQ(head.items.size(), 1u);
    EXPECT_EQ(std::get<PageItem::Lines>(head.items[0].value).l1, 2u);
    EXPECT_EQ(head.height, 24.0f);
    ASSERT_EQ(tail.items.size(), 1u);
    const auto& rest = std::get<PageItem::Lines>(tail.items[0].value);
    EXPECT_EQ(rest.l0, 2u);
    EXPECT_EQ(rest.y, 0.0f);
    EXPECT_EQ(tail.height, 12.0f);
    EXPECT_EQ(tail.kind, 1);
}

TEST(ItemGeometry, OutlineToggleZoneLiesLeftOfTopLevelParagraphs) {
    LayoutResult result;
    result.pages.resize(1);
    result.pages[0].items.push_back(lines_item(lines_of(2, 12), 72, 100));
    PageItem cell = lines_item(lines_of(1, 12), 72, 200);
    std::get<PageItem::Lines>(cell.value).path = {1, 0, 0, 0};
    result.pages[0].items.push_back(cell);
    EXPECT_EQ(outline_toggle_at(result, 0, 62, 105), 0u);
    EXPECT_FALSE(outline_toggle_at(result, 0, 62, 120));  // second line
    EXPECT_FALSE(outline_toggle_at(result, 0, 62, 205));  // table cell paragraph
    EXPECT_FALSE(outline_toggle_at(result, 3, 62, 105));
}

}  // namespace
}  // namespace quiltavel::layout::item_geometry_test
