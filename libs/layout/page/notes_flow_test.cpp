// Footnotes and endnotes run end to end through layout_document: the page a
// footnote lands on, its reference line on the same page, lines carried with
// their notes to the next page, the separators above the notes, notes of
// table rows, PAGE fields of a paragraph laid out again on its next page, and
// end notes after the text.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "layout/page/flow_test_support.hpp"

namespace quiltavel::layout::notes_flow_test {
namespace {

using doc::builders::para_of;
using namespace flow_test;

constexpr float kPageBottom = 720.0f;  // US Letter with 72 pt margins

doc::InlineObject note_ref(std::uint32_t id, doc::NoteKind kind = doc::NoteKind::Footnote) {
    doc::InlineObject::NoteRef ref;
    ref.kind = kind;
    ref.id = id;
    return ref;
}

// A note part of `lines` one-line paragraphs of 12 pt.
std::uint32_t add_note(doc::Document& d, int lines, doc::PartKind kind = doc::PartKind::Footnote) {
    std::vector<doc::Block> blocks;
    for (int i = 0; i < lines; ++i) blocks.emplace_back(text_para("note line " + std::to_string(i)));
    return doc::builders::add_part(d, kind, std::move(blocks));
}

// The placed body line holding the reference to note `id` of body block `block`.
std::optional<PlacedLine> reference_line(const LayoutResult& r, std::size_t block, std::uint32_t id) {
    for (const PlacedLine& l : story_lines(r, doc::StoryRef::body(), true)) {
        if (l.path != doc::BlockPath{static_cast<std::uint32_t>(block)}) continue;
        const Line& line = l.para->lines[l.line];
        for (const auto& [cluster, note] : l.para->notes) {
            if (note == id && cluster >= line.c0 && cluster < line.c1) return l;
        }
    }
    return std::nullopt;
}

// The note separator rules of a page, as (x0, x1, y): horizontal rules as
// long as a separator (144 pt) or a continuation separator (the 468 pt text width).
std::vector<std::array<float, 3>> rules(const Page& page) {
    std::vector<std::array<float, 3>> out;
    for (const PageItem& item : page.items) {
        const auto* rule = item.get_if<PageItem::Rule>();
        if (rule == nullptr || rule->y0 != rule->y1) continue;
        const float length = rule->x1 - rule->x0;
        if (std::fabs(length - 144.0f) < kTol || std::fabs(length - 468.0f) < kTol) {
            out.push_back({rule->x0, rule->x1, rule->y0});
        }
    }
    return out;
}

float lowest_body_line(const LayoutResult& r, std::size_t page) {
    float lowest = 0.0f;
    for (const PlacedLine& l : story_lines(r, doc::StoryRef::body(), true)) {
        if (l.page == page) lowest = std::max(lowest, l.bottom);
    }
    return lowest;
}

// ---------------------------------------------------------------------------
// Footnotes at the foot of the page.

// A footnote referenced from the last lines of a paragraph that is pushed
// further and further down page 1: wherever the reference line lands, its
// note (or the note's first piece) is on the same page, below every body line
// of the page and above the page's bottom; the default separator sits between.
TEST(NotesFlow, FootnoteLandsOnThePageOfItsReferenceLine) {
    bool saw_last_line = false;
    for (int filler = 40; filler <= 58; ++filler) {
        SCOPED_TRACE(filler);
        doc::Document d = doc::Document::create();
        const std::uint32_t note = add_note(d, 3);
        std::vector<doc::Block> blocks;
        add_filler(blocks, filler);
        blocks.emplace_back(fixed(para_of({words(40, 1), note_ref(note), std::string(" end.")})));
        add_filler(blocks, 10);
        d.body = doc::builders::list_of(std::move(blocks));
        const LayoutResult r = run(d);

        const std::optional<PlacedLine> ref = reference_line(r, static_cast<std::size_t>(filler), note);
        ASSERT_TRUE(ref.has_value());
        const std::vector<PlacedLine> notes = story_lines(r, doc::StoryRef::part(note), false);
        ASSERT_FALSE(notes.empty());
        EXPECT_EQ(notes.front().page, ref->page);
        // The note area: separator rule, then the note; the body stays above it.
        const float note_top = notes.front().top;
        EXPECT_GE(note_top, lowest_body_line(r, ref->page) + 12.0f - kTol);
        for (const PlacedLine& n : notes) EXPECT_LE(n.bottom, kPageBottom + kTol);
        const auto page_rules = rules(r.pages[ref->page]);
        ASSERT_EQ(page_rules.size(), 1u);
        EXPECT_FLOAT_EQ(page_rules[0][0], 72.0f);
        EXPECT_FLOAT_EQ(page_rules[0][1], 216.0f);
        EXPECT_GT(page_rules[0][2], note_top - 12.0f);
        EXPECT_LT(page_rules[0][2], note_top);
        // Was the reference line the last body line of its page?
        if (std::fabs(ref->bottom - lowest_body_line(r, ref->page)) < kTol && ref->page == 0) saw_last_line = true;
        // The whole note stays on one page when it fits there.
        if (notes.back().page == ref->page) {
            EXPECT_EQ(notes.size(), 3u);
            EXPECT_NEAR(notes.back().bottom, kPageBottom, kTol);
        }
    }
    EXPECT_TRUE(saw_last_line);
}

// A line whose note cannot fit below it, and cannot be split, moves to the
// next page with its note; the lines before it stay.
TEST(NotesFlow, LineMovesWithAnUnsplittableNote) {
    doc::Document d = doc::Document::create();
    doc::InlineObject::Image tall;
    tall.media = "tall.png";
    tall.w = 100.0f;
    tall.h = 200.0f;
    const std::uint32_t note = doc::builders::add_part(d, doc::PartKind::Footnote, {para_of({tall})});
    std::vector<doc::Block> blocks;
    add_filler(blocks, 40);  // 552: the paragraph's five lines end at 612
    blocks.emplace_back(fixed(para_of({words(60, 2), note_ref(note)})));
    d.body = doc::builders::list_of(std::move(blocks));
    const LayoutResult r = run(d);
    ASSERT_GE(r.pages.size(), 2u);
    const std::optional<PlacedLine> ref = reference_line(r, 40, note);
    ASSERT_TRUE(ref.has_value());
    EXPECT_EQ(ref->page, 1u);
    EXPECT_NEAR(ref->top, 72.0f, kTol);
    EXPECT_GT(ref->line, 0u);
    // The lines before it stay on page 1.
    for (const PlacedLine& l : story_lines(r, doc::StoryRef::body(), true)) {
        if (l.path == doc::BlockPath{40} && l.line < ref->line) {
            EXPECT_EQ(l.page, 0u) << "line " << l.line;
        }
    }
    const std::vector<PlacedLine> notes = story_lines(r, doc::StoryRef::part(note), false);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].page, 1u);
    EXPECT_TRUE(rules(r.pages[0]).empty());
}

