#include "layout/page/drawing_items.hpp"

#include <gtest/gtest.h>

namespace quiltavel::layout::drawing_items_test {
namespace {

doc::InlineObject::Image picture(float w, float h, float rot = 0) {
    doc::InlineObject::Image img;
    img.media = "p.png";
    img.w = w;
    img.h = h;
    img.crop = {0.1f, 0, 0, 0};
    img.float_.rot = rot;
    return img;
}

const PageItem::Image& only_image(const PageItems& items) {
    EXPECT_EQ(items.size(), 1u);
    return *items.at(0).get_if<PageItem::Image>();
}

TEST(ObjectPageItems, PictureRotationIsReduced) {
    const doc::StoryRef story = doc::StoryRef::part(3);
    const auto items = object_page_items(picture(10, 10, -90), Rect{1, 2, 10, 10}, {}, story, {4, 0}, 6);
    const auto& img = only_image(items);
    EXPECT_FLOAT_EQ(img.spin.deg, 270);
    EXPECT_EQ(img.rect, (Rect{1, 2, 10, 10}));
    EXPECT_EQ(img.media, "p.png");
    EXPECT_FLOAT_EQ(img.crop[0], 0.1f);
    EXPECT_EQ(img.story, story);
    EXPECT_EQ(img.path, (doc::BlockPath{4, 0}));
    EXPECT_EQ(img.off, 6u);
    EXPECT_FLOAT_EQ(only_image(object_page_items(picture(10, 10, 720), Rect{}, {}, story, {}, 0)).spin.deg, 0);
}

TEST(ObjectPageItems, OtherVariantsGiveNothing) {
    EXPECT_TRUE(object_page_items(doc::InlineObject::Field{}, Rect{0, 0, 5, 5}, {}, {}, {}, 0).empty());
}

doc::InlineObject::Group group_of(std::vector<doc::GroupChild> children, float rot = 0, bool flip_h = false) {
    doc::InlineObject::Group g;
    g.w = 200;
    g.h = 100;
    g.ch_w = 400;
    g.ch_h = 200;
    g.float_.rot = rot;
    g.float_.flip_h = flip_h;
    g.children = std::move(children);
    return g;
}

TEST(ObjectPageItems, GroupMembersAreScaledFromChildSpace) {
    const auto items = object_page_items(group_of({doc::GroupChild{100, 50, picture(40, 20)}}), Rect{10, 20, 200, 100},
                                         {}, {}, {}, 0);
    EXPECT_EQ(only_image(items).rect, (Rect{10 + 50, 20 + 25, 20, 10}));
}

TEST(ObjectPageItems, MemberTurnsWithItsGroup) {
    const auto turned = object_page_items(group_of({doc::GroupChild{0, 0, picture(40, 20, 30)}}, 90),
                                          Rect{0, 0, 200, 100}, {}, {}, {}, 0);
    EXPECT_NEAR(only_image(turned).spin.deg, 120, 1e-4);
    const auto mirrored = object_page_items(group_of({doc::GroupChild{0, 0, picture(40, 20, 30)}}, 90, true),
                                            Rect{0, 0, 200, 100}, {}, {}, {}, 0);
    EXPECT_NEAR(only_image(mirrored).spin.deg, 60, 1e-4);
    EXPECT_TRUE(only_image(mirrored).spin.flip_h);
    // A member at the group's left edge ends at its right edge when the group is turned half way.
    const auto half = object_page_items(group_of({doc::GroupChild{0, 80, picture(40, 20)}}, 180),
                                        Rect{0, 0, 200, 100}, {}, {}, {}, 0);
    const Rect r = only_image(half).rect;
    EXPECT_NEAR(r.x, 200 - 20, 1e-3);
    EXPECT_NEAR(r.y, 100 - 40 - 10, 1e-3);
    EXPECT_NEAR(only_image(half).spin.deg, 180, 1e-4);
}

TEST(ObjectPageItems, CanvasDrawsBackgroundThenClippedMembers) {
    auto g = group_of({doc::GroupChild{0, 0, picture(40, 20, 30)}}, 90);
    g.canvas = doc::CanvasStyle{doc::Rgb{1, 2, 3}, std::nullopt, 0};
    const auto items = object_page_items(g, Rect{0, 0, 200, 100}, {}, {}, {}, 0);
    ASSERT_EQ(items.size(), 2u);
    const auto* background = items[0].get_if<PageItem::Shape>();
    ASSERT_TRUE(background);
    EXPECT_EQ(background->rect, (Rect{0, 0, 200, 100}));
    EXPECT_FLOAT_EQ(background->spin.deg, 90);
    const auto* clip = items[1].get_if<PageItem::Clip>();
    ASSERT_TRUE(clip);
    EXPECT_FLOAT_EQ(clip->spin.deg, 90);
    EXPECT_NEAR(only_image(clip->items).spin.deg, 30, 1e-4);  // the member keeps its own rotation
}

TEST(GroupMemberFrames, LimitsAndSkippedMembers) {
    std::vector<doc::GroupChild> members;
    for (int i = 0; i < 1500; ++i) members.push_back(doc::GroupChild{0, 0, picture(1, 1)});
    members[0].obj = group_of({});
    members[1].obj = picture(5000, 1);
    const auto frames = group_member_frames(members, 0, 0, 1, 1);
    EXPECT_EQ(frames.size(), 999u);  // the first 1,000 members, less the nested group
    EXPECT_FLOAT_EQ(frames[0].second.w, 4000);
    EXPECT_EQ(object_page_items(group_of(members), Rect{0, 0, 400, 200}, {}, {}, {}, 0).size(), 999u);
}

}  // namespace
}  // namespace quiltavel::layout::drawing_items_test
