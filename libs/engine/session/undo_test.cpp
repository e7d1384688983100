#include <gtest/gtest.h>

#include <string>

#include "engine/session/session.hpp"
#include "engine/testing/test_commands.hpp"

namespace quiltavel::engine::undo_test {
namespace {

class UndoHistory : public ::testing::Test {
protected:
    UndoHistory() : session_(doc::Document::from_text("base"), test_commands::test_command_registry()) {}

    void type(const char* text) { ASSERT_TRUE(session_.execute("text.insert", {{"text", text}})); }
    void bold() { ASSERT_TRUE(session_.execute("format.bold", nlohmann::json::object())); }
    std::string text() const { return session_.document.story_text(doc::StoryRef::body(), 0); }

    Session session_;
};

TEST_F(UndoHistory, UndoAndRedoRestoreWholeDocumentsAndSelections) {
    type("a");
    const doc::Document after_a = session_.document;
    const Selection sel_a = session_.selection;
    bold();
    type("b");
    EXPECT_EQ(text(), "abbase");
    ASSERT_TRUE(session_.undo());
    ASSERT_TRUE(session_.undo());
    EXPECT_EQ(session_.document, after_a);
    EXPECT_EQ(session_.selection, sel_a);
    ASSERT_EQ(session_.redo_stack().size(), 2u);
    EXPECT_EQ(session_.redo_stack().back()->label, "Bold");
    ASSERT_TRUE(session_.redo());
    EXPECT_EQ(session_.undo_stack().back()->label, "Bold");
    ASSERT_TRUE(session_.redo());
    EXPECT_EQ(text(), "abbase");
    EXPECT_FALSE(session_.redo());
    // A new edit after an undo empties redo.
    ASSERT_TRUE(session_.undo());
    bold();
    EXPECT_TRUE(session_.redo_stack().empty());
}

TEST_F(UndoHistory, UndoOnAnEmptyHistoryChangesNothing) {
    const std::uint64_t counter = session_.edit_counter;
    EXPECT_FALSE(session_.undo());
    EXPECT_FALSE(session_.redo());
    EXPECT_EQ(session_.edit_counter, counter);
    EXPECT_FALSE(session_.modified);
}

TEST_F(UndoHistory, TheHistoryKeepsFiveHundredStepsAndCountsTheDropped) {
    for (int i = 0; i < 501; ++i) bold();
    EXPECT_EQ(session_.undo_stack().size(), 500u);
    EXPECT_EQ(session_.dropped_steps(), 1u);
    EXPECT_EQ(session_.undo_position(), 501u);
}

TEST_F(UndoHistory, ASnapshotStepLeavesRedoAndEndsTheTypingMerge) {
    type("a");
    bold();
    ASSERT_TRUE(session_.undo());
    type("b");  // empties redo
    ASSERT_TRUE(session_.undo());
    ASSERT_EQ(session_.redo_stack().size(), 1u);
    session_.push_undo_snapshot("AutoFormat", session_.document, session_.selection);
    EXPECT_EQ(session_.redo_stack().size(), 1u);
    EXPECT_FALSE(session_.typing_merge());
    EXPECT_EQ(session_.undo_stack().back()->label, "AutoFormat");
}

TEST_F(UndoHistory, UndoStepsStopsAtAStepWithoutTheProtection) {
    bold();
    bold();
    session_.document.settings.protection = "readOnly";
    // Edits of a protected document (its commands are refused here, so the
    // steps are pushed directly).
    session_.push_undo("Protect");
    session_.push_undo("Edit A");
    session_.push_undo("Edit B");
    EXPECT_EQ(session_.undo_steps(10), 3u);
    EXPECT_EQ(session_.undo_stack().size(), 2u);
    EXPECT_EQ(session_.document.settings.protection, "readOnly");
}

TEST_F(UndoHistory, ACheckpointAtTheLimitGivesBackTheOriginalSteps) {
    for (int i = 0; i < 499; ++i) bold();
    const std::vector<UndoStepPtr> original(session_.undo_stack().begin(), session_.undo_stack().end());
    const doc::Document document = session_.document;
    const SessionCheckpoint checkpoint = session_.checkpoint();
    type("x");
    type("y");  // joins the "Typing" step
    bold();
    bold();
    EXPECT_EQ(session_.dropped_steps(), 2u);
    session_.restore_checkpoint(checkpoint);
    const std::vector<UndoStepPtr> restored(session_.undo_stack().begin(), session_.undo_stack().end());
    EXPECT_EQ(restored, original);
    EXPECT_EQ(session_.dropped_steps(), 0u);
    EXPECT_EQ(session_.document, document);
}

TEST_F(UndoHistory, StepsShareUntouchedBlocksWithTheLiveDocument) {
    doc::Document big = doc::Document::from_text(std::string(2000, 'p'));
    for (int i = 0; i < 1200; ++i) big.body.push_back(doc::Paragraph::create("line", doc::CharProps{}));
    Session session(std::move(big), test_commands::test_command_registry());
    ASSERT_TRUE(session.execute("text.insert", {{"text", "z"}}));
    const doc::BlockList& live = session.document.body;
    const doc::BlockList& step = session.undo_stack().back()->document.body;
    EXPECT_EQ(live[1000].get(), step[1000].get());
    EXPECT_NE(live[0].get(), step[0].get());
    EXPECT_EQ(step[0]->para()->text.substr(0, 2), "pp");
}

TEST_F(UndoHistory, ReplacingTheDocumentClearsHistoryAndWipesThePassword) {
    bold();
    session_.password = SecretString("hunter2");
    session_.replace_document(doc::Document::from_text("new"));
    EXPECT_TRUE(session_.undo_stack().empty());
    EXPECT_TRUE(session_.redo_stack().empty());
    EXPECT_FALSE(session_.modified);
    EXPECT_TRUE(session_.password.empty());
    EXPECT_EQ(session_.selection, Selection::collapsed(doc::Pos::in_body(0, 0)));
}

}  // namespace
}  // namespace quiltavel::engine::undo_test