// A note referenced twice on a page is laid out and placed once.
TEST(NotesFlow, NoteReferencedTwiceIsPlacedOnce) {
    doc::Document d = doc::Document::create();
    const std::uint32_t note = add_note(d, 2);
    d.body = doc::builders::list_of({fixed(para_of({std::string("one"), note_ref(note), std::string(" two")})),
                                     fixed(para_of({std::string("again"), note_ref(note)}))});
    const LayoutResult r = run(d);
    ASSERT_EQ(r.pages.size(), 1u);
    const std::vector<PlacedLine> notes = story_lines(r, doc::StoryRef::part(note), false);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_NEAR(notes.back().bottom, kPageBottom, kTol);
    EXPECT_EQ(rules(r.pages[0]).size(), 1u);
}

// A long note is split at the page's foot; its rest continues on the next page
// under the continuation separator (the full text width without a record; the
// document's own stories when it has them).
TEST(NotesFlow, SplitNoteContinuesUnderTheContinuationSeparator) {
    struct Case {
        const char* name;
        bool own_separators;
    };
    for (const Case c : {Case{"Default", false}, Case{"DocumentStories", true}}) {
        SCOPED_TRACE(c.name);
        doc::Document d = doc::Document::create();
        const std::uint32_t note = add_note(d, 30);  // 360 pt
        std::vector<doc::Block> blocks;
        add_filler(blocks, 30);  // the reference at 432
        blocks.emplace_back(fixed(para_of({std::string("reference"), note_ref(note)})));
        add_filler(blocks, 60);
        d.body = doc::builders::list_of(std::move(blocks));
        if (c.own_separators) {
            auto mark = [](const char* xml) {
                doc::InlineObject::Opaque o;
                o.format = "docx";
                o.xml = xml;
                return doc::builders::list_of({text_para(""), fixed(para_of({doc::InlineObject(o)}))});
            };
            d.footnote_separators.separator = mark("<w:r><w:separator/></w:r>");
            d.footnote_separators.continuation_separator = mark("<w:r><w:continuationSeparator/></w:r>");
        }
        const LayoutResult r = run(d);
        ASSERT_GE(r.pages.size(), 2u);
        const std::optional<PlacedLine> ref = reference_line(r, 30, note);
        ASSERT_TRUE(ref.has_value());
        ASSERT_EQ(ref->page, 0u);
        const std::vector<PlacedLine> notes = story_lines(r, doc::StoryRef::part(note), false);
        ASSERT_EQ(notes.size(), 30u);
        std::size_t on_first = 0;
        for (const PlacedLine& n : notes) {
            EXPECT_LE(n.page, 1u);
            EXPECT_LE(n.bottom, kPageBottom + kTol);
            on_first += n.page == 0 ? 1 : 0;
        }
        EXPECT_GT(on_first, 0u);
        EXPECT_LT(on_first, 30u);
        // The reference line is not covered by the first piece.
        EXPECT_LE(ref->bottom, notes.front().top - 12.0f + kTol);

        const auto first_rules = rules(r.pages[0]);
        const auto second_rules = rules(r.pages[1]);
        ASSERT_EQ(first_rules.size(), 1u);
        ASSERT_EQ(second_rules.size(), 1u);
        EXPECT_NEAR(first_rules[0][1] - first_rules[0][0], 144.0f, kTol);
        EXPECT_NEAR(second_rules[0][1] - second_rules[0][0], 468.0f, kTol);
        EXPECT_NEAR(second_rules[0][0], 72.0f, kTol);
        // On page 2 the rest of the note sits below the continuation separator
        // and the body text stays above it.
        const auto rest = std::find_if(notes.begin(), notes.end(), [](const PlacedLine& n) { return n.page == 1; });
        ASSERT_NE(rest, notes.end());
        EXPECT_GT(rest->top, second_rules[0][2]);
        EXPECT_LE(lowest_body_line(r, 1), second_rules[0][2]);
        EXPECT_NEAR(notes.back().bottom, kPageBottom, kTol);
    }
}

