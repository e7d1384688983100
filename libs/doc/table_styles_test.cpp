#include "doc/table_styles.hpp"

#include <gtest/gtest.h>

#include <string>

#include "doc/style_sheet.hpp"

namespace quiltavel::doc::table_styles_test {
namespace {

Border line(std::uint8_t shade) {
    return Border{BorderStyle::Single, 0.5f, Rgb{shade, shade, shade}, 0.0f};
}

TableLook look(bool header, bool total, bool bands, bool first, bool last, bool col_bands) {
    return TableLook{header, total, bands, first, last, col_bands};
}

std::uint16_t bits(std::initializer_list<RegionBit> list) {
    std::uint16_t mask = 0;
    for (RegionBit b : list) mask |= region_bit(b);
    return mask;
}

TEST(TableRegionNames, ParseIsExactAndRoundTrips) {
    for (TableRegion r : kAllTableRegions) EXPECT_EQ(parse_table_region(table_region_name(r)), r);
    EXPECT_EQ(parse_table_region("swCell"), TableRegion::SwCell);
    EXPECT_EQ(static_cast<int>(TableRegion::SwCell), 12);
    EXPECT_FALSE(parse_table_region("swcell").has_value());
    EXPECT_FALSE(parse_table_region("SwCell").has_value());
    EXPECT_FALSE(parse_table_region("").has_value());
}

TEST(TableCellRegions, Cases) {
    using B = RegionBit;
    struct Case {
        const char* name;
        TableLook look;
        std::uint32_t band, row, rows, col, span, cols;
        std::uint16_t expected;
    };
    const Case cases[] = {
        {"one row is a header, never a total", look(true, true, true, false, false, false), 1, 0, 1,
         0, 1, 3, bits({B::WholeTable, B::FirstRow})},
        {"one column is a first column, never a last", look(false, false, false, true, true, false),
         1, 0, 3, 0, 1, 1, bits({B::WholeTable, B::FirstCol})},
        {"row 1 after header, band 1", look(true, false, true, false, false, false), 1, 1, 5, 0, 1,
         3, bits({B::WholeTable, B::Band1Horz})},
        {"row 2 after header, band 2", look(true, false, true, false, false, false), 1, 2, 5, 0, 1,
         3, bits({B::WholeTable, B::Band2Horz})},
        {"band size 2: row 2 in band 1", look(true, false, true, false, false, false), 2, 2, 9, 0,
         1, 3, bits({B::WholeTable, B::Band1Horz})},
        {"band size 2: row 3 in band 2", look(true, false, true, false, false, false), 2, 3, 9, 0,
         1, 3, bits({B::WholeTable, B::Band2Horz})},
        {"no header: row 0 in band 1", look(false, false, true, false, false, false), 1, 0, 3, 0, 1,
         3, bits({B::WholeTable, B::Band1Horz})},
        {"band size 0 counts as 1", look(false, false, true, false, false, false), 0, 1, 3, 0, 1, 3,
         bits({B::WholeTable, B::Band2Horz})},
        {"span reaching the end is last column", look(false, false, false, false, true, false), 1, 0,
         3, 3, 2, 5, bits({B::WholeTable, B::LastCol})},
        {"span saturates instead of wrapping", look(false, false, false, false, true, false), 1, 0,
         3, 3, 0xFFFFFFFFu, 5, bits({B::WholeTable, B::LastCol})},
        {"total row is also banded", look(false, true, true, false, false, false), 1, 3, 4, 0, 1, 3,
         bits({B::WholeTable, B::Band2Horz, B::LastRow})},
        {"column bands skip first column", look(false, false, false, true, false, true), 1, 0, 3, 2,
         1, 4, bits({B::WholeTable, B::Band2Vert})},
        {"first column takes no column band", look(false, false, false, true, false, true), 1, 0, 3,
         0, 1, 4, bits({B::WholeTable, B::FirstCol})},
        {"corner ne", look(true, false, false, false, true, false), 1, 0, 3, 2, 1, 3,
         bits({B::WholeTable, B::LastCol, B::FirstRow, B::NeCell})},
        {"corner nw", look(true, false, false, true, false, false), 1, 0, 3, 0, 1, 3,
         bits({B::WholeTable, B::FirstCol, B::FirstRow, B::NwCell})},
        {"corner se", look(false, true, false, false, true, false), 1, 2, 3, 2, 1, 3,
         bits({B::WholeTable, B::LastCol, B::LastRow, B::SeCell})},
        {"corner sw", look(false, true, false, true, false, false), 1, 2, 3, 0, 1, 3,
         bits({B::WholeTable, B::FirstCol, B::LastRow, B::SwCell})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(table_cell_regions(c.look, c.band, c.row, c.rows, c.col, c.span, c.cols),
                  c.expected);
    }
}

TEST(TableStyleParts, LastRowTopEdgeIsKeptApart) {
    TableStyleParts parts;
    PartFormat format;
    format.borders = Borders{};
    format.borders->top = line(1);
    parts.set_region(TableRegion::LastRow, format);
    EXPECT_FALSE(parts.total_borders.has_value());
    EXPECT_EQ(parts.total_border_top, std::optional<Border>(line(1)));
    EXPECT_EQ(parts.region(TableRegion::LastRow).borders, format.borders);

    format.borders->bottom = line(2);
    parts.set_region(TableRegion::LastRow, format);
    ASSERT_TRUE(parts.total_borders.has_value());
    EXPECT_FALSE(parts.total_borders->top.has_value());
    EXPECT_EQ(parts.total_borders->bottom, std::optional<Border>(line(2)));
    EXPECT_EQ(parts.region(TableRegion::LastRow).borders, format.borders);
    EXPECT_TRUE(parts.regions.empty());

    // An own top edge in the other borders wins over the separate one.
    parts.total_borders->top = line(3);
    EXPECT_EQ(parts.region(TableRegion::LastRow).borders->top, std::optional<Border>(line(3)));
}

TEST(TableStyleParts, NamedRegionStoresAlignmentsInRegions) {
    TableStyleParts parts;
    parts.header_fill = Rgb{9, 9, 9};
    parts.header_chr.bold = true;
    PartFormat only_valign;
    only_valign.v_align = VAlign::Bottom;
    parts.set_region(TableRegion::FirstRow, only_valign);
    EXPECT_FALSE(parts.header_fill.has_value());
    EXPECT_TRUE(parts.header_chr.is_empty());
    ASSERT_EQ(parts.regions.size(), 1u);
    EXPECT_EQ(parts.regions.at(TableRegion::FirstRow), only_valign);
    EXPECT_EQ(parts.region(TableRegion::FirstRow), only_valign);

    // What the entry says about the named fields is ignored for named regions.
    parts.regions[TableRegion::FirstRow].fill = Rgb{1, 1, 1};
    EXPECT_FALSE(parts.region(TableRegion::FirstRow).fill.has_value());
}

TEST(TableStyleParts, OtherRegionsLiveWhollyInRegions) {
    TableStyleParts parts;
    PartFormat format;
    format.fill = Rgb{4, 5, 6};
    format.chr.italic = true;
    format.align = Align::Right;
    parts.set_region(TableRegion::Band2Horz, format);
    EXPECT_EQ(parts.region(TableRegion::Band2Horz), format);
    parts.set_region(TableRegion::Band2Horz, PartFormat{});
    EXPECT_TRUE(parts.regions.empty());
    EXPECT_TRUE(parts.is_empty());
}

TEST(TableStyleParts, WholeTableKeepsOnlyFillAndBorders) {
    TableStyleParts parts;
    PartFormat format;
    format.chr.bold = true;
    format.align = Align::Center;
    format.fill = Rgb{7, 7, 7};
    format.v_align = VAlign::Center;
    parts.set_region(TableRegion::WholeTable, format);
    EXPECT_EQ(parts.fill, format.fill);
    const PartFormat back = parts.region(TableRegion::WholeTable);
    EXPECT_TRUE(back.chr.is_empty());
    EXPECT_FALSE(back.align.has_value());
    EXPECT_EQ(back.v_align, std::optional<VAlign>(VAlign::Center));
}

TEST(TableStyleParts, OverlayMergesBorderEdgesAndRegions) {
    TableStyleParts target;
    target.header_borders = Borders{};
    target.header_borders->top = line(1);
    target.band_size = 2;
    target.regions[TableRegion::NeCell].fill = Rgb{1, 1, 1};
    target.regions[TableRegion::NeCell].chr.bold = true;

    TableStyleParts source;
    source.header_borders = Borders{};
    source.header_borders->bottom = line(2);
    source.fill = Rgb{3, 3, 3};
    source.regions[TableRegion::NeCell].chr.italic = true;
    source.regions[TableRegion::SwCell].align = Align::Right;

    target.overlay(source);
    EXPECT_EQ(target.header_borders->top, std::optional<Border>(line(1)));
    EXPECT_EQ(target.header_borders->bottom, std::optional<Border>(line(2)));
    EXPECT_EQ(target.band_size, std::optional<std::uint32_t>(2));
    EXPECT_EQ(target.fill, source.fill);
    const PartFormat& ne = target.regions.at(TableRegion::NeCell);
    EXPECT_EQ(ne.fill, std::optional<Rgb>(Rgb{1, 1, 1}));
    EXPECT_EQ(ne.chr.bold, std::optional<bool>(true));
    EXPECT_EQ(ne.chr.italic, std::optional<bool>(true));
    EXPECT_EQ(target.regions.at(TableRegion::SwCell).align, std::optional<Align>(Align::Right));
}

TEST(TableStyleRegions, StyleRegionFormatIncludesOwnFormattingForWholeTable) {
    Style style;
    style.kind = StyleKind::Table;
    style.chr.bold = true;
    style.para.align = Align::Center;
    PartFormat whole = style.region_format(TableRegion::WholeTable);
    EXPECT_EQ(whole.chr, style.chr);
    EXPECT_EQ(whole.align, std::optional<Align>(Align::Center));

    // Clearing every region leaves no parts and no own formatting.
    style.table = TableStyleParts{};
    style.table->header_fill = Rgb{1, 2, 3};
    style.table->regions[TableRegion::SeCell].fill = Rgb{3, 2, 1};
    for (TableRegion r : kAllTableRegions) style.set_region_format(r, PartFormat{});
    EXPECT_FALSE(style.table.has_value());
    EXPECT_TRUE(style.chr.is_empty());
    EXPECT_FALSE(style.para.align.has_value());

    // Margins and band size are never touched by region writes.
    style.table = TableStyleParts{};
    style.table->band_size = 3;
    style.set_region_format(TableRegion::FirstRow, PartFormat{});
    ASSERT_TRUE(style.table.has_value());
    EXPECT_EQ(style.table->band_size, std::optional<std::uint32_t>(3));
}

TEST(TableStyleResolution, LayersOnlyTableStylesOfTheChain) {
    StyleSheet sheet;
    Style base;
    base.id = "Base";
    base.kind = StyleKind::Table;
    base.chr.bold = true;
    base.chr.style = "X";
    base.table = TableStyleParts{};
    base.table->fill = Rgb{1, 1, 1};
    base.table->band_size = 2;
    Style middle;
    middle.id = "Middle";
    middle.kind = StyleKind::Paragraph;
    middle.based_on = "Base";
    middle.chr.italic = true;
    Style top;
    top.id = "Top";
    top.kind = StyleKind::Table;
    top.based_on = "Middle";
    top.para.align = Align::Right;
    top.table = TableStyleParts{};
    top.table->fill = Rgb{2, 2, 2};
    sheet.styles = {base, middle, top};

    const auto resolved = sheet.resolve_table_style("Top");
    ASSERT_TRUE(resolved.has_value());
    EXPECT_EQ(resolved->chr.bold, std::optional<bool>(true));
    EXPECT_FALSE(resolved->chr.italic.has_value());
    EXPECT_FALSE(resolved->chr.style.has_value());
    EXPECT_EQ(resolved->para.align, std::optional<Align>(Align::Right));
    EXPECT_EQ(resolved->parts.fill, std::optional<Rgb>(Rgb{2, 2, 2}));
    EXPECT_EQ(resolved->parts.band_size, std::optional<std::uint32_t>(2));

    EXPECT_FALSE(sheet.resolve_table_style("Middle").has_value());
    EXPECT_FALSE(sheet.resolve_table_style("Missing").has_value());
}

}  // namespace
}  // namespace quiltavel::doc::table_styles_test
