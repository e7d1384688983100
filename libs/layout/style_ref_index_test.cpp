#include "layout/style_ref_index.hpp"

#include <gtest/gtest.h>

#include "doc/doc_test_builders.hpp"
#include "doc/document.hpp"

namespace quiltavel::layout::style_ref_index_test {
namespace {

namespace b = doc::builders;

doc::Style style(std::string id, std::string name, doc::StyleKind kind = doc::StyleKind::Paragraph) {
    doc::Style s;
    s.id = std::move(id);
    s.name = std::move(name);
    s.kind = kind;
    return s;
}

doc::Level level(doc::NumFormat format, std::string text, bool legal = false) {
    doc::Level l;
    l.format = format;
    l.text = std::move(text);
    l.legal = legal;
    return l;
}

doc::Paragraph styled(std::string text, std::optional<std::string> style_id,
                      std::optional<doc::NumRef> numbering = std::nullopt) {
    doc::Paragraph p = b::para(text);
    p.props.style = std::move(style_id);
    p.props.numbering = numbering;
    return p;
}

// A paragraph of runs (text, character style) in order.
doc::Paragraph runs_of(std::vector<std::pair<std::string, std::optional<std::string>>> runs) {
    doc::Paragraph p = doc::Paragraph::empty();
    for (auto& [text, char_style] : runs) {
        p.text += text;
        doc::Run run;
        run.len = text.size();
        run.props.style = char_style;
        p.runs.push_back(run);
    }
    return p;
}

class StyleRefIndexTest : public ::testing::Test {
protected:
    StyleRefIndexTest() {
        document = b::doc_of({b::para("x")});
        document.styles.styles = {
            style("Normal", "Normal"),
            style("Heading1", "heading 1"),
            style("Heading2", "heading 2"),
            style("Strong", "Strong", doc::StyleKind::Character),
            style("First", "Title"),
            style("Second", "TITLE"),
            style("x1", "Caption"),
            style("caption", "Other"),
        };
        doc::AbstractNum outline;
        outline.id = 1;
        outline.levels = {level(doc::NumFormat::UpperRoman, "%1."), level(doc::NumFormat::Decimal, "%1.%2."),
                          level(doc::NumFormat::LowerLetter, "%3)")};
        doc::AbstractNum bullets;
        bullets.id = 2;
        bullets.levels = {level(doc::NumFormat::Bullet, "\xE2\x80\xA2")};
        document.numbering.abstracts = {outline, bullets};
        document.numbering.nums = {doc::Num{1, 1, {}, {}}, doc::Num{2, 2, {}, {}}};
    }