// The footnotes of placed table rows are set on the rows' page and take their
// room from the rows below.
TEST(NotesFlow, FootnoteOfATableRowTakesRoomFromTheRowsBelow) {
    for (const bool with_note : {false, true}) {
        SCOPED_TRACE(with_note);
        doc::Document d = doc::Document::create();
        const std::uint32_t note = add_note(d, 3);  // 36 pt + 12 pt separator
        std::vector<std::vector<std::vector<doc::Block>>> rows;
        for (int row = 0; row < 25; ++row) {
            std::vector<doc::Block> cell;
            if (with_note && row == 5) {
                cell.emplace_back(fixed(para_of({std::string("row with note"), note_ref(note)})));
            } else {
                cell.emplace_back(text_para("row " + std::to_string(row)));
            }
            rows.push_back({std::move(cell)});
        }
        doc::Table t = doc::builders::table_of(std::move(rows));
        t.grid = {300.0f};
        t.props.fixed = true;
        t.props.width = 300.0f;
        for (doc::Row& row : t.rows) {
            row.cells[0].props.width = 300.0f;
            row.props.height = 30.0f;
            row.props.height_rule = doc::HeightRule::Exact;
        }
        std::vector<doc::Block> blocks;
        blocks.emplace_back(std::move(t));
        d.body = doc::builders::list_of(std::move(blocks));
        const LayoutResult r = run(d);
        ASSERT_GE(r.pages.size(), 2u);
        std::map<std::size_t, std::size_t> row_page;
        float lowest_cell = 0.0f;
        for (std::size_t p = 0; p < r.pages.size(); ++p) {
            for (const PageItem& item : r.pages[p].items) {
                if (const auto* cell = item.get_if<PageItem::Cell>()) {
                    if (!row_page.contains(cell->row)) row_page[cell->row] = p;
                    if (p == 0) lowest_cell = std::max(lowest_cell, cell->rect.y + cell->rect.h);
                }
            }
        }
        // 21 rows of 30 fit in 648 pt; with 48 pt of notes, 20.
        const std::size_t first_on_second = with_note ? 20 : 21;
        EXPECT_EQ(row_page[first_on_second - 1], 0u);
        EXPECT_EQ(row_page[first_on_second], 1u);
        const std::vector<PlacedLine> notes = story_lines(r, doc::StoryRef::part(note), false);
        if (!with_note) {
            EXPECT_TRUE(notes.empty());
            continue;
        }
        ASSERT_EQ(notes.size(), 3u);
        for (const PlacedLine& n : notes) EXPECT_EQ(n.page, 0u);
        EXPECT_NEAR(notes.front().top, kPageBottom - 36.0f, kTol);
        EXPECT_LE(lowest_cell, notes.front().top - 12.0f + kTol);
        EXPECT_EQ(rules(r.pages[0]).size(), 1u);
        EXPECT_TRUE(rules(r.pages[1]).empty());
    }
}

