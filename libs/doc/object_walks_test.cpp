#include "doc/object_walks.hpp"

#include <gtest/gtest.h>

#include <tuple>

#include "doc/doc_test_builders.hpp"

namespace quiltavel::doc::object_walks_test {
namespace {

using builders::add_part;
using builders::body_para;
using builders::doc_of;
using builders::para;
using builders::para_of;
using builders::shape_showing;

InlineObject picture() { return InlineObject::Image{}; }

InlineObject equation(const std::string& linear) {
    InlineObject::Equation eq;
    eq.linear = linear;
    return eq;
}

// Every object the walk reports from the body, as (block index, paragraph text, object index).
std::vector<std::tuple<std::size_t, std::string, std::size_t>> walk(const Document& doc, bool descend) {
    std::vector<std::tuple<std::size_t, std::string, std::size_t>> seen;
    for_each_paragraph_indexed(doc, [&](std::size_t block, const Paragraph& p, std::size_t object) {
        seen.emplace_back(block, p.text, object);
        return descend;
    });
    return seen;
}

TEST(TextBoxGuard, RefusesCyclesDepthAndTooManyNestedEntries) {
    TextBoxGuard guard;
    EXPECT_TRUE(guard.enter(1));
    EXPECT_FALSE(guard.enter(1));
    EXPECT_TRUE(guard.enter(2));
    EXPECT_TRUE(guard.enter(3));
    EXPECT_TRUE(guard.enter(4));
    EXPECT_FALSE(guard.enter(5));  // four deep at most
    EXPECT_EQ(guard.path_ids, (std::vector<std::uint32_t>{1, 2, 3, 4}));
    EXPECT_EQ(guard.total, 4u);
    guard.leave();
    guard.leave();
    guard.leave();
    // 64 nested entries under one top-level box, then no more.
    for (std::uint32_t k = 0; k < 61; ++k) {
        ASSERT_TRUE(guard.enter(100 + k));
        guard.leave();
    }
    EXPECT_EQ(guard.nested, 64u);
    EXPECT_FALSE(guard.enter(500));
    guard.leave();
    EXPECT_TRUE(guard.path_ids.empty());
    guard.leave();  // nothing to leave: no effect
    EXPECT_TRUE(guard.enter(7));  // a new top-level entry resets the count
    EXPECT_EQ(guard.nested, 0u);
}

TEST(ObjectWalk, ReportsBodyBlockIndexesAndDescendsWhenAsked) {
    Document doc = doc_of({para("")});
    const std::uint32_t box = add_part(doc, PartKind::TextBox, {para_of({"eq", equation("x")})});
    doc.body = builders::list_of({para_of({"p", picture()}), para("no objects"),
                                 builders::table_of({{{para_of({"s", shape_showing(box)})}}}),
                                 para_of({"q", picture()})});
    using Seen = std::vector<std::tuple<std::size_t, std::string, std::size_t>>;
    const std::string p = body_para(doc, 0).text;
    const std::string s = doc.body[2]->table()->rows[0].cells[0].blocks[0]->para()->text;
    const std::string eq = doc.parts.at(box).blocks[0]->para()->text;
    const std::string q = body_para(doc, 3).text;
    EXPECT_EQ(walk(doc, true), (Seen{{0, p, 0}, {2, s, 0}, {2, eq, 0}, {3, q, 0}}));
    EXPECT_EQ(walk(doc, false), (Seen{{0, p, 0}, {2, s, 0}, {3, q, 0}}));
}

TEST(ObjectWalk, CyclesDepthAndWrongKindsEndTheDescent) {
    // Two text boxes showing each other.
    Document cycle = doc_of({para("")});
    add_part(cycle, PartKind::TextBox, {para_of({shape_showing(2)})});
    add_part(cycle, PartKind::TextBox, {para_of({shape_showing(1)})});
    cycle.body = builders::list_of({para_of({shape_showing(1)})});
    EXPECT_EQ(walk(cycle, true).size(), 3u);  // body shape, box 1's shape, box 2's shape

    // Six boxes each showing the next: only four are entered.
    Document chain = doc_of({para("")});
    for (std::uint32_t k = 1; k <= 6; ++k) add_part(chain, PartKind::TextBox, {para_of({shape_showing(k + 1)})});
    chain.body = builders::list_of({para_of({shape_showing(1)})});
    EXPECT_EQ(walk(chain, true).size(), 5u);

    Document header = doc_of({para("")});
    add_part(header, PartKind::Header, {para_of({picture()})});
    header.body = builders::list_of({para_of({shape_showing(1), shape_showing(9)})});
    EXPECT_EQ(walk(header, true).size(), 2u);
}

TEST(DocumentObjects, NextShapeId) {
    EXPECT_EQ(doc_of({para("text")}).next_shape_id(), 1u);

    Document doc = doc_of({para_of({shape_showing(std::nullopt, 3)})});
    InlineObject::Group group;
    group.children.push_back(GroupChild{0, 0, shape_showing(std::nullopt, 17)});
    add_part(doc, PartKind::Footnote, {para_of({group})});
    EXPECT_EQ(doc.next_shape_id(), 18u);

    Document full = doc_of({para_of({shape_showing(std::nullopt, 0xFFFFFFFFu)})});
    EXPECT_EQ(full.next_shape_id(), 0xFFFFFFFFu);
}

TEST(DocumentObjects, TextBoxSizesScaleGroupChildren) {
    auto group_of = [](float w, float ch_w, float child_w, std::uint32_t story) {
        InlineObject::Group group;
        group.w = w;
        group.ch_w = ch_w;
        group.h = 10;
        group.ch_h = 0;
        InlineObject child = shape_showing(story);
        child.get_if<InlineObject::Shape>()->w = child_w;
        group.children.push_back(GroupChild{0, 0, child});
        return InlineObject{group};
    };
    Document doc = doc_of({para_of({group_of(200, 100, 50, 4), group_of(200, 0, 50, 5), group_of(200, 1, 3000, 6),
                                    shape_showing(7), shape_showing(4), shape_showing(9)})});
    const auto sizes = doc.text_box_sizes({4, 5, 6, 7});
    ASSERT_EQ(sizes.size(), 4u);
    EXPECT_EQ(sizes.at(4), (std::pair<float, float>{100.0f, 50.0f}));  // first found wins
    EXPECT_EQ(sizes.at(5), (std::pair<float, float>{50.0f, 50.0f}));
    EXPECT_EQ(sizes.at(6).first, 4000.0f);
    EXPECT_EQ(sizes.at(7), (std::pair<float, float>{100.0f, 50.0f}));
}

TEST(DocumentObjects, BookmarksOfTheBodyOnly) {
    Document doc = doc_of({para(""), para(""),
                           builders::table_of({{{para("")}, {para_of({"hello", InlineObject::BookmarkStart{"mark"},
                                                                     InlineObject::BookmarkEnd{"mark"}})}}}),
                           para_of({InlineObject::BookmarkStart{"second"}})});
    add_part(doc, PartKind::Header, {para_of({InlineObject::BookmarkStart{"in header"}})});
    const auto marks = doc.bookmarks();
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0].first, "mark");
    EXPECT_EQ(marks[0].second, (Pos{StoryRef::body(), {2, 0, 1, 0}, 5}));
    EXPECT_EQ(marks[1].first, "second");
    EXPECT_EQ(marks[1].second, Pos::in_body(3, 0));
}

TEST(DocumentObjects, MergeAllRunsTouchesOnlyParagraphsThatNeedIt) {
    Paragraph split = para("ab");
    ASSERT_TRUE(split.insert_text(2, "cd", CharProps{}));
    split.runs = {doc::Run{2, CharProps{}}, doc::Run{2, CharProps{}}};  // equal neighbours
    Document doc = doc_of({para("tidy"), builders::table_of({{{split}}}), para("")});
    add_part(doc, PartKind::Footnote, {split});
    const Document snapshot = doc;

    doc.merge_all_runs();
    EXPECT_EQ(doc.body[1]->table()->rows[0].cells[0].blocks[0]->para()->runs.size(), 1u);
    EXPECT_EQ(doc.parts.at(1).blocks[0]->para()->runs.size(), 1u);
    EXPECT_EQ(doc.body[0].get(), snapshot.body[0].get());  // untouched blocks stay shared
    EXPECT_EQ(snapshot.body[1]->table()->rows[0].cells[0].blocks[0]->para()->runs.size(), 2u);
}

}  // namespace
}  // namespace quiltavel::doc::object_walks_test
