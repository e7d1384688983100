#include "doc/counts.hpp"

#include <gtest/gtest.h>

#include "doc/doc_test_builders.hpp"
#include "doc/list_label.hpp"

namespace quiltavel::doc::counts_test {
namespace {

using builders::add_part;
using builders::doc_of;
using builders::para;
using builders::para_of;

TEST(CountWords, SeparatorsAndWordCharacters) {
    struct Case {
        const char* text;
        std::uint64_t words;
    };
    const Case cases[] = {
        {"", 0},
        {" \t\r\n  ", 0},
        {"Hello, world!", 2},
        {"\xE2\x80\x94", 0},  // em dash
        {"...", 0},
        {"&", 0},
        {"well-known", 1},
        {"don't", 1},
        {"3.14", 1},
        {"e-mail", 1},
        {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xA7\xE3\x81\x99", 1},  // Japanese, no spaces
        {"a\xC2\xA0" "b", 2},                                                // no-break space separates
        {"a\xE2\x80\x8B" "b", 1},                                            // zero width space does not
        {"a\xEF\xBF\xBC" "b", 2},                                            // the object placeholder does
        {"a\xE3\x80\x80" "b\xE2\x80\x8A" "c", 3},                            // ideographic and hair spaces
        {"\xC2\xB2", 1},                                                     // superscript two
        {"\xE2\x85\xAB", 1},                                                 // Roman numeral twelve
        {"\xC2\xA9", 0},                                                     // copyright sign
        {"\xF0\x9F\x98\x80", 0},                                             // an emoji
        {"-- a --", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(count_words(c.text), c.words) << c.text;
}

class ListWords : public ::testing::Test {
protected:
    void SetUp() override {
        decimal_ = doc_.numbering.register_list(std::nullopt, {Level::default_decimal()}).value();
        bullet_ = doc_.numbering.register_list(std::nullopt, {bullet_level(0, U'\u2022')}).value();
        Level none = Level::default_decimal();
        none.format = NumFormat::None;
        none.text = "x";
        none_ = doc_.numbering.register_list(std::nullopt, {none}).value();
    }

    Paragraph numbered(const std::string& text, std::uint32_t num) {
        Paragraph p = para(text);
        p.props.numbering = NumRef{num, 0};
        return p;
    }

    std::uint64_t words_of(std::vector<Block> blocks) {
        doc_.body = builders::list_of(std::move(blocks));
        return doc_.word_count(StoryRef::body());
    }

    Document doc_ = Document::create();
    std::uint32_t decimal_ = 0;
    std::uint32_t bullet_ = 0;
    std::uint32_t none_ = 0;
};

TEST_F(ListWords, LabelsCountUnlessBulletOrNone) {
    EXPECT_EQ(words_of({numbered("One", decimal_)}), 2u);
    EXPECT_EQ(words_of({numbered("One", bullet_)}), 1u);
    EXPECT_EQ(words_of({numbered("One", none_)}), 1u);
    // The third paragraph's label is "3.": counters advance over every numbered paragraph.
    EXPECT_EQ(words_of({numbered("a", decimal_), numbered("b", bullet_), numbered("c", decimal_),
                        numbered("d", decimal_)}),
              2u + 1u + 2u + 2u);
}

TEST_F(ListWords, OwnNumZeroSwitchesTheStyleListOff) {
    Style style;
    style.id = "ListPara";
    style.name = "List Para";
    style.para.numbering = NumRef{decimal_, 0};
    doc_.styles.upsert_style(style);

    Paragraph from_style = para("One");
    from_style.props.style = "ListPara";
    EXPECT_EQ(words_of({from_style}), 2u);

    Paragraph switched_off = from_style;
    switched_off.props.numbering = NumRef{0, 0};
    EXPECT_EQ(words_of({switched_off}), 1u);

    EXPECT_EQ(words_of({numbered("One", 4242)}), 1u);  // a missing list gives no label
}

TEST(WordCount, ObjectsTextAndDepth) {
    InlineObject::Field page;
    page.result = "12";
    InlineObject::Equation eq;
    eq.linear = "x+y=1";
    const Document doc = doc_of({para_of({"Page ", page}), para_of({eq}), para_of({"a", InlineObject::Image{}, "b"})});
    EXPECT_EQ(doc.word_count(StoryRef::body()), 2u + 1u + 1u);
    EXPECT_EQ(doc.word_count(StoryRef::part(5)), 0u);

    auto nested = [](int levels) {
        Table t = builders::table_of({{{para("deep")}}});
        for (int k = 1; k < levels; ++k) t = builders::table_of({{{std::move(t), para("")}}});
        return t;
    };
    EXPECT_EQ(doc_of({nested(16), para("")}).word_count(StoryRef::body()), 1u);
    EXPECT_EQ(doc_of({nested(17), para("")}).word_count(StoryRef::body()), 0u);
}

TEST(WordCount, MainTextCountsNotesAndTextBoxesOnce) {
    InlineObject::NoteRef to_note;
    to_note.id = 1;
    InlineObject::NoteRef to_header;
    to_header.id = 2;
    Document doc = doc_of({para("")});
    add_part(doc, PartKind::Footnote, {para("note words here")});  // 1
    add_part(doc, PartKind::Header, {para_of({"header text", builders::shape_showing(4)})});  // 2
    add_part(doc, PartKind::TextBox, {para("boxed")});                                     // 3
    add_part(doc, PartKind::TextBox, {para("only from header")});                          // 4
    doc.body = builders::list_of({para_of({"Body", to_note, to_note, builders::shape_showing(3),
                                          builders::shape_showing(3), to_header})});
    EXPECT_EQ(doc.total_word_count(), 1u + 3u + 1u);
}

TEST(ParagraphCount, BodyParagraphsIncludingCells) {
    EXPECT_EQ(Document::create().paragraph_count(), 1u);
    Document doc = doc_of({para("a"), builders::table_of({{{para("1")}, {para("2")}}, {{para("3")}, {para("4")}}}),
                           para("b")});
    add_part(doc, PartKind::Footnote, {para("not counted")});
    EXPECT_EQ(doc.paragraph_count(), 6u);
}

}  // namespace
}  // namespace quiltavel::doc::counts_test