// A paragraph carried onto the next page is laid out again there, so that its
// PAGE fields show the number of the page each line is printed on.
TEST(NotesFlow, PageFieldsOfACarriedParagraphShowTheirOwnPage) {
    doc::InlineObject::Field page;
    page.instr = "PAGE";
    page.result = "9";
    std::vector<doc::Block> blocks;
    add_filler(blocks, 50);
    blocks.emplace_back(fixed(para_of({doc::InlineObject(page), std::string(" "), words(150, 3),
                                        doc::InlineObject(page), std::string(" end")})));
    const doc::Document d = doc::builders::doc_of(std::move(blocks));
    const LayoutResult r = run(d);
    ASSERT_GE(r.pages.size(), 2u);
    std::map<std::size_t, std::vector<std::string>> shown;  // page -> field texts of its lines
    for (std::size_t p = 0; p < r.pages.size(); ++p) {
        for (const PageItem& item : r.pages[p].items) {
            const auto* lines = item.get_if<PageItem::Lines>();
            if (lines == nullptr || lines->path != doc::BlockPath{50}) continue;
            const auto& all = lines->para->lines;
            const std::uint64_t c0 = all[lines->l0].c0;
            const std::uint64_t c1 = all[lines->l1 - 1].c1;
            for (const ShownText& s : lines->para->shown) {
                if (s.cluster >= c0 && s.cluster < c1) shown[p].push_back(s.text);
            }
        }
    }
    ASSERT_EQ(shown[0].size(), 1u);
    ASSERT_EQ(shown[1].size(), 1u);
    EXPECT_EQ(shown[0][0], "1");
    EXPECT_EQ(shown[1][0], "2");
}

