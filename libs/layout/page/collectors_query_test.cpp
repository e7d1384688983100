#include "layout/page/collectors_query.hpp"

#include <gtest/gtest.h>

namespace quiltavel::layout::collectors_query_test {
namespace {

PageItem lines_item(doc::StoryRef story, doc::BlockPath path, Turn turn = Turn::Horizontal) {
    PageItem::Lines l;
    l.story = story;
    l.path = std::move(path);
    l.turn = turn;
    return l;
}

// Paragraphs with equal paths in different stories are never mixed.
TEST(StoryLinesOfParagraph, MatchesStoryAndPath) {
    const PageItem a = lines_item(doc::StoryRef::part(1), {0});
    const PageItem b = lines_item(doc::StoryRef::part(2), {0});
    const PageItem c = lines_item(doc::StoryRef::body(), {0});
    const PageItem d = lines_item(doc::StoryRef::part(1), {1});
    const PageItem fill = PageItem::Fill{};
    const std::vector<PagedItem> stream = {{0, &a}, {0, &b}, {1, &c}, {1, &fill}, {2, &d}, {3, &a}};
    const auto found = story_lines_of_paragraph(stream, doc::StoryRef::part(1), {0});
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].first, 0u);
    EXPECT_EQ(found[1].first, 3u);
    const auto body = story_lines_of_paragraph(stream, doc::StoryRef::body(), {0});
    ASSERT_EQ(body.size(), 1u);
    EXPECT_EQ(body[0].second, c.get_if<PageItem::Lines>());
}

TEST(IndexedLineItems, SkipsPairsOutOfRange) {
    std::vector<Page> pages(2);
    pages[0].items.push_back(lines_item(doc::StoryRef::body(), {0}));
    pages[1].items.push_back(lines_item(doc::StoryRef::body(), {1}));
    const std::vector<ItemRef> refs = {{0, 0}, {0, 1}, {1, 0}, {2, 0}};
    const auto items = indexed_line_items(refs, pages);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].second, &pages[1].items[0]);
}

TEST(CaretBoxes, BeyondAndAtHeight) {
    auto box = [](float top, float bottom, float left, float right) {
        LineBox b;
        b.top = top;
        b.bottom = bottom;
        b.left = left;
        b.right = right;
        return b;
    };
    const std::vector<LineBox> boxes = {box(0, 10, 0, 100), box(10, 20, 0, 100), box(20, 30, 200, 300),
                                        box(30, 40, 0, 100)};
    // The caret line is the second box; its middle is 15.
    const auto up = boxes_beyond_caret(boxes, -1, 15);
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(up[0], &boxes[0]);
    const auto down = boxes_beyond_caret(boxes, 1, 15);
    ASSERT_EQ(down.size(), 2u);
    EXPECT_EQ(down[0], &boxes[2]);
    // The span widened by 2 pt on each side holds the goal.
    const auto at = boxes_at_height(down, 102.0f);
    ASSERT_EQ(at.size(), 1u);
    EXPECT_EQ(at[0], &boxes[3]);
    EXPECT_TRUE(boxes_at_height(down, 102.5f).empty());
}

// Fills, rules and the part's own horizontal top-level lines never count.
TEST(GeometryItems, KeepsObstaclesOnly) {
    auto para = std::make_shared<ParaLayout>();
    Line line;
    line.height = 12.0f;
    para->lines = {line};
    auto with_para = [&](PageItem item, float y) {
        auto* l = item.get_if<PageItem::Lines>();
        l->para = para;
        l->l1 = 1;
        l->y = y;
        return item;
    };
    PageItem::Image image;
    image.rect = Rect{0, 10, 5, 20};
    const PageItems items = {
        PageItem::Fill{Rect{0, 0, 1, 1}, {}},
        PageItem::Rule{},
        with_para(lines_item(doc::StoryRef::part(7), {0}), 0),           // own line: left out
        with_para(lines_item(doc::StoryRef::part(7), {0}, Turn::Down), 50),  // turned: kept
        with_para(lines_item(doc::StoryRef::part(7), {1, 0, 0, 0}), 100),  // in a table: kept
        with_para(lines_item(doc::StoryRef::part(8), {0}), 200),         // another part: kept
        image,
    };
    const auto extents = geometry_items(items, 7);
    ASSERT_EQ(extents.size(), 4u);
    EXPECT_EQ(extents[1], (std::pair<float, float>{100, 112}));
    EXPECT_EQ(extents[2], (std::pair<float, float>{200, 212}));
    EXPECT_EQ(extents[3], (std::pair<float, float>{10, 30}));
}

TEST(PagePlacedObjects, FrontMostFirst) {
    PageItem::Object a;
    a.off = 1;
    a.text_box = 9;
    PageItem::Object b;
    b.off = 2;
    const PageItems items = {a, PageItem::Fill{}, b};
    const auto objects = page_placed_objects(items, 4);
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0].off, 2u);
    EXPECT_EQ(objects[1].off, 1u);
    EXPECT_EQ(objects[1].page, 4u);
    EXPECT_EQ(text_box_ids(items), (std::vector<std::uint32_t>{9}));
}

}  // namespace
}  // namespace quiltavel::layout::collectors_query_test
