#include "doc/sections.hpp"

#include <gtest/gtest.h>

#include "doc/document.hpp"

namespace quiltavel::doc::sections_test {
namespace {

SectionProps break_props(std::optional<std::uint32_t> first_header, std::optional<std::uint32_t> default_footer,
                         float page_w) {
    SectionProps s = default_last_section();
    s.headers.first = first_header;
    s.footers.default_ = default_footer;
    s.page_w = page_w;
    return s;
}

// A body of `count` paragraphs; the listed blocks carry breaks.
Document with_breaks(std::size_t count, const std::vector<std::pair<std::size_t, SectionProps>>& breaks) {
    Document doc = Document::create();
    doc.body.clear();
    for (std::size_t i = 0; i < count; ++i) {
        Paragraph p = Paragraph::create(std::to_string(i), CharProps{});
        for (const auto& [index, props] : breaks) {
            if (index == i) p.section = props;
        }
        doc.body.push_back(make_block(std::move(p)));
    }
    return doc;
}

TEST(Sections, NewDocumentHasOneSection) {
    const Document doc = Document::create();
    const auto sections = doc.section_breaks();
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_EQ(sections[0].first, 0u);
    EXPECT_EQ(sections[0].second, doc.last_section);
}

TEST(Sections, BreaksAndSectionMut) {
    const SectionProps brk = break_props(5, std::nullopt, 500);
    Document doc = with_breaks(5, {{1, brk}});
    const auto sections = doc.section_breaks();
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[0], (SectionBreak{1, brk}));
    EXPECT_EQ(sections[1].first, 4u);

    for (std::size_t i : {0u, 1u}) EXPECT_EQ(doc.section_mut(i).page_w, 500.0f) << i;
    for (std::size_t i : {2u, 3u, 4u, 99u}) EXPECT_EQ(&doc.section_mut(i), &doc.last_section) << i;
}

TEST(Sections, SectionMutCopiesASharedBreakParagraph) {
    Document doc = with_breaks(3, {{0, break_props(std::nullopt, std::nullopt, 500)}});
    const Document snapshot = doc;
    doc.section_mut(0).page_w = 300;
    EXPECT_EQ(snapshot.body[0]->para()->section->page_w, 500.0f);
    EXPECT_EQ(doc.body[0]->para()->section->page_w, 300.0f);
}

TEST(NoteNumbering, ClampsStartAndKeepsPositionsOfTheRightKind) {
    Document doc = Document::create();
    SectionProps s = default_last_section();
    s.footnote_pr = NoteProps{NotePos::DocEnd, std::nullopt, 0, std::nullopt};
    s.endnote_pr = NoteProps{NotePos::PageBottom, NumFormat::UpperRoman, 40000, NoteRestart::EachSect};

    const NoteNumbering foot = doc.note_props(s, false);
    EXPECT_EQ(foot.start, 1u);
    EXPECT_EQ(foot.position, NotePos::PageBottom);
    EXPECT_EQ(foot.format, NumFormat::Decimal);

    const NoteNumbering end = doc.note_props(s, true);
    EXPECT_EQ(end.start, 32767u);
    EXPECT_EQ(end.position, NotePos::DocEnd);
    EXPECT_EQ(end.format, NumFormat::UpperRoman);
    EXPECT_EQ(end.restart, NoteRestart::EachSect);
}

TEST(NoteNumbering, FallsBackToSettings) {
    Document doc = Document::create();
    const SectionProps s = default_last_section();
    EXPECT_EQ(doc.note_props(s, false),
              (NoteNumbering{1, NumFormat::Decimal, NotePos::PageBottom, NoteRestart::Continuous}));
    EXPECT_EQ(doc.note_props(s, true),
              (NoteNumbering{1, NumFormat::LowerRoman, NotePos::DocEnd, NoteRestart::Continuous}));

    // The settings' NoteProps give position, start and restart, never the format.
    doc.settings.footnote_pr = NoteProps{NotePos::BeneathText, NumFormat::UpperLetter, 7, NoteRestart::EachPage};
    doc.settings.footnote_format = NumFormat::LowerLetter;
    EXPECT_EQ(doc.note_props(s, false),
              (NoteNumbering{7, NumFormat::LowerLetter, NotePos::BeneathText, NoteRestart::EachPage}));
}

TEST(SectionIndex, BlocksMapToTheirSections) {
    Document doc = with_breaks(10, {{2, break_props(std::nullopt, std::nullopt, 1)},
                                    {6, break_props(std::nullopt, std::nullopt, 2)}});
    const std::size_t expected[] = {0, 0, 0, 1, 1, 1, 1, 2, 2, 2};
    for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(doc.section_index_of_block(i), expected[i]) << i;
    EXPECT_EQ(doc.section_index_of_block(10), 0u);
}

TEST(RemoveSectionBreak, MergesIntoTheFollowingSectionKeepingItsReferences) {
    Document doc = with_breaks(10, {{2, break_props(11, 21, 100)}, {6, break_props(std::nullopt, 22, 200)}});
    const std::uint64_t stamp = doc.body[2]->para()->rev;
    const Document snapshot = doc;

    ASSERT_TRUE(doc.remove_section_break(2));
    EXPECT_FALSE(doc.body[2]->para()->section.has_value());
    EXPECT_EQ(doc.body[2]->para()->rev, stamp);
    EXPECT_TRUE(snapshot.body[2]->para()->section.has_value());

    const auto sections = doc.section_breaks();
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[0].first, 6u);
    EXPECT_EQ(sections[0].second.page_w, 200.0f);
    EXPECT_EQ(sections[0].second.headers.first, 11u);        // taken from the removed break
    EXPECT_EQ(sections[0].second.footers.default_, 22u);     // its own stays
    EXPECT_EQ(doc.section_index_of_block(2), 0u);
}

TEST(RemoveSectionBreak, LastBreakFillsLastSection) {
    Document doc = with_breaks(3, {{1, break_props(4, std::nullopt, 100)}});
    ASSERT_TRUE(doc.remove_section_break(1));
    EXPECT_EQ(doc.last_section.headers.first, 4u);
    EXPECT_EQ(doc.last_section.page_w, 612.0f);
}

TEST(RemoveSectionBreak, NothingToRemove) {
    Document doc = with_breaks(3, {});
    doc.body.insert(1, make_block(Table{}));
    const Document before = doc;
    EXPECT_FALSE(doc.remove_section_break(0));
    EXPECT_FALSE(doc.remove_section_break(1));
    EXPECT_FALSE(doc.remove_section_break(40));
    EXPECT_EQ(doc, before);
    EXPECT_EQ(doc.body[0].get(), before.body[0].get());
}

TEST(CustomProps, NamesMatchIgnoringAsciiCaseOnly) {
    Document doc = Document::create();
    doc.set_custom_prop("client", "one");
    doc.set_custom_prop("CLIENT", "two");
    ASSERT_EQ(doc.custom_props.size(), 1u);
    EXPECT_EQ(doc.custom_props[0], (CustomProp{"client", "lpwstr", "two"}));

    doc.set_custom_prop("\xC3\x84", "upper");  // Ä
    doc.set_custom_prop("\xC3\xA4", "lower");  // ä
    EXPECT_EQ(doc.custom_props.size(), 3u);
}

}  // namespace
}  // namespace quiltavel::doc::sections_test