// A footnote longer than a page, referenced near the end of the body, is
// carried over pages added after the body: every line is placed once, in
// order, inside the page, the rest under the continuation separator.
TEST(NotesFlow, NoteLongerThanAPageIsCarriedPastTheEndOfTheBody) {
    doc::Document d = doc::Document::create();
    const std::uint32_t note = add_note(d, 70);  // 840 pt
    d.body = doc::builders::list_of({fixed(para_of({std::string("only"), note_ref(note)}))});
    const LayoutResult r = run(d);
    ASSERT_EQ(r.pages.size(), 2u);
    const std::vector<PlacedLine> notes = story_lines(r, doc::StoryRef::part(note), false);
    ASSERT_EQ(notes.size(), 70u);
    std::size_t on_first = 0;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        EXPECT_LE(notes[i].bottom, kPageBottom + kTol) << "note line " << i;
        on_first += notes[i].page == 0 ? 1 : 0;
        if (i > 0 && notes[i].page == notes[i - 1].page) {
            EXPECT_NEAR(notes[i].top, notes[i - 1].bottom, kTol) << "note line " << i;
        }
    }
    // Page 1: the text line ends at 84, the note starts at 96 and is cut at 720.
    EXPECT_EQ(on_first, 52u);
    EXPECT_NEAR(notes.front().top, 96.0f, kTol);
    EXPECT_EQ(notes.back().page, 1u);
    EXPECT_NEAR(notes.back().bottom, kPageBottom, kTol);
    const auto second_rules = rules(r.pages[1]);
    ASSERT_EQ(second_rules.size(), 1u);
    EXPECT_NEAR(second_rules[0][1] - second_rules[0][0], 468.0f, kTol);
    EXPECT_TRUE(story_lines(r, doc::StoryRef::body(), true).front().page == 0);
}

// Reference marks count the footnotes on from page to page, or from 1 on
// every page when the numbering restarts on each page (which takes the driver
// a further run once the pages of the notes are known).
TEST(NotesFlow, FootnoteMarksFollowThePageRestart) {
    struct Case {
        const char* name;
        doc::NoteRestart restart;
        std::vector<std::string> marks;  // of the four references, in body order
    };
    for (const Case& c : {Case{"Continuous", doc::NoteRestart::Continuous, {"1", "2", "3", "4"}},
                          Case{"EachPage", doc::NoteRestart::EachPage, {"1", "2", "1", "2"}}}) {
        SCOPED_TRACE(c.name);
        doc::Document d = doc::Document::create();
        std::vector<std::uint32_t> ids;
        for (int i = 0; i < 4; ++i) ids.push_back(add_note(d, 1));
        d.last_section.footnote_pr = doc::NoteProps{};
        d.last_section.footnote_pr->num_restart = c.restart;
        doc::Paragraph second =
            fixed(para_of({std::string("c"), note_ref(ids[2]), std::string(" d"), note_ref(ids[3])}));
        second.props.page_break_before = true;
        d.body = doc::builders::list_of(
            {fixed(para_of({std::string("a"), note_ref(ids[0]), std::string(" b"), note_ref(ids[1])})),
             std::move(second)});
        const LayoutResult r = run(d);
        ASSERT_EQ(r.pages.size(), 2u);
        std::vector<std::string> marks;
        for (const PlacedLine& l : story_lines(r, doc::StoryRef::body(), true)) {
            for (const auto& [cluster, id] : l.para->notes) {
                for (const ShownText& shown : l.para->shown) {
                    if (shown.cluster == cluster) marks.push_back(shown.text);
                }
            }
        }
        EXPECT_EQ(marks, c.marks);
        // Every note is on the page of its reference.
        for (std::size_t i = 0; i < ids.size(); ++i) {
            const std::vector<PlacedLine> lines = story_lines(r, doc::StoryRef::part(ids[i]), false);
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0].page, i < 2 ? 0u : 1u);
        }
    }
}

