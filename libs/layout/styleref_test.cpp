#include "layout/styleref.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "doc/doc_test_builders.hpp"
#include "doc/document.hpp"
#include "layout/field_results.hpp"
#include "layout/internal/siphash.hpp"

namespace quiltavel::layout::styleref_test {
namespace {

namespace b = doc::builders;

ParaSummary summary(std::uint32_t block, std::string style, std::string text, std::uint32_t number,
                    std::optional<std::string> label = std::nullopt, std::vector<LevelNumber> levels = {},
                    std::vector<CharStyleText> runs = {}) {
    ParaSummary s;
    s.path = {block};
    s.style = std::move(style);
    s.text = std::move(text);
    s.number = number;
    s.label = std::move(label);
    s.levels = std::move(levels);
    s.runs = std::move(runs);
    return s;
}

// A body of seven paragraphs: 0 Normal, 1 Heading1 "Intro", 2 Normal with a
// character-styled run, 3 Heading1 "Methods" labelled "2.1.", 4 Heading2, 5
// Normal, 6 Heading1 "End" labelled "b)" (first level "3" not shown).
class StyleRefTest : public ::testing::Test {
protected:
    StyleRefTest() {
        index.paragraphs = {
            summary(0, "Normal", "Preface", 1),
            summary(1, "Heading1", "Intro", 1),
            summary(2, "Normal", "Some text", 2, std::nullopt, {}, {{"Strong", "\tkey\tterm "}}),
            summary(3, "Heading1", "Methods", 2, "2.1.", {{"2", true}, {"1", true}}),
            summary(4, "Heading2", "Detail", 1, "Chapter 4.", {{"4", true}}),
            summary(6, "Normal", "More", 3),
            summary(7, "Heading1", "End", 3, "b)", {{"3", false}, {"b", true}}),
        };
        for (std::size_t i = 0; i < index.paragraphs.size(); ++i) index.by_path[index.paragraphs[i].path] = i;
        index.styles = {{"heading 1", {"Heading1", false}}, {"heading1", {"Heading1", false}},
                        {"heading 2", {"Heading2", false}}, {"heading2", {"Heading2", false}},
                        {"normal", {"Normal", false}},     {"strong", {"Strong", true}}};
    }

