#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/session/session.hpp"
#include "engine/testing/test_commands.hpp"

namespace quiltavel::engine::execute_test {
namespace {

class Dispatcher : public ::testing::Test {
protected:
    Dispatcher() : session_(doc::Document::from_text("hello\nworld"), test_commands::test_command_registry()) {}

    std::string body_text() const { return session_.document.story_text(doc::StoryRef::body(), 0); }

    CommandResult run(std::string_view id, const nlohmann::json& args = nlohmann::json::object()) {
        return session_.execute(id, args);
    }

    Session session_;
};

TEST_F(Dispatcher, RefusalsBeforeTheHandlerChangeNothing) {
    struct Case {
        const char* id;
        nlohmann::json args;
        const char* display;
    };
    nlohmann::json deep = 0;
    for (int i = 0; i < 200; ++i) deep = nlohmann::json::array({std::move(deep)});
    nlohmann::json infinite = nlohmann::json::object();
    infinite["width"] = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"format.blod", nlohmann::json::object(), "unknown command `format.blod`"},
        {"Format.bold", nlohmann::json::object(), "unknown command `Format.bold`"},
        {"test.unavailable", nlohmann::json::object(), "not available: test.unavailable: select a picture first"},
        {"text.insert", nlohmann::json{{"text", 5}}, "bad parameters: `text` (string) is required"},
        {"text.insert", nlohmann::json{{"text", deep}}, "bad parameters: the arguments are nested more than 127 levels deep"},
        {"test.width", infinite, "bad parameters: `width` must be a finite number"},
    };
    ASSERT_TRUE(run("text.insert", {{"text", "A"}}));
    const doc::Document before = session_.document;
    const Selection selection = session_.selection;
    const std::size_t undo = session_.undo_stack().size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.display);
        const CommandResult result = run(c.id, c.args);
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(result.error().display(), c.display);
        EXPECT_EQ(session_.document, before);
        EXPECT_EQ(session_.selection, selection);
        EXPECT_EQ(session_.undo_stack().size(), undo);
        EXPECT_TRUE(session_.redo_stack().empty());
    }
    EXPECT_EQ(session_.document.last_section.page_w, before.last_section.page_w);
}

TEST_F(Dispatcher, AFailedEditIsRolledBackWithItsMediaStylesAndUndoStep) {
    ASSERT_TRUE(run("text.insert", {{"text", "A"}}));
    const doc::Document before = session_.document;
    const Selection selection = session_.selection;
    const std::size_t undo = session_.undo_stack().size();
    const std::size_t media = before.media.size();
    const std::size_t styles = before.styles.styles.size();

    const CommandResult result = run("test.failAfterEdit");
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().display(), "the paste failed");
    EXPECT_EQ(session_.document, before);
    EXPECT_EQ(session_.document.media.size(), media);
    EXPECT_EQ(session_.document.styles.styles.size(), styles);
    EXPECT_EQ(session_.selection, selection);
    EXPECT_EQ(session_.undo_stack().size(), undo);
    EXPECT_EQ(session_.last_error, "the paste failed");
    // The typing merge is put back as it was before the command.
    EXPECT_TRUE(session_.typing_merge());
}

TEST_F(Dispatcher, AThrowingHandlerIsCaughtAndRolledBack) {
    const doc::Document before = session_.document;
    const CommandResult thrown = run("test.throw");
    ASSERT_FALSE(thrown);
    EXPECT_EQ(thrown.error().display(), "test.throw panicked: boom");
    EXPECT_EQ(session_.document, before);
    EXPECT_TRUE(session_.undo_stack().empty());
    const CommandResult silent = run("test.throwNothing");
    ASSERT_FALSE(silent);
    EXPECT_EQ(silent.error().display(), "test.throwNothing panicked: ");
    const CommandResult missing = run("test.notBuilt");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().display(), "`test.notBuilt` is not built yet");
    EXPECT_TRUE(session_.undo_stack().empty());
}

TEST_F(Dispatcher, TypingMergesIntoOneStepUntilTheCaretMovesOrAnotherEdit) {
    for (const char* c : {"a", "b", "c"}) ASSERT_TRUE(run("text.insert", {{"text", c}}));
    ASSERT_EQ(session_.undo_stack().size(), 1u);
    EXPECT_EQ(session_.undo_stack().back()->label, "Typing");
    ASSERT_TRUE(run("edit.copy"));  // edits nothing, leaves the caret: the merge goes on
    ASSERT_TRUE(run("text.insert", {{"text", "d"}}));
    EXPECT_EQ(session_.undo_stack().size(), 1u);
    ASSERT_TRUE(run("caret.right"));
    ASSERT_TRUE(run("text.insert", {{"text", "e"}}));
    EXPECT_EQ(session_.undo_stack().size(), 2u);
    ASSERT_TRUE(run("format.bold"));
    ASSERT_TRUE(run("text.insert", {{"text", "f"}}));
    ASSERT_EQ(session_.undo_stack().size(), 4u);
    EXPECT_EQ(session_.undo_stack()[2]->label, "Bold");
    EXPECT_EQ(session_.undo_stack()[3]->label, "Typing");
    EXPECT_EQ(body_text(), "abcdhefello\nworld");
    EXPECT_TRUE(session_.modified);
}

