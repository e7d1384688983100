#include "layout/page/line_footnotes.hpp"

#include <gtest/gtest.h>

namespace quiltavel::layout::line_footnotes_test {
namespace {

// A note of `lines` lines of 12 pt, standing in its own part.
PlacedNote note(std::uint32_t part, std::size_t lines) {
    auto para = std::make_shared<ParaLayout>();
    for (std::size_t i = 0; i < lines; ++i) {
        Line l;
        l.top = 12.0f * static_cast<float>(i);
        l.height = 12.0f;
        para->lines.push_back(l);
    }
    PageItem::Lines item;
    item.story = doc::StoryRef::part(part);
    item.path = {0};
    item.para = para;
    item.l1 = lines;
    return PlacedNote{{item}, part, 12.0f * static_cast<float>(lines), 0};
}

FlowCursor cursor_at(float col_bottom) {
    FlowCursor c;
    c.pages.emplace_back();
    c.behind_counts.push_back(0);
    c.col_top = 72.0f;
    c.col_bottom = col_bottom;
    c.page_bottom = col_bottom;
    c.section = doc::default_last_section();
    c.columns = {{0.0f, 468.0f}};
    return c;
}

// The first note of a page brings its separator (12 pt without a record); later notes do not.
TEST(LineFootnotes, FitCountsTheSeparatorOnce) {
    FlowCursor c = cursor_at(720.0f);
    EXPECT_FLOAT_EQ(note_separator_height(c), 12.0f);
    const std::vector<PlacedNote> line_notes = {note(1, 2)};  // 24 pt
    EXPECT_TRUE(line_fits_with_notes(c, 684.0f, {}, line_notes));
    EXPECT_FALSE(line_fits_with_notes(c, 684.5f, {}, line_notes));
    // With a note already on the page the separator is not counted again.
    c.notes.push_back(note(9, 1));
    EXPECT_TRUE(line_fits_with_notes(c, 696.0f, {}, line_notes));
    // Notes accepted earlier in the chunk count too.
    EXPECT_FALSE(line_fits_with_notes(c, 696.0f, {note(2, 1)}, line_notes));
    // A separator record gives its own height.
    c.notes.clear();
    c.separators[0] = SeparatorRecord{{}, 30.0f};
    EXPECT_FLOAT_EQ(note_separator_height(c), 30.0f);
    EXPECT_FALSE(line_fits_with_notes(c, 684.0f, {}, line_notes));
}

// A line whose long note cannot fit whole stays when the note's first piece fits.
TEST(LineFootnotes, SplitNoteFit) {
    const FlowCursor c = cursor_at(720.0f);
    const std::vector<PlacedNote> long_note = {note(1, 10)};  // 120 pt, first cut at 12
    EXPECT_FALSE(line_fits_with_notes(c, 650.0f, {}, long_note));
    EXPECT_TRUE(line_fits_with_split_note(c, 696.0f, {}, long_note));    // 696 + 12 + 12 = 720
    EXPECT_FALSE(line_fits_with_split_note(c, 696.5f, {}, long_note));
    // A one-line note has no cut: it must fit whole.
    PlacedNote tall = note(1, 1);
    tall.height = 30.0f;
    EXPECT_FALSE(line_fits_with_split_note(c, 696.0f, {}, {tall}));
    EXPECT_TRUE(line_fits_with_split_note(c, 678.0f, {}, {tall}));
    EXPECT_FALSE(line_fits_with_split_note(c, 600.0f, {}, {}));
}

TEST(LineFootnotes, CommitLowersTheColumnBottom) {
    FlowCursor c = cursor_at(720.0f);
    commit_chunk_notes(c, {note(1, 2), note(2, 1)}, 500.0f);
    ASSERT_EQ(c.notes.size(), 2u);
    EXPECT_FLOAT_EQ(c.col_bottom, 720.0f - 12.0f - 36.0f);
    commit_chunk_notes(c, {note(3, 1)}, 600.0f);
    EXPECT_FLOAT_EQ(c.col_bottom, 720.0f - 12.0f - 48.0f);
}

// Placed text is never covered: the column bottom stays below the chunk's last line.
TEST(LineFootnotes, CommitNeverCoversPlacedText) {
    FlowCursor c = cursor_at(720.0f);
    commit_chunk_notes(c, {note(1, 5)}, 700.0f);
    EXPECT_FLOAT_EQ(c.col_bottom, 700.0f);
}

TEST(LineFootnotes, CommitDuringBalancing) {
    FlowCursor c = cursor_at(720.0f);
    c.balance = BalanceMode{true, 100.0f, 0};
    commit_chunk_notes(c, {note(1, 1)}, 120.0f);
    EXPECT_FLOAT_EQ(c.col_bottom, 172.0f);  // column top + trial height
}

}  // namespace
}  // namespace quiltavel::layout::line_footnotes_test
