#include "doc/fragments.hpp"

#include <gtest/gtest.h>

#include "doc/document.hpp"

namespace quiltavel::doc::fragments_test {
namespace {

std::vector<std::string> texts(const std::vector<Block>& blocks) {
    std::vector<std::string> out;
    for (const Block& b : blocks) out.push_back(b.is_para() ? b.para()->text : "<table>");
    return out;
}

Fragment one_para(std::string_view text) { return Fragment{{Block(Paragraph::create(text, CharProps{}))}, {}}; }

Paragraph with_object(std::string_view before, InlineObject object, std::string_view after) {
    Paragraph p = Paragraph::create(std::string(before) + std::string(after), CharProps{});
    EXPECT_TRUE(p.insert_object(before.size(), std::move(object), CharProps{}));
    return p;
}

InlineObject shape_on(std::uint32_t story) {
    InlineObject::Shape shape;
    shape.story = story;
    return shape;
}

TEST(FragmentFromText, OneParagraphPerLine) {
    EXPECT_EQ(texts(Fragment::from_text("a\r\nb\r\n").blocks), (std::vector<std::string>{"a", "b", ""}));
    EXPECT_EQ(texts(Fragment::from_text("").blocks), std::vector<std::string>{""});
    EXPECT_TRUE(Fragment::from_text("x").parts.empty());
}

TEST(FragmentAppend, EachItemEndsWithOneSeparator) {
    Fragment spike;
    spike.append(one_para("x"));
    EXPECT_EQ(texts(spike.blocks), (std::vector<std::string>{"x", ""}));
    spike.append(one_para("y"));
    EXPECT_EQ(texts(spike.blocks), (std::vector<std::string>{"x", "y", ""}));
    spike.append(Fragment{});
    EXPECT_EQ(texts(spike.blocks), (std::vector<std::string>{"x", "y", ""}));

    Fragment table_last{{Block(Paragraph::create("t", CharProps{})), Block(Table{})}, {}};
    Fragment target;
    target.append(std::move(table_last));
    EXPECT_EQ(texts(target.blocks), (std::vector<std::string>{"t", "<table>", ""}));
}

TEST(FragmentAppend, SeparatorCopiesLastParagraphProperties) {
    Paragraph last = Paragraph::create("z", CharProps{});
    last.props.style = "Quote";
    Fragment f{{Block(Paragraph::create("a", CharProps{})), Block(last)}, {}};
    Fragment target;
    target.append(std::move(f));
    ASSERT_EQ(target.blocks.size(), 3u);
    EXPECT_EQ(target.blocks[2].para()->props.style, "Quote");
}

TEST(FragmentAppend, PartsMoveToFreshIdsAndShapesFollow) {
    Fragment target;
    target.parts[1] = Part{PartKind::TextBox, {}, {}};
    target.parts[5] = Part{PartKind::TextBox, {}, {}};

    InlineObject::Group group;
    group.children.push_back(GroupChild{0, 0, shape_on(2)});
    Paragraph p = with_object("", shape_on(2), "");
    ASSERT_TRUE(p.insert_object(3, shape_on(9), CharProps{}));
    ASSERT_TRUE(p.insert_object(6, std::move(group), CharProps{}));
    const std::uint64_t stamp = p.rev;
    Paragraph untouched = Paragraph::create("plain", CharProps{});
    const std::uint64_t untouched_stamp = untouched.rev;
    Fragment f{{Block(p), Block(untouched)}, {}};
    f.parts[2] = Part{PartKind::TextBox, BlockList{make_block(with_object("", shape_on(2), ""))}, {}};

    target.append(std::move(f));

    ASSERT_TRUE(target.parts.contains(6));
    EXPECT_EQ(target.parts.size(), 3u);
    const Paragraph& moved = *target.blocks[0].para();
    EXPECT_EQ(moved.objects[0].get_if<InlineObject::Shape>()->story, 6u);
    EXPECT_EQ(moved.objects[1].get_if<InlineObject::Shape>()->story, 9u);  // not among the parts
    EXPECT_EQ(moved.objects[2].get_if<InlineObject::Group>()->children[0].obj.get_if<InlineObject::Shape>()->story,
              6u);
    EXPECT_NE(moved.rev, stamp);
    EXPECT_EQ(target.blocks[1].para()->rev, untouched_stamp);
    // The moved story's own shapes are renumbered too.
    const Paragraph& inside = *target.parts.at(6).blocks[0]->para();
    EXPECT_EQ(inside.objects[0].get_if<InlineObject::Shape>()->story, 6u);
}

TEST(LoneEquation, FindsOnlyASingleEquationAmongWhiteSpace) {
    InlineObject::Equation eq;
    eq.linear = "x^2";
    eq.display = true;
    const Block empty(Paragraph::empty());
    const Block spaced(with_object("  ", eq, " \t"));

    const std::vector<Block> blocks{empty, spaced};
    const auto found = lone_equation(blocks);  // borrows from `blocks`
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->first, "x^2");
    EXPECT_TRUE(found->second);

    EXPECT_FALSE(lone_equation({Block(with_object("", eq, "a"))}));
    EXPECT_FALSE(lone_equation({spaced, spaced}));
    InlineObject::Image image;
    EXPECT_FALSE(lone_equation({Block(with_object("", image, ""))}));
    EXPECT_FALSE(lone_equation({spaced, Block(Table{})}));
    EXPECT_FALSE(lone_equation({}));
    EXPECT_FALSE(lone_equation({Block(Paragraph::create("  ", CharProps{}))}));
}

TEST(DocumentFromBlocks, BodyIsExactlyTheBlocks) {
    const Document doc =
        Document::from_blocks({Block(Paragraph::create("a", CharProps{})), Block(Paragraph::create("b", CharProps{}))});
    ASSERT_EQ(doc.body.size(), 2u);
    EXPECT_EQ(doc.body[1]->para()->text, "b");
    Document expected = Document::create();
    expected.body = doc.body;
    EXPECT_EQ(doc, expected);
    // Nothing is normalised: a final table stays last.
    EXPECT_TRUE(Document::from_blocks({Block(Table{})}).body.back()->is_table());
}

TEST(FragmentText, ParagraphsJoinedByLineFeeds) {
    EXPECT_EQ(fragment_text({Block(Paragraph::create("a", CharProps{})), Block(Paragraph::create("b", CharProps{}))}),
              "a\nb");
}

}  // namespace
}  // namespace quiltavel::doc::fragments_test
