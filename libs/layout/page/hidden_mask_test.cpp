#include "layout/page/hidden_mask.hpp"

#include <gtest/gtest.h>

#include "doc/doc_test_builders.hpp"

namespace quiltavel::layout::hidden_mask_test {
namespace {

using doc::InlineObject;

doc::CharProps hidden_props() {
    doc::CharProps p;
    p.hidden = true;
    return p;
}

doc::CharProps deleted_props(std::uint32_t revision) {
    doc::CharProps p;
    p.del = revision;
    return p;
}

// "a" [obj0 obj1 in one hidden run] "b" [obj2 deleted as revision `rev`]
doc::Paragraph mixed_paragraph(std::uint32_t rev) {
    doc::Paragraph p = doc::Paragraph::create("a", {});
    EXPECT_TRUE(p.insert_object(p.text.size(), InlineObject::BookmarkStart{"x"}, hidden_props()).has_value());
    EXPECT_TRUE(p.insert_object(p.text.size(), InlineObject::BookmarkEnd{"x"}, hidden_props()).has_value());
    EXPECT_TRUE(p.insert_text(p.text.size(), "b", {}).has_value());
    EXPECT_TRUE(p.insert_object(p.text.size(), InlineObject::FieldEnd{}, deleted_props(rev)).has_value());
    return p;
}

doc::Document document_with_revisions() {
    doc::Document d = doc::Document::create();
    doc::Revision plain;
    plain.kind = doc::RevisionKind::Delete;
    doc::Revision move = plain;
    move.move_name = "move1";
    d.revisions = {plain, move};
    return d;
}

// Showing hidden text with both deletion flags off never masks anything.
TEST(ObjectHiddenMask, ShowHiddenWithoutDeletionFlagsIsEmpty) {
    const doc::Document d = document_with_revisions();
    const doc::Paragraph p = mixed_paragraph(0);
    const ObjectMask mask = object_hidden_mask(d, p, nullptr, MaskView{true, false, false});
    EXPECT_TRUE(mask.empty());
    EXPECT_FALSE(mask.hidden(0));
    EXPECT_EQ(mask.paragraph, &p);
}

TEST(ObjectHiddenMask, FlagsFollowFormattingAndRevisions) {
    const doc::Document d = document_with_revisions();
    struct Case {
        const char* name;
        std::uint32_t rev;
        MaskView view;
        std::vector<bool> expected;
    };
    const Case cases[] = {
        {"hidden text hidden, deletion shown", 0, {false, false, false}, {true, true, false}},
        {"hidden text shown, deletions hidden", 0, {true, true, false}, {false, false, true}},
        {"plain deletion ignores the move flag", 0, {true, false, true}, {false, false, false}},
        {"a move follows the move flag", 1, {true, false, true}, {false, false, true}},
        {"a move ignores the deletion flag", 1, {true, true, false}, {false, false, false}},
        {"revision past the table counts as a deletion", 7, {true, true, false}, {false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const doc::Paragraph p = mixed_paragraph(c.rev);
        const ObjectMask mask = object_hidden_mask(d, p, nullptr, c.view);
        EXPECT_EQ(mask.flags, c.expected);
    }
}

// An object past the last run takes the paragraph mark's formatting.
TEST(ObjectHiddenMask, ObjectPastTheRunsUsesTheMark) {
    const doc::Document d = doc::Document::create();
    doc::Paragraph p = doc::Paragraph::create("ab", {});
    p.text += "\xEF\xBF\xBC";
    p.objects.push_back(InlineObject::FieldEnd{});
    p.mark.hidden = true;
    const ObjectMask mask = object_hidden_mask(d, p, nullptr, MaskView{false, false, false});
    EXPECT_EQ(mask.flags, std::vector<bool>{true});
}

TEST(ObjectHiddenMask, ParagraphWithoutObjectsIsEmpty) {
    const doc::Document d = doc::Document::create();
    const doc::Paragraph p = doc::Paragraph::create("text", hidden_props());
    EXPECT_TRUE(object_hidden_mask(d, p, nullptr, MaskView{false, true, true}).empty());
}

}  // namespace
}  // namespace quiltavel::layout::hidden_mask_test