// In a section of two columns a footnote still takes the page's whole text
// width at the page's foot.
TEST(NotesFlow, FootnoteSpansTheTextWidthUnderColumns) {
    doc::Document d = doc::Document::create();
    std::vector<doc::Block> note_blocks;
    note_blocks.emplace_back(text_para(words(60, 4)));
    const std::uint32_t note = doc::builders::add_part(d, doc::PartKind::Footnote, std::move(note_blocks));
    d.last_section.columns.count = 2;
    d.last_section.columns.space = 36.0f;
    d.body = doc::builders::list_of({fixed(para_of({std::string("text"), note_ref(note)})), text_para(words(100))});
    const LayoutResult r = run(d);
    ASSERT_EQ(r.pages.size(), 1u);
    const std::vector<PlacedLine> notes = story_lines(r, doc::StoryRef::part(note), false);
    ASSERT_FALSE(notes.empty());
    float widest = 0.0f;
    for (const PlacedLine& n : notes) {
        EXPECT_NEAR(n.left, 72.0f, kTol);
        widest = std::max(widest, n.text_right);
    }
    EXPECT_GT(widest, 72.0f + 216.0f);  // wider than a column
    EXPECT_NEAR(notes.back().bottom, kPageBottom, kTol);
    // The body lines stay in their columns, above the note area.
    for (const PlacedLine& l : story_lines(r, doc::StoryRef::body(), true)) {
        EXPECT_LE(l.bottom, notes.front().top - 12.0f + kTol);
        EXPECT_LE(l.right - l.left, 216.0f + kTol);
    }
}

// A footnote referenced inside a text box that stands inline in a paragraph
// travels with the line that holds the text box.
TEST(NotesFlow, FootnoteInAnInlineTextBoxFollowsItsLine) {
    for (const int filler : {10, 57}) {
        SCOPED_TRACE(filler);
        doc::Document d = doc::Document::create();
        const std::uint32_t note = add_note(d, 2);
        const std::uint32_t box = doc::builders::add_part(
            d, doc::PartKind::TextBox, {fixed(para_of({std::string("in the box"), note_ref(note)}))});
        std::vector<doc::Block> blocks;
        add_filler(blocks, filler);
        blocks.emplace_back(fixed(para_of({words(20, 5), doc::builders::shape_showing(box)})));
        add_filler(blocks, 5);
        d.body = doc::builders::list_of(std::move(blocks));
        const LayoutResult r = run(d);
        // The line of the shape's cluster.
        std::optional<PlacedLine> host;
        for (const PlacedLine& l : story_lines(r, doc::StoryRef::body(), true)) {
            if (l.block != static_cast<std::size_t>(filler)) continue;
            const Line& line = l.para->lines[l.line];
            for (std::uint64_t c = line.c0; c < line.c1; ++c) {
                if (l.para->clusters[c].kind == ClusterKind::Object) host = l;
            }
        }
        ASSERT_TRUE(host.has_value());
        const std::vector<PlacedLine> notes = story_lines(r, doc::StoryRef::part(note), false);
        ASSERT_EQ(notes.size(), 2u);
        EXPECT_EQ(notes.front().page, host->page);
        EXPECT_EQ(notes.back().page, host->page);
        EXPECT_LE(host->bottom, notes.front().top - 12.0f + kTol);
    }
}

// Footnotes and end notes on one page: the end notes follow the text, the
// footnotes stay at the page's foot under their own separator.
TEST(NotesFlow, EndNotesAndFootnotesShareAPage) {
    doc::Document d = doc::Document::create();
    const std::uint32_t foot = add_note(d, 2);
    const std::uint32_t end = add_note(d, 3, doc::PartKind::Endnote);
    d.body = doc::builders::list_of(
        {fixed(para_of({std::string("foot"), note_ref(foot), std::string(" and end"),
                        note_ref(end, doc::NoteKind::Endnote)})),
         text_para(words(40))});
    const LayoutResult r = run(d);
    ASSERT_EQ(r.pages.size(), 1u);
    const float text_bottom = lowest_body_line(r, 0);
    const std::vector<PlacedLine> foot_lines = story_lines(r, doc::StoryRef::part(foot), false);
    const std::vector<PlacedLine> end_lines = story_lines(r, doc::StoryRef::part(end), false);
    ASSERT_EQ(foot_lines.size(), 2u);
    ASSERT_EQ(end_lines.size(), 3u);
    EXPECT_NEAR(end_lines.front().top, text_bottom + 20.0f, kTol);
    EXPECT_NEAR(foot_lines.back().bottom, kPageBottom, kTol);
    EXPECT_LE(end_lines.back().bottom, foot_lines.front().top - 12.0f + kTol);
    const auto page_rules = rules(r.pages[0]);
    ASSERT_EQ(page_rules.size(), 2u);
}

