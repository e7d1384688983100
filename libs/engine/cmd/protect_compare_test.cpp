#include "engine/cmd/protect_compare.hpp"

#include <gtest/gtest.h>

#include "engine/session/session.hpp"
#include "engine/testing/test_commands.hpp"

namespace quiltavel::engine::protect_compare_test {
namespace {

// "abc[start]def[end]ghi" with a permission range for everyone around "def".
doc::Document protected_document(std::string_view mode, std::string_view group, std::string_view editor) {
    doc::Document document = doc::Document::from_text("abcdefghi");
    doc::InlineObject::PermStart start;
    start.id = 1;
    start.group = std::string(group);
    start.editor = std::string(editor);
    EXPECT_TRUE(document.insert_object(doc::Pos::in_body(0, 3), start, doc::CharProps{}));
    doc::InlineObject::PermEnd end;
    end.id = 1;
    EXPECT_TRUE(document.insert_object(doc::Pos::in_body(0, 9), end, doc::CharProps{}));
    document.settings.protection = std::string(mode);
    return document;
}

TEST(ProtectedContent, TypingInsideTheEditableRangeIsAllowedAndOutsideRolledBack) {
    Session session(protected_document("readOnly", "everyone", ""), test_commands::test_command_registry());
    session.selection = Selection::collapsed(doc::Pos::in_body(0, 7));
    ASSERT_TRUE(session.execute("text.insert", {{"text", "X"}}));
    EXPECT_EQ(session.document.body[0]->para()->text.substr(6, 4), "dXef");

    const doc::Document before = session.document;
    const std::size_t steps = session.undo_stack().size();
    session.selection = Selection::collapsed(doc::Pos::in_body(0, 1));
    const CommandResult outside = session.execute("text.insert", {{"text", "Y"}});
    ASSERT_FALSE(outside);
    EXPECT_EQ(outside.error().display(),
              "not available: text.insert: only the editable regions of this protected document can change");
    EXPECT_EQ(session.document, before);
    EXPECT_EQ(session.undo_stack().size(), steps);
    EXPECT_EQ(session.selection, Selection::collapsed(doc::Pos::in_body(0, 1)));
}

TEST(ProtectedContent, RangesOfAnotherUserAreProtected) {
    Session session(protected_document("comments", "", "Ann Lee"), test_commands::test_command_registry());
    session.author = "Bob";
    session.selection = Selection::collapsed(doc::Pos::in_body(0, 7));
    const CommandResult refused = session.execute("text.insert", {{"text", "X"}});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().display(), "not available: text.insert: only comments are allowed in this document");
    session.author = " ann lee ";
    EXPECT_TRUE(session.execute("text.insert", {{"text", "X"}}));
}

TEST(ProtectedContent, ItemsListTheProtectedTextObjectsAndParagraphEnds) {
    const doc::Document document = protected_document("readOnly", "everyone", "");
    const std::vector<ProtectedItem> items = collect_protected_content(document, std::string("me"));
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(std::get<ProtectedText>(items[0]).text, "abc");
    EXPECT_EQ(std::get<ProtectedText>(items[1]).text, "ghi");
    EXPECT_TRUE(std::holds_alternative<ProtectedParagraphEnd>(items[2]));
    // In the forms context the permission markers are ordinary objects.
    const std::vector<ProtectedItem> forms = collect_protected_content(document, std::nullopt);
    EXPECT_EQ(forms.size(), 6u);
    // A changed style or section is a protected change even with no text touched.
    doc::Document restyled = document;
    ASSERT_FALSE(restyled.styles.styles.empty());
    restyled.styles.styles[0].name += " changed";
    EXPECT_FALSE(protection_verify_changes(document, restyled, "me"));
    doc::Document resized = document;
    resized.last_section.page_w += 1.0f;
    EXPECT_FALSE(protection_verify_changes(document, resized, "me"));
    EXPECT_TRUE(protection_verify_changes(document, document, "me"));
}

}  // namespace
}  // namespace quiltavel::engine::protect_compare_test
