#include "layout/page/end_notes.hpp"

#include <gtest/gtest.h>

#include "doc/doc_test_builders.hpp"

namespace quiltavel::layout::end_notes_test {
namespace {

using namespace doc::builders;

struct Fixture {
    doc::Document document = doc::Document::create();
    LayoutOptions options;
    LayoutState state = LayoutState::create();
    LayoutContext ctx;
    FlowCursor cursor;
    std::uint32_t note = 0;

    Fixture() {
        note = add_part(document, doc::PartKind::Endnote, {para("An end note.")});
        ctx.doc = &document;
        ctx.state = &state;
        ctx.options = &options;
        cursor.section = doc::default_last_section();
        cursor.columns = {{0.0f, 468.0f}};
        cursor.pages.emplace_back();
        cursor.behind_counts.push_back(0);
        cursor.y = 100.0f;
        cursor.col_top = 72.0f;
        cursor.col_bottom = 720.0f;
        cursor.page_bottom = 720.0f;
    }
};

// Without a separator story: a 144 pt rule 12 pt below the text, the note 20 pt below it.
TEST(PlaceEndNotes, DefaultSeparatorAndFirstNote) {
    Fixture f;
    place_end_notes(f.ctx, f.cursor, {f.note, 999}, 3);
    const PageItems& items = f.cursor.pages.back().items;
    ASSERT_GE(items.size(), 2u);
    const auto* rule = items[0].get_if<PageItem::Rule>();
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(rule->x0, 72.0f);
    EXPECT_EQ(rule->x1, 216.0f);
    EXPECT_EQ(rule->y0, 112.0f);
    bool found = false;
    for (const PageItem& item : items) {
        if (const auto* l = item.get_if<PageItem::Lines>()) {
            found = true;
            EXPECT_EQ(l->y, 120.0f);
            EXPECT_EQ(l->x, 72.0f);
        }
    }
    EXPECT_TRUE(found);
    EXPECT_GT(f.cursor.y, 120.0f);
}

TEST(PlaceEndNotes, NothingForEmptyListOrUnpaginated) {
    Fixture f;
    place_end_notes(f.ctx, f.cursor, {}, 0);
    EXPECT_TRUE(f.cursor.pages.back().items.empty());
    f.cursor.unpaginated = true;
    place_end_notes(f.ctx, f.cursor, {f.note}, 0);
    EXPECT_TRUE(f.cursor.pages.back().items.empty());
    EXPECT_EQ(f.cursor.y, 100.0f);
}

// A note that does not fit below the text (away from the column top) moves to
// the next column whole.
TEST(PlaceEndNotes, NoteMovesToTheNextColumn) {
    Fixture f;
    f.cursor.columns = {{0.0f, 200.0f}, {268.0f, 200.0f}};
    f.cursor.col_bottom = 110.0f;
    place_end_notes(f.ctx, f.cursor, {f.note}, 0);
    EXPECT_EQ(f.cursor.column, 1u);
    const PageItems& items = f.cursor.pages.back().items;
    const PageItem::Lines* lines = nullptr;
    for (const PageItem& item : items) {
        if (const auto* l = item.get_if<PageItem::Lines>()) lines = l;
    }
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(lines->x, 72.0f + 268.0f);
    EXPECT_EQ(lines->y, 72.0f);
    EXPECT_FLOAT_EQ(f.cursor.earlier_columns_depth, 120.0f);
}

}  // namespace
}  // namespace quiltavel::layout::end_notes_test
