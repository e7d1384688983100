#include "doc/paragraph.hpp"

#include <gtest/gtest.h>

#include "doc/change_stamp.hpp"

namespace quiltavel::doc::paragraph_test {
namespace {

constexpr std::string_view kObj = "\xEF\xBF\xBC";

CharProps bold() {
    CharProps p;
    p.bold = true;
    return p;
}

CharProps italic() {
    CharProps p;
    p.italic = true;
    return p;
}

InlineObject bookmark(std::string name) { return InlineObject::BookmarkStart{std::move(name)}; }

std::string bookmark_name(const InlineObject& obj) { return obj.get_if<InlineObject::BookmarkStart>()->name; }

// A paragraph "a" then `objects` placeholders, each followed by a letter, e.g. "a￼b￼c".
Paragraph with_objects(std::initializer_list<std::string> names) {
    Paragraph p = Paragraph::create("a", {});
    char next = 'b';
    for (const std::string& name : names) {
        EXPECT_TRUE(p.insert_object(p.text.size(), bookmark(name), {}));
        EXPECT_TRUE(p.insert_text(p.text.size(), std::string(1, next++), {}));
    }
    return p;
}

TEST(ParagraphStamp, CounterDrawsIncreasingUniqueStamps) {
    const std::uint64_t a = next_change_stamp();
    const std::uint64_t b = next_change_stamp();
    EXPECT_GT(a, 0u);
    EXPECT_EQ(b, a + 1);
    EXPECT_EQ(&change_stamp_counter(), &paragraph_rev_counter());
    EXPECT_EQ(paragraph_rev_counter().load(), b + 1);
}

TEST(ParagraphCreate, StripsObjectCharsAndKeepsPropsAsMark) {
    const Paragraph p = Paragraph::create(std::string("a") + std::string(kObj) + "b", bold());
    EXPECT_EQ(p.text, "ab");
    ASSERT_EQ(p.runs.size(), 1u);
    EXPECT_EQ(p.runs[0].len, 2u);
    EXPECT_EQ(p.runs[0].props, bold());
    EXPECT_EQ(p.mark, bold());
    EXPECT_NE(p.rev, 0u);

    const Paragraph empty = Paragraph::create("", italic());
    EXPECT_TRUE(empty.runs.empty());
    EXPECT_EQ(empty.mark, italic());
    EXPECT_GT(empty.rev, p.rev);
}

TEST(ParagraphInsertText, JoinsEqualNeighbourOrMakesOwnRun) {
    Paragraph p = Paragraph::create("ab", bold());
    ASSERT_TRUE(p.format_range(1, 2, [](CharProps& c) { c = italic(); }));
    // Runs are now bold "a" | italic "b"; insert at the boundary.
    Paragraph same = p;
    ASSERT_EQ(same.insert_text(1, "x", bold()).value(), 1u);
    ASSERT_EQ(same.runs.size(), 2u);
    EXPECT_EQ(same.runs[0].len, 2u);
    EXPECT_EQ(same.text, "axb");

    Paragraph other = p;
    CharProps underline_only;
    underline_only.strike = true;
    ASSERT_TRUE(other.insert_text(1, "x", underline_only));
    ASSERT_EQ(other.runs.size(), 3u);
    EXPECT_EQ(other.runs[1].len, 1u);
    EXPECT_EQ(other.runs[1].props, underline_only);
}

TEST(ParagraphInsertText, OnlyObjectCharsInsertsNothingAndKeepsStamp) {
    Paragraph p = Paragraph::create("ab", {});
    const std::uint64_t rev = p.rev;
    const auto inserted = p.insert_text(1, std::string(kObj) + std::string(kObj), bold());
    ASSERT_TRUE(inserted);
    EXPECT_EQ(*inserted, 0u);
    EXPECT_EQ(p.rev, rev);
    EXPECT_EQ(p.text, "ab");
}

TEST(ParagraphInsertText, RefusesOffsetInsideCharacter) {
    Paragraph p = Paragraph::create("\xC3\xA9t\xC3\xA9", {});  // "été"
    const std::uint64_t rev = p.rev;
    const auto result = p.insert_text(1, "x", {});
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), EditError::not_char_boundary(1));
    EXPECT_EQ(result.error().message(), "offset 1 is not a character boundary in the paragraph");
    EXPECT_EQ(p.rev, rev);

