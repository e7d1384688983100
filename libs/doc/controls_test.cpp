#include "doc/controls.hpp"

#include <gtest/gtest.h>

#include "doc/control_marks.hpp"
#include "doc/doc_test_builders.hpp"

namespace quiltavel::doc::controls_test {
namespace {

using builders::doc_of;
using builders::para;
using builders::para_of;

InlineObject start_of(const std::string& tag, bool block = false, ControlLock lock = ControlLock::Unlocked) {
    ContentControl control = ContentControl::create(ControlKind::RichText{});
    control.tag = tag;
    control.block = block;
    control.lock = lock;
    return InlineObject::ControlStart{control};
}

const InlineObject kEnd = InlineObject::ControlEnd{};

std::string tag_at(const Document& doc, const Pos& pos) {
    const auto range = doc.content_control_at(pos);
    return range ? range->control.tag : std::string("-");
}

TEST(ContentControlAt, InsideMeansAfterTheStartMarkUpToTheEndMark) {
    // Start mark at 5, end mark at 20.
    const Document doc = doc_of({para_of({"abcde", start_of("c"), "0123456789ab", kEnd, "xyz"})});
    for (std::uint64_t off : {8u, 12u, 20u}) EXPECT_EQ(tag_at(doc, Pos::in_body(0, off)), "c") << off;
    for (std::uint64_t off : {0u, 5u, 23u}) EXPECT_EQ(tag_at(doc, Pos::in_body(0, off)), "-") << off;
    EXPECT_EQ(tag_at(doc, Pos{StoryRef::body(), {3}, 0}), "-");
}

TEST(ContentControlAt, InnermostWinsAndParagraphsBetweenCount) {
    const Document doc = doc_of({para_of({start_of("outer"), "a", start_of("inner"), "b", kEnd, "c", kEnd}),
                                 para("middle"), para_of({start_of("span"), "x"}), para("between"),
                                 para_of({"y", kEnd})});
    EXPECT_EQ(tag_at(doc, Pos::in_body(0, 7)), "inner");
    EXPECT_EQ(tag_at(doc, Pos::in_body(0, 11)), "outer");
    EXPECT_EQ(tag_at(doc, Pos::in_body(1, 2)), "-");
    EXPECT_EQ(tag_at(doc, Pos::in_body(3, 2)), "span");

    const Document none = doc_of({para("plain"), para("text")});
    EXPECT_EQ(tag_at(none, Pos::in_body(1, 2)), "-");
}

TEST(ControlStartMut, GivesTheRecordAndAlwaysRenewsTheStamp) {
    Document doc = doc_of({para_of({"ab", start_of("t"), "c", kEnd})});
    const std::uint64_t stamp = doc.body[0]->para()->rev;
    EXPECT_EQ(doc.control_start_mut(Pos::in_body(0, 0)), nullptr);
    const std::uint64_t after_miss = doc.body[0]->para()->rev;
    EXPECT_NE(after_miss, stamp);

    ContentControl* control = doc.control_start_mut(Pos::in_body(0, 2));
    ASSERT_NE(control, nullptr);
    control->title = "changed";
    EXPECT_EQ(doc.content_controls(StoryRef::body()).at(0).control.title, "changed");
    EXPECT_EQ(doc.control_start_mut(Pos{StoryRef::part(3), {0}, 0}), nullptr);
}

TEST(InsideBlockControls, LeadingStartMarks) {
    const Document both = doc_of({para_of({start_of("a", true), start_of("b", true), "text", kEnd, kEnd})});
    EXPECT_EQ(both.inside_block_controls(Pos::in_body(0, 0)).off, 6u);
    EXPECT_EQ(both.inside_block_controls(Pos::in_body(0, 3)).off, 6u);
    EXPECT_EQ(both.inside_block_controls(Pos::in_body(0, 6)).off, 6u);

    const Document inline_first = doc_of({para_of({start_of("a"), start_of("b", true), "text", kEnd, kEnd})});
    EXPECT_EQ(inline_first.inside_block_controls(Pos::in_body(0, 0)).off, 0u);
}

TEST(InsideBlockControls, TrailingEndMarks) {
    // Text of 24 bytes, then end marks at 24 and 27: length 30.
    const std::string body(18, 'x');
    const Document both = doc_of({para_of({start_of("outer", true), start_of("inner", true), body, kEnd, kEnd})});
    ASSERT_EQ(both.body[0]->para()->text.size(), 30u);
    EXPECT_EQ(both.inside_block_controls(Pos::in_body(0, 30)).off, 24u);
    EXPECT_EQ(both.inside_block_controls(Pos::in_body(0, 27)).off, 27u);

    // Only the control that ends at 27 (the outer one) is block-level.
    const Document outer_only = doc_of({para_of({start_of("outer", true), start_of("inner"), body, kEnd, kEnd})});
    EXPECT_EQ(outer_only.inside_block_controls(Pos::in_body(0, 30)).off, 27u);

    const Pos missing{StoryRef::body(), {2}, 4};
    EXPECT_EQ(both.inside_block_controls(missing), missing);
}

TEST(ControlText, JoinsSlicesWithLineFeeds) {
    InlineObject::Field field;
    field.result = "42";
    const Document doc = doc_of({para_of({"ab", start_of("c"), "cd", field}), para_of({"ef", kEnd, "gh"})});
    const auto ranges = doc.content_controls(StoryRef::body());
    ASSERT_EQ(ranges.size(), 1u);
    EXPECT_EQ(doc.control_text(ranges[0]), "cd42\nef");

    const Document empty_first = doc_of({para_of({"ab", start_of("c")}), para_of({"ef", kEnd})});
    EXPECT_EQ(empty_first.control_text(empty_first.content_controls(StoryRef::body()).at(0)), "ef");
}

TEST(EditableControlCount, CountsUnlockedAndSdtLockedInEveryStory) {
    Document doc = doc_of({para_of({start_of("a"), kEnd, start_of("b", false, ControlLock::ContentLocked), kEnd})});
    builders::add_part(doc, PartKind::Header,
                      {para_of({start_of("c", false, ControlLock::SdtLocked), kEnd,
                                start_of("d", false, ControlLock::SdtContentLocked), kEnd, start_of("open")})});
    EXPECT_EQ(doc.editable_control_count(), 2u);
    EXPECT_TRUE(doc.content_controls(StoryRef::part(8)).empty());
}

TEST(RemoveControlMarks, InlineMarksGoLastFirst) {
    Document doc = doc_of({para_of({"abc", start_of("x"), "def", kEnd, "g"})});
    const std::size_t removed = doc.remove_control_marks(
        StoryRef::body(), {InlineControlMark{{0}, 3}, InlineControlMark{{0}, 9}, InlineControlMark{{5}, 0}}, {});
    EXPECT_EQ(removed, 2u);
    EXPECT_EQ(doc.body[0]->para()->text, "abcdefg");
    EXPECT_TRUE(doc.body[0]->para()->objects.empty());
}

TEST(RemoveControlMarks, TableLevelMarks) {
    Table t = builders::table_of({{{para("a")}}});
    t.controls.open = {ContentControl::create(ControlKind::RichText{}), ContentControl::create(ControlKind::Text{})};
    t.controls.close = 1;
    Document doc = doc_of({t, para("")});
    const std::size_t removed = doc.remove_control_marks(
        StoryRef::body(), {},
        {TableControlMark{{0}, 0, true}, TableControlMark{{0}, 1, true}, TableControlMark{{0}, 5, true},
         TableControlMark{{0}, 0, false}, TableControlMark{{0}, 0, false}, TableControlMark{{1}, 0, false}});
    EXPECT_EQ(removed, 3u);
    EXPECT_TRUE(doc.body[0]->table()->controls.open.empty());
    EXPECT_EQ(doc.body[0]->table()->controls.close, 0u);
}

}  // namespace
}  // namespace quiltavel::doc::controls_test
