#include "layout/page/collectors.hpp"

#include <gtest/gtest.h>

#include "doc/doc_test_builders.hpp"

namespace quiltavel::layout::collectors_test {
namespace {

using namespace doc::builders;

doc::SectionProps starting(doc::SectionStart start) {
    doc::SectionProps s = doc::default_last_section();
    s.start = start;
    return s;
}

TEST(ContinuousBreakEmptyParagraphs, KeepsEmptyParagraphsBeforeContinuousSections) {
    const doc::BlockList body = list_of({para(""), para("text"), table_of({{{para("")}}}), para(""), para("")});
    const std::vector<doc::SectionBreak> sections = {
        {0, starting(doc::SectionStart::NextPage)},  // empty, next continuous: kept
        {1, starting(doc::SectionStart::Continuous)},  // not empty
        {2, starting(doc::SectionStart::Continuous)},  // a table
        {3, starting(doc::SectionStart::Continuous)},  // empty, but the next is not continuous
        {4, starting(doc::SectionStart::NextPage)},
    };
    EXPECT_EQ(continuous_break_empty_paragraphs(sections, body), (std::vector<std::size_t>{0}));
    // One section gives nothing; an index past the body is never read.
    EXPECT_TRUE(continuous_break_empty_paragraphs({sections[0]}, body).empty());
    EXPECT_TRUE(continuous_break_empty_paragraphs({{9, sections[0].second}, sections[1]}, body).empty());
}

TEST(HiddenEmptyParagraphs, NeedsHiddenMarkAndNoVisibleText) {
    doc::Paragraph hidden_empty = para("");
    hidden_empty.mark.hidden = true;
    doc::Paragraph hidden_object = para_of({doc::InlineObject::BookmarkStart{"b"}});
    hidden_object.mark.hidden = true;
    doc::Paragraph hidden_text = para("x");
    hidden_text.mark.hidden = true;
    doc::Paragraph shown_empty = para("");
    shown_empty.mark.hidden = false;
    const doc::BlockList body = list_of({hidden_empty, hidden_object, hidden_text, shown_empty, para("")});
    EXPECT_EQ(hidden_empty_paragraphs(body, 0), (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(hidden_empty_paragraphs(body, 10), (std::vector<std::size_t>{10, 11}));
}

// Three lines: [0,5) ends with a line break (end kind 1), [5,9) wraps, [9,12).
ParaLayout three_lines() {
    ParaLayout p;
    auto line = [](std::uint64_t start, std::uint64_t stop, LineEnd end) {
        Line l;
        l.start = start;
        l.stop = stop;
        l.end = end;
        return l;
    };
    p.lines = {line(0, 5, LineEnd::LineBreak), line(5, 9, LineEnd::Wrap), line(9, 12, LineEnd::Para)};
    return p;
}

TEST(LineOfOffset, BreakCharactersKeepTheirOffsets) {
    ParaLayout p = three_lines();
    EXPECT_EQ(line_of_offset(p, 0), 0u);
    EXPECT_EQ(line_of_offset(p, 5), 1u);  // at the next start, after the break's end
    EXPECT_EQ(line_of_offset(p, 9), 2u);  // a wrapping line gives way at the next start
    EXPECT_EQ(line_of_offset(p, 100), 2u);
    // A break line whose end lies past the next line's start keeps the offset.
    p.lines[0].stop = 7;
    EXPECT_EQ(line_of_offset(p, 6), 0u);
    EXPECT_EQ(line_of_offset(p, 7), 1u);
    EXPECT_EQ(line_of_offset(ParaLayout{}, 42), 0u);
}

TEST(AssignBookmarksToPage, MovesOnlyTheBookmarksOfThePage) {
    const ParaLayout p = three_lines();
    std::vector<PendingBookmark> pending = {{"a", 1}, {"b", 10}, {"c", 6}};
    Page page;
    page.number = 7;
    page.section = 1;
    std::vector<RunSection> sections(2);
    sections[1].props.page_num_format = doc::NumFormat::UpperRoman;
    BookmarkPages map;
    map["a"] = FormattedNumber{1, doc::NumFormat::Decimal};

    assign_bookmarks_to_page(pending, p, 0, 2, page, sections, map);
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].name, "b");
    EXPECT_TRUE(pending[0].memo_valid);
    EXPECT_EQ(pending[0].memo_line, 2u);
    EXPECT_EQ(map.at("a"), (FormattedNumber{7, doc::NumFormat::UpperRoman}));  // overwritten
    EXPECT_EQ(map.at("c"), (FormattedNumber{7, doc::NumFormat::UpperRoman}));

    // The next page takes the rest; a page whose section is unknown gives decimal.
    page.number = 8;
    page.section = 5;
    assign_bookmarks_to_page(pending, p, 2, 3, page, sections, map);
    EXPECT_TRUE(pending.empty());
    EXPECT_EQ(map.at("b"), (FormattedNumber{8, doc::NumFormat::Decimal}));
}

TEST(KeepNotesOfKeptLines, ReferenceAtTheLimitDoesNotKeep) {
    std::vector<PlacedNote> notes(3);
    notes[0].part = 1;
    notes[1].part = 2;
    notes[2].part = 3;
    const std::vector<std::pair<std::uint64_t, std::uint32_t>> refs = {{2, 1}, {5, 2}, {9, 2}, {7, 3}};
    keep_notes_of_kept_lines(notes, refs, 5);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].part, 1u);
}