    const auto beyond = p.insert_text(99, "x", {});
    ASSERT_FALSE(beyond);
    EXPECT_EQ(beyond.error(), EditError::not_char_boundary(99));
}

TEST(ParagraphInsertObject, AtStartGoesFirst) {
    Paragraph p = with_objects({"one", "two"});
    ASSERT_TRUE(p.insert_object(0, bookmark("zero"), {}));
    ASSERT_EQ(p.objects.size(), 3u);
    EXPECT_EQ(bookmark_name(p.objects[0]), "zero");
    EXPECT_EQ(bookmark_name(p.objects[1]), "one");
    EXPECT_EQ(bookmark_name(*p.object_at(0)), "zero");
    EXPECT_FALSE(p.insert_object(2, bookmark("bad"), {}));  // inside the first U+FFFC
    EXPECT_EQ(p.objects.size(), 3u);
}

TEST(ParagraphDeleteRange, WholeTextLeavesMarkWithStartFormattingAndOwnTrackedChanges) {
    Paragraph p = Paragraph::create("abc", bold());
    CharProps mark;
    mark.ins = 7;
    mark.del = 8;
    mark.fmt_change = PropChange<CharProps>{9, italic()};
    p.mark = mark;
    p.runs[0].props.ins = 1;
    ASSERT_TRUE(p.delete_range(3, 0));
    EXPECT_TRUE(p.text.empty());
    EXPECT_TRUE(p.runs.empty());
    CharProps expected = bold();
    expected.ins = 7;
    expected.del = 8;
    expected.fmt_change = PropChange<CharProps>{9, italic()};
    EXPECT_EQ(p.mark, expected);
}

TEST(ParagraphDeleteRange, RemovesExactlyTheDeletedObjects) {
    Paragraph p = with_objects({"one", "two", "three"});  // a￼b￼c￼d
    const std::uint64_t rev = p.rev;
    // Delete from just before "one"'s placeholder to just after "two"'s.
    ASSERT_TRUE(p.delete_range(1, 9));
    EXPECT_EQ(p.text, "a" + std::string(kObj) + "d");
    ASSERT_EQ(p.objects.size(), 1u);
    EXPECT_EQ(bookmark_name(p.objects[0]), "three");
    EXPECT_GT(p.rev, rev);

    const std::uint64_t after = p.rev;
    ASSERT_TRUE(p.delete_range(1, 1));
    EXPECT_EQ(p.rev, after);
}

// A paragraph with more U+FFFC than objects must lose only the objects of the deleted placeholders and
// never shift the surviving ones onto other placeholders.
TEST(ParagraphDeleteRange, SurplusPlaceholdersRemoveOnlyExistingObjects) {
    Paragraph p = with_objects({"one", "two"});  // a￼b￼c
    p.text += std::string(kObj) + std::string(kObj);  // two placeholders without objects
    p.merge_runs();
    // Delete the second and third placeholders ("two" and a surplus one): indices 1..2, only 1 exists.
    const std::uint64_t second = p.text.find(kObj, 2);
    ASSERT_TRUE(p.delete_range(second, p.text.size() - 3));
    ASSERT_EQ(p.objects.size(), 1u);
    EXPECT_EQ(bookmark_name(p.objects[0]), "one");
    EXPECT_EQ(bookmark_name(*p.object_at(1)), "one");

    // Deleting only surplus placeholders leaves every object in place.
    Paragraph q = with_objects({"one"});
    q.text += std::string(kObj) + std::string(kObj);
    q.merge_runs();
    ASSERT_TRUE(q.delete_range(q.text.size() - 6, q.text.size()));
    ASSERT_EQ(q.objects.size(), 1u);
    EXPECT_EQ(bookmark_name(*q.object_at(1)), "one");
}

TEST(ParagraphDeleteRange, ChecksLowOffsetFirst) {
    Paragraph p = Paragraph::create("\xC3\xA9\xC3\xA9", {});
    const auto result = p.delete_range(3, 1);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), EditError::not_char_boundary(1));
    EXPECT_EQ(p.text, "\xC3\xA9\xC3\xA9");
}

