#include "doc/style_resolution.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quiltavel::doc::style_resolution_test {
namespace {

Style para_style(std::string id, std::optional<std::string> based_on = std::nullopt) {
    Style s;
    s.id = id;
    s.name = std::move(id);
    s.kind = StyleKind::Paragraph;
    s.based_on = std::move(based_on);
    return s;
}

Style char_style(std::string id, std::optional<std::string> based_on = std::nullopt) {
    Style s = para_style(std::move(id), std::move(based_on));
    s.kind = StyleKind::Character;
    return s;
}

std::vector<float> positions(const std::vector<TabStop>& tabs) {
    std::vector<float> out;
    for (const TabStop& t : tabs) out.push_back(t.pos);
    return out;
}

TEST(StyleResolution, EmptySheetGivesPlainDefaults) {
    const StyleSheet sheet;
    const ResolvedPara rp = sheet.resolve_para(ParaProps{}, nullptr);
    EXPECT_EQ(rp.style, "Normal");
    EXPECT_EQ(rp.align, Align::Left);
    EXPECT_EQ(rp.line_spacing, LineSpacing{LineSpacing::Multiple{1.0f}});
    EXPECT_EQ(rp.indent_left, 0.0f);
    EXPECT_EQ(rp.space_before, 0.0f);
    EXPECT_EQ(rp.space_after, 0.0f);
    const ResolvedChar rc = sheet.resolve_char(std::nullopt, nullptr, CharProps{});
    EXPECT_EQ(rc.font, "Aptos");
    EXPECT_EQ(rc.size, 11.0f);
}

// Layer order: defaults < table base < paragraph chain < character chain < run.
TEST(StyleResolution, CharLayersInOrder) {
    StyleSheet sheet;
    sheet.default_chr.font = "Def";
    sheet.default_chr.size = 9.0f;
    sheet.default_chr.bold = true;
    Style normal = para_style("Normal");
    normal.chr.size = 10.0f;
    normal.chr.italic = true;
    Style emphasis = char_style("Em");
    emphasis.chr.italic = false;
    emphasis.chr.caps = true;
    sheet.styles = {normal, emphasis};

    CharProps base;
    base.font = "Table";
    base.size = 30.0f;
    base.style = "Em";  // a table base never names a style

    CharProps run;
    run.style = "Em";
    run.bold = false;

    const ResolvedChar rc = sheet.resolve_char(std::nullopt, &base, run);
    EXPECT_EQ(rc.font, "Table");
    EXPECT_EQ(rc.size, 10.0f);
    EXPECT_FALSE(rc.italic);
    EXPECT_TRUE(rc.caps);
    EXPECT_FALSE(rc.bold);
}

TEST(StyleResolution, RunStyleChainTakesParagraphButNotTableStyles) {
    StyleSheet sheet;
    Style p = para_style("P");
    p.chr.font = "FromParagraphStyle";
    Style c = char_style("C", "P");
    c.chr.bold = true;
    Style t = para_style("T");
    t.kind = StyleKind::Table;
    t.chr.italic = true;
    sheet.styles = {p, c, t};

    CharProps run;
    run.style = "C";
    ResolvedChar rc = sheet.resolve_char(std::string("Missing"), nullptr, run);
    EXPECT_EQ(rc.font, "FromParagraphStyle");
    EXPECT_TRUE(rc.bold);

    run.style = "T";
    rc = sheet.resolve_char(std::string("Missing"), nullptr, run);
    EXPECT_FALSE(rc.italic);
}

TEST(StyleResolution, NormalOfCharacterKindContributesNothingToParagraphs) {
    StyleSheet sheet;
    Style normal = char_style("Normal");
    normal.para.align = Align::Right;
    normal.chr.bold = true;
    sheet.styles = {normal};
    EXPECT_EQ(sheet.resolve_para(ParaProps{}, nullptr).align, Align::Left);
    EXPECT_FALSE(sheet.resolve_char(std::nullopt, nullptr, CharProps{}).bold);
}

TEST(StyleResolution, SymbolFontOnlyFromRun) {
    StyleSheet sheet;
    sheet.default_chr.font = "Body";
    sheet.default_chr.sym_font = "Wingdings";
    Style normal = para_style("Normal");
    normal.chr.sym_font = "Symbol";
    sheet.styles = {normal};

    EXPECT_EQ(sheet.resolve_char(std::nullopt, nullptr, CharProps{}).font, "Body");
    CharProps run;
    run.sym_font = "  ";
    EXPECT_EQ(sheet.resolve_char(std::nullopt, nullptr, run).font, "Body");
    run.sym_font = "Webdings";
    EXPECT_EQ(sheet.resolve_char(std::nullopt, nullptr, run).font, "Webdings");
}

TEST(StyleResolution, ParagraphLayersInOrder) {
    StyleSheet sheet;
    sheet.default_para.space_after = 8.0f;
    sheet.default_para.align = Align::Justify;
    sheet.default_para.keep_next = true;
    Style base = para_style("Base");
    base.para.space_after = 2.0f;
    base.para.style = "Leak";
    Style heading = para_style("H", "Base");
    heading.para.keep_next = false;
    sheet.styles = {base, heading};

    ParaProps table;
    table.align = Align::Center;
    table.space_after = 40.0f;
    table.indent_right = 7.0f;

    ParaProps props;
    props.style = "H";
    props.indent_left = 5.0f;
    const ResolvedPara rp = sheet.resolve_para(props, &table);
    EXPECT_EQ(rp.style, "H");
    EXPECT_EQ(rp.align, Align::Center);
    EXPECT_EQ(rp.space_after, 2.0f);
    EXPECT_EQ(rp.indent_right, 7.0f);
    EXPECT_EQ(rp.indent_left, 5.0f);
    EXPECT_FALSE(rp.keep_next);
}

// A clear stop near an inherited one removes it; one 0.5 pt away does not.
TEST(StyleResolution, InheritedTabsMergeWithinHalfPoint) {
    StyleSheet sheet;
    Style normal = para_style("Normal");
    normal.para.tabs = std::vector<TabStop>{{72.0f, TabAlign::Left, TabLeader::None},
                                            {144.0f, TabAlign::Left, TabLeader::None}};
    sheet.styles = {normal};

    ParaProps props;
    props.tabs = std::vector<TabStop>{{72.3f, TabAlign::Clear, TabLeader::None}};
    EXPECT_EQ(positions(sheet.resolve_para(props, nullptr).tabs), (std::vector<float>{144.0f}));

    props.tabs = std::vector<TabStop>{{72.5f, TabAlign::Right, TabLeader::Dot}};
    EXPECT_EQ(positions(sheet.resolve_para(props, nullptr).tabs),
              (std::vector<float>{72.0f, 72.5f, 144.0f}));

    props.tabs = std::vector<TabStop>{};
    EXPECT_EQ(positions(sheet.resolve_para(props, nullptr).tabs),
              (std::vector<float>{72.0f, 144.0f}));
}

TEST(StyleResolution, MergeInheritedTabsKeepsOrderWithoutSorting) {
    const std::vector<TabStop> inherited = {{100.0f, TabAlign::Left, TabLeader::None},
                                            {50.0f, TabAlign::Left, TabLeader::None}};
    const std::vector<TabStop> incoming = {{20.0f, TabAlign::Center, TabLeader::None}};
    const auto merged = merge_inherited_tabs(inherited, incoming);
    ASSERT_TRUE(merged.has_value());
    EXPECT_EQ(positions(*merged), (std::vector<float>{100.0f, 50.0f, 20.0f}));
    EXPECT_EQ(merge_inherited_tabs(std::nullopt, incoming), std::optional(incoming));
    EXPECT_EQ(merge_inherited_tabs(inherited, std::nullopt), std::optional(inherited));
}

TEST(StyleResolution, IndentsInCharactersUseStyleFontSize) {
    StyleSheet sheet;
    Style s = para_style("Chars");
    s.para.indent_left_chars = 2.0f;
    s.para.indent_left = 100.0f;
    s.para.indent_first = 9.0f;
    s.para.indent_first_chars = 0.0f;
    s.chr.size = 12.0f;
    sheet.styles = {s};

    ParaProps props;
    props.style = "Chars";
    ResolvedPara rp = sheet.resolve_para(props, nullptr);
    EXPECT_EQ(rp.indent_left, 24.0f);
    EXPECT_EQ(rp.indent_first, 9.0f);

    props.indent_left_chars = 0.0f;
    rp = sheet.resolve_para(props, nullptr);
    EXPECT_EQ(rp.indent_left, 100.0f);

    props.indent_left_chars = 1000.0f;
    EXPECT_EQ(sheet.resolve_para(props, nullptr).indent_left, 1584.0f);
}

TEST(StyleResolution, AutoSpacingAndLineSpacingBounds) {
    const StyleSheet sheet;
    ParaProps props;
    props.space_before = 30.0f;
    props.space_before_auto = true;
    props.line_spacing = LineSpacing{LineSpacing::Exactly{0.2f}};
    ResolvedPara rp = sheet.resolve_para(props, nullptr);
    EXPECT_EQ(rp.space_before, 14.0f);
    EXPECT_EQ(rp.line_spacing, LineSpacing{LineSpacing::Exactly{0.7f}});
    props.line_spacing = LineSpacing{LineSpacing::Multiple{200.0f}};
    EXPECT_EQ(sheet.resolve_para(props, nullptr).line_spacing,
              LineSpacing{LineSpacing::Multiple{132.0f}});
}

TEST(StyleResolution, ApplyChainClearsStyleAndSkipsOtherKinds) {
    StyleSheet sheet;
    Style root = para_style("Root");
    root.para.style = "Root";
    root.para.align = Align::Right;
    root.chr.bold = true;
    Style table = para_style("Tbl", "Root");
    table.kind = StyleKind::Table;
    table.para.align = Align::Center;
    Style leaf = para_style("Leaf", "Tbl");
    leaf.chr.italic = true;
    sheet.styles = {root, table, leaf};

    ParaProps start;
    start.style = "Keep?";
    auto [para, chr] = sheet.apply_para_style_chain("Leaf", start, CharProps{});
    EXPECT_FALSE(para.style.has_value());
    EXPECT_EQ(para.align, std::optional<Align>(Align::Right));
    EXPECT_EQ(chr.bold, std::optional<bool>(true));
    EXPECT_EQ(chr.italic, std::optional<bool>(true));

    auto [none_para, none_chr] = sheet.apply_para_style_chain("Nope", start, CharProps{});
    EXPECT_FALSE(none_para.style.has_value());
    EXPECT_TRUE(none_chr.is_empty());
}

}  // namespace
}  // namespace quiltavel::doc::style_resolution_test
