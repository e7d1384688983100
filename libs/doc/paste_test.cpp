#include <gtest/gtest.h>

#include <set>

#include "doc/doc_test_builders.hpp"
#include "doc/fragments.hpp"
#include "doc/text_box_stories.hpp"

namespace quiltavel::doc::paste_test {
namespace {

using builders::body_para;
using builders::doc_of;
using builders::para;
using builders::para_of;
using builders::shape_showing;

Paragraph styled(const std::string& text, const std::string& style) {
    Paragraph p = para(text);
    p.props.style = style;
    return p;
}

Paragraph with_section(Paragraph p) {
    SectionProps section;
    section.landscape = true;
    p.section = section;
    return p;
}

Fragment fragment_of(std::vector<Block> blocks) {
    Fragment f;
    f.blocks = std::move(blocks);
    return f;
}

std::size_t text_box_count(const Document& doc) {
    std::size_t n = 0;
    for (const auto& [id, part] : doc.parts) n += part.kind == PartKind::TextBox;
    return n;
}

// The story of the first shape of the paragraph.
std::optional<std::uint32_t> first_shape_story(const Paragraph& p) {
    for (const InlineObject& obj : p.objects) {
        if (const auto* s = obj.get_if<InlineObject::Shape>()) return s->story;
    }
    return std::nullopt;
}

TEST(InsertFragment, EmptyFragmentChangesNothing) {
    Document doc = doc_of({para("abcd")});
    const Document before = doc;
    const Pos at = Pos::in_body(0, 2);
    EXPECT_EQ(doc.insert_fragment(at, Fragment{}), at);
    EXPECT_EQ(doc, before);
}

TEST(InsertFragment, SingleParagraphIsSplicedIn) {
    Document doc = doc_of({with_section(styled("abcd", "Quote"))});
    const auto result = doc.insert_fragment(Pos::in_body(0, 2), fragment_of({with_section(styled("xyz", "Heading1"))}));
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, Pos::in_body(0, 5));
    ASSERT_EQ(doc.body.size(), 1u);
    const Paragraph& p = body_para(doc, 0);
    EXPECT_EQ(p.text, "abxyzcd");
    EXPECT_EQ(p.props.style, std::optional<std::string>("Quote"));
    ASSERT_TRUE(p.section.has_value());  // the target's own break, not the pasted one
    EXPECT_TRUE(p.section->landscape);

    Document plain = doc_of({para("abcd")});
    ASSERT_TRUE(plain.insert_fragment(Pos::in_body(0, 0), fragment_of({with_section(para("x"))})));
    EXPECT_EQ(body_para(plain, 0).text, "xabcd");
    EXPECT_FALSE(body_para(plain, 0).section.has_value());
}

TEST(InsertFragment, TwoParagraphsJoinBothEnds) {
    Document doc = doc_of({with_section(para("abcd"))});
    const auto result =
        doc.insert_fragment(Pos::in_body(0, 2), fragment_of({para("X"), with_section(styled("Y", "Caption"))}));
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, Pos::in_body(1, 1));
    ASSERT_EQ(doc.body.size(), 2u);
    EXPECT_EQ(body_para(doc, 0).text, "abX");
    EXPECT_FALSE(body_para(doc, 0).section.has_value());
    const Paragraph& second = body_para(doc, 1);
    EXPECT_EQ(second.text, "Ycd");
    EXPECT_EQ(second.props.style, std::optional<std::string>("Caption"));
    ASSERT_TRUE(second.section.has_value());
    EXPECT_TRUE(second.section->landscape);

    // The split paragraph had no break: the pasted last paragraph's own break is dropped.
    Document no_break = doc_of({para("abcd")});
    ASSERT_TRUE(no_break.insert_fragment(Pos::in_body(0, 2), fragment_of({para("X"), with_section(para("Y"))})));
    EXPECT_FALSE(body_para(no_break, 1).section.has_value());
}

TEST(InsertFragment, FirstParagraphPropsOnlyReplaceDefaults) {
    Document plain = doc_of({para("abcd")});
    ASSERT_TRUE(plain.insert_fragment(Pos::in_body(0, 2), fragment_of({styled("H", "Heading1"), para("body")})));
    EXPECT_EQ(body_para(plain, 0).props.style, std::optional<std::string>("Heading1"));

    Document styled_target = doc_of({styled("abcd", "Quote")});
    ASSERT_TRUE(
        styled_target.insert_fragment(Pos::in_body(0, 2), fragment_of({styled("H", "Heading1"), para("body")})));
    EXPECT_EQ(body_para(styled_target, 0).props.style, std::optional<std::string>("Quote"));

    Document single = doc_of({para("abcd")});
    ASSERT_TRUE(single.insert_fragment(Pos::in_body(0, 2), fragment_of({styled("H", "Heading1")})));
    EXPECT_EQ(body_para(single, 0).props.style, std::nullopt);
}

