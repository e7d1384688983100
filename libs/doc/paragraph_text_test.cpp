#include "doc/paragraph_text.hpp"

#include <gtest/gtest.h>

#include "doc/paragraph.hpp"

namespace quiltavel::doc::paragraph_text_test {
namespace {

constexpr std::string_view kObj = "\xEF\xBF\xBC";

InlineObject field(std::string result) {
    InlineObject::Field f;
    f.result = std::move(result);
    return f;
}

Paragraph para_with(std::string_view lead, std::vector<InlineObject> objects) {
    Paragraph p = Paragraph::create(lead, {});
    for (InlineObject& obj : objects) EXPECT_TRUE(p.insert_object(p.text.size(), std::move(obj), {}));
    return p;
}

TEST(ParagraphVisibleText, ObjectsReadAsTheirText) {
    const Paragraph p = para_with("Total: ", {field("42"), InlineObject::BookmarkStart{"b"}});
    EXPECT_EQ(p.visible_text(), "Total: 42");

    InlineObject::Ruby ruby;
    ruby.base = "base";
    InlineObject::Equation equation;
    equation.linear = "x^2";
    const Paragraph q = para_with("", {InlineObject::PositionalTab{}, InlineObject::Image{},
                                       InlineObject::Opaque{"docx", "<x/>", "op"}, ruby, equation});
    EXPECT_EQ(q.visible_text(), "\topbasex^2");
}

TEST(ParagraphVisibleText, SurplusPlaceholderReadsAsNothing) {
    Paragraph p = para_with("", {field("a"), field("b")});
    p.text += kObj;
    EXPECT_EQ(p.visible_text(), "ab");
}

TEST(ParagraphVisibleText, ExcludingRangesKeepsObjectCount) {
    Paragraph p = para_with("x", {field("one"), field("two")});  // x￼￼
    p.text += "yz";
    p.merge_runs();
    // Unsorted ranges: the first placeholder (1..4) and "z".
    EXPECT_EQ(p.visible_text_excluding({{8, 9}, {1, 4}}), "xtwoy");
    EXPECT_EQ(p.visible_text_excluding({}), p.visible_text());
}

TEST(ParagraphVisibleText, SymbolFontRunsReadAsUnicode) {
    CharProps symbol;
    symbol.font = "Symbol";
    Paragraph p = Paragraph::create("a", symbol);
    EXPECT_EQ(p.visible_text_unicode(), "\xCE\xB1");  // α
    EXPECT_EQ(p.visible_text(), "a");

    CharProps wingdings = symbol;
    wingdings.sym_font = "Wingdings";
    Paragraph w = Paragraph::create("J", wingdings);
    EXPECT_EQ(w.visible_text_unicode(), "\xE2\x98\xBA");  // ☺ through Wingdings, not Symbol

    CharProps blank = symbol;
    blank.sym_font = "  ";
    EXPECT_EQ(Paragraph::create("a", blank).visible_text_unicode(), "\xCE\xB1");
    CharProps plain;
    plain.font = "Arial";
    EXPECT_EQ(Paragraph::create("a", plain).visible_text_unicode(), "a");
}

TEST(WordBounds, Cases) {
    struct Case {
        const char* text;
        std::uint64_t off;
        std::uint64_t start;
        std::uint64_t end;
    };
    const Case cases[] = {
        {"hello world", 2, 0, 6}, {"hello world", 5, 0, 6}, {"a , b", 2, 2, 4},
        {"a, b", 1, 0, 1},  // the word to the left wins
        {"", 0, 0, 0},            {"don't stop", 1, 0, 6},  {"hello", 99, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " @" << c.off);
        EXPECT_EQ(word_bounds_at(c.text, c.off), std::make_pair(c.start, c.end));
    }
    // An offset inside "é" counts as its start.
    EXPECT_EQ(word_bounds_at("x \xC3\xA9t\xC3\xA9", 3), std::make_pair(std::uint64_t{2}, std::uint64_t{7}));
}

TEST(WordSteps, PrevAndNextWordStart) {
    EXPECT_EQ(prev_word_start("one two", 7), 4u);
    EXPECT_EQ(prev_word_start("one two", 5), 4u);
    EXPECT_EQ(prev_word_start("one two", 4), 0u);
    EXPECT_EQ(next_word_start("one two", 0), 4u);
    EXPECT_EQ(next_word_start("one, two", 0), 3u);
    EXPECT_EQ(next_word_start("one, two", 3), 5u);
    EXPECT_EQ(next_word_start("one\xC2\xA0two", 0), 5u);  // no-break space counts as space
    EXPECT_EQ(next_word_start("one two", 7), 7u);
}

TEST(Sentences, BoundsAroundOffset) {
    EXPECT_EQ(sentence_bounds_at("One. Two.", 6), std::make_pair(std::uint64_t{5}, std::uint64_t{9}));
    EXPECT_EQ(sentence_bounds_at("One. Two.", 1), std::make_pair(std::uint64_t{0}, std::uint64_t{5}));
    EXPECT_EQ(sentence_bounds_at("One. Two.", 4), std::make_pair(std::uint64_t{0}, std::uint64_t{5}));
}

TEST(CaretStops, ClustersAndComplexScripts) {
    const std::string accented = "e\xCC\x81x";  // e + combining acute + x
    EXPECT_EQ(next_cluster_boundary(accented, 0), 3u);
    EXPECT_EQ(prev_cluster_boundary(accented, 3), 0u);
    EXPECT_EQ(backspace_boundary(accented, 3), 0u);
    EXPECT_FALSE(is_caret_stop(accented, 1));

    const std::string ki = "\xE0\xA4\x95\xE0\xA4\xBF";  // Devanagari ka + vowel sign i
    EXPECT_EQ(backspace_boundary(ki, ki.size()), 3u);
    EXPECT_EQ(prev_cluster_boundary(ki, ki.size()), 0u);

    // Myanmar ka + stacking sign + ka: one syllable, no stop after the stacker.
    const std::string stacked = "\xE1\x80\x80\xE1\x80\xB9\xE1\x80\x80";
    EXPECT_EQ(next_cluster_boundary(stacked, 0), stacked.size());

    const std::string emoji = "a\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD";  // a + thumbs up + skin tone
    EXPECT_EQ(next_cluster_boundary(emoji, 1), emoji.size());
    EXPECT_EQ(backspace_boundary(emoji, emoji.size()), 1u);
    EXPECT_EQ(next_cluster_boundary(emoji, 2), emoji.size());  // inside a character: its start
    EXPECT_EQ(backspace_boundary("", 0), 0u);
}

}  // namespace
}  // namespace quiltavel::doc::paragraph_text_test
