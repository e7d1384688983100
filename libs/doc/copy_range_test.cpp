#include <gtest/gtest.h>

#include "doc/doc_test_builders.hpp"
#include "doc/fragments.hpp"

namespace quiltavel::doc::copy_range_test {
namespace {

using builders::doc_of;
using builders::para;
using builders::para_of;

Paragraph with_section(Paragraph p) {
    p.section = SectionProps{};
    return p;
}

std::vector<std::string> texts(const Fragment& f) {
    std::vector<std::string> out;
    for (const Block& b : f.blocks) out.push_back(b.para() ? b.para()->text : std::string("<table>"));
    return out;
}

Pos body_at(BlockPath path, std::uint64_t off) { return Pos{StoryRef::body(), std::move(path), off}; }

TEST(CopyRange, CollapsedRangeGivesOneEmptyParagraph) {
    Paragraph source = with_section(para("abcd"));
    source.props.style = "Quote";
    const Document doc = doc_of({source});

    const Fragment middle = doc.copy_range(Pos::in_body(0, 2), Pos::in_body(0, 2));
    ASSERT_EQ(middle.blocks.size(), 1u);
    EXPECT_EQ(middle.blocks[0].para()->text, "");
    EXPECT_EQ(middle.blocks[0].para()->props.style, std::optional<std::string>("Quote"));
    EXPECT_FALSE(middle.blocks[0].para()->section.has_value());

    const Fragment at_end = doc.copy_range(Pos::in_body(0, 4), Pos::in_body(0, 4));
    EXPECT_TRUE(at_end.blocks[0].para()->section.has_value());
}

TEST(CopyRange, TrimsBothEndsAndKeepsBreaksAsTold) {
    const Document doc = doc_of({with_section(para("abcdef")), with_section(para("ghijkl")), para("mn")});
    // Either order of the positions.
    const Fragment f = doc.copy_range(Pos::in_body(1, 3), Pos::in_body(0, 2));
    EXPECT_EQ(texts(f), (std::vector<std::string>{"cdef", "ghi"}));
    EXPECT_TRUE(f.blocks[0].para()->section.has_value());
    EXPECT_FALSE(f.blocks[1].para()->section.has_value());

    const Fragment whole_end = doc.copy_range(Pos::in_body(0, 2), Pos::in_body(1, 6));
    EXPECT_TRUE(whole_end.blocks[1].para()->section.has_value());
}

TEST(CopyRange, TablesBetweenParagraphsAreCopiedWhole) {
    const Document doc = doc_of({para("before"), builders::table_of({{{para("a")}, {para("b")}}, {{para("c")}, {para("d")}}}),
                                 para("after")});
    const Fragment f = doc.copy_range(Pos::in_body(0, 3), Pos::in_body(2, 2));
    EXPECT_EQ(texts(f), (std::vector<std::string>{"ore", "<table>", "af"}));
    const Table& copied = *f.blocks[1].table();
    EXPECT_EQ(copied, *doc.body[1]->table());
    // Cell blocks are shared with the source.
    EXPECT_EQ(copied.rows[1].cells[1].blocks[0].get(), doc.body[1]->table()->rows[1].cells[1].blocks[0].get());
}

TEST(CopyRange, RangeIntoACellFlattensParagraphs) {
    Document doc = doc_of({with_section(para("intro")), para("mid"),
                           builders::table_of({{{para("a"), para("b")}, {para("c")}}, {{para("d")}, {para("e")}}}),
                           para("tail")});
    const Fragment f = doc.copy_range(Pos::in_body(0, 2), body_at({2, 1, 0, 0}, 0));
    EXPECT_EQ(texts(f), (std::vector<std::string>{"tro", "mid", "a", "b", "c", ""}));
    for (const Block& b : f.blocks) EXPECT_FALSE(b.para()->section.has_value());
}

TEST(CopyRange, DifferentStoriesOrMissingPlacesGiveNothing) {
    Document doc = doc_of({para("abc")});
    const std::uint32_t note = builders::add_part(doc, PartKind::Footnote, {para("note")});
    const Fragment across = doc.copy_range(Pos::in_body(0, 0), Pos{StoryRef::part(note), {0}, 2});
    EXPECT_TRUE(across.blocks.empty());
    EXPECT_TRUE(across.parts.empty());

    EXPECT_TRUE(doc.copy_range(Pos{StoryRef::part(77), {0}, 0}, Pos{StoryRef::part(77), {0}, 1}).blocks.empty());
    EXPECT_TRUE(doc.copy_range(body_at({5, 0, 0, 0}, 0), body_at({5, 0, 0, 1}, 0)).blocks.empty());

    const Fragment in_note = doc.copy_range(Pos{StoryRef::part(note), {0}, 1}, Pos{StoryRef::part(note), {0}, 3});
    EXPECT_EQ(texts(in_note), std::vector<std::string>{"ot"});
}

TEST(CopyRange, SourceStaysUnchangedAndCopiesAreIndependent) {
    Document doc = doc_of({para("one"), builders::table_of({{{para("cell")}}}), para("two")});
    const Document before = doc;
    Fragment f = doc.copy_range(Pos::in_body(0, 1), Pos::in_body(2, 1));
    EXPECT_EQ(doc, before);

    // Changing the fragment's cell leaves the document's cell as it was.
    Table& copied = *f.blocks[1].table();
    (void)copied.rows[0].cells[0].blocks.make_unique(0).para()->insert_text(0, "X", CharProps{});
    EXPECT_EQ(doc.body[1]->table()->rows[0].cells[0].blocks[0]->para()->text, "cell");
    EXPECT_EQ(copied.rows[0].cells[0].blocks[0]->para()->text, "Xcell");
}

TEST(CopyRange, UnpairedControlMarksAreStripped) {
    ContentControl control = ContentControl::create(ControlKind::RichText{});
    const Document doc =
        doc_of({para_of({"ab", InlineObject::ControlStart{control}, "cd", InlineObject::ControlEnd{}, "ef"})});
    // From inside the control to after its end: the end mark goes, the text stays.
    const Fragment f = doc.copy_range(Pos::in_body(0, 6), Pos::in_body(0, 12));
    ASSERT_EQ(f.blocks.size(), 1u);
    EXPECT_EQ(f.blocks[0].para()->text, "def");
    EXPECT_TRUE(f.blocks[0].para()->objects.empty());

    const Fragment whole = doc.copy_range(Pos::in_body(0, 0), Pos::in_body(0, 12));
    EXPECT_EQ(whole.blocks[0].para()->objects.size(), 2u);
}

TEST(CopyRange, TextBoxStoriesTravelWithTheFragment) {
    Document doc = doc_of({para("")});
    const std::uint32_t box = builders::add_part(doc, PartKind::TextBox, {para("inside")});
    doc.body = builders::list_of({para_of({"x", builders::shape_showing(box), "y"})});
    const Fragment f = doc.copy_range(Pos::in_body(0, 0), Pos::in_body(0, 5));
    ASSERT_EQ(f.parts.size(), 1u);
    EXPECT_TRUE(f.parts.contains(box));

    const Fragment body = doc.body_fragment();
    ASSERT_EQ(body.blocks.size(), 1u);
    EXPECT_EQ(*body.blocks[0].para(), *doc.body[0]->para());
    EXPECT_TRUE(body.parts.contains(box));
}

}  // namespace
}  // namespace quiltavel::doc::copy_range_test