TEST(EndnoteEntries, KeepsEndnotePartsOnly) {
    doc::Document d = doc::Document::create();
    const std::uint32_t end = add_part(d, doc::PartKind::Endnote, {para("e")});
    const std::uint32_t foot = add_part(d, doc::PartKind::Footnote, {para("f")});
    const std::map<std::uint32_t, std::pair<std::uint64_t, std::uint32_t>> map = {
        {end, {40, 3}}, {foot, {41, 4}}, {999, {42, 5}}};
    EXPECT_EQ(endnote_entries(map, d), (std::vector<EndnoteEntry>{{3, end, 40}}));
}

Exclusion ex(float top, float bottom, float left, float right) {
    Exclusion e;
    e.top = top;
    e.bottom = bottom;
    e.left = left;
    e.right = right;
    return e;
}

TEST(CarryExclusions, OldAreCutAndNewAreFiltered) {
    auto contour = std::make_shared<const Contour>(Contour::create({{0, 0}, {1, 1}}, 0, 0, 0, false));
    Exclusion with_contour = ex(0, 200, 10, 50);
    with_contour.contour = contour;
    const std::vector<Exclusion> current = {ex(10, 300, 0, 20), ex(100, 150, 0, 20),
                                            ex(5, std::numeric_limits<float>::quiet_NaN(), 0, 1)};
    const std::vector<Exclusion> fresh = {ex(0, 200, 10, 50), with_contour, ex(0, 100, 10, 50),
                                          ex(150, 300, -400, -300), ex(150, 300, 600, 700)};
    const std::vector<Exclusion> out = carry_exclusions(current, 100, 100, fresh, 100, 300, 100);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0].top, 10.0f);  // begins above the limit: cut at the cap
    EXPECT_EQ(out[0].bottom, 100.0f);
    EXPECT_EQ(out[1].bottom, 100.0f);  // a NaN bottom becomes the cap
    EXPECT_EQ(out[2].top, 100.0f);     // raised to the minimum top
    EXPECT_EQ(out[3].top, 0.0f);       // a contour keeps its top
    EXPECT_EQ(out[3].contour, contour);
}

TEST(HeaderRowRun, StopsAtTheFirstNonHeaderRow) {
    doc::Table t = table_of({{{para("a")}}, {{para("b")}}, {{para("c")}}});
    EXPECT_TRUE(header_row_run(t.rows).empty());
    t.rows[1].props.header = true;
    EXPECT_TRUE(header_row_run(t.rows).empty());
    t.rows[0].props.header = true;
    EXPECT_EQ(header_row_run(t.rows), (std::vector<std::size_t>{0, 1}));
}

TEST(StoryTableCellRects, InlineTablesDirectlyInThePart) {
    doc::Table floating = table_of({{{para("f")}}});
    floating.props.float_ = doc::TableFloat{};
    const doc::BlockList blocks = list_of({para("p"), table_of({{{para("t")}}}), floating});
    auto cell = [](std::uint32_t part, doc::BlockPath table, float y) {
        PageItem::Cell c;
        c.story = doc::StoryRef::part(part);
        c.table = std::move(table);
        c.rect = Rect{0, y, 10, 10};
        return PageItem(c);
    };
    const PageItems items = {cell(4, {1}, 1), cell(5, {1}, 2), cell(4, {1, 0, 0, 0}, 3), cell(4, {2}, 4),
                             cell(4, {0}, 5), cell(4, {9}, 6), cell(4, {1}, 7)};
    const std::vector<const Rect*> rects = story_table_cell_rects(items, 4, blocks);
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0]->y, 1.0f);
    EXPECT_EQ(rects[1]->y, 7.0f);
}

TEST(ValuesBetween, StrictBounds) {
    const std::vector<std::uint64_t> v = {1, 2, 3, 4, 5};
    EXPECT_EQ(values_between(v, 2, 5), (std::vector<std::uint64_t>{3, 4}));
    EXPECT_TRUE(values_between(v, 5, 1).empty());
}

TEST(NestedBlockItems, StopsAtTheFirstChildWithoutItems) {
    const std::vector<int> children = {1, 2, 0, 3};
    const PageItems out = nested_block_items<int>(children, [](int n) -> std::optional<PageItems> {
        if (n == 0) return std::nullopt;
        return PageItems(static_cast<std::size_t>(n), PageItem(PageItem::Fill{}));
    });
    EXPECT_EQ(out.size(), 3u);
}

}  // namespace
}  // namespace quiltavel::layout::collectors_test
