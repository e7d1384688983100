#include "layout/page/note_numbering.hpp"

#include <gtest/gtest.h>

#include "doc/doc_test_builders.hpp"

namespace quiltavel::layout::note_numbering_test {
namespace {

using doc::InlineObject;
using doc::NoteKind;
using doc::NotePos;
using doc::NoteRestart;

InlineObject foot(std::uint32_t id) { return InlineObject::NoteRef{NoteKind::Footnote, id, ""}; }
InlineObject end(std::uint32_t id) { return InlineObject::NoteRef{NoteKind::Endnote, id, ""}; }

// A body of paragraphs, each holding the given references; `breaks` marks the
// paragraphs that end a section with the given restart rule.
struct BodySpec {
    std::vector<std::vector<InlineObject>> paragraphs;
    std::vector<std::size_t> section_ends;
};

doc::Document make_document(const BodySpec& spec, std::optional<NoteRestart> restart, std::optional<std::uint32_t> start) {
    doc::Document d = doc::Document::create();
    d.body.clear();
    for (std::size_t i = 0; i < spec.paragraphs.size(); ++i) {
        doc::Paragraph p = doc::Paragraph::create("text", {});
        for (const InlineObject& obj : spec.paragraphs[i]) EXPECT_TRUE(p.insert_object(p.text.size(), obj, {}).has_value());
        if (std::find(spec.section_ends.begin(), spec.section_ends.end(), i) != spec.section_ends.end()) {
            p.section = doc::default_last_section();
        }
        d.body.push_back(doc::make_block(std::move(p)));
    }
    d.settings.footnote_pr.num_restart = restart;
    d.settings.footnote_pr.num_start = start;
    return d;
}

std::vector<std::uint32_t> numbers(const NoteMap& map, std::initializer_list<std::uint32_t> ids) {
    std::vector<std::uint32_t> out;
    for (std::uint32_t id : ids) {
        auto it = map.find(id);
        out.push_back(it == map.end() ? 0 : it->second.number);
    }
    return out;
}

NoteMap number(const doc::Document& d, const std::map<std::uint32_t, std::size_t>& pages = {}, MaskView view = {}) {
    const auto sections = d.section_breaks();
    std::vector<ResolvedNoteNumbering> resolved;
    section_note_props(sections, d, resolved);
    return number_note_refs(d, sections, resolved, pages, view);
}

TEST(SectionNoteProps, DefaultsWhenNothingIsSet) {
    doc::Document d = doc::Document::create();
    std::vector<ResolvedNoteNumbering> out;
    section_note_props(d.section_breaks(), d, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0], (ResolvedNoteNumbering{1, d.settings.footnote_format, NotePos::PageBottom, NoteRestart::Continuous}));
    EXPECT_EQ(out[1], (ResolvedNoteNumbering{1, d.settings.endnote_format, NotePos::DocEnd, NoteRestart::Continuous}));
}

TEST(SectionNoteProps, ResolutionRules) {
    doc::Document d = doc::Document::create();
    d.settings.footnote_pr.num_start = 10;
    d.settings.footnote_pr.num_fmt = doc::NumFormat::UpperRoman;  // never consulted
    d.settings.footnote_format = doc::NumFormat::LowerRoman;
    d.settings.endnote_pr.num_start = 100000;

    std::vector<doc::SectionBreak> sections(4, {0, doc::default_last_section()});
    sections[0].second.footnote_pr = doc::NoteProps{NotePos::SectEnd, std::nullopt, 5, std::nullopt};
    sections[0].second.endnote_pr = doc::NoteProps{NotePos::BeneathText, std::nullopt, std::nullopt, std::nullopt};
    sections[1].second.footnote_pr = doc::NoteProps{NotePos::BeneathText, doc::NumFormat::Decimal, 0, NoteRestart::EachPage};
    sections[1].second.endnote_pr = doc::NoteProps{NotePos::SectEnd, std::nullopt, std::nullopt, NoteRestart::EachSect};

    std::vector<ResolvedNoteNumbering> out;
    section_note_props(sections, d, out);
    ASSERT_EQ(out.size(), 8u);
    // Section 0: own start wins; a footnote at the section end goes to the page bottom.
    EXPECT_EQ(out[0], (ResolvedNoteNumbering{5, doc::NumFormat::LowerRoman, NotePos::PageBottom, NoteRestart::Continuous}));
    // An endnote beneath the text ends at the document end; 100000 is capped.
    EXPECT_EQ(out[1], (ResolvedNoteNumbering{32767, d.settings.endnote_format, NotePos::DocEnd, NoteRestart::Continuous}));
    // Section 1: 0 numbers from 1; its own format and position.
    EXPECT_EQ(out[2], (ResolvedNoteNumbering{1, doc::NumFormat::Decimal, NotePos::BeneathText, NoteRestart::EachPage}));
    EXPECT_EQ(out[3], (ResolvedNoteNumbering{32767, d.settings.endnote_format, NotePos::SectEnd, NoteRestart::EachSect}));
    // Sections that set nothing take the settings' start.
    EXPECT_EQ(out[4].start, 10u);
}

// Three footnotes in section 1, two in section 2.
const BodySpec kTwoSections{{{foot(1), foot(2)}, {foot(3)}, {foot(4)}, {foot(5)}}, {1}};

TEST(NumberNoteRefs, RestartEachSection) {
    const doc::Document d = make_document(kTwoSections, NoteRestart::EachSect, 1);
    const NoteMap map = number(d);
    EXPECT_EQ(numbers(map, {1, 2, 3, 4, 5}), (std::vector<std::uint32_t>{1, 2, 3, 1, 2}));
    EXPECT_EQ(map.at(4).section, 1u);
    EXPECT_EQ(map.at(5).ordinal, 5u);
}

TEST(NumberNoteRefs, ContinuousIgnoresLaterSectionStart) {
    doc::Document d = make_document(kTwoSections, NoteRestart::Continuous, std::nullopt);
    // Section 2 (the last section) starts at 7, but numbering continues.
    d.last_section.footnote_pr = doc::NoteProps{std::nullopt, std::nullopt, 7, std::nullopt};
    EXPECT_EQ(numbers(number(d), {1, 2, 3, 4, 5}), (std::vector<std::uint32_t>{1, 2, 3, 4, 5}));
}

TEST(NumberNoteRefs, RestartEachPage) {
    const BodySpec spec{{{foot(1)}, {foot(2)}, {foot(3)}}, {}};
    const doc::Document d = make_document(spec, NoteRestart::EachPage, std::nullopt);
    EXPECT_EQ(numbers(number(d, {{1, 0}, {2, 0}, {3, 1}}), {1, 2, 3}), (std::vector<std::uint32_t>{1, 2, 1}));
    // The first run knows no pages yet.
    EXPECT_EQ(numbers(number(d), {1, 2, 3}), (std::vector<std::uint32_t>{1, 2, 3}));
}

TEST(NumberNoteRefs, KindsAreCountedApart) {
    const BodySpec spec{{{foot(1), end(2), foot(3)}}, {}};
    const NoteMap map = number(make_document(spec, std::nullopt, std::nullopt));
    EXPECT_EQ(numbers(map, {1, 2, 3}), (std::vector<std::uint32_t>{1, 1, 2}));
    EXPECT_EQ(map.at(3).ordinal, 2u);
}

// A hidden reference gets no number and does not advance the count.
TEST(NumberNoteRefs, HiddenReferenceIsPassedOver) {
    doc::Document d = make_document({{{foot(1)}, {}, {foot(3)}}, {}}, std::nullopt, std::nullopt);
    doc::Paragraph hidden = doc::Paragraph::create("x", {});
    doc::CharProps props;
    props.hidden = true;
    ASSERT_TRUE(hidden.insert_object(1, foot(2), props).has_value());
    d.body.replace(1, doc::make_block(std::move(hidden)));

    const NoteMap map = number(d);
    EXPECT_EQ(map.count(2), 0u);
    EXPECT_EQ(numbers(map, {1, 3}), (std::vector<std::uint32_t>{1, 2}));
    // Shown when the view shows hidden text.
    EXPECT_EQ(numbers(number(d, {}, MaskView{true, false, false}), {1, 2, 3}), (std::vector<std::uint32_t>{1, 2, 3}));
}

// References inside table cells count in document order.
TEST(NumberNoteRefs, ReferencesInTables) {
    using namespace doc::builders;
    doc::Document d = doc::Document::create();
    d.body = list_of({para_of({foot(1)}), table_of({{{para_of({foot(2)})}, {para_of({foot(3)})}}}), para("end")});
    EXPECT_EQ(numbers(number(d), {1, 2, 3}), (std::vector<std::uint32_t>{1, 2, 3}));
}

}  // namespace
}  // namespace quiltavel::layout::note_numbering_test