TEST(ParagraphDeleteRangeKeeping, KeepsListedPlaceholders) {
    Paragraph p = with_objects({"keep"});  // a￼b
    const std::uint64_t keep[] = {1, 1, 0, 2};  // duplicates, a non-placeholder and a non-boundary are ignored
    ASSERT_TRUE(p.delete_range_keeping(0, p.text.size(), keep));
    EXPECT_EQ(p.text, kObj);
    ASSERT_EQ(p.objects.size(), 1u);
    EXPECT_EQ(bookmark_name(p.objects[0]), "keep");

    Paragraph plain = Paragraph::create("abc", {});
    ASSERT_TRUE(plain.delete_range_keeping(0, 2, {}));
    EXPECT_EQ(plain.text, "c");
}

TEST(ParagraphFormatRange, SplitsAndMergesBack) {
    Paragraph p = Paragraph::create("abcd", {});
    int calls = 0;
    ASSERT_TRUE(p.format_range(3, 1, [&](CharProps& c) {
        ++calls;
        c.bold = true;
    }));
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(p.runs.size(), 3u);
    EXPECT_EQ(p.runs[0].len, 1u);
    EXPECT_EQ(p.runs[1].len, 2u);
    EXPECT_EQ(p.runs[1].props, bold());
    EXPECT_EQ(p.runs[2].len, 1u);
    ASSERT_TRUE(p.format_range(1, 3, [](CharProps& c) { c.bold.reset(); }));
    ASSERT_EQ(p.runs.size(), 1u);
    EXPECT_EQ(p.runs[0].len, 4u);

    const std::uint64_t rev = p.rev;
    ASSERT_TRUE(p.format_range(2, 2, [&](CharProps&) { ++calls; }));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(p.rev, rev);
}

TEST(ParagraphSplitOff, AtStartMovesEverythingAndCopiesMark) {
    Paragraph p = with_objects({"one"});
    p.mark = italic();
    const Paragraph before = p;
    auto tail = p.split_off(0);
    ASSERT_TRUE(tail);
    EXPECT_EQ(tail->text, before.text);
    EXPECT_EQ(tail->objects, before.objects);
    EXPECT_EQ(tail->runs, before.runs);
    EXPECT_EQ(tail->mark, italic());
    EXPECT_TRUE(p.text.empty());
    EXPECT_TRUE(p.runs.empty());
    EXPECT_TRUE(p.objects.empty());
    EXPECT_LT(tail->rev, p.rev);
}

TEST(ParagraphSplitOff, AtEndDropsHyperlinkAndMovesSectionBreak) {
    CharProps link = bold();
    link.link = "https://example.com";
    link.style = "Hyperlink";
    Paragraph p = Paragraph::create("go", link);
    p.section = SectionProps{};
    p.section->landscape = true;
    auto tail = p.split_off(2);
    ASSERT_TRUE(tail);
    EXPECT_TRUE(tail->text.empty());
    EXPECT_EQ(tail->mark, bold());
    ASSERT_TRUE(tail->section.has_value());
    EXPECT_TRUE(tail->section->landscape);
    EXPECT_FALSE(p.section.has_value());
    EXPECT_EQ(p.text, "go");
}

TEST(ParagraphSplitOff, InsideRunSplitsRunsAndObjects) {
    Paragraph p = with_objects({"one", "two"});  // a￼b￼c
    auto tail = p.split_off(4);                 // after "a￼"
    ASSERT_TRUE(tail);
    EXPECT_EQ(p.text, "a" + std::string(kObj));
    EXPECT_EQ(tail->text, "b" + std::string(kObj) + "c");
    ASSERT_EQ(p.objects.size(), 1u);
    ASSERT_EQ(tail->objects.size(), 1u);
    EXPECT_EQ(bookmark_name(tail->objects[0]), "two");
    EXPECT_EQ(p.runs.back().len, 4u);
    EXPECT_EQ(tail->runs.front().len, tail->text.size());
}

