#include "engine/cmd/protect_gate.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "doc/permissions.hpp"
#include "engine/session/session.hpp"
#include "engine/testing/test_commands.hpp"

namespace quiltavel::engine::protect_gate_test {
namespace {

class ProtectionGate : public ::testing::Test {
protected:
    ProtectionGate() : session_(doc::Document::from_text("text"), test_commands::test_command_registry()) {}

    std::string refusal(std::string_view id, const nlohmann::json& args = nlohmann::json::object()) {
        auto gate = protection_gate(session_, id, args);
        return gate ? std::string(*gate ? "check" : "open") : gate.error().display();
    }

    Session session_;
};

TEST_F(ProtectionGate, ModesDecideWithoutPermissionRanges) {
    struct Case {
        const char* mode;
        const char* id;
        const char* expected;
    };
    const Case cases[] = {
        {nullptr, "format.bold", "open"},
        {"readOnly", "format.bold", "not available: format.bold: the document is protected (read only)"},
        {"readOnly", "file.save", "open"},
        {"readOnly", "edit.undo", "open"},
        {"readOnly", "review.restrict", "open"},
        {"comments", "review.newComment", "open"},
        {"comments", "review.reply", "open"},
        {"comments", "review.comments", "not available: review.comments: only comments are allowed in this document"},
        {"comments", "text.insert", "not available: text.insert: only comments are allowed in this document"},
        {"trackedChanges", "text.insert", "open"},
        {"trackedChanges", "review.acceptAll", "not available: review.acceptAll: changes to this document are tracked"},
        {"forms", "text.insert", "not available: text.insert: the document is protected (read only)"},
        {"forms", "developer.richText", "not available: developer.richText: stop protection before inserting a content control"},
        {"forms", "developer.removeControl", "not available: developer.removeControl: stop protection before removing a content control"},
        {"none", "text.insert", "open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode ? c.mode : "-") + " " + c.id);
        if (c.mode) {
            session_.document.settings.protection = c.mode;
        } else {
            session_.document.settings.protection.reset();
        }
        EXPECT_EQ(refusal(c.id), c.expected);
    }
    session_.document.settings.protection = "readOnly";
    EXPECT_EQ(refusal("developer.properties", {{"lockEdit", nullptr}}),
              "not available: developer.properties: stop protection before changing a content control's locks");
}

TEST_F(ProtectionGate, FormattingRestrictionRefusesDirectFormattingAndLockedStyles) {
    session_.document.settings.protection = "none";
    session_.document.settings.protect_formatting = true;
    doc::Style locked;
    locked.id = "Quote";
    locked.name = "Intense Quote";
    locked.locked = true;
    session_.document.styles.styles.push_back(locked);
    EXPECT_EQ(refusal("format.bold"), "not available: format.bold: formatting is limited to the document's styles");
    EXPECT_EQ(refusal("styles.updateToMatch"),
              "not available: styles.updateToMatch: formatting is limited to the document's styles");
    EXPECT_EQ(refusal("format.changeCase"), "open");
    EXPECT_EQ(refusal("para.style", {{"style", "intense quote"}}),
              "not available: para.style: the style \"intense quote\" is locked in this document");
    EXPECT_EQ(refusal("para.style", {{"style", "Heading1"}}), "open");
    EXPECT_EQ(refusal("para.style"), "not available: para.style: formatting is limited to the document's styles");
    EXPECT_EQ(refusal("table.style"), "open");
    EXPECT_EQ(refusal("tools.attachTemplate", {{"update", true}}),
              "not available: tools.attachTemplate: formatting is limited to the document's styles");
}

TEST_F(ProtectionGate, EditableRangesFollowTheUserName) {
    doc::PermRange range;
    range.group = "";
    range.editor = "Ann Lee";
    EXPECT_TRUE(user_may_edit_range(range, "  ann lee\u00A0"));
    EXPECT_FALSE(user_may_edit_range(range, "Ann"));
    range.editor = "";
    range.group = "EVERYONE";
    EXPECT_TRUE(user_may_edit_range(range, "anybody"));
    range.group = "everyone2";
    EXPECT_FALSE(user_may_edit_range(range, "anybody"));
}

TEST_F(ProtectionGate, TheDispatcherRefusesAndChangesNothing) {
    session_.document.settings.protection = "readOnly";
    const doc::Document before = session_.document;
    const CommandResult result = session_.execute("text.insert", {{"text", "x"}});
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().display(), "not available: text.insert: the document is protected (read only)");
    EXPECT_EQ(session_.document, before);
    EXPECT_TRUE(session_.undo_stack().empty());
    EXPECT_FALSE(session_.last_command.has_value());
    // Commands that do not edit never meet the gate.
    EXPECT_TRUE(session_.execute("caret.right", nlohmann::json::object()));
}

}  // namespace
}  // namespace quiltavel::engine::protect_gate_test