    doc::Document document;
};

// Catches name keys that a later style steals and ids that fail to take their key over.
TEST_F(StyleRefIndexTest, StyleKeysFirstNameWinsIdsReplace) {
    const StyleRefIndex index = build_styleref_index(document);
    EXPECT_EQ(index.styles.at("title"), (StyleKey{"First", false}));
    EXPECT_EQ(index.styles.at("caption"), (StyleKey{"caption", false}));
    EXPECT_EQ(index.styles.at("strong"), (StyleKey{"Strong", true}));
    EXPECT_EQ(index.styles.at("heading 1"), (StyleKey{"Heading1", false}));
    EXPECT_EQ(index.styles.at("heading1"), (StyleKey{"Heading1", false}));
}

// Catches paragraphs of tables out of document order, a wrong per-style count,
// and control characters kept in the summary text.
TEST_F(StyleRefIndexTest, ParagraphsInDocumentOrderWithCounts) {
    doc::Table inner = b::table_of({{{styled("deep", "Heading1")}}});
    doc::Table outer = b::table_of({{{b::para("cell a")}, {b::para("cell b"), doc::Block(std::move(inner))}}});
    document.body = b::list_of({styled("  Intro\tText ", std::nullopt), styled("One", "Heading1"),
                                doc::Block(std::move(outer)), styled("Two", "Heading1")});
    const StyleRefIndex index = build_styleref_index(document);
    ASSERT_EQ(index.paragraphs.size(), 6u);
    EXPECT_EQ(index.paragraphs[0].text, "Intro Text");
    EXPECT_EQ(index.paragraphs[0].style, "Normal");
    EXPECT_EQ(index.paragraphs[1].number, 1u);
    EXPECT_EQ(index.paragraphs[2].path, (doc::BlockPath{2, 0, 0, 0}));
    EXPECT_EQ(index.paragraphs[3].path, (doc::BlockPath{2, 0, 1, 0}));
    EXPECT_EQ(index.paragraphs[4].path, (doc::BlockPath{2, 0, 1, 1, 0, 0, 0}));
    EXPECT_EQ(index.paragraphs[4].text, "deep");
    EXPECT_EQ(index.paragraphs[4].number, 2u);
    EXPECT_EQ(index.paragraphs[5].number, 3u);
    EXPECT_EQ(index.paragraphs[2].number, 2u);  // the second "Normal" paragraph
    for (std::size_t i = 0; i < index.paragraphs.size(); ++i) EXPECT_EQ(index.by_path.at(index.paragraphs[i].path), i);
}

// Catches labels and levels taken from the wrong counters, bullets that do not
// advance their counter, legal numbering and shown flags.
TEST_F(StyleRefIndexTest, ListLabelsAndLevels) {
    document.body = b::list_of({
        styled("A", "Heading1", doc::NumRef{1, 0}),
        styled("bullet", std::nullopt, doc::NumRef{2, 0}),
        styled("B", "Heading1", doc::NumRef{1, 0}),
        styled("B.1", "Heading2", doc::NumRef{1, 1}),
        styled("B.1.a", std::nullopt, doc::NumRef{1, 2}),
        styled("off", std::nullopt, doc::NumRef{0, 0}),
    });
    StyleRefIndex index = build_styleref_index(document);
    ASSERT_EQ(index.paragraphs.size(), 6u);
    EXPECT_EQ(index.paragraphs[0].label, "I.");
    EXPECT_FALSE(index.paragraphs[1].label.has_value());
    EXPECT_TRUE(index.paragraphs[1].levels.empty());
    EXPECT_EQ(index.paragraphs[2].label, "II.");
    EXPECT_EQ(index.paragraphs[3].label, "II.1.");
    EXPECT_EQ(index.paragraphs[3].levels, (std::vector<LevelNumber>{{"II", true}, {"1", true}}));
    EXPECT_EQ(index.paragraphs[4].label, "a)");
    EXPECT_EQ(index.paragraphs[4].levels,
              (std::vector<LevelNumber>{{"II", false}, {"1", false}, {"a", true}}));
    EXPECT_FALSE(index.paragraphs[5].label.has_value());

    // With legal numbering on the paragraph's level, upper levels are decimal, except decimalZero ones.
    document.numbering.abstracts[0].levels[1].legal = true;
    document.numbering.abstracts[0].levels[0].format = doc::NumFormat::UpperRoman;
    index = build_styleref_index(document);
    EXPECT_EQ(index.paragraphs[3].levels, (std::vector<LevelNumber>{{"2", true}, {"1", true}}));
    document.numbering.abstracts[0].levels[0].format = doc::NumFormat::DecimalZero;
    index = build_styleref_index(document);
    EXPECT_EQ(index.paragraphs[3].levels, (std::vector<LevelNumber>{{"02", true}, {"1", true}}));

    // A level formatted as none is left out of levels.
    document.numbering.abstracts[0].levels[1].format = doc::NumFormat::None;
    index = build_styleref_index(document);
    EXPECT_EQ(index.paragraphs[4].levels, (std::vector<LevelNumber>{{"02", false}, {"a", true}}));
}

// Catches character-style runs split by plain runs and object characters kept in them.
TEST_F(StyleRefIndexTest, CharacterStyleRunsMerge) {
    doc::Paragraph p = runs_of({{"Bold", "Strong"}, {" plain ", std::nullopt}, {"more\xEF\xBF\xBC", "Strong"},
                                {"x", "Other"}});
    p.objects.push_back(doc::InlineObject::BookmarkStart{"b"});
    document.body = b::list_of({std::move(p)});
    const StyleRefIndex index = build_styleref_index(document);
    ASSERT_EQ(index.paragraphs.size(), 1u);
    EXPECT_EQ(index.paragraphs[0].runs,
              (std::vector<CharStyleText>{{"Strong", "Boldmore"}, {"Other", "x"}}));
}

TEST(LowerStyleName, FullUnicodeLowerCase) {
    EXPECT_EQ(lower_style_name("Heading 1"), "heading 1");
    EXPECT_EQ(lower_style_name("\xC3\x9C" "BERSCHRIFT"), "\xC3\xBC" "berschrift");
    EXPECT_EQ(lower_style_name("\xD0\x97\xD0\x90\xD0\x93"), "\xD0\xB7\xD0\xB0\xD0\xB3");
}

}  // namespace
}  // namespace quiltavel::layout::style_ref_index_test
