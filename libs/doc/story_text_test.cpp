#include <gtest/gtest.h>

#include "doc/doc_test_builders.hpp"
#include "doc/field_collection.hpp"

namespace quiltavel::doc::story_text_test {
namespace {

using builders::doc_of;
using builders::para;
using builders::para_of;
using builders::table_of;

// A table nested `levels` deep, the innermost cell holding `text`.
Table nested(int levels, const std::string& text) {
    Table t = table_of({{{para(text)}}});
    for (int k = 1; k < levels; ++k) t = table_of({{{std::move(t), para("")}}});
    return t;
}

TEST(StoryText, ParagraphsAndTableRows) {
    const Document doc = doc_of({para("Hello"), table_of({{{para("a")}, {para("b")}}}), para("World")});
    EXPECT_EQ(doc.story_text(StoryRef::body(), 0), "Hello\na\tb\nWorld");

    const Document cell_lines = doc_of({table_of({{{para("x"), para("y")}, {}}, {}}), para("")});
    EXPECT_EQ(cell_lines.story_text(StoryRef::body(), 0), "x y\t\n\n");

    EXPECT_EQ(doc_of({para(""), para("")}).story_text(StoryRef::body(), 0), "\n");
    EXPECT_EQ(doc_of({}).story_text(StoryRef::body(), 0), "");
    EXPECT_EQ(doc.story_text(StoryRef::part(4), 0), "");
}

TEST(StoryText, ObjectsAndDeletedRuns) {
    InlineObject::Field field;
    field.result = "12";
    Document doc = doc_of({para_of({"Page ", field})});
    EXPECT_EQ(doc.story_text(StoryRef::body(), 0), "Page 12");

    Paragraph tracked = para("ab");
    CharProps deleted;
    deleted.del = 1;
    ASSERT_TRUE(tracked.insert_text(2, "cd", deleted));
    ASSERT_TRUE(tracked.insert_text(4, "ef", CharProps{}));
    const Document with_deletion = doc_of({tracked});
    EXPECT_EQ(with_deletion.story_text(StoryRef::body(), 2), "abef");
    EXPECT_EQ(with_deletion.story_text(StoryRef::body(), 0), "abcdef");
}

TEST(StoryText, DeepTablesAreLeftOut) {
    const Document sixteen = doc_of({nested(16, "deep"), para("")});
    EXPECT_NE(sixteen.story_text(StoryRef::body(), 0).find("deep"), std::string::npos);
    const Document seventeen = doc_of({nested(17, "deep"), para("")});
    EXPECT_EQ(seventeen.story_text(StoryRef::body(), 0).find("deep"), std::string::npos);
}

TEST(SkipMarkerObjects, AdvancesPastFieldEnds) {
    const Document doc = doc_of({para_of({"ab", InlineObject::FieldEnd{}, InlineObject::FieldEnd{}, "c",
                                          InlineObject::FieldStart{}})});
    EXPECT_EQ(doc.skip_marker_objects(Pos::in_body(0, 2)), Pos::in_body(0, 8));
    EXPECT_EQ(doc.skip_marker_objects(Pos::in_body(0, 9)), Pos::in_body(0, 9));
    EXPECT_EQ(doc.skip_marker_objects(Pos::in_body(0, 0)), Pos::in_body(0, 0));
    const Pos missing{StoryRef::body(), {4}, 2};
    EXPECT_EQ(doc.skip_marker_objects(missing), missing);
}

TEST(FieldMarks, UnmatchedMarksAreFoundAndRemoved) {
    Document paired = doc_of({para_of({InlineObject::FieldStart{}, "x", InlineObject::FieldEnd{}})});
    EXPECT_FALSE(paired.has_unmatched_field_marks());
    EXPECT_EQ(paired.remove_unmatched_field_marks(), 0u);
    EXPECT_EQ(paired.fields(StoryRef::body()).fields.size(), 1u);

    Document broken = doc_of({para("ok")});
    builders::add_part(broken, PartKind::Footnote,
                      {para_of({"a", InlineObject::FieldStart{}, "b", InlineObject::FieldEnd{}, "c",
                                InlineObject::FieldEnd{}, InlineObject::FieldEnd{}})});
    EXPECT_TRUE(broken.has_unmatched_field_marks());
    EXPECT_EQ(broken.remove_unmatched_field_marks(), 2u);
    const Paragraph& note = *broken.parts.at(1).blocks[0]->para();
    EXPECT_EQ(note.objects.size(), 2u);
    EXPECT_EQ(broken.story_text(StoryRef::part(1), 0), "abc");
    EXPECT_FALSE(broken.has_unmatched_field_marks());
    EXPECT_TRUE(broken.fields(StoryRef::part(9)).fields.empty());
}

}  // namespace
}  // namespace quiltavel::doc::story_text_test
