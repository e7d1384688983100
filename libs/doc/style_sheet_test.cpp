#include "doc/style_sheet.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace quiltavel::doc::style_sheet_test {
namespace {

Style make(std::string id, std::optional<std::string> based_on = std::nullopt,
           std::string name = "") {
    Style s;
    s.id = std::move(id);
    s.name = name.empty() ? s.id : std::move(name);
    s.based_on = std::move(based_on);
    return s;
}

std::vector<std::string> ids(const std::vector<const Style*>& styles) {
    std::vector<std::string> out;
    for (const Style* s : styles) out.push_back(s->id);
    return out;
}

TEST(StyleSheetLookup, GetMatchesIdExactlyAndReturnsFirst) {
    StyleSheet sheet;
    sheet.styles = {make("Quote"), make("quote"), make("Quote", std::nullopt, "second")};
    ASSERT_NE(sheet.get("Quote"), nullptr);
    EXPECT_EQ(sheet.get("Quote"), &sheet.styles[0]);
    EXPECT_EQ(sheet.get("quote"), &sheet.styles[1]);
    EXPECT_EQ(sheet.get("QUOTE"), nullptr);
}

// A name match must never shadow an exact id match later in the list.
TEST(StyleSheetLookup, FindPrefersIdOverEarlierNameMatch) {
    StyleSheet sheet;
    sheet.styles = {make("A", std::nullopt, "heading"), make("Heading")};
    EXPECT_EQ(sheet.find("Heading"), &sheet.styles[1]);
    EXPECT_EQ(sheet.find("HEADING"), &sheet.styles[0]);
}

TEST(StyleSheetLookup, FindFoldsOnlyAsciiLetters) {
    StyleSheet sheet;
    sheet.styles = {make("x", std::nullopt, "Überschrift 1")};
    EXPECT_EQ(sheet.find("Überschrift 1"), &sheet.styles[0]);
    EXPECT_EQ(sheet.find("ÜBERSCHRIFT 1"), &sheet.styles[0]);  // only the ASCII letters differ
    EXPECT_EQ(sheet.find("üBERSCHRIFT 1"), nullptr);
    EXPECT_EQ(sheet.find("Überschrift"), nullptr);
}

TEST(StyleSheetChain, RootFirstAndMissingParentEndsChain) {
    StyleSheet sheet;
    sheet.styles = {make("C", "B"), make("B", "A"), make("A", "Missing")};
    EXPECT_EQ(ids(sheet.based_on_chain("C")), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_TRUE(sheet.based_on_chain("Nope").empty());
}

TEST(StyleSheetChain, CyclesStopBeforeRepeating) {
    StyleSheet sheet;
    sheet.styles = {make("Self", "Self"), make("X", "Y"), make("Y", "X")};
    EXPECT_EQ(ids(sheet.based_on_chain("Self")), (std::vector<std::string>{"Self"}));
    EXPECT_EQ(ids(sheet.based_on_chain("X")), (std::vector<std::string>{"Y", "X"}));
    EXPECT_EQ(ids(sheet.based_on_chain("Y")), (std::vector<std::string>{"X", "Y"}));
}

// A long chain keeps the requested style and its 31 nearest ancestors.
TEST(StyleSheetChain, LongChainIsCutAt32) {
    StyleSheet sheet;
    for (int i = 0; i < 40; ++i) {
        sheet.styles.push_back(make("S" + std::to_string(i),
                                    i == 0 ? std::nullopt
                                           : std::optional<std::string>("S" + std::to_string(i - 1))));
    }
    const auto chain = sheet.based_on_chain("S39");
    ASSERT_EQ(chain.size(), 32u);
    EXPECT_EQ(chain.front()->id, "S8");
    EXPECT_EQ(chain.back()->id, "S39");
}

TEST(StyleSheetNames, NewStyleNameKeepsAlphanumericAndCounts) {
    StyleSheet sheet;
    EXPECT_EQ(sheet.new_style_name("My Style!"), "MyStyle");
    EXPECT_EQ(sheet.new_style_name("-- !"), "Style");
    sheet.styles = {make("MyStyle"), make("MyStyle1"), make("Style")};
    EXPECT_EQ(sheet.new_style_name("My Style!"), "MyStyle2");
    EXPECT_EQ(sheet.new_style_name("?"), "Style1");
}

TEST(StyleSheetNames, NewStyleNameGivesBaseWhenEveryNumberIsTaken) {
    StyleSheet sheet;
    sheet.styles.push_back(make("X"));
    for (int n = 1; n <= 9999; ++n) sheet.styles.push_back(make("X" + std::to_string(n)));
    EXPECT_EQ(sheet.new_style_name("X"), "X");
    sheet.styles.pop_back();
    EXPECT_EQ(sheet.new_style_name("X"), "X9999");
}

TEST(StyleSheetEdit, UpsertReplacesFirstInPlaceOrAppends) {
    StyleSheet sheet;
    sheet.styles = {make("A"), make("B"), make("A", std::nullopt, "dup")};
    Style replacement = make("A", std::nullopt, "new");
    sheet.upsert_style(replacement);
    ASSERT_EQ(sheet.styles.size(), 3u);
    EXPECT_EQ(sheet.styles[0].name, "new");
    EXPECT_EQ(sheet.styles[2].name, "dup");
    sheet.upsert_style(make("C"));
    ASSERT_EQ(sheet.styles.size(), 4u);
    EXPECT_EQ(sheet.styles[3].id, "C");
}

TEST(StyleSheetEdit, RemoveRelinksChildrenAndClearsReferences) {
    StyleSheet sheet;
    sheet.styles = {make("A"), make("B", "A"), make("C", "B")};
    sheet.styles[0].next = "B";
    sheet.styles[2].linked = "B";
    const auto removed = sheet.remove_style("B");
    ASSERT_TRUE(removed.has_value());
    EXPECT_EQ(removed->id, "B");
    ASSERT_EQ(sheet.styles.size(), 2u);
    EXPECT_EQ(sheet.styles[1].based_on, std::optional<std::string>("A"));
    EXPECT_FALSE(sheet.styles[0].next.has_value());
    EXPECT_FALSE(sheet.styles[1].linked.has_value());
}

// Re-parenting must not leave a style based on itself.
TEST(StyleSheetEdit, RemoveInCycleLeavesNoSelfParent) {
    StyleSheet sheet;
    sheet.styles = {make("B", "C"), make("C", "B")};
    ASSERT_TRUE(sheet.remove_style("B").has_value());
    ASSERT_EQ(sheet.styles.size(), 1u);
    EXPECT_FALSE(sheet.styles[0].based_on.has_value());
    EXPECT_FALSE(sheet.remove_style("B").has_value());
    EXPECT_EQ(sheet.styles.size(), 1u);
}

TEST(StyleSheetListIndents, CountsOnlyFromNumberingCarrierDown) {
    StyleSheet sheet;
    sheet.styles = {make("Root"), make("Carrier", "Root"), make("Leaf", "Carrier")};
    sheet.styles[0].para.indent_left = 10.0f;
    sheet.styles[0].para.indent_first = -5.0f;
    EXPECT_EQ(sheet.style_sets_list_indents("Leaf"), (ListIndentsSet{false, false}));

    sheet.styles[1].para.numbering = NumRef{3, 0};
    EXPECT_EQ(sheet.style_sets_list_indents("Leaf"), (ListIndentsSet{false, false}));

    sheet.styles[2].para.indent_left_chars = 0.0f;
    sheet.styles[2].para.indent_first_chars = 2.0f;
    EXPECT_EQ(sheet.style_sets_list_indents("Leaf"), (ListIndentsSet{false, true}));

    sheet.styles[1].para.indent_left = 0.0f;
    EXPECT_EQ(sheet.style_sets_list_indents("Leaf"), (ListIndentsSet{true, true}));
    EXPECT_EQ(sheet.style_sets_list_indents("Root"), (ListIndentsSet{false, false}));
}

TEST(StyleSheetListIndents, NanCharacterIndentCounts) {
    StyleSheet sheet;
    sheet.styles = {make("S")};
    sheet.styles[0].para.numbering = NumRef{1, 0};
    sheet.styles[0].para.indent_left_chars = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(sheet.style_sets_list_indents("S"), (ListIndentsSet{true, false}));
}

TEST(StyleBuilders, BuiltinCharacterAndTable) {
    CharProps bold;
    bold.bold = true;
    const Style c = Style::builtin_character("Strong", "Strong", 22, bold);
    EXPECT_EQ(c.kind, StyleKind::Character);
    EXPECT_EQ(c.based_on, std::optional<std::string>("DefaultParagraphFont"));
    EXPECT_EQ(c.chr, bold);
    EXPECT_TRUE(c.para == ParaProps{});
    EXPECT_EQ(c.priority, std::optional<std::uint32_t>(22));
    EXPECT_TRUE(c.quick && c.builtin);
    EXPECT_FALSE(c.hidden || c.locked || c.is_default || c.table.has_value());

    TableStyleParts parts;
    parts.fill = Rgb{1, 2, 3};
    const Style t = Style::builtin_table("T", "T name", parts);
    EXPECT_EQ(t.kind, StyleKind::Table);
    EXPECT_EQ(t.based_on, std::optional<std::string>("TableNormal"));
    EXPECT_EQ(t.priority, std::optional<std::uint32_t>(60));
    EXPECT_FALSE(t.quick);
    ParaProps expected;
    expected.space_after = 0.0f;
    expected.line_spacing = LineSpacing{LineSpacing::Multiple{1.0f}};
    EXPECT_EQ(t.para, expected);
    EXPECT_TRUE(t.chr.is_empty());
    EXPECT_EQ(t.table, std::optional<TableStyleParts>(parts));
}

TEST(StyleKindNames, RoundTrip) {
    for (StyleKind k : {StyleKind::Paragraph, StyleKind::Character, StyleKind::Table,
                        StyleKind::Numbering}) {
        EXPECT_EQ(parse_style_kind(style_kind_name(k)), k);
    }
    EXPECT_EQ(style_kind_name(StyleKind::Numbering), "numbering");
    EXPECT_FALSE(parse_style_kind("Paragraph").has_value());
}

}  // namespace
}  // namespace quiltavel::doc::style_sheet_test
