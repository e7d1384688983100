#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "doc/resolved_char.hpp"
#include "doc/resolved_para.hpp"
#include "doc/style_sheet.hpp"

namespace quiltavel::doc::default_styles_test {
namespace {

const StyleSheet& sheet() {
    static const StyleSheet s = default_style_sheet();
    return s;
}

const Style& style(std::string_view id) {
    const Style* s = sheet().get(id);
    EXPECT_NE(s, nullptr) << id;
    static const Style missing;
    return s ? *s : missing;
}

std::optional<Color> color(std::uint32_t hex) {
    return Color{Rgb{static_cast<std::uint8_t>(hex >> 16), static_cast<std::uint8_t>(hex >> 8),
                     static_cast<std::uint8_t>(hex)}};
}

TEST(DefaultStyleSheet, HoldsTheStylesInOrder) {
    const std::vector<std::string> expected = {
        "Normal", "DefaultParagraphFont", "NoSpacing", "Heading1", "Heading2", "Heading3",
        "Heading4", "Heading5", "Heading6", "Heading7", "Heading8", "Heading9", "Title",
        "Subtitle", "SubtleEmphasis", "Emphasis", "IntenseEmphasis", "Strong", "Quote",
        "IntenseQuote", "SubtleReference", "IntenseReference", "BookTitle", "ListParagraph",
        "Hyperlink", "Caption", "Header", "Footer", "FootnoteText", "FootnoteReference",
        "EndnoteText", "EndnoteReference", "TOCHeading", "TOC1", "TOC2", "TOC3", "TOC4", "TOC5",
        "TOC6", "TOC7", "TOC8", "TOC9", "TableGrid", "TableNormal", "PlainTable1",
        "GridTable1Light", "GridTable4AccentBlue", "ListTable3AccentBlue", "GridTable4AccentOrange",
        "ListTable3AccentOrange", "GridTable4AccentGreen", "ListTable3AccentGreen",
        "GridTable4AccentPurple", "ListTable3AccentPurple"};
    std::vector<std::string> ids;
    int paragraph = 0, character = 0, table = 0;
    for (const Style& s : sheet().styles) {
        ids.push_back(s.id);
        paragraph += s.kind == StyleKind::Paragraph;
        character += s.kind == StyleKind::Character;
        table += s.kind == StyleKind::Table;
        EXPECT_TRUE(s.builtin) << s.id;
        EXPECT_FALSE(s.locked || s.is_default) << s.id;
        EXPECT_EQ(s.table.has_value(), s.kind == StyleKind::Table && s.id != "TableNormal") << s.id;
        EXPECT_FALSE(s.para.numbering || s.para.style || s.chr.font_cs || s.chr.font_ea) << s.id;
    }
    EXPECT_EQ(ids, expected);
    EXPECT_EQ(paragraph, 31);
    EXPECT_EQ(character, 11);
    EXPECT_EQ(table, 12);
}

TEST(DefaultStyleSheet, DocumentDefaults) {
    CharProps chr;
    chr.font = "Aptos";
    chr.lang = "en-US";
    chr.size = 12.0f;
    chr.kern = 1.0f;
    EXPECT_EQ(sheet().default_chr, chr);
    ParaProps para;
    para.space_before = 0.0f;
    para.space_after = 8.0f;
    para.line_spacing = LineSpacing{LineSpacing::Multiple{1.15f}};
    para.widow_control = true;
    EXPECT_EQ(sheet().default_para, para);
    EXPECT_TRUE(sheet().default_para_present);
    EXPECT_FALSE(sheet().latent_styles.has_value());
    EXPECT_TRUE(style("Normal").para == ParaProps{});
}

TEST(DefaultStyleSheet, HeadingRows) {
    const Style& h1 = style("Heading1");
    EXPECT_EQ(h1.name, "Heading 1");
    EXPECT_EQ(h1.linked, std::optional<std::string>("Heading1Char"));
    EXPECT_EQ(h1.priority, std::optional<std::uint32_t>(10));
    EXPECT_TRUE(h1.quick);
    EXPECT_EQ(h1.chr.font, std::optional<std::string>("Aptos Display"));
    EXPECT_EQ(h1.chr.color, color(0x0F4761));
    EXPECT_EQ(h1.para.space_before, std::optional<float>(18.0f));
    EXPECT_EQ(h1.para.outline_level, std::optional<std::uint8_t>(0));
    EXPECT_EQ(h1.para.keep_next, std::optional<bool>(true));
    EXPECT_EQ(sheet().get("Heading1Char"), nullptr);

    const Style& h4 = style("Heading4");
    EXPECT_FALSE(h4.quick);
    EXPECT_EQ(h4.chr.italic, std::optional<bool>(true));
    EXPECT_FALSE(style("Heading5").chr.italic.has_value());
    const Style& h9 = style("Heading9");
    EXPECT_EQ(h9.priority, std::optional<std::uint32_t>(18));
    EXPECT_EQ(h9.chr.color, color(0x272727));
    EXPECT_EQ(h9.para.outline_level, std::optional<std::uint8_t>(8));
}

TEST(DefaultStyleSheet, FindsByLowerCaseDisplayName) {
    EXPECT_EQ(sheet().find("heading 1"), sheet().get("Heading1"));
}

TEST(DefaultStyleSheet, NotableRows) {
    EXPECT_EQ(style("TOC1").para.indent_left, std::optional<float>(0.0f));
    EXPECT_EQ(style("TOC9").para.indent_left, std::optional<float>(96.0f));
    EXPECT_FALSE(style("TableNormal").priority.has_value());
    EXPECT_TRUE(style("TableNormal").hidden);
    EXPECT_EQ(style("TableNormal").name, "Normal Table");
    EXPECT_FALSE(style("TableGrid").based_on.has_value());
    EXPECT_EQ(style("TableGrid").priority, std::optional<std::uint32_t>(59));
    for (const char* id : {"Hyperlink", "FootnoteReference", "EndnoteReference"}) {
        EXPECT_FALSE(style(id).quick) << id;
        EXPECT_EQ(style(id).based_on, std::optional<std::string>("DefaultParagraphFont")) << id;
    }
    const Style& quote = style("IntenseQuote");
    ASSERT_TRUE(quote.para.borders.has_value());
    const Border edge{BorderStyle::Single, 0.5f, Rgb{0x0F, 0x47, 0x61}, 10.0f};
    EXPECT_EQ(quote.para.borders->top, std::optional<Border>(edge));
    EXPECT_EQ(quote.para.borders->bottom, std::optional<Border>(edge));
    EXPECT_FALSE(quote.para.borders->left.has_value());
    EXPECT_EQ(quote.para.indent_left, std::optional<float>(43.2f));
    const std::vector<TabStop> tabs = {{234.0f, TabAlign::Center, TabLeader::None},
                                       {468.0f, TabAlign::Right, TabLeader::None}};
    EXPECT_EQ(style("Footer").para.tabs, std::optional<std::vector<TabStop>>(tabs));
}

TEST(DefaultStyleSheet, AccentTableStyles) {
    const Style& grid = style("GridTable4AccentBlue");
    EXPECT_EQ(grid.name, "Grid Table 4 \xE2\x80\x93 Blue");
    EXPECT_EQ(grid.name.size(), 21u);
    ASSERT_TRUE(grid.table.has_value());
    const Border light{BorderStyle::Single, 0.5f, Rgb{0xC1, 0xE4, 0xF5}, 0.0f};
    EXPECT_EQ(grid.table->borders->inside_v, std::optional<Border>(light));
    EXPECT_EQ(grid.table->header_fill, std::optional<Rgb>(Rgb{0x15, 0x60, 0x82}));
    EXPECT_EQ(grid.table->band_fill, std::optional<Rgb>(Rgb{0xC1, 0xE4, 0xF5}));
    EXPECT_EQ(grid.table->header_chr.color, color(0xFFFFFF));
    EXPECT_EQ(grid.table->first_col_chr.bold, std::optional<bool>(true));

    const Style& list = style("ListTable3AccentPurple");
    EXPECT_EQ(list.name, "List Table 3 \xE2\x80\x93 Purple");
    ASSERT_TRUE(list.table.has_value());
    EXPECT_FALSE(list.table->borders->between.has_value());
    EXPECT_TRUE(list.table->first_col_chr.is_empty());
    const Border dark{BorderStyle::Single, 0.5f, Rgb{0x71, 0x2E, 0x8D}, 0.0f};
    EXPECT_EQ(list.table->total_border_top, std::optional<Border>(dark));
    EXPECT_FALSE(list.table->band_fill.has_value());

    EXPECT_FALSE(style("TableGrid").table->borders->top->color.has_value());
}

TEST(DefaultStyleSheet, NormalResolvesToDocumentDefaults) {
    const ResolvedPara rp = sheet().resolve_para(ParaProps{}, nullptr);
    EXPECT_EQ(rp.space_before, 0.0f);
    EXPECT_EQ(rp.space_after, 8.0f);
    EXPECT_EQ(rp.line_spacing, LineSpacing{LineSpacing::Multiple{1.15f}});
    EXPECT_TRUE(rp.widow_control);
    const ResolvedChar rc = sheet().resolve_char(std::nullopt, nullptr, CharProps{});
    EXPECT_EQ(rc.font, "Aptos");
    EXPECT_EQ(rc.size, 12.0f);
    EXPECT_EQ(rc.lang, std::optional<std::string>("en-US"));
    EXPECT_EQ(rc.kern, 1.0f);
}

TEST(DefaultStyleSheet, TocHeadingInheritsHeading1) {
    ParaProps props;
    props.style = "TOCHeading";
    const ResolvedPara rp = sheet().resolve_para(props, nullptr);
    EXPECT_EQ(rp.space_before, 12.0f);
    EXPECT_EQ(rp.space_after, 4.0f);
    EXPECT_TRUE(rp.keep_next && rp.keep_lines);
    EXPECT_FALSE(rp.outline_level.has_value());
    const ResolvedChar rc = sheet().resolve_char(std::string("TOCHeading"), nullptr, CharProps{});
    EXPECT_EQ(rc.font, "Aptos Display");
    EXPECT_EQ(rc.size, 20.0f);
    EXPECT_EQ(rc.color, std::optional<Rgb>(Rgb{0x0F, 0x47, 0x61}));
}

TEST(DefaultStyleSheet, Heading5LeavesItalicToRunStyles) {
    CharProps run;
    run.style = "Emphasis";
    EXPECT_TRUE(sheet().resolve_char(std::string("Heading5"), nullptr, run).italic);
}

TEST(DefaultStyleSheet, CallsAreIndependent) {
    StyleSheet a = default_style_sheet();
    const StyleSheet b = default_style_sheet();
    EXPECT_EQ(a, b);
    a.styles[0].chr.bold = true;
    EXPECT_NE(a, b);
    EXPECT_EQ(b, sheet());
}

}  // namespace
}  // namespace quiltavel::doc::default_styles_test
