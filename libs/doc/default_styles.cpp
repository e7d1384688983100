// The style sheet every new document starts with: body text in Aptos 12 pt,
// headings and titles in a dark blue, and table styles in four accent colours.
// The styles are data: each table below holds one row per style (or per
// level or accent), and small builders turn rows into Style records.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "doc/style_sheet.hpp"

namespace quiltavel::doc {

namespace {

constexpr const char* kBodyFont = "Aptos";
constexpr const char* kHeadingFont = "Aptos Display";
constexpr std::uint32_t kDarkBlue = 0x0F4761;

Rgb rgb(std::uint32_t hex) {
    return Rgb{static_cast<std::uint8_t>(hex >> 16), static_cast<std::uint8_t>(hex >> 8),
               static_cast<std::uint8_t>(hex)};
}

LineSpacing single_spacing() { return LineSpacing{LineSpacing::Multiple{1.0f}}; }

// The paragraph formatting a row of the tables below may set; unset fields stay unset.
struct ParaSpec {
    std::optional<float> space_before = std::nullopt;
    std::optional<float> space_after = std::nullopt;
    std::optional<float> line_multiple = std::nullopt;
    std::optional<float> indent_left = std::nullopt;
    std::optional<float> indent_right = std::nullopt;
    std::optional<Align> align = std::nullopt;
    bool contextual_spacing = false;
    bool keep_together = false;  // keep_next and keep_lines
    std::optional<std::uint8_t> outline_level = std::nullopt;
    std::optional<std::uint32_t> top_bottom_border = std::nullopt;  // colour of 0.5 pt single top and bottom borders
    bool header_footer_tabs = false;
};

// The character formatting a row may set; flags named in a row are set to true.
struct CharSpec {
    const char* font = nullptr;
    std::optional<float> size = std::nullopt;
    std::optional<float> spacing = std::nullopt;
    std::optional<float> kern = std::nullopt;
    std::optional<std::uint32_t> color = std::nullopt;
    bool bold = false;
    bool italic = false;
    bool small_caps = false;
    std::optional<Underline> underline = std::nullopt;
    std::optional<VertAlign> vert_align = std::nullopt;
};

ParaProps to_para(const ParaSpec& spec) {
    ParaProps p;
    p.space_before = spec.space_before;
    p.space_after = spec.space_after;
    if (spec.line_multiple) p.line_spacing = LineSpacing{LineSpacing::Multiple{*spec.line_multiple}};
    p.indent_left = spec.indent_left;
    p.indent_right = spec.indent_right;
    p.align = spec.align;
    if (spec.contextual_spacing) p.contextual_spacing = true;
    if (spec.keep_together) {
        p.keep_next = true;
        p.keep_lines = true;
    }
    p.outline_level = spec.outline_level;
    if (spec.top_bottom_border) {
        const Border line{BorderStyle::Single, 0.5f, rgb(*spec.top_bottom_border), 10.0f};
        Borders borders;
        borders.top = line;
        borders.bottom = line;
        p.borders = borders;
    }
    if (spec.header_footer_tabs) {
        p.tabs = std::vector<TabStop>{{234.0f, TabAlign::Center, TabLeader::None},
                                      {468.0f, TabAlign::Right, TabLeader::None}};
    }
    return p;
}

CharProps to_char(const CharSpec& spec) {
    CharProps c;
    if (spec.font) c.font = spec.font;
    c.size = spec.size;
    c.spacing = spec.spacing;
    c.kern = spec.kern;
    if (spec.color) c.color = Color{rgb(*spec.color)};
    if (spec.bold) c.bold = true;
    if (spec.italic) c.italic = true;
    if (spec.small_caps) c.small_caps = true;
    c.underline = spec.underline;
    c.vert_align = spec.vert_align;
    return c;
}

// One named style of the sheet. Character styles based on "DefaultParagraphFont"
// go through Style::builtin_character; the others are built field by field.
struct StyleRow {
    const char* id;
    const char* name;
    StyleKind kind;
    const char* based_on;
    const char* next;
    std::optional<std::uint32_t> priority;
    bool quick;
    bool hidden;
    ParaSpec para;
    CharSpec chr;
};

Style make_style(const StyleRow& row) {
    Style s;
    if (row.kind == StyleKind::Character && row.based_on != nullptr &&
        std::string_view(row.based_on) == "DefaultParagraphFont") {
        s = Style::builtin_character(row.id, row.name, row.priority.value_or(0), to_char(row.chr));
    } else {
        s.id = row.id;
        s.name = row.name;
        s.kind = row.kind;
        if (row.based_on) s.based_on = row.based_on;
        s.para = to_para(row.para);
        s.chr = to_char(row.chr);
        s.priority = row.priority;
        s.builtin = true;
    }
    if (row.next) s.next = row.next;
    s.quick = row.quick;
    s.hidden = row.hidden;
    return s;
}

constexpr StyleKind P = StyleKind::Paragraph;
constexpr StyleKind C = StyleKind::Character;
constexpr const char* kDpf = "DefaultParagraphFont";
constexpr const char* kNormal = "Normal";

// Positions 1 to 3.
constexpr std::array<StyleRow, 3> kLeadingStyles = {{
    {"Normal", "Normal", P, nullptr, nullptr, 0, true, false, {}, {}},
    {"DefaultParagraphFont", "Default Paragraph Font", C, nullptr, nullptr, 1, false, true, {}, {}},
    {"NoSpacing", "No Spacing", P, kNormal, nullptr, 1, true, false,
     {.space_after = 0.0f, .line_multiple = 1.0f}, {}},
}};

// Positions 4 to 12, one row per heading level.
struct HeadingRow {
    const char* font;
    float size;
    float space_before;
    float space_after;
    bool italic;
    std::uint32_t color;
};

constexpr std::array<HeadingRow, 9> kHeadings = {{
    {kHeadingFont, 20.0f, 18.0f, 4.0f, false, kDarkBlue},
    {kHeadingFont, 16.0f, 8.0f, 4.0f, false, kDarkBlue},
    {kBodyFont, 14.0f, 8.0f, 4.0f, false, kDarkBlue},
    {kBodyFont, 12.0f, 4.0f, 2.0f, true, kDarkBlue},
    {kBodyFont, 12.0f, 4.0f, 2.0f, false, kDarkBlue},
    {kBodyFont, 12.0f, 2.0f, 0.0f, true, 0x595959},
    {kBodyFont, 12.0f, 2.0f, 0.0f, false, 0x595959},
    {kBodyFont, 12.0f, 0.0f, 0.0f, true, 0x272727},
    {kBodyFont, 12.0f, 0.0f, 0.0f, false, 0x272727},
}};

// Positions 13 to 33.
constexpr ParaSpec kNoteText = {.space_after = 0.0f, .line_multiple = 1.0f};
constexpr ParaSpec kHeaderFooter = {.space_after = 0.0f, .line_multiple = 1.0f, .header_footer_tabs = true};

constexpr std::array<StyleRow, 21> kMiddleStyles = {{
    {"Title", "Title", P, kNormal, kNormal, 10, true, false,
     {.space_after = 4.0f, .line_multiple = 1.0f, .contextual_spacing = true},
     {.font = kHeadingFont, .size = 28.0f, .spacing = -0.5f, .kern = 14.0f}},
    {"Subtitle", "Subtitle", P, kNormal, kNormal, 11, true, false, {},
     {.size = 14.0f, .spacing = 0.75f, .color = 0x595959}},
    {"SubtleEmphasis", "Subtle Emphasis", C, kDpf, nullptr, 19, true, false, {},
     {.color = 0x404040, .italic = true}},
    {"Emphasis", "Emphasis", C, kDpf, nullptr, 20, true, false, {}, {.italic = true}},
    {"IntenseEmphasis", "Intense Emphasis", C, kDpf, nullptr, 21, true, false, {},
     {.color = kDarkBlue, .italic = true}},
    {"Strong", "Strong", C, kDpf, nullptr, 22, true, false, {}, {.bold = true}},
    {"Quote", "Quote", P, kNormal, kNormal, 29, true, false,
     {.space_before = 8.0f, .align = Align::Center}, {.color = 0x404040, .italic = true}},
    {"IntenseQuote", "Intense Quote", P, kNormal, kNormal, 30, true, false,
     {.space_before = 18.0f, .space_after = 18.0f, .indent_left = 43.2f, .indent_right = 43.2f,
      .align = Align::Center, .top_bottom_border = kDarkBlue},
     {.color = kDarkBlue, .italic = true}},
    {"SubtleReference", "Subtle Reference", C, kDpf, nullptr, 31, true, false, {},
     {.color = 0x5A5A5A, .small_caps = true}},
    {"IntenseReference", "Intense Reference", C, kDpf, nullptr, 32, true, false, {},
     {.spacing = 0.25f, .color = kDarkBlue, .bold = true, .small_caps = true}},
    {"BookTitle", "Book Title", C, kDpf, nullptr, 33, true, false, {},
     {.spacing = 0.25f, .bold = true, .italic = true}},
    {"ListParagraph", "List Paragraph", P, kNormal, nullptr, 34, true, false,
     {.indent_left = 36.0f, .contextual_spacing = true}, {}},
    {"Hyperlink", "Hyperlink", C, kDpf, nullptr, 99, false, false, {},
     {.color = 0x467886, .underline = Underline::Single}},
    {"Caption", "Caption", P, kNormal, kNormal, 35, false, false,
     {.space_after = 10.0f, .line_multiple = 1.0f}, {.size = 9.0f, .color = 0x0E2841, .italic = true}},
    {"Header", "Header", P, kNormal, nullptr, 99, false, false, kHeaderFooter, {}},
    {"Footer", "Footer", P, kNormal, nullptr, 99, false, false, kHeaderFooter, {}},
    {"FootnoteText", "Footnote Text", P, kNormal, nullptr, 99, false, false, kNoteText,
     {.size = 10.0f}},
    {"FootnoteReference", "Footnote Reference", C, kDpf, nullptr, 99, false, false, {},
     {.vert_align = VertAlign::Superscript}},
    {"EndnoteText", "Endnote Text", P, kNormal, nullptr, 99, false, false, kNoteText,
     {.size = 10.0f}},
    {"EndnoteReference", "Endnote Reference", C, kDpf, nullptr, 99, false, false, {},
     {.vert_align = VertAlign::Superscript}},
    {"TOCHeading", "TOC Heading", P, "Heading1", kNormal, 39, false, false,
     {.space_before = 12.0f, .outline_level = 9}, {}},
}};

// Table styles: which fields of the parts each one sets. Every border is a
// 0.5 pt single line with no space.
struct TableRow {
    const char* id;
    const char* name;
    bool outer_borders_only;                // else all six edges
    std::optional<std::uint32_t> border_color;
    bool header_bold;
    std::optional<std::uint32_t> header_color;
    bool first_col_bold;
    std::optional<std::uint32_t> total_top_color;  // sets totalBorderTop
    std::optional<std::uint32_t> header_fill;
    std::optional<std::uint32_t> band_fill;
};

Border table_line(std::optional<std::uint32_t> color) {
    Border line{BorderStyle::Single, 0.5f, std::nullopt, 0.0f};
    if (color) line.color = rgb(*color);
    return line;
}

TableStyleParts to_parts(const TableRow& row) {
    TableStyleParts parts;
    const Border line = table_line(row.border_color);
    Borders borders;
    borders.top = borders.left = borders.bottom = borders.right = line;
    if (!row.outer_borders_only) borders.between = borders.inside_v = line;
    parts.borders = borders;
    if (row.header_bold) parts.header_chr.bold = true;
    if (row.header_color) parts.header_chr.color = Color{rgb(*row.header_color)};
    if (row.first_col_bold) parts.first_col_chr.bold = true;
    if (row.total_top_color) parts.total_border_top = table_line(row.total_top_color);
    if (row.header_fill) parts.header_fill = rgb(*row.header_fill);
    if (row.band_fill) parts.band_fill = rgb(*row.band_fill);
    return parts;
}

constexpr TableRow kTableGrid = {"TableGrid", "Table Grid", false, std::nullopt, false, std::nullopt,
                             false, std::nullopt, std::nullopt, std::nullopt};

// Positions 45 and 46.
constexpr std::array<TableRow, 2> kPlainTables = {{
    {"PlainTable1", "Plain Table 1", false, 0xBFBFBF, true, std::nullopt, true, std::nullopt,
     std::nullopt, 0xF2F2F2},
    {"GridTable1Light", "Grid Table 1 Light", false, 0x999999, true, std::nullopt, true,
     std::nullopt, std::nullopt, std::nullopt},
}};

// Positions 47 to 54: a grid and a list style per accent.
struct Accent {
    const char* word;
    std::uint32_t dark;
    std::uint32_t light;
};

constexpr std::array<Accent, 4> kAccents = {{
    {"Blue", 0x156082, 0xC1E4F5},
    {"Orange", 0xE97132, 0xFBE2D5},
    {"Green", 0x196B24, 0xC1F0C8},
    {"Purple", 0x712E8D, 0xE5D2EE},
}};

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::string_view kEnDash = " \u2013 ";

void append_table_styles(std::vector<Style>& styles) {
    Style grid;
    grid.id = kTableGrid.id;
    grid.name = kTableGrid.name;
    grid.kind = StyleKind::Table;
    grid.para.space_after = 0.0f;
    grid.para.line_spacing = single_spacing();
    grid.priority = 59;
    grid.builtin = true;
    grid.table = to_parts(kTableGrid);
    styles.push_back(std::move(grid));

    Style normal_table;
    normal_table.id = "TableNormal";
    normal_table.name = "Normal Table";
    normal_table.kind = StyleKind::Table;
    normal_table.hidden = true;
    normal_table.builtin = true;
    styles.push_back(std::move(normal_table));

    for (const TableRow& row : kPlainTables) {
        styles.push_back(Style::builtin_table(row.id, row.name, to_parts(row)));
    }
    for (const Accent& accent : kAccents) {
        const TableRow grid_row = {nullptr, nullptr, false, accent.light, true, kWhite,
                                   true, std::nullopt, accent.dark, accent.light};
        const TableRow list_row = {nullptr, nullptr, true, accent.dark, true, kWhite,
                                   false, accent.dark, accent.dark, std::nullopt};
        styles.push_back(Style::builtin_table(std::string("GridTable4Accent") + accent.word,
                                              std::string("Grid Table 4") + std::string(kEnDash) +
                                                  accent.word,
                                              to_parts(grid_row)));
        styles.push_back(Style::builtin_table(std::string("ListTable3Accent") + accent.word,
                                              std::string("List Table 3") + std::string(kEnDash) +
                                                  accent.word,
                                              to_parts(list_row)));
    }
}

void append_headings(std::vector<Style>& styles) {
    for (std::size_t i = 0; i < kHeadings.size(); ++i) {
        const HeadingRow& h = kHeadings[i];
        const std::string n = std::to_string(i + 1);
        Style s;
        s.id = "Heading" + n;
        s.name = "Heading " + n;
        s.kind = StyleKind::Paragraph;
        s.based_on = kNormal;
        s.next = kNormal;
        s.linked = "Heading" + n + "Char";
        s.para = to_para({.space_before = h.space_before,
                          .space_after = h.space_after,
                          .keep_together = true,
                          .outline_level = static_cast<std::uint8_t>(i)});
        s.chr = to_char({.font = h.font, .size = h.size, .color = h.color, .italic = h.italic});
        s.priority = static_cast<std::uint32_t>(10 + i);
        s.quick = i < 3;
        s.builtin = true;
        styles.push_back(std::move(s));
    }
}

void append_toc_levels(std::vector<Style>& styles) {
    for (int n = 1; n <= 9; ++n) {
        Style s;
        s.id = "TOC" + std::to_string(n);
        s.name = "TOC " + std::to_string(n);
        s.kind = StyleKind::Paragraph;
        s.based_on = kNormal;
        s.next = kNormal;
        s.para.indent_left = 12.0f * static_cast<float>(n - 1);
        s.para.space_after = 5.0f;
        s.priority = 39;
        s.builtin = true;
        styles.push_back(std::move(s));
    }
}

}  // namespace

StyleSheet default_style_sheet() {
    StyleSheet sheet;
    sheet.default_chr.font = kBodyFont;
    sheet.default_chr.lang = "en-US";
    sheet.default_chr.size = 12.0f;
    sheet.default_chr.kern = 1.0f;
    sheet.default_para.space_before = 0.0f;
    sheet.default_para.space_after = 8.0f;
    sheet.default_para.line_spacing = LineSpacing{LineSpacing::Multiple{1.15f}};
    sheet.default_para.widow_control = true;
    sheet.default_para_present = true;

    std::vector<Style>& styles = sheet.styles;
    styles.reserve(54);
    for (const StyleRow& row : kLeadingStyles) styles.push_back(make_style(row));
    append_headings(styles);
    for (const StyleRow& row : kMiddleStyles) styles.push_back(make_style(row));
    append_toc_levels(styles);
    append_table_styles(styles);
    return sheet;
}

}  // namespace quiltavel::doc
