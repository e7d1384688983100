#include <gtest/gtest.h>

#include "doc/content_control.hpp"
#include "doc/document.hpp"

namespace quiltavel::doc::delete_range_test {
namespace {

const StoryRef kBody = StoryRef::body();
const std::string kObj = "\xEF\xBF\xBC";

BlockPtr para(std::string_view text) { return make_block(Paragraph::create(text, CharProps{})); }

// A paragraph whose text is `text` with every '#' replaced by the next of `objects`.
BlockPtr para_with(std::string_view text, std::vector<InlineObject> objects, CharProps props = {}) {
    Paragraph p = Paragraph::create("", props);
    std::size_t next = 0;
    for (char c : text) {
        if (c == '#') {
            EXPECT_TRUE(p.insert_object(p.text.size(), std::move(objects.at(next++)), props));
        } else {
            EXPECT_TRUE(p.insert_text(p.text.size(), std::string(1, c), props));
        }
    }
    return make_block(std::move(p));
}

InlineObject control_start(std::string tag) {
    ContentControl control;
    control.tag = std::move(tag);
    return InlineObject::ControlStart{std::move(control)};
}

InlineObject control_end() { return InlineObject::ControlEnd{}; }

BlockPtr table_rows(const std::vector<std::vector<std::string>>& rows) {
    Table t;
    for (const auto& texts : rows) {
        Row row;
        Cell cell;
        for (const std::string& text : texts) cell.blocks.push_back(para(text));
        row.cells.push_back(std::move(cell));
        t.rows.push_back(std::move(row));
    }
    return make_block(std::move(t));
}

Document body_of(std::vector<BlockPtr> blocks) {
    Document doc = Document::create();
    doc.body.clear();
    for (BlockPtr& b : blocks) doc.body.push_back(std::move(b));
    return doc;
}

std::vector<std::string> body_texts(const Document& doc) {
    std::vector<std::string> out;
    for (const BlockPtr& b : doc.body) out.push_back(b->is_para() ? b->para()->text : "<table>");
    return out;
}

Pos at(BlockPath path, std::uint64_t off) { return Pos{kBody, std::move(path), off}; }

TEST(DeleteRange, ChecksComeFirstAndChangeNothing) {
    Document doc = body_of({para("Hello"), para("\xE2\x82\xAC")});
    const std::uint32_t note = *doc.add_part(PartKind::Footnote, BlockList{para("n")});
    const std::uint32_t other = *doc.add_part(PartKind::Footnote, BlockList{para("m")});
    const Document before = doc;

    EXPECT_EQ(doc.delete_range(at({0}, 1), Pos{StoryRef::part(note), {0}, 0}).error().message(),
              "range spans stories");
    EXPECT_EQ(doc.delete_range(Pos{StoryRef::part(note), {0}, 0}, Pos{StoryRef::part(other), {0}, 1})
                  .error()
                  .message(),
              "range spans stories");
    EXPECT_EQ(doc.delete_range(at({0}, 1), at({1}, 1)).error().message(),
              "offset 1 is not a character boundary in the paragraph");
    EXPECT_EQ(doc.delete_range(at({0}, 1), at({0}, 9)).error().message(),
              "offset 9 is not a character boundary in the paragraph");
    EXPECT_EQ(doc.delete_range(at({0}, 1), at({5}, 0)).error().message(), "no paragraph at 5");
    EXPECT_EQ(doc, before);

    // Equal positions come back unchanged even when they name nothing.
    EXPECT_EQ(doc.delete_range(at({7, 1}, 3), at({7, 1}, 3)), at({7, 1}, 3));
}

TEST(DeleteRange, WithinOneParagraph) {
    Document doc = body_of({para("Hello")});
    EXPECT_EQ(doc.delete_range(at({0}, 4), at({0}, 1)), at({0}, 1));
    EXPECT_EQ(body_texts(doc), std::vector<std::string>{"Ho"});
}

TEST(DeleteRange, EmptyPathIsBlockZero) {
    Document doc = body_of({para("Hello"), para("World")});
    EXPECT_EQ(doc.delete_range(at({}, 2), at({1}, 3)), at({0}, 2));
    EXPECT_EQ(body_texts(doc), std::vector<std::string>{"Held"});
}

TEST(DeleteRange, JoinsTwoParagraphsKeepingTheFirstsProperties) {
    Document doc = body_of({para("Hello"), para("World")});
    doc.paragraph_for_edit(kBody, {0}).value()->props.style = "First";
    doc.paragraph_for_edit(kBody, {1}).value()->props.style = "Second";
    EXPECT_EQ(doc.delete_range(at({0}, 2), at({1}, 3)), at({0}, 2));
    EXPECT_EQ(body_texts(doc), std::vector<std::string>{"Held"});
    EXPECT_EQ(doc.paragraph(kBody, {0})->props.style, "First");
}

SectionProps break_with(std::optional<std::uint32_t> first_header, std::optional<std::uint32_t> default_header) {
    SectionProps s = default_last_section();
    s.headers.first = first_header;
    s.headers.default_ = default_header;
    return s;
}

TEST(DeleteRange, JoinedParagraphTakesTheLastParagraphsBreak) {
    Document doc = body_of({para("a"), para("b"), para("c")});
    doc.paragraph_for_edit(kBody, {1}).value()->section = break_with(3, std::nullopt);
    ASSERT_TRUE(doc.delete_range(at({0}, 1), at({1}, 0)));
    EXPECT_EQ(body_texts(doc), (std::vector<std::string>{"ab", "c"}));
    ASSERT_TRUE(doc.paragraph(kBody, {0})->section.has_value());
    EXPECT_EQ(doc.paragraph(kBody, {0})->section->headers.first, 3u);
}

TEST(DeleteRange, RemovedBreaksLendTheirHeadersToTheSectionThatNowHoldsTheJoin) {
    Document doc = body_of({para("a"), para("b"), para("c"), para("d")});
    doc.paragraph_for_edit(kBody, {0}).value()->section = break_with(10, 11);
    doc.paragraph_for_edit(kBody, {1}).value()->section = break_with(20, std::nullopt);
    doc.last_section.headers.default_ = 99;
    ASSERT_TRUE(doc.delete_range(at({0}, 1), at({2}, 0)));
    EXPECT_EQ(body_texts(doc), (std::vector<std::string>{"ac", "d"}));
    EXPECT_FALSE(doc.paragraph(kBody, {0})->section.has_value());
    // The removed middle break wins over the first paragraph's own; the
    // section's own reference wins over both.
    EXPECT_EQ(doc.last_section.headers.first, 20u);
    EXPECT_EQ(doc.last_section.headers.default_, 99u);
}

TEST(DeleteRange, ControlWhollyInsideGoesWithBothMarks) {
    Document doc = body_of({para_with("a#bc#d", {control_start("t"), control_end()})});
    ASSERT_TRUE(doc.delete_range(at({0}, 0), at({0}, 1 + 3 + 2 + 3 + 1)));
    const Paragraph& p = *doc.paragraph(kBody, {0});
    EXPECT_EQ(p.text, "");
    EXPECT_TRUE(p.objects.empty());
}

TEST(DeleteRange, StartMarkOfAControlEndingOutsideStays) {
    // a [start] bc [end] d: delete from 0 to inside the control.
    Document doc = body_of({para_with("a#bc#d", {control_start("t"), control_end()})});
    ASSERT_TRUE(doc.delete_range(at({0}, 0), at({0}, 1 + 3 + 1)));
    const Paragraph& p = *doc.paragraph(kBody, {0});
    EXPECT_EQ(p.text, kObj + "c" + kObj + "d");
    ASSERT_EQ(p.objects.size(), 2u);
    EXPECT_TRUE(p.objects[0].is<InlineObject::ControlStart>());
}

TEST(DeleteRange, KeptMarkOfARemovedMiddleParagraphMovesToTheFirstWithItsFormatting) {
    CharProps bold;
    bold.bold = true;
    Document doc = body_of({para("one"), para_with("x#y", {control_start("t")}, bold), para("three"),
                            para_with("#z", {control_end()})});
    const Pos result = doc.delete_range(at({0}, 1), at({2}, 2)).value();
    EXPECT_EQ(result, at({0}, 1));
    ASSERT_EQ(doc.body.size(), 2u);
    const Paragraph& p = *doc.paragraph(kBody, {0});
    EXPECT_EQ(p.text, "o" + kObj + "ree");
    ASSERT_EQ(p.objects.size(), 1u);
    EXPECT_TRUE(p.objects[0].is<InlineObject::ControlStart>());
    EXPECT_EQ(p.run_at(4).bold, true);
}

TEST(DeleteRange, EndMarkClosingATableLevelControlStays) {
    Document doc = body_of({table_rows({{"cell"}}), para_with("ab#c", {control_end()}), para("after")});
    doc.body.make_unique(0).table()->controls.open.push_back(ContentControl{});
    ASSERT_TRUE(doc.delete_range(at({1}, 0), at({1}, 6)));
    const Paragraph& p = *doc.paragraph(kBody, {1});
    EXPECT_EQ(p.text, kObj);
    ASSERT_EQ(p.objects.size(), 1u);
    EXPECT_TRUE(p.objects[0].is<InlineObject::ControlEnd>());
}

TEST(DeleteRange, RemovesTableCoveredFromMiddleOfParagraphToEndOfTable) {
    Document doc = body_of({para("before"), table_rows({{"a"}, {"b"}}), para("after")});
    const Pos result = doc.delete_range(at({0}, 3), at({1, 1, 0, 0}, 1)).value();
    EXPECT_EQ(result, at({0}, 3));
    EXPECT_EQ(body_texts(doc), std::vector<std::string>{"befafter"});
}

TEST(DeleteRange, IntoTheMiddleOfACellOnlyTrims) {
    Document doc = body_of({para("before"), table_rows({{"ab"}, {"cd"}}), para("after")});
    EXPECT_EQ(doc.delete_range(at({0}, 3), at({1, 1, 0, 0}, 1)), at({0}, 3));
    EXPECT_EQ(body_texts(doc), (std::vector<std::string>{"bef", "<table>", "after"}));
    EXPECT_EQ(doc.paragraph(kBody, {1, 0, 0, 0})->text, "");
    EXPECT_EQ(doc.paragraph(kBody, {1, 1, 0, 0})->text, "d");
}

TEST(DeleteRange, BetweenCellsOfOneTableEmptiesWithoutRemoving) {
    Document doc = body_of({table_rows({{"ab"}, {"cd"}, {"ef"}}), para("x")});
    EXPECT_EQ(doc.delete_range(at({0, 0, 0, 0}, 1), at({0, 2, 0, 0}, 1)), at({0, 0, 0, 0}, 1));
    const Table& t = *doc.table(kBody, {0});
    ASSERT_EQ(t.rows.size(), 3u);
    EXPECT_EQ(doc.paragraph(kBody, {0, 0, 0, 0})->text, "a");
    EXPECT_EQ(doc.paragraph(kBody, {0, 1, 0, 0})->text, "");
    EXPECT_EQ(doc.paragraph(kBody, {0, 2, 0, 0})->text, "f");
}

TEST(DeleteRange, FromStartOfTableToEndOfNextParagraph) {
    Document doc = body_of({para("p"), table_rows({{"a"}}), para("after"), para("last")});
    EXPECT_EQ(doc.delete_range(at({1, 0, 0, 0}, 0), at({2}, 5)), at({1}, 0));
    EXPECT_EQ(body_texts(doc), (std::vector<std::string>{"p", "", "last"}));
}

TEST(DeleteRange, LeavesASnapshotUntouched) {
    Document doc = body_of({para("before"), table_rows({{"a"}, {"b"}}), para("after")});
    const Document snapshot = doc;
    ASSERT_TRUE(doc.delete_range(at({0}, 3), at({1, 1, 0, 0}, 1)));
    EXPECT_EQ(body_texts(snapshot), (std::vector<std::string>{"before", "<table>", "after"}));
    EXPECT_EQ(snapshot.paragraph(kBody, {1, 1, 0, 0})->text, "b");
}

}  // namespace
}  // namespace quiltavel::doc::delete_range_test