// ---------------------------------------------------------------------------
// End notes.

// End notes follow the last body text: a 144 pt rule 12 pt below it, the
// first note 20 pt below it, the next note right after, in reference order.
TEST(NotesFlow, EndNotesFollowTheText) {
    doc::Document d = doc::Document::create();
    const std::uint32_t a = add_note(d, 2, doc::PartKind::Endnote);
    const std::uint32_t b = add_note(d, 1, doc::PartKind::Endnote);
    d.body = doc::builders::list_of(
        {fixed(para_of({std::string("first"), note_ref(b, doc::NoteKind::Endnote)})), text_para(words(30)),
         fixed(para_of({std::string("second"), note_ref(a, doc::NoteKind::Endnote), std::string(" last")}))});
    const LayoutResult r = run(d);
    ASSERT_EQ(r.pages.size(), 1u);
    const float text_bottom = lowest_body_line(r, 0);
    const auto page_rules = rules(r.pages[0]);
    ASSERT_EQ(page_rules.size(), 1u);
    EXPECT_FLOAT_EQ(page_rules[0][0], 72.0f);
    EXPECT_FLOAT_EQ(page_rules[0][1], 216.0f);
    EXPECT_NEAR(page_rules[0][2], text_bottom + 12.0f, kTol);
    const std::vector<PlacedLine> first = story_lines(r, doc::StoryRef::part(b), false);
    const std::vector<PlacedLine> second = story_lines(r, doc::StoryRef::part(a), false);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_NEAR(first[0].top, text_bottom + 20.0f, kTol);
    EXPECT_NEAR(second[0].top, first[0].bottom, kTol);
    // No footnote area: the endnotes are not at the page's foot.
    EXPECT_LT(second.back().bottom, kPageBottom - 12.0f);
}

// The document's own endnote separator replaces the default one: its story
// stands right below the text, its mark drawn as a 144 pt rule across the
// middle of its line, and the first note follows the story.
TEST(NotesFlow, EndNotesUnderTheDocumentsSeparator) {
    doc::Document d = doc::Document::create();
    const std::uint32_t note = add_note(d, 1, doc::PartKind::Endnote);
    doc::InlineObject::Opaque mark;
    mark.format = "docx";
    mark.xml = "<w:r><w:separator/></w:r>";
    d.endnote_separators.separator = doc::builders::list_of({fixed(para_of({doc::InlineObject(mark)}))});
    d.body = doc::builders::list_of({fixed(para_of({std::string("text"), note_ref(note, doc::NoteKind::Endnote)}))});
    const LayoutResult r = run(d);
    ASSERT_EQ(r.pages.size(), 1u);
    const float text_bottom = lowest_body_line(r, 0);
    EXPECT_NEAR(text_bottom, 84.0f, kTol);
    const auto page_rules = rules(r.pages[0]);
    ASSERT_EQ(page_rules.size(), 1u);
    EXPECT_FLOAT_EQ(page_rules[0][0], 72.0f);
    EXPECT_FLOAT_EQ(page_rules[0][1], 216.0f);
    EXPECT_NEAR(page_rules[0][2], text_bottom + 6.0f, kTol);
    const std::vector<PlacedLine> lines = story_lines(r, doc::StoryRef::part(note), false);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(lines[0].top, text_bottom + 12.0f, kTol);
}