    StyleRefIndex index;
};

struct ParseCase {
    const char* instr;
    StyleRefArgs expected;
};

// Catches multi-word names split, quoted escapes, switch arguments read as names and mode order.
TEST(ParseStyleRef, NamesAndSwitches) {
    const ParseCase cases[] = {
        {"STYLEREF \"Heading 1\"", {"Heading 1"}},
        {"STYLEREF Heading 1", {"Heading 1"}},
        {"STYLEREF \"Heading 1\" \\l", {"Heading 1", true}},
        {"STYLEREF \"a \\\"q\\\" \\\\ \\x\"", {"a \"q\" \\ \\x"}},
        {"STYLEREF x \\N \\p \\t", {"x", false, true, true, StyleRefMode::Number}},
        {"STYLEREF x \\r", {"x", false, false, false, StyleRefMode::FullContext}},
        {"STYLEREF x \\w \\s", {"x", false, false, false, StyleRefMode::LastWord}},
        {"STYLEREF x \\* MERGEFORMAT y", {"x y"}},
        {"STYLEREF \\# 0 \"q\"", {"q"}},
        {"STYLEREF \"first\" \"second\"", {"first"}},
        {"STYLEREF a\"b c\"", {"a"}},
        {"STYLEREF \\ x \\z", {"x"}},
        {"STYLEREF", {""}},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.instr);
        EXPECT_EQ(parse_styleref(c.instr), c.expected);
    }
}

struct ResultCase {
    const char* instr;
    StyleRefScope scope;
    const char* expected;
};

// Catches the search order of each scope, heading numbers, every result form and the error text.
TEST_F(StyleRefTest, Results) {
    using Page = StyleRefScope::Page;
    using Between = StyleRefScope::Between;
    using Body = StyleRefScope::Body;
    const ResultCase cases[] = {
        {"STYLEREF \"Heading 1\"", Page{1, 4}, "Intro"},
        {"STYLEREF \"Heading 1\" \\l", Page{1, 4}, "Methods"},
        {"STYLEREF Heading 1", Page{4, 5}, "Methods"},             // nearest earlier paragraph
        {"STYLEREF Heading 1 \\p", Page{4, 5}, "above"},
        {"STYLEREF Heading 1", Page{0, 0}, "Intro"},               // none before: first after the page
        {"STYLEREF Heading 1 \\p", Page{0, 0}, "below"},
        {"STYLEREF heading 1", Between{3}, "Intro"},
        {"STYLEREF heading 1", Between{0}, "Intro"},
        {"STYLEREF heading 1", Between{100}, "End"},
        {"STYLEREF Heading 1", Body{3}, "Methods"},                // own paragraph first
        {"STYLEREF Heading 1 \\p", Body{3}, "above"},
        {"STYLEREF Heading 1", Body{2}, "Intro"},
        {"STYLEREF Heading 2", Body{2}, "Detail"},
        {"STYLEREF Heading 1", Body{1000}, "End"},
        {"STYLEREF 2", Body{6}, "Detail"},
        {"STYLEREF +1", Body{0}, "Intro"},
        {"STYLEREF 3", Body{6}, "Error: no paragraph in this style."},
        {"STYLEREF 0", Body{6}, "Error: no paragraph in this style."},
        {"STYLEREF 10", Body{6}, "Error: no paragraph in this style."},
        {"STYLEREF -3", Body{6}, "Error: no paragraph in this style."},
        {"STYLEREF Nosuchstyle", Body{6}, "Error: no paragraph in this style."},
        {"STYLEREF \"Heading 1\" \\n", Body{3}, "2.1"},
        {"STYLEREF \"Heading 1\" \\n \\p", Body{2}, "1 above"},
        {"STYLEREF \"Heading 1\" \\n \\p", Page{3, 3}, "2.1 below"},
        {"STYLEREF \"Heading 1\" \\n", Body{6}, "b)"},
        {"STYLEREF \"Heading 1\" \\w", Body{6}, "3.b)"},
        {"STYLEREF \"Heading 1\" \\r", Body{3}, "2.1"},
        {"STYLEREF \"Heading 2\" \\t \\n", Body{4}, "4"},
        {"STYLEREF \"Heading 2\" \\n", Body{4}, "Chapter 4"},
        {"STYLEREF \"Heading 1\" \\t \\n", Body{6}, "b)"},
        {"STYLEREF \"Heading 2\" \\s", Body{4}, "4"},
        {"STYLEREF \"Heading 1\" \\s", Body{1}, "1"},
        {"STYLEREF Normal \\n", Body{5}, "3"},
        {"STYLEREF Strong", Body{6}, "key term"},
        {"STYLEREF Strong", Page{0, 1}, "key term"},
    };
    for (const ResultCase& c : cases) {
        SCOPED_TRACE(c.instr);
        EXPECT_EQ(styleref_result(index, c.instr, c.scope), c.expected);
    }
}

// Catches a level number that looks up only one spelling, or that misses the fallback to the plain id.
TEST_F(StyleRefTest, HeadingNumberLookup) {
    index.styles.erase("heading 2");
    EXPECT_EQ(styleref_result(index, "STYLEREF 2", StyleRefScope::Body{6}), "Detail");
    index.styles.erase("heading2");
    EXPECT_EQ(styleref_result(index, "STYLEREF 2", StyleRefScope::Body{6}), "Detail");  // the id "Heading2"
    index.styles.emplace("heading2", StyleKey{"Other", false});
    EXPECT_EQ(styleref_result(index, "STYLEREF 2", StyleRefScope::Body{6}), "Error: no paragraph in this style.");
}

// Catches page scopes that ignore paths outside the map or the first-block rule.
TEST_F(StyleRefTest, ScopeForPage) {
    const std::vector<PageLinesRef> lines = {{true, {3}}, {false, {0}}, {true, {99}}, {true, {2}}, {true, {4}}};
    EXPECT_EQ(styleref_scope_for_page(index, lines, 2), StyleRefScope(StyleRefScope::Page{2, 4}));
    const std::vector<PageLinesRef> none = {{false, {1}}, {true, {5}}};
    EXPECT_EQ(styleref_scope_for_page(index, none, 5), StyleRefScope(StyleRefScope::Between{5}));
    EXPECT_EQ(styleref_scope_for_page(index, {}, 50), StyleRefScope(StyleRefScope::Between{7}));
}

// Catches fingerprints that are 0 in a real scope or that do not follow the results.
TEST_F(StyleRefTest, Fingerprint) {
    doc::Paragraph plain = b::para("text");
    doc::Paragraph with_field = b::para_of({std::string("x"), doc::InlineObject(doc::InlineObject::Field{
                                                                  "STYLEREF \"Heading 1\"", "old", false, false, false, ""})});
    FieldContext ctx;
    ctx.styleref_index = std::make_shared<const StyleRefIndex>(index);
    EXPECT_EQ(styleref_fingerprint(ctx, with_field), 0u);
    ctx.styleref_scope = StyleRefScope::Body{0};
    const std::uint64_t empty_body = styleref_fingerprint(ctx, plain);
    EXPECT_NE(empty_body, 0u);
    const std::uint64_t intro = styleref_fingerprint(ctx, with_field);
    ctx.styleref_scope = StyleRefScope::Page{0, 6};
    EXPECT_EQ(styleref_fingerprint(ctx, plain), empty_body);
    EXPECT_EQ(styleref_fingerprint(ctx, with_field), intro);  // same result "Intro"
    ctx.styleref_scope = StyleRefScope::Body{6};
    EXPECT_NE(styleref_fingerprint(ctx, with_field), intro);  // result "End"

    // The field result itself follows the scope and is page dependent.
    const FieldResult result = field_result_text("STYLEREF \"Heading 1\"", "old", ctx, 1);
    EXPECT_EQ(result, (FieldResult{"End", true}));
}

// Catches the detection of STYLEREF fields in paragraphs and in stories other than the body.
TEST(StyleRefDetection, ParagraphsAndParts) {
    const doc::InlineObject field = doc::InlineObject::Field{" styleref x", "", false, false, false, ""};
    const doc::InlineObject page = doc::InlineObject::Field{"PAGE", "", false, false, false, ""};
    EXPECT_TRUE(has_styleref(b::para_of({field})));
    EXPECT_FALSE(has_styleref(b::para_of({page})));
    doc::Document document = b::doc_of({b::para_of({field})});
    EXPECT_FALSE(parts_have_styleref(document));
    b::add_part(document, doc::PartKind::Header, {b::para_of({page})});
    EXPECT_FALSE(parts_have_styleref(document));
    b::add_part(document, doc::PartKind::Footer,
                {doc::Block(b::table_of({{{b::para_of({field})}}})), b::para("after")});
    EXPECT_TRUE(parts_have_styleref(document));
}

// Checks the hasher's rounds and padding against the published SipHash-2-4 vectors (key 00..0f).
TEST(SipHash, ReferenceVectors) {
    const std::uint64_t k0 = 0x0706050403020100ULL;
    const std::uint64_t k1 = 0x0f0e0d0c0b0a0908ULL;
    internal::SipHasher<2, 4> empty(k0, k1);
    EXPECT_EQ(empty.finish(), 0x726fdb47dd0e0e31ULL);
    internal::SipHasher<2, 4> fifteen(k0, k1);
    for (std::uint8_t i = 0; i < 15; ++i) fifteen.write_byte(i);
    EXPECT_EQ(fifteen.finish(), 0xa129ca6149be45e5ULL);
}

}  // namespace
}  // namespace quiltavel::layout::styleref_test