TEST_F(Dispatcher, JoinRequestSkipsTheStepUnlessTheHistoryIsEmpty) {
    session_.join_next_command = true;
    ASSERT_TRUE(run("format.bold"));
    EXPECT_EQ(session_.undo_stack().size(), 1u);
    EXPECT_FALSE(session_.join_next_command);
    session_.join_next_command = true;
    ASSERT_TRUE(run("format.bold"));
    EXPECT_EQ(session_.undo_stack().size(), 1u);
    ASSERT_TRUE(run("format.bold"));
    EXPECT_EQ(session_.undo_stack().size(), 2u);
}

TEST_F(Dispatcher, EnforcedTrackedChangesSwitchTrackingOnAtTheFirstEdit) {
    session_.document.settings.protection = "trackedChanges";
    ASSERT_TRUE(run("test.nothing"));
    EXPECT_FALSE(session_.document.settings.track_changes);
    ASSERT_TRUE(run("format.bold"));
    EXPECT_TRUE(session_.document.settings.track_changes);
}

TEST_F(Dispatcher, RecordingKeepsEditsAndCaretCommandsWithoutPasswords) {
    ASSERT_TRUE(run("tools.recordMacro", {{"name", "m"}}));
    ASSERT_TRUE(run("text.insert", {{"text", "Q"}, {"password", "secret"}, {"opts", {{"password", "x"}}}}));
    ASSERT_TRUE(run("caret.right"));
    ASSERT_TRUE(run("edit.copy"));
    ASSERT_FALSE(run("test.failAfterEdit"));  // recorded although it fails
    const CommandResult stopped = run("tools.recordMacro");
    ASSERT_TRUE(stopped);
    EXPECT_EQ(*stopped, (nlohmann::json{{"recording", false}, {"saved", "m"}, {"steps", 3}}));
    const std::vector<MacroStep>& steps = session_.macros.at("m");
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].command, "text.insert");
    EXPECT_EQ(steps[0].params, (nlohmann::json{{"text", "Q"}, {"opts", nlohmann::json::object()}}));
    EXPECT_EQ(steps[1].command, "caret.right");
    EXPECT_EQ(steps[2].command, "test.failAfterEdit");
    // The failed command is still the one to repeat, without its password.
    ASSERT_TRUE(session_.last_command);
    EXPECT_EQ(session_.last_command->command, "test.failAfterEdit");
}

TEST_F(Dispatcher, RepeatRunsTheLastEditAgain) {
    const CommandResult nothing = run("edit.repeat");
    ASSERT_FALSE(nothing);
    EXPECT_EQ(nothing.error().display(), "nothing to repeat");
    ASSERT_TRUE(run("text.insert", {{"text", "xy"}, {"password", "p"}}));
    ASSERT_TRUE(run("edit.repeat"));
    EXPECT_EQ(body_text(), "xyxyhello\nworld");
    EXPECT_EQ(session_.last_command->params, (nlohmann::json{{"text", "xy"}}));
}

TEST_F(Dispatcher, MacrosDefineRunListAndDelete) {
    const nlohmann::json define = {
        {"define",
         {{"steps", {{{"command", "text.insert"}, {"params", {{"text", "1"}}}}, 7, {{"params", {}}},
                     {{"command", "tools.macros"}, {"params", {{"run", "Macro"}}}}}}}}};
    const CommandResult listed = run("tools.macros", define);
    ASSERT_TRUE(listed);
    ASSERT_EQ((*listed)["Macro"].size(), 2u);
    const CommandResult ran = run("tools.macros", {{"run", "Macro"}});
    ASSERT_TRUE(ran);
    EXPECT_EQ(*ran, (nlohmann::json{{"ran", "Macro"}, {"steps", 2}}));
    EXPECT_EQ(body_text(), "1hello\nworld");
    const CommandResult missing = run("tools.macros", {{"run", "nope"}});
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().display(), "bad parameters: no macro `nope`");
    const CommandResult failing =
        run("tools.macros", {{"define", {{"name", "f"}, {"steps", {{{"command", "test.unavailable"}}}}}}, {"run", "f"}});
    ASSERT_FALSE(failing);
    EXPECT_EQ(failing.error().display(), "not available: test.unavailable: select a picture first");
    ASSERT_TRUE(run("tools.macros", {{"delete", "f"}}));
    EXPECT_EQ(session_.macros.count("f"), 0u);
    ASSERT_TRUE(run("tools.recordMacro"));
    const CommandResult empty = run("tools.recordMacro");
    EXPECT_EQ(*empty, (nlohmann::json{{"recording", false}, {"saved", "Macro1"}, {"steps", 0}}));
}

}  // namespace
}  // namespace quiltavel::engine::execute_test
