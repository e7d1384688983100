#include "engine/cmd/format_revisions.hpp"

#include <gtest/gtest.h>

#include "engine/session/session.hpp"
#include "engine/testing/test_commands.hpp"

namespace quiltavel::engine::format_revisions_test {
namespace {

class FormatRevisions : public ::testing::Test {
protected:
    FormatRevisions() : session_(doc::Document::from_text("hello world\nsecond"), test_commands::test_command_registry()) {
        session_.document.settings.track_changes = true;
        session_.selection = Selection{doc::Pos::in_body(0, 0), doc::Pos::in_body(0, 5)};
    }
    Session session_;
};

TEST_F(FormatRevisions, ABoldRangeBecomesATrackedFormattingChange) {
    const doc::Block* untouched = session_.document.body[1].get();
    ASSERT_TRUE(session_.execute("format.bold", nlohmann::json::object()));
    ASSERT_EQ(session_.document.revisions.size(), 1u);
    EXPECT_EQ(session_.document.revisions[0].kind, doc::RevisionKind::Format);
    EXPECT_EQ(session_.document.revisions[0].author, "Quiltavel User");
    const doc::Paragraph& para = *session_.document.body[0]->para();
    ASSERT_GE(para.runs.size(), 2u);
    EXPECT_EQ(para.runs[0].len, 5u);
    ASSERT_TRUE(para.runs[0].props.fmt_change);
    EXPECT_EQ(para.runs[0].props.fmt_change->rev, 0u);
    EXPECT_FALSE(para.runs[0].props.fmt_change->old.bold.value_or(false));
    EXPECT_FALSE(para.runs[1].props.fmt_change);
    // The paragraph the command did not touch is still shared, not copied.
    EXPECT_EQ(session_.document.body[1].get(), untouched);

    // Bolding again changes nothing, so nothing more is recorded.
    ASSERT_TRUE(session_.execute("format.bold", nlohmann::json::object()));
    EXPECT_EQ(session_.document.revisions.size(), 1u);
}

TEST_F(FormatRevisions, NothingIsRecordedWithoutFormattingTrackingOrForSkippedIds) {
    session_.markup.track_formatting = false;
    ASSERT_TRUE(session_.execute("format.bold", nlohmann::json::object()));
    EXPECT_TRUE(session_.document.revisions.empty());
    EXPECT_FALSE(session_.document.body[0]->para()->runs[0].props.fmt_change);

    session_.markup.track_formatting = true;
    const doc::Document before = doc::Document::from_text("hello world\nsecond");
    for (const char* id : {"review.acceptAll", "edit.undo", "file.save", "review.compare"}) {
        record_formatting_revisions(session_, id, before);
    }
    EXPECT_TRUE(session_.document.revisions.empty());
}

}  // namespace
}  // namespace quiltavel::engine::format_revisions_test