TEST(ParagraphAppend, TakesSectionBreakAndKeepsOwnProps) {
    Paragraph first = Paragraph::create("ab", bold());
    first.props.keep_next = true;
    Paragraph second = Paragraph::create("cd", bold());
    second.mark = italic();
    second.props.keep_lines = true;
    second.section = SectionProps{};
    first.append(std::move(second));
    EXPECT_EQ(first.text, "abcd");
    ASSERT_EQ(first.runs.size(), 1u);
    EXPECT_EQ(first.runs[0].len, 4u);
    EXPECT_TRUE(first.section.has_value());
    EXPECT_EQ(first.mark, bold());
    EXPECT_TRUE(first.props.keep_next.value_or(false));
    EXPECT_FALSE(first.props.keep_lines.has_value());
}

TEST(ParagraphMergeRuns, RepairsRunsThatDoNotFitTheText) {
    Paragraph p = Paragraph::create("\xC3\xA9xyz", {});
    // Qualified: inside a test body, Run names the fixture's member function.
    p.runs = {doc::Run{1, bold()}, doc::Run{0, italic()}, doc::Run{1, italic()}, doc::Run{100, bold()}};
    const std::uint64_t rev = p.rev;
    p.merge_runs();
    // The first run ends inside "é" and is moved on to its end.
    ASSERT_EQ(p.runs.size(), 3u);
    EXPECT_EQ(p.runs[0].len, 2u);
    EXPECT_EQ(p.runs[1].len, 1u);
    EXPECT_EQ(p.runs[2].len, 2u);
    EXPECT_EQ(p.rev, rev);

    // Equal neighbours around an emptied run join; later runs move up into the freed places.
    Paragraph joined = Paragraph::create("abcdef", {});
    joined.runs = {doc::Run{1, bold()}, doc::Run{0, italic()}, doc::Run{1, bold()}, doc::Run{2, italic()},
                   doc::Run{1, bold()}, doc::Run{1, CharProps{}}};
    joined.merge_runs();
    EXPECT_EQ(joined.runs, (std::vector<doc::Run>{doc::Run{2, bold()}, doc::Run{2, italic()}, doc::Run{1, bold()},
                                             doc::Run{1, CharProps{}}}));

    Paragraph lost = Paragraph::create("abc", {});
    lost.mark = italic();
    lost.runs.clear();
    lost.merge_runs();
    ASSERT_EQ(lost.runs.size(), 1u);
    EXPECT_EQ(lost.runs[0].props, italic());
}

TEST(ParagraphRunAt, BoundaryGivesRunBefore) {
    Paragraph p = Paragraph::create("ab", bold());
    ASSERT_TRUE(p.format_range(1, 2, [](CharProps& c) { c = italic(); }));
    EXPECT_EQ(p.run_at(0), bold());
    EXPECT_EQ(p.run_at(1), bold());
    EXPECT_EQ(p.run_at(2), italic());
    EXPECT_EQ(p.run_at(9), p.mark);
    const Paragraph empty = Paragraph::empty();
    EXPECT_EQ(&empty.run_at(0), &empty.mark);
}

TEST(ParagraphObjectAt, NoneNearEndAndForSurplus) {
    Paragraph p = with_objects({"one"});  // a￼b
    EXPECT_EQ(p.object_at(p.text.size() - 1), nullptr);
    EXPECT_EQ(p.object_at(0), nullptr);
    ASSERT_NE(p.object_at_mut(1), nullptr);
    p.object_at_mut(1)->get_if<InlineObject::BookmarkStart>()->name = "renamed";
    EXPECT_EQ(bookmark_name(p.objects[0]), "renamed");
    p.text += kObj;
    EXPECT_EQ(p.object_at(p.text.size() - 3), nullptr);
}

TEST(ParagraphEquality, IgnoresStampOnly) {
    const Paragraph a = Paragraph::create("abc", bold());
    Paragraph b = a;
    b.rev = a.rev + 100;
    EXPECT_EQ(a, b);
    b.mark = italic();
    EXPECT_NE(a, b);
}

// Changing only the paragraph mark must still give the paragraph a fresh stamp.
TEST(ParagraphSetMark, DrawsFreshStamp) {
    Paragraph p = Paragraph::create("abc", {});
    const std::uint64_t rev = p.rev;
    p.set_mark(bold());
    EXPECT_EQ(p.mark, bold());
    EXPECT_GT(p.rev, rev);
    const std::uint64_t again = p.rev;
    p.renew_stamp();
    EXPECT_GT(p.rev, again);
}

}  // namespace
}  // namespace quiltavel::doc::paragraph_test
