#include "doc/permissions.hpp"

#include <gtest/gtest.h>

#include "doc/doc_test_builders.hpp"

namespace quiltavel::doc::permissions_test {
namespace {

using builders::doc_of;
using builders::para;
using builders::para_of;

InlineObject perm_start(std::uint32_t id, const std::string& editor = "", const std::string& group = "") {
    return InlineObject::PermStart{id, group, editor};
}
InlineObject perm_end(std::uint32_t id) { return InlineObject::PermEnd{id}; }

TEST(PermissionRanges, OneRangeInAParagraph) {
    const Document doc = doc_of({para_of({"abc", perm_start(1, "ann@example.com"), "de", perm_end(1), "fg"})});
    const auto ranges = doc.permission_ranges();
    ASSERT_EQ(ranges.size(), 1u);
    EXPECT_EQ(ranges[0].editor, "ann@example.com");
    EXPECT_EQ(ranges[0].group, "");
    EXPECT_EQ(ranges[0].id, 1u);
    EXPECT_EQ(ranges[0].start, Pos::in_body(0, 6));
    EXPECT_EQ(ranges[0].end, Pos::in_body(0, 8));
}

TEST(PermissionRanges, SameIdNestsAndUnknownEndsAreIgnored) {
    const Document doc = doc_of({para_of({perm_start(7, "", "everyone"), "a", perm_start(7), "b", perm_end(9),
                                          perm_end(7), "c", perm_end(7)})});
    const auto ranges = doc.permission_ranges();
    ASSERT_EQ(ranges.size(), 2u);
    EXPECT_EQ(ranges[0].group, "everyone");
    EXPECT_EQ(ranges[0].start.off, 3u);
    EXPECT_EQ(ranges[0].end.off, 15u);  // closed by the second end
    EXPECT_EQ(ranges[1].start.off, 7u);
    EXPECT_EQ(ranges[1].end.off, 11u);  // the inner one closes first
}

TEST(PermissionRanges, AcrossParagraphsCellsAndStories) {
    Document doc = doc_of({para_of({"x", perm_start(1)}), builders::table_of({{{para_of({"y", perm_end(1)})}}}),
                           para_of({perm_start(2)}), para("last")});
    const std::uint32_t note = builders::add_part(doc, PartKind::Footnote, {para_of({perm_start(3), "n", perm_end(3)})});
    builders::add_part(doc, PartKind::Header, {para_of({perm_end(2)})});
    const auto ranges = doc.permission_ranges();
    ASSERT_EQ(ranges.size(), 3u);
    EXPECT_EQ(ranges[0].start, Pos::in_body(0, 4));
    EXPECT_EQ(ranges[0].end, (Pos{StoryRef::body(), {1, 0, 0, 0}, 1}));
    // Never closed in its own story: ends at the end of the body.
    EXPECT_EQ(ranges[1].end, Pos::in_body(3, 4));
    EXPECT_EQ(ranges[2].start, (Pos{StoryRef::part(note), {0}, 3}));
    EXPECT_EQ(ranges[2].end, (Pos{StoryRef::part(note), {0}, 4}));

    EXPECT_TRUE(doc_of({para("no marks")}).permission_ranges().empty());
}

TEST(PermissionRanges, EveryoneGroup) {
    EXPECT_TRUE(is_everyone_group("everyone"));
    EXPECT_TRUE(is_everyone_group("Everyone"));
    EXPECT_TRUE(is_everyone_group("EVERYONE"));
    EXPECT_FALSE(is_everyone_group("everyone "));
    EXPECT_FALSE(is_everyone_group("all"));
    EXPECT_FALSE(is_everyone_group(""));
}

}  // namespace
}  // namespace quiltavel::doc::permissions_test
