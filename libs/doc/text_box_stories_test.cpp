#include "doc/text_box_stories.hpp"

#include <gtest/gtest.h>

#include <set>

#include "doc/doc_test_builders.hpp"

namespace quiltavel::doc::text_box_stories_test {
namespace {

using builders::add_part;
using builders::doc_of;
using builders::para;
using builders::para_of;
using builders::shape_showing;

InlineObject note_ref(std::uint32_t id) {
    InlineObject::NoteRef ref;
    ref.id = id;
    return ref;
}

InlineObject group_showing(std::uint32_t story) {
    InlineObject::Group group;
    group.children.push_back(GroupChild{0, 0, shape_showing(story)});
    InlineObject::Group inner;
    inner.children.push_back(GroupChild{0, 0, shape_showing(story + 100)});
    group.children.push_back(GroupChild{0, 0, inner});  // nested groups are not looked at
    return group;
}

// A document with parts 1.. of the given kinds, each holding one empty paragraph.
Document with_parts(const std::vector<PartKind>& kinds) {
    Document doc = doc_of({para("")});
    for (PartKind kind : kinds) add_part(doc, kind, {para("")});
    return doc;
}

void link(Document& doc, std::uint32_t from, std::uint32_t to) { doc.parts.at(from).body.next = to; }

TEST(ShownTextBoxes, ShapesAndDirectGroupChildren) {
    EXPECT_EQ(shown_text_boxes(shape_showing(4)), std::vector<std::uint32_t>{4});
    EXPECT_TRUE(shown_text_boxes(shape_showing(std::nullopt)).empty());
    EXPECT_EQ(shown_text_boxes(group_showing(5)), std::vector<std::uint32_t>{5});
    EXPECT_TRUE(shown_text_boxes(note_ref(3)).empty());
}

TEST(ReachableStories, FollowsNotesAndTextBoxesOnce) {
    Document doc = with_parts({PartKind::Header, PartKind::Header, PartKind::Header, PartKind::Footnote,
                               PartKind::Header, PartKind::Header, PartKind::TextBox, PartKind::TextBox});
    doc.body = builders::list_of({para_of({note_ref(4), note_ref(4), shape_showing(7), note_ref(1), note_ref(99)})});
    // The footnote shows text box 8.
    doc.parts.at(4).blocks = builders::list_of({para_of({group_showing(8)})});

    const auto words = doc.reachable_stories({StoryRef::body()}, StoryExtractor::WordCount);
    ASSERT_EQ(words.size(), 4u);
    EXPECT_EQ(words[0], StoryRef::body());
    const std::set<StoryRef> found(words.begin() + 1, words.end());
    EXPECT_EQ(found, (std::set<StoryRef>{StoryRef::part(4), StoryRef::part(7), StoryRef::part(8)}));

    const auto boxes = doc.reachable_stories({StoryRef::body()}, StoryExtractor::TextBox);
    EXPECT_EQ(boxes, (std::vector<StoryRef>{StoryRef::body(), StoryRef::part(7)}));
}

TEST(TextBoxAnchor, FirstShowingObjectInSearchOrder) {
    Document doc = with_parts({PartKind::TextBox, PartKind::Header});
    doc.body = builders::list_of({para("first"), para_of({"0123456789", shape_showing(1)}),
                                 builders::table_of({{{para("a")}, {para_of({group_showing(1)})}}}), para("")});
    EXPECT_EQ(doc.text_box_anchor(1), Pos::in_body(1, 13));

    doc.body = builders::list_of({builders::table_of({{{para("a")}, {para_of({"x", group_showing(1)})}}}), para("")});
    EXPECT_EQ(doc.text_box_anchor(1), (Pos{StoryRef::body(), {0, 0, 1, 0}, 4}));

    // Only the text box itself shows it: no anchor. A header showing it is found.
    doc.body = builders::list_of({para("")});
    doc.parts.at(1).blocks = builders::list_of({para_of({shape_showing(1)})});
    EXPECT_EQ(doc.text_box_anchor(1), std::nullopt);
    doc.parts.at(2).blocks = builders::list_of({para_of({shape_showing(1)})});
    EXPECT_EQ(doc.text_box_anchor(1), (Pos{StoryRef::part(2), {0}, 3}));
}

TEST(TextBoxChains, LinkedBoxes) {
    using Chains = std::vector<std::vector<std::uint32_t>>;
    const std::vector<PartKind> boxes(4, PartKind::TextBox);

    Document simple = with_parts(boxes);
    link(simple, 1, 2);
    link(simple, 2, 3);
    EXPECT_EQ(simple.text_box_chains(), (Chains{{1, 2, 3}}));

    EXPECT_TRUE(with_parts(boxes).text_box_chains().empty());

    Document cycle = with_parts(boxes);
    link(cycle, 1, 2);
    link(cycle, 2, 1);
    EXPECT_TRUE(cycle.text_box_chains().empty());

    Document shared_target = with_parts(boxes);
    link(shared_target, 1, 3);
    link(shared_target, 2, 3);
    EXPECT_EQ(shared_target.text_box_chains(), (Chains{{1, 3}}));

    Document back_link = with_parts(boxes);
    link(back_link, 1, 2);
    link(back_link, 2, 3);
    link(back_link, 3, 2);
    EXPECT_EQ(back_link.text_box_chains(), (Chains{{1, 2, 3}}));

    Document to_header = with_parts({PartKind::TextBox, PartKind::TextBox, PartKind::Header});
    link(to_header, 1, 2);
    link(to_header, 2, 3);
    EXPECT_EQ(to_header.text_box_chains(), (Chains{{1, 2}}));

    Document long_chain = with_parts(std::vector<PartKind>(300, PartKind::TextBox));
    for (std::uint32_t k = 1; k < 300; ++k) link(long_chain, k, k + 1);
    const auto chains = long_chain.text_box_chains();
    ASSERT_EQ(chains.size(), 1u);
    EXPECT_EQ(chains[0].size(), 256u);
}

TEST(RemoveOrphanTextBoxes, RemovesWhatNoReachableShapeShows) {
    // 1 header, 2..4 text boxes, 5 footnote nothing refers to.
    Document doc = with_parts({PartKind::Header, PartKind::TextBox, PartKind::TextBox, PartKind::TextBox,
                               PartKind::Footnote, PartKind::TextBox});
    doc.parts.at(1).blocks = builders::list_of({para_of({shape_showing(2)})});  // shown from a header: stays
    doc.parts.at(3).blocks = builders::list_of({para_of({shape_showing(4)})});  // 3 shows 4; nothing shows 3
    doc.body = builders::list_of({para_of({shape_showing(6)})});
    link(doc, 6, 3);

    EXPECT_EQ(doc.remove_orphan_text_boxes(), 2u);
    EXPECT_EQ(doc.parts.size(), 4u);
    EXPECT_FALSE(doc.parts.contains(3));
    EXPECT_FALSE(doc.parts.contains(4));
    EXPECT_TRUE(doc.parts.contains(5));  // other kinds are never removed
    EXPECT_FALSE(doc.parts.at(6).body.next.has_value());

    // Deleting the only shape that shows text box 6.
    doc.body = builders::list_of({para("")});
    EXPECT_EQ(doc.remove_orphan_text_boxes(), 1u);
    EXPECT_FALSE(doc.parts.contains(6));

    Document none = with_parts({PartKind::Header, PartKind::Footnote});
    const Document before = none;
    EXPECT_EQ(none.remove_orphan_text_boxes(), 0u);
    EXPECT_EQ(none, before);
}

}  // namespace
}  // namespace quiltavel::doc::text_box_stories_test
