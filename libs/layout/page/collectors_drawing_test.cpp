#include "layout/page/collectors_drawing.hpp"

#include <gtest/gtest.h>

namespace quiltavel::layout::collectors_drawing_test {
namespace {

doc::Cell cell(std::uint32_t span, doc::VMerge vmerge) {
    doc::Cell c = doc::Cell::empty();
    c.props.span = span;
    c.props.vmerge = vmerge;
    return c;
}

TEST(MergedCellColumns, SpansAreClampedAndCounted) {
    std::vector<doc::Row> rows(2);
    rows[0].cells = {cell(0, doc::VMerge::None), cell(2, doc::VMerge::None), cell(100, doc::VMerge::Continue)};
    rows[1].cells = {cell(1, doc::VMerge::Continue), cell(1, doc::VMerge::Restart)};
    const auto columns = merged_cell_columns(rows);
    EXPECT_EQ(columns, (std::vector<std::vector<std::uint32_t>>{{3}, {0}}));
}

TEST(ColumnSurpluses, PositiveDifferencesFromTheStart) {
    const std::vector<float> widths = {50, 80, 40, 90};
    const std::vector<std::pair<float, float>> mins = {{10, 0}, {60, 0}, {40, 0}, {100, 0}};
    EXPECT_EQ(column_surpluses(widths, mins, 1), (std::vector<std::pair<std::size_t, float>>{{1, 20.0f}}));
    EXPECT_TRUE(column_surpluses(std::vector<float>{5, 5}, std::vector<std::pair<float, float>>{{5, 0}, {5, 0}}, 0)
                    .empty());
}

TEST(PaintStops, OffsetAndAlpha) {
    const std::vector<doc::GradStop> stops = {{50, {1, 2, 3}, 25}, {150, {4, 5, 6}, 0}};
    const auto out = paint_stops(stops, 0.8f);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_FLOAT_EQ(out[0].offset, 0.5f);
    EXPECT_FLOAT_EQ(out[0].alpha, 0.6f);
    EXPECT_EQ(out[0].color, (doc::Rgb{1, 2, 3}));
    EXPECT_FLOAT_EQ(out[1].offset, 1.5f);  // not clamped
}

// Body lines never count as a part's lines, even for part id 0.
TEST(PartLines, NeverBodyLines) {
    PageItem::Lines body;
    PageItem::Lines part;
    part.story = doc::StoryRef::part(0);
    PageItem::Lines other;
    other.story = doc::StoryRef::part(1);
    const PageItems items = {body, part, other, PageItem::Fill{}};
    const auto found = part_lines(items, 0);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], items[1].get_if<PageItem::Lines>());
}

TEST(ShiftPoints, FirstListFirst) {
    const std::vector<PointTriple> a = {{1, 2, 3}};
    const std::vector<PointTriple> b = {{4, 5, 6}};
    EXPECT_EQ(shift_points(a, b, 10, 100, 5), (std::vector<PointTriple>{{1, 12, 92}, {4, 15, 89}}));
}

TEST(CharOffsets, AddTheLengthOfTheCharacterBefore) {
    EXPECT_EQ(char_offsets("a\u00E9\u20AC\U0001F600b", 100, 5),
              (std::vector<std::uint64_t>{105, 106, 108, 111, 115}));
    EXPECT_TRUE(char_offsets("", 1, 1).empty());
}

struct Entry {
    std::uint8_t kind;
    int id;
    bool operator==(const Entry&) const = default;
};

TEST(EquationEntries, RepeatAndSelect) {
    const std::vector<Entry> entries = {{0, 1}, {1, 2}, {2, 3}, {1, 4}};
    auto kind = [](const Entry& e) { return e.kind; };
    EXPECT_EQ(repeat_entries<Entry>(entries, 0, kind), (std::vector<Entry>{{0, 1}, {2, 3}}));
    EXPECT_EQ(repeat_entries<Entry>(entries, 2, kind).size(), 6u);
    EXPECT_EQ(unflagged_entry_indices<Entry>(1, 9, entries, kind), (std::vector<std::size_t>{2}));
}

}  // namespace
}  // namespace quiltavel::layout::collectors_drawing_test
