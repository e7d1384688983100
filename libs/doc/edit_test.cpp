#include "doc/edit.hpp"

#include <gtest/gtest.h>

#include "doc/document.hpp"

namespace quiltavel::doc::edit_test {
namespace {

const StoryRef kBody = StoryRef::body();

BlockPtr para(std::string_view text) { return make_block(Paragraph::create(text, CharProps{})); }

Document body_of(std::initializer_list<std::string_view> texts) {
    Document doc = Document::create();
    doc.body.clear();
    for (std::string_view t : texts) doc.body.push_back(para(t));
    return doc;
}

std::string text_at(const Document& doc, const BlockPath& path) { return doc.paragraph(kBody, path)->text; }

CharProps bold() {
    CharProps c;
    c.bold = true;
    return c;
}

TEST(InsertText, ReturnsPositionAfterInsertedBytes) {
    Document doc = body_of({"Hello"});
    EXPECT_EQ(doc.insert_text(Pos{kBody, {0}, 2}, "abc", CharProps{}), (Pos{kBody, {0}, 5}));
    EXPECT_EQ(text_at(doc, {0}), "Heabcllo");
    // U+FFFC is left out of inserted text and out of the advance.
    EXPECT_EQ(doc.insert_text(Pos{kBody, {0}, 0}, "x\xEF\xBF\xBCy", CharProps{}), (Pos{kBody, {0}, 2}));
    EXPECT_EQ(text_at(doc, {0}), "xyHeabcllo");
}

TEST(InsertText, FailuresChangeNothing) {
    Document doc = body_of({"\xE2\x82\xAC"});
    const Document before = doc;
    EXPECT_EQ(doc.insert_text(Pos{kBody, {0}, 1}, "a", CharProps{}).error().message(),
              "offset 1 is not a character boundary in the paragraph");
    EXPECT_EQ(doc.insert_text(Pos{kBody, {4}, 0}, "a", CharProps{}).error().message(), "no paragraph at 4");
    EXPECT_EQ(doc.insert_text(Pos{StoryRef::part(2), {0}, 0}, "a", CharProps{}).error().message(),
              "no story Part(2)");
    EXPECT_EQ(doc, before);
}

TEST(InsertText, WorksInPartsAndCellsWithoutTouchingASnapshot) {
    Document doc = body_of({"x"});
    Table t;
    Row row;
    Cell cell;
    cell.blocks.push_back(para("cell"));
    row.cells.push_back(std::move(cell));
    t.rows.push_back(std::move(row));
    doc.body.insert(0, make_block(std::move(t)));
    const std::uint32_t part = *doc.add_part(PartKind::Footnote, BlockList{para("note")});
    const Document snapshot = doc;

    ASSERT_TRUE(doc.insert_text(Pos{kBody, {0, 0, 0, 0}, 4}, "!", CharProps{}));
    ASSERT_TRUE(doc.insert_text(Pos{StoryRef::part(part), {0}, 0}, ">", CharProps{}));
    EXPECT_EQ(doc.paragraph(kBody, {0, 0, 0, 0})->text, "cell!");
    EXPECT_EQ(doc.paragraph(StoryRef::part(part), {0})->text, ">note");
    EXPECT_EQ(snapshot.paragraph(kBody, {0, 0, 0, 0})->text, "cell");
    EXPECT_EQ(snapshot.paragraph(StoryRef::part(part), {0})->text, "note");
}

TEST(InsertObject, PlacesPlaceholderAndAdvancesThreeBytes) {
    Document doc = body_of({"abcd"});
    EXPECT_EQ(doc.insert_object(Pos{kBody, {0}, 2}, InlineObject::BookmarkStart{"m"}, CharProps{}),
              (Pos{kBody, {0}, 5}));
    const Paragraph& p = *doc.paragraph(kBody, {0});
    EXPECT_EQ(p.text.substr(2, 3), "\xEF\xBF\xBC");
    ASSERT_EQ(p.objects.size(), 1u);
    EXPECT_TRUE(p.objects[0].is<InlineObject::BookmarkStart>());
}

TEST(SplitParagraph, AtStartAndEnd) {
    Document doc = body_of({"abc"});
    Paragraph& first = *doc.paragraph_for_edit(kBody, {0}).value();
    first.props.style = "Heading1";
    first.section = default_last_section();

    EXPECT_EQ(doc.split_paragraph(Pos{kBody, {0}, 0}), (Pos{kBody, {1}, 0}));
    ASSERT_EQ(doc.body.size(), 2u);
    EXPECT_EQ(text_at(doc, {0}), "");
    EXPECT_EQ(doc.paragraph(kBody, {0})->props.style, "Heading1");
    EXPECT_EQ(text_at(doc, {1}), "abc");

    EXPECT_EQ(doc.split_paragraph(Pos{kBody, {1}, 3}), (Pos{kBody, {2}, 0}));
    EXPECT_EQ(text_at(doc, {2}), "");
    EXPECT_TRUE(doc.paragraph(kBody, {2})->section.has_value());
    EXPECT_FALSE(doc.paragraph(kBody, {1})->section.has_value());
}

TEST(SplitParagraph, EmptyPathActsAtBlockZero) {
    Document doc = body_of({"ab", "cd"});
    const Pos result = doc.split_paragraph(Pos{kBody, {}, 1}).value();
    EXPECT_EQ(result, (Pos{kBody, {1}, 0}));
    ASSERT_EQ(doc.body.size(), 3u);
    EXPECT_EQ(text_at(doc, {0}), "a");
    EXPECT_EQ(text_at(doc, {1}), "b");
    EXPECT_EQ(text_at(doc, {2}), "cd");
}

TEST(SplitParagraph, InCellAndBadOffset) {
    Document doc = body_of({"x"});
    Table t;
    Row row;
    Cell cell;
    cell.blocks.push_back(para("left right"));
    row.cells.push_back(std::move(cell));
    t.rows.push_back(std::move(row));
    doc.body.insert(0, make_block(std::move(t)));
    EXPECT_EQ(doc.split_paragraph(Pos{kBody, {0, 0, 0, 0}, 4}), (Pos{kBody, {0, 0, 0, 1}, 0}));
    EXPECT_EQ(doc.paragraph(kBody, {0, 0, 0, 1})->text, " right");
    const Document before = doc;
    EXPECT_FALSE(doc.split_paragraph(Pos{kBody, {0, 0, 0, 0}, 40}));
    EXPECT_EQ(doc, before);
}

TEST(InsertAndRemoveBlock, IndexesAndInvariant) {
    Document doc = body_of({"0", "1", "2", "3", "4", "5"});
    ASSERT_TRUE(doc.insert_block(kBody, {6}, Block(Paragraph::create("end", CharProps{}))));
    EXPECT_EQ(text_at(doc, {6}), "end");
    EXPECT_EQ(doc.insert_block(kBody, {8}, Block(Paragraph::empty())).error().message(), "no paragraph at 8");

    Document one = body_of({"only"});
    const Document snapshot = one;
    auto removed = one.remove_block(kBody, {0});
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->para()->text, "only");
    ASSERT_EQ(one.body.size(), 1u);
    EXPECT_EQ(text_at(one, {0}), "");
    EXPECT_EQ(snapshot.paragraph(kBody, {0})->text, "only");
    EXPECT_EQ(one.remove_block(kBody, {3}).error().message(), "no paragraph at 3");
}

TEST(InsertAndRemoveBlock, RemovingParagraphAfterFinalTableAddsOne) {
    Document doc = body_of({"a"});
    doc.body.insert(0, make_block(Table{}));
    ASSERT_TRUE(doc.remove_block(kBody, {1}));
    ASSERT_EQ(doc.body.size(), 2u);
    EXPECT_TRUE(doc.body[0]->is_table());
    EXPECT_TRUE(doc.body[1]->is_para());
}

TEST(FormatRange, MarksOfWhollyCoveredParagraphsOnly) {
    Document doc = body_of({"AAAA", "BBBB", "CCCC"});
    ASSERT_TRUE(doc.format_range(Pos{kBody, {2}, 4}, Pos{kBody, {0}, 2}, [](CharProps& c) { c.bold = true; }));
    EXPECT_FALSE(doc.paragraph(kBody, {0})->mark.bold.has_value());
    EXPECT_EQ(doc.paragraph(kBody, {1})->mark.bold, true);
    EXPECT_EQ(doc.paragraph(kBody, {2})->mark.bold, true);
    const Paragraph& a = *doc.paragraph(kBody, {0});
    ASSERT_EQ(a.runs.size(), 2u);
    EXPECT_EQ(a.runs[1].props.bold, true);
}

TEST(FormatRange, EmptyPathIsBlockZero) {
    Document doc = body_of({"abcd", "efgh"});
    ASSERT_TRUE(doc.format_range(Pos{kBody, {}, 2}, Pos{kBody, {1}, 1}, [](CharProps& c) { c.bold = true; }));
    const Paragraph& first = *doc.paragraph(kBody, {0});
    ASSERT_EQ(first.runs.size(), 2u);
    EXPECT_EQ(first.runs[0].len, 2u);
    EXPECT_FALSE(first.runs[0].props.bold.has_value());
    EXPECT_FALSE(first.mark.bold.has_value());
}

TEST(FormatRange, CollapsedRanges) {
    Document doc = body_of({"", "text"});
    const std::uint64_t stamp = doc.paragraph(kBody, {0})->rev;
    ASSERT_TRUE(doc.format_range(Pos{kBody, {0}, 0}, Pos{kBody, {0}, 0}, [](CharProps& c) { c.bold = true; }));
    EXPECT_EQ(doc.paragraph(kBody, {0})->mark.bold, true);
    // A change of the mark alone is a change of the paragraph.
    EXPECT_NE(doc.paragraph(kBody, {0})->rev, stamp);

    const Document before = doc;
    ASSERT_TRUE(doc.format_range(Pos{kBody, {1}, 2}, Pos{kBody, {1}, 2}, [](CharProps& c) { c.bold = true; }));
    EXPECT_EQ(doc, before);
    EXPECT_EQ(doc.paragraph(kBody, {1})->rev, before.paragraph(kBody, {1})->rev);
}

TEST(FormatRange, UnchangedMarkKeepsStamp) {
    Document doc = body_of({""});
    Paragraph& p = *doc.paragraph_for_edit(kBody, {0}).value();
    p.mark = bold();
    const std::uint64_t stamp = p.rev;
    ASSERT_TRUE(doc.format_range(Pos{kBody, {0}, 0}, Pos{kBody, {0}, 0}, [](CharProps& c) { c.bold = true; }));
    EXPECT_EQ(doc.paragraph(kBody, {0})->rev, stamp);
}

TEST(FormatRange, MarkNeverCarriesAHyperlink) {
    Document doc = body_of({"link"});
    const auto make_link = [](CharProps& c) {
        c.link = "http://example.com";
        c.style = "Hyperlink";
    };
    ASSERT_TRUE(doc.format_range(Pos{kBody, {0}, 0}, Pos{kBody, {0}, 4}, make_link));
    const Paragraph& p = *doc.paragraph(kBody, {0});
    EXPECT_EQ(p.runs[0].props.link, "http://example.com");
    EXPECT_EQ(p.runs[0].props.style, "Hyperlink");
    EXPECT_FALSE(p.mark.link.has_value());
    EXPECT_FALSE(p.mark.style.has_value());

    Document styled = body_of({""});
    styled.paragraph_for_edit(kBody, {0}).value()->mark.style = "Emphasis";
    ASSERT_TRUE(styled.format_range(Pos{kBody, {0}, 0}, Pos{kBody, {0}, 0}, make_link));
    EXPECT_EQ(styled.paragraph(kBody, {0})->mark.style, "Emphasis");
    EXPECT_FALSE(styled.paragraph(kBody, {0})->mark.link.has_value());
}

TEST(FormatRange, DifferentStoriesChangeNothing) {
    Document doc = body_of({"a"});
    const std::uint32_t part = *doc.add_part(PartKind::Header, BlockList{para("h")});
    const Document before = doc;
    ASSERT_TRUE(doc.format_range(Pos{kBody, {0}, 0}, Pos{StoryRef::part(part), {0}, 1},
                                 [](CharProps& c) { c.bold = true; }));
    ASSERT_TRUE(doc.format_paragraphs(Pos{kBody, {0}, 0}, Pos{StoryRef::part(part), {0}, 1},
                                      [](ParaProps& p) { p.style = "X"; }));
    EXPECT_EQ(doc, before);
}

TEST(FormatParagraphs, RangeEndingAtParagraphStartLeavesItOut) {
    Document doc = body_of({"A", "B"});
    const std::uint64_t stamp = doc.paragraph(kBody, {0})->rev;
    const auto heading = [](ParaProps& p) { p.style = "Heading1"; };
    ASSERT_TRUE(doc.format_paragraphs(Pos{kBody, {0}, 0}, Pos{kBody, {1}, 0}, heading));
    EXPECT_EQ(doc.paragraph(kBody, {0})->props.style, "Heading1");
    EXPECT_NE(doc.paragraph(kBody, {0})->rev, stamp);
    EXPECT_FALSE(doc.paragraph(kBody, {1})->props.style.has_value());

    ASSERT_TRUE(doc.format_paragraphs(Pos{kBody, {0}, 0}, Pos{kBody, {1}, 1}, heading));
    EXPECT_EQ(doc.paragraph(kBody, {1})->props.style, "Heading1");
}

}  // namespace
}  // namespace quiltavel::doc::edit_test
