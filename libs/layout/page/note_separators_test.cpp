#include "layout/page/note_separators.hpp"

#include <gtest/gtest.h>

#include "doc/doc_test_builders.hpp"

namespace quiltavel::layout::note_separators_test {
namespace {

using namespace doc::builders;

struct Fixture {
    doc::Document document = doc::Document::create();
    LayoutOptions options;
    LayoutState state = LayoutState::create();
    LayoutContext ctx;
    Fixture() {
        ctx.doc = &document;
        ctx.state = &state;
        ctx.options = &options;
    }
};

std::vector<const PageItem::Rule*> rules(const SeparatorRecord& r) {
    std::vector<const PageItem::Rule*> out;
    for (const PageItem& item : r.items) {
        if (const auto* rule = item.get_if<PageItem::Rule>()) out.push_back(rule);
    }
    return out;
}

const Line& first_line(const SeparatorRecord& r) {
    for (const PageItem& item : r.items) {
        if (const auto* l = item.get_if<PageItem::Lines>()) return l->para->lines.front();
    }
    static const Line none;
    ADD_FAILURE() << "no lines";
    return none;
}

TEST(LayoutNoteSeparator, SeparatorMarkDrawsA144PointRule) {
    Fixture f;
    const doc::BlockList blocks = list_of({para_of({doc::note_separator_object(false)})});
    const SeparatorRecord record = layout_note_separator(f.ctx, blocks, 468.0f);
    const auto found = rules(record);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_FLOAT_EQ(found[0]->x1 - found[0]->x0, 144.0f);
    EXPECT_FLOAT_EQ(found[0]->y0, first_line(record).height * 0.5f);
    EXPECT_EQ(found[0]->border, separator_border());
    EXPECT_GT(record.height, 0.0f);
}

TEST(LayoutNoteSeparator, ContinuationMarkTakesTheAvailableWidth) {
    Fixture f;
    const doc::BlockList blocks = list_of({para_of({doc::note_separator_object(true)})});
    const auto record = layout_note_separator(f.ctx, blocks, 468.0f);
    const auto found = rules(record);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_FLOAT_EQ(found[0]->x1 - found[0]->x0, 468.0f);
}

// A look-alike object draws nothing, but its paragraph keeps its height.
TEST(LayoutNoteSeparator, LookAlikesDrawNothing) {
    Fixture f;
    doc::InlineObject other_format = doc::note_separator_object(false);
    other_format.get_if<doc::InlineObject::Opaque>()->format = "rtf";
    doc::InlineObject spaced = doc::note_separator_object(false);
    spaced.get_if<doc::InlineObject::Opaque>()->xml = "<w:r><w:separator /></w:r>";
    const SeparatorRecord record =
        layout_note_separator(f.ctx, list_of({para_of({other_format}), para_of({spaced})}), 468.0f);
    EXPECT_TRUE(rules(record).empty());
    EXPECT_GT(record.height, 0.0f);
}

TEST(LayoutNoteSeparator, EmptyListIsEmpty) {
    Fixture f;
    const SeparatorRecord record = layout_note_separator(f.ctx, doc::BlockList{}, 468.0f);
    EXPECT_TRUE(record.items.empty());
    EXPECT_EQ(record.height, 0.0f);
}

}  // namespace
}  // namespace quiltavel::layout::note_separators_test
