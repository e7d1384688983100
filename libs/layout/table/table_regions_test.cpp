#include "layout/table/table_regions.hpp"

#include <gtest/gtest.h>

namespace quiltavel::layout::table_regions_test {
namespace {

using doc::TableRegion;

doc::Border line(float width, doc::BorderStyle style = doc::BorderStyle::Single) {
    return doc::Border{style, width, std::nullopt, 0.0f};
}

RegionSet bits(std::initializer_list<TableRegion> regions) {
    RegionSet set = 0;
    for (TableRegion r : regions) set |= region_set_bit(r);
    return set;
}

TEST(RegionSet, RegionNumbersMapToLayerBits) {
    EXPECT_EQ(region_set_bit(TableRegion::WholeTable), 1u << 0);
    EXPECT_EQ(region_set_bit(TableRegion::FirstRow), 1u << 7);
    EXPECT_EQ(region_set_bit(TableRegion::Band1Vert), 1u << 1);
    EXPECT_EQ(region_set_bit(TableRegion::SwCell), 1u << 12);
}

TEST(RegionSet, BandedColumnsSkipTheFirstColumn) {
    doc::TableLook look;
    look.banded_columns = true;
    EXPECT_EQ(cell_region_set(look, std::nullopt, 0, 2, 0, 1, 2), bits({TableRegion::WholeTable, TableRegion::Band1Vert}));
    EXPECT_EQ(cell_region_set(look, std::nullopt, 0, 2, 1, 1, 2), bits({TableRegion::WholeTable, TableRegion::Band2Vert}));
    look.first_column = true;
    EXPECT_EQ(cell_region_set(look, std::nullopt, 0, 2, 0, 1, 2), bits({TableRegion::WholeTable, TableRegion::FirstCol}));
    EXPECT_EQ(cell_region_set(look, std::nullopt, 0, 2, 1, 1, 2), bits({TableRegion::WholeTable, TableRegion::Band1Vert}));
}

TEST(RegionSet, RowBandsFollowTheBandSize) {
    doc::TableLook look;
    look.banded_rows = true;
    look.header_row = true;
    const auto band = [&](std::size_t row, std::optional<std::uint32_t> size) {
        return cell_region_set(look, size, row, 10, 0, 1, 1) &
               (region_set_bit(TableRegion::Band1Horz) | region_set_bit(TableRegion::Band2Horz));
    };
    EXPECT_EQ(band(0, 3u), 0u);  // the header row has no band
    for (std::size_t r = 1; r <= 3; ++r) EXPECT_EQ(band(r, 3u), region_set_bit(TableRegion::Band1Horz)) << r;
    for (std::size_t r = 4; r <= 6; ++r) EXPECT_EQ(band(r, 3u), region_set_bit(TableRegion::Band2Horz)) << r;
    EXPECT_EQ(band(2, 0u), region_set_bit(TableRegion::Band2Horz));   // 0 counts as 1
    EXPECT_EQ(band(999, 5000u), region_set_bit(TableRegion::Band1Horz));  // capped at 1000
}

TEST(RegionSet, LastRowAndColumnNeedTwo) {
    doc::TableLook look;
    look.total_row = true;
    look.last_column = true;
    look.header_row = true;
    look.first_column = true;
    EXPECT_EQ(cell_region_set(look, std::nullopt, 0, 1, 0, 1, 1),
              bits({TableRegion::WholeTable, TableRegion::FirstRow, TableRegion::FirstCol, TableRegion::NwCell}));
    EXPECT_EQ(cell_region_set(look, std::nullopt, 1, 2, 1, 1, 2),
              bits({TableRegion::WholeTable, TableRegion::LastRow, TableRegion::LastCol, TableRegion::SeCell}));
}

TEST(RegionBordersOfCell, ColumnRegionsUseBetweenInsideTheTable) {
    RegionFormat format;
    doc::Borders b;
    b.top = line(1);
    b.bottom = line(2);
    b.between = line(3);
    format.borders.push_back({TableRegion::FirstCol, b});
    const CellBorders first = region_cell_borders(format, CellPlace{true, false, true, false});
    EXPECT_EQ(first.top, line(1));
    EXPECT_EQ(first.bottom, line(3));
    const CellBorders last = region_cell_borders(format, CellPlace{false, true, true, false});
    EXPECT_EQ(last.top, line(3));
    EXPECT_EQ(last.bottom, line(2));
}

TEST(RegionBordersOfCell, RowRegionsUseInsideVBetweenCells) {
    RegionFormat format;
    doc::Borders b;
    b.left = line(1);
    b.right = line(2);
    b.inside_v = line(3);
    format.borders.push_back({TableRegion::FirstRow, b});
    const CellBorders middle = region_cell_borders(format, CellPlace{true, false, false, false});
    EXPECT_EQ(middle.left, line(3));
    EXPECT_EQ(middle.right, line(3));
    const CellBorders edges = region_cell_borders(format, CellPlace{true, false, true, true});
    EXPECT_EQ(edges.left, line(1));
    EXPECT_EQ(edges.right, line(2));
}

TEST(ResolvedBorders, FirstPresentLayerWins) {
    doc::Borders level;
    level.top = line(1);
    level.between = line(2);
    level.left = line(3);
    level.inside_v = line(4);
    CellBorders regions;
    regions.bottom = line(5);
    doc::Borders own;
    own.top = line(0, doc::BorderStyle::None);  // present: hides the layers below
    doc::Borders exceptions;
    exceptions.inside_v = line(6);
    const CellBorders r =
        resolve_cell_borders(own, exceptions, regions, level, CellPlace{true, false, true, false}, false);
    EXPECT_EQ(r.top, line(0, doc::BorderStyle::None));
    EXPECT_EQ(r.bottom, line(5));
    EXPECT_EQ(r.left, line(3));
    EXPECT_EQ(r.right, line(6));
    const CellBorders inner =
        resolve_cell_borders(std::nullopt, std::nullopt, CellBorders{}, level, CellPlace{false, false, false, false}, false);
    EXPECT_EQ(inner.top, line(2));
    EXPECT_EQ(inner.left, line(4));
}

TEST(ResolvedBorders, VisualBidiExchangesLeftAndRight) {
    doc::Borders own;
    own.left = doc::Border{doc::BorderStyle::Single, 1.0f, doc::Rgb{255, 0, 0}, 0.0f};
    const CellBorders r =
        resolve_cell_borders(own, std::nullopt, CellBorders{}, doc::Borders{}, CellPlace{}, true);
    EXPECT_FALSE(r.left.has_value());
    ASSERT_TRUE(r.right.has_value());
    EXPECT_EQ(r.right->color, (doc::Rgb{255, 0, 0}));
}

TEST(BorderLines, OrderAndCornerExtension) {
    CellBorders b;
    b.top = line(2);
    b.bottom = line(1);
    b.left = line(4);
    b.right = line(20);
    const auto lines = cell_border_lines(b, 10.0f, 50.0f, 30.0f, false, false);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_FLOAT_EQ(lines[0].x0, 8.0f);    // half the left width
    EXPECT_FLOAT_EQ(lines[0].x1, 70.0f);   // half the right width, not capped
    EXPECT_FLOAT_EQ(lines[1].y0, 30.0f);
    EXPECT_FLOAT_EQ(lines[2].x0, 10.0f);
    EXPECT_FLOAT_EQ(lines[3].x0, 60.0f);
    EXPECT_EQ(lines[3].border.width, 20.0f);
    EXPECT_FLOAT_EQ(border_thickness(b.right), 12.0f);
    const auto covered = cell_border_lines(b, 10.0f, 50.0f, 30.0f, true, true);
    ASSERT_EQ(covered.size(), 2u);  // left and right only
    EXPECT_FLOAT_EQ(covered[0].x0, 10.0f);
}

TEST(BorderLines, NoneAndZeroWidthNeverDraw) {
    EXPECT_FALSE(border_draws(line(0)));
    EXPECT_FALSE(border_draws(line(3, doc::BorderStyle::None)));
    EXPECT_FLOAT_EQ(border_thickness(line(3, doc::BorderStyle::None)), 0.0f);
    EXPECT_TRUE(border_draws(line(0.25f)));
}

TEST(RegionFormatOfSet, FillAndAlignmentFromLaterRegions) {
    doc::ResolvedTableStyle style;
    style.parts.fill = doc::Rgb{1, 1, 1};
    style.parts.header_fill = doc::Rgb{2, 2, 2};
    doc::Borders header_borders;
    header_borders.bottom = line(1);
    style.parts.header_borders = header_borders;
    doc::Borders table_borders;
    table_borders.top = line(9);
    style.parts.borders = table_borders;
    doc::PartFormat nw;
    nw.v_align = doc::VAlign::Bottom;
    style.parts.regions[TableRegion::NwCell] = nw;

    RegionFormatCache cache;
    const RegionFormat& whole = cache.get(style, bits({TableRegion::WholeTable}));
    EXPECT_EQ(whole.fill, (doc::Rgb{1, 1, 1}));
    EXPECT_TRUE(whole.borders.empty());  // the whole table's borders are the table level
    const RegionFormat& corner =
        cache.get(style, bits({TableRegion::WholeTable, TableRegion::FirstRow, TableRegion::NwCell}));
    EXPECT_EQ(corner.fill, (doc::Rgb{2, 2, 2}));
    EXPECT_EQ(corner.valign, doc::VAlign::Bottom);
    ASSERT_EQ(corner.borders.size(), 1u);
    EXPECT_EQ(corner.borders[0].region, TableRegion::FirstRow);
    EXPECT_EQ(table_level_borders(doc::TableProps{}, &style).top, line(9));
}

}  // namespace
}  // namespace quiltavel::layout::table_regions_test