TEST(InsertFragment, TablesAtEitherEnd) {
    Document doc = doc_of({para("abcd")});
    const auto result = doc.insert_fragment(Pos::in_body(0, 2), fragment_of({Table::create(1, 2, 100.0f)}));
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, Pos::in_body(2, 0));
    ASSERT_EQ(doc.body.size(), 3u);
    EXPECT_EQ(body_para(doc, 0).text, "ab");
    EXPECT_TRUE(doc.body[1]->is_table());
    EXPECT_EQ(body_para(doc, 2).text, "cd");

    Document leading = doc_of({para("abcd")});
    const auto lead = leading.insert_fragment(Pos::in_body(0, 0), fragment_of({Table::create(1, 1, 100.0f), para("Z")}));
    ASSERT_TRUE(lead.has_value());
    EXPECT_EQ(*lead, Pos::in_body(2, 1));
    ASSERT_EQ(leading.body.size(), 3u);
    EXPECT_EQ(body_para(leading, 0).text, "");
    EXPECT_TRUE(leading.body[1]->is_table());
    EXPECT_EQ(body_para(leading, 2).text, "Zabcd");

    Document trailing = doc_of({para("abcd")});
    const auto trail = trailing.insert_fragment(
        Pos::in_body(0, 4), fragment_of({para("A"), para("B"), Table::create(1, 1, 100.0f)}));
    ASSERT_TRUE(trail.has_value());
    EXPECT_EQ(*trail, Pos::in_body(3, 0));
    ASSERT_EQ(trailing.body.size(), 4u);
    EXPECT_EQ(body_para(trailing, 0).text, "abcdA");
    EXPECT_EQ(body_para(trailing, 1).text, "B");
    EXPECT_TRUE(trailing.body[2]->is_table());
    EXPECT_EQ(body_para(trailing, 3).text, "");
}

TEST(InsertFragment, InsideATableCell) {
    Document doc = doc_of({builders::table_of({{{para("abcd")}}}), para("")});
    const Pos at{StoryRef::body(), {0, 0, 0, 0}, 2};
    const auto result = doc.insert_fragment(at, fragment_of({para("X"), para("M"), para("Y")}));
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, (Pos{StoryRef::body(), {0, 0, 0, 2}, 1}));
    const BlockList& cell = doc.body[0]->table()->rows[0].cells[0].blocks;
    ASSERT_EQ(cell.size(), 3u);
    EXPECT_EQ(cell[0]->para()->text, "abX");
    EXPECT_EQ(cell[1]->para()->text, "M");
    EXPECT_EQ(cell[2]->para()->text, "Ycd");
    EXPECT_EQ(doc.body.size(), 2u);
}

TEST(InsertFragment, Errors) {
    Document doc = doc_of({para("abcd")});
    const auto missing = doc.insert_fragment(Pos{StoryRef::body(), {3, 1, 0, 2}, 0}, fragment_of({para("x")}));
    ASSERT_FALSE(missing.has_value());
    EXPECT_EQ(missing.error().message(), "no paragraph at 3/1/0/2");

    const auto no_part = doc.insert_fragment(Pos{StoryRef::part(9), {0}, 0}, fragment_of({para("x")}));
    ASSERT_FALSE(no_part.has_value());
    EXPECT_EQ(no_part.error().message(), "no paragraph at 0");

    const auto inside_char = doc_of({para("\xC3\xA9")}).insert_fragment(Pos::in_body(0, 1), fragment_of({para("x")}));
    ASSERT_FALSE(inside_char.has_value());
    EXPECT_EQ(inside_char.error().message(), "offset 1 is not a character boundary in the paragraph");
}

TEST(InsertFragmentTextBoxes, UnknownStoryIsCleared) {
    Document doc = doc_of({para("abcd")});
    builders::add_part(doc, PartKind::Header, {para("head")});  // part 1, not a text box
    ASSERT_TRUE(doc.insert_fragment(Pos::in_body(0, 0), fragment_of({para_of({shape_showing(1)})})));
    EXPECT_EQ(first_shape_story(body_para(doc, 0)), std::nullopt);
    EXPECT_EQ(doc.parts.size(), 1u);
}