// An end note longer than the rest of the page is cut between its lines and
// continues at the top of the next page.
TEST(NotesFlow, LongEndNoteContinuesOnTheNextPage) {
    doc::Document d = doc::Document::create();
    const std::uint32_t note = add_note(d, 20, doc::PartKind::Endnote);
    std::vector<doc::Block> blocks;
    add_filler(blocks, 44);  // text ends at 612; the note starts at 632
    blocks.emplace_back(fixed(para_of({std::string("ref"), note_ref(note, doc::NoteKind::Endnote)})));
    d.body = doc::builders::list_of(std::move(blocks));
    const LayoutResult r = run(d);
    ASSERT_EQ(r.pages.size(), 2u);
    const std::vector<PlacedLine> lines = story_lines(r, doc::StoryRef::part(note), false);
    ASSERT_EQ(lines.size(), 20u);
    EXPECT_EQ(lines.front().page, 0u);
    EXPECT_NEAR(lines.front().top, 72.0f + 45 * 12.0f + 20.0f, kTol);
    std::size_t on_first = 0;
    for (const PlacedLine& l : lines) {
        on_first += l.page == 0 ? 1 : 0;
        EXPECT_LE(l.bottom, kPageBottom + kTol);
    }
    EXPECT_EQ(on_first, 7u);  // 632 + 7 * 12 = 716
    const auto rest = std::find_if(lines.begin(), lines.end(), [](const PlacedLine& l) { return l.page == 1; });
    ASSERT_NE(rest, lines.end());
    EXPECT_NEAR(rest->top, 72.0f, kTol);
}

// An end note whose first line does not fit below the text and the default
// separator starts whole at the top of the next page.
TEST(NotesFlow, EndNoteThatDoesNotFitStartsOnTheNextPage) {
    doc::Document d = doc::Document::create();
    const std::uint32_t note = add_note(d, 3, doc::PartKind::Endnote);
    std::vector<doc::Block> blocks;
    add_filler(blocks, 52);  // text ends at 708 with the reference line
    blocks.emplace_back(fixed(para_of({std::string("ref"), note_ref(note, doc::NoteKind::Endnote)})));
    d.body = doc::builders::list_of(std::move(blocks));
    const LayoutResult r = run(d);
    ASSERT_EQ(r.pages.size(), 2u);
    EXPECT_NEAR(lowest_body_line(r, 0), 708.0f, kTol);
    const std::vector<PlacedLine> lines = story_lines(r, doc::StoryRef::part(note), false);
    ASSERT_EQ(lines.size(), 3u);
    for (const PlacedLine& l : lines) EXPECT_EQ(l.page, 1u);
    EXPECT_NEAR(lines.front().top, 72.0f, kTol);
}

// End notes placed at the end of their section come before the next
// section's page; those of the last section at the end of the document.
TEST(NotesFlow, SectionEndNotesComeBeforeTheNextSection) {
    doc::Document d = doc::Document::create();
    const std::uint32_t a = add_note(d, 1, doc::PartKind::Endnote);
    const std::uint32_t b = add_note(d, 1, doc::PartKind::Endnote);
    doc::Paragraph end_of_first = fixed(para_of({std::string("one"), note_ref(a, doc::NoteKind::Endnote)}));
    doc::SectionProps first = doc::default_last_section();
    first.endnote_pr = doc::NoteProps{};
    first.endnote_pr->pos = doc::NotePos::SectEnd;
    end_of_first.section = first;
    d.last_section.endnote_pr = doc::NoteProps{};
    d.last_section.endnote_pr->pos = doc::NotePos::SectEnd;
    d.body = doc::builders::list_of(
        {std::move(end_of_first), fixed(para_of({std::string("two"), note_ref(b, doc::NoteKind::Endnote)}))});
    const LayoutResult r = run(d);
    ASSERT_EQ(r.pages.size(), 2u);
    const std::vector<PlacedLine> na = story_lines(r, doc::StoryRef::part(a), false);
    const std::vector<PlacedLine> nb = story_lines(r, doc::StoryRef::part(b), false);
    ASSERT_EQ(na.size(), 1u);
    ASSERT_EQ(nb.size(), 1u);
    EXPECT_EQ(na[0].page, 0u);
    EXPECT_EQ(nb[0].page, 1u);
    EXPECT_NEAR(na[0].top, lowest_body_line(r, 0) + 20.0f, kTol);
    EXPECT_NEAR(nb[0].top, lowest_body_line(r, 1) + 20.0f, kTol);
}

}  // namespace
}  // namespace quiltavel::layout::notes_flow_test