TEST(InsertFragmentTextBoxes, EachPasteGetsItsOwnUnlinkedCopies) {
    Document doc = doc_of({para("abcd")});
    const std::uint32_t box = builders::add_part(doc, PartKind::TextBox, {para("inside")});
    const std::uint32_t other = builders::add_part(doc, PartKind::TextBox, {para("next")});
    doc.parts.at(box).body.next = other;
    doc.parts.at(box).body.anchor = TextAnchor::Bottom;

    Fragment fragment = fragment_of({para_of({"s", shape_showing(box)})});
    fragment.parts = doc.collect_text_box_parts(fragment.blocks);
    ASSERT_EQ(fragment.parts.size(), 1u);

    ASSERT_TRUE(doc.insert_fragment(Pos::in_body(0, 0), fragment));
    ASSERT_TRUE(doc.insert_fragment(Pos::in_body(0, 0), fragment));
    const auto first = first_shape_story(body_para(doc, 0));
    ASSERT_TRUE(first.has_value());
    EXPECT_NE(*first, box);
    EXPECT_EQ(doc.parts.size(), 4u);
    std::set<std::uint32_t> fresh;
    for (const auto& [id, part] : doc.parts) {
        if (id == box || id == other) continue;
        fresh.insert(id);
        EXPECT_EQ(part.kind, PartKind::TextBox);
        EXPECT_FALSE(part.body.next.has_value());
        EXPECT_EQ(part.body.anchor, TextAnchor::Bottom);
        EXPECT_EQ(part.blocks[0]->para()->text, "inside");
        // No block shared with the source story.
        EXPECT_NE(part.blocks[0].get(), doc.parts.at(box).blocks[0].get());
    }
    EXPECT_EQ(fresh.size(), 2u);
    EXPECT_TRUE(fresh.contains(*first));
}

TEST(InsertFragmentTextBoxes, NestingStopsAtEightLevels) {
    Document doc = doc_of({para("")});
    // Text boxes 1 to 9, each showing the next; 9 shows nothing.
    for (std::uint32_t k = 1; k <= 9; ++k) {
        std::optional<std::uint32_t> next;
        if (k < 9) next = k + 1;
        std::vector<Block> blocks;
        blocks.emplace_back(next ? para_of({shape_showing(next)}) : para("last"));
        ASSERT_EQ(builders::add_part(doc, PartKind::TextBox, std::move(blocks)), k);
    }
    Fragment fragment = fragment_of({para_of({shape_showing(1)})});
    fragment.parts = doc.collect_text_box_parts(fragment.blocks);
    EXPECT_EQ(fragment.parts.size(), 9u);

    ASSERT_TRUE(doc.insert_fragment(Pos::in_body(0, 0), fragment));
    EXPECT_EQ(text_box_count(doc), 17u);
    // Follow the pasted chain: eight copies, the innermost reference cleared.
    std::optional<std::uint32_t> story = first_shape_story(body_para(doc, 0));
    int levels = 0;
    while (story) {
        ASSERT_GT(*story, 9u);
        ++levels;
        story = first_shape_story(*doc.parts.at(*story).blocks[0]->para());
    }
    EXPECT_EQ(levels, 8);
}

TEST(CollectTextBoxParts, FollowsShapesGroupsAndCycles) {
    Document doc = doc_of({para("")});
    const std::uint32_t a = builders::add_part(doc, PartKind::TextBox, {para("a")});
    const std::uint32_t b = builders::add_part(doc, PartKind::TextBox, {para_of({shape_showing(a)})});
    // a shows b: a cycle.
    doc.parts.at(a).blocks = builders::list_of({para_of({shape_showing(b)})});
    const std::uint32_t linked = builders::add_part(doc, PartKind::TextBox, {para("linked")});
    doc.parts.at(a).body.next = linked;
    const std::uint32_t header = builders::add_part(doc, PartKind::Header, {para("h")});

    InlineObject::Group group;
    group.children.push_back(GroupChild{0, 0, shape_showing(b)});
    const auto parts = doc.collect_text_box_parts({para_of({group}), para_of({shape_showing(header)})});
    EXPECT_EQ(parts.size(), 2u);
    EXPECT_TRUE(parts.contains(a));
    EXPECT_TRUE(parts.contains(b));
    EXPECT_FALSE(parts.contains(linked));  // the next chain is not followed
    EXPECT_EQ(parts.at(a).body.next, std::optional<std::uint32_t>(linked));
    EXPECT_EQ(parts.at(a).blocks[0].get(), doc.parts.at(a).blocks[0].get());  // blocks shared
}

}  // namespace
}  // namespace quiltavel::doc::paste_test
