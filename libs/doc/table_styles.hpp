#pragma once

// Conditional formatting of table styles: the thirteen regions of a table,
// the formatting of one region, the record a table style keeps them in, and
// the rule that decides which regions format a given cell.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>

#include "doc/border.hpp"
#include "doc/char_props.hpp"
#include "doc/color.hpp"
#include "doc/para_props.hpp"
#include "doc/table_props.hpp"

namespace quiltavel::doc {

// The regions of a table that a table style formats. The values are stored
// in files and the JSON form; keep the order.
enum class TableRegion : std::uint8_t {
    WholeTable,
    FirstRow,
    LastRow,
    FirstCol,
    LastCol,
    Band1Vert,
    Band2Vert,
    Band1Horz,
    Band2Horz,
    NeCell,
    NwCell,
    SeCell,
    SwCell,
};

inline constexpr std::size_t kTableRegionCount = 13;

// Every region, in value order.
inline constexpr std::array<TableRegion, kTableRegionCount> kAllTableRegions = {
    TableRegion::WholeTable, TableRegion::FirstRow,  TableRegion::LastRow,   TableRegion::FirstCol,
    TableRegion::LastCol,    TableRegion::Band1Vert, TableRegion::Band2Vert, TableRegion::Band1Horz,
    TableRegion::Band2Horz,  TableRegion::NeCell,    TableRegion::NwCell,    TableRegion::SeCell,
    TableRegion::SwCell,
};

// The file and JSON name of a region ("wholeTable", "band1Horz", ...).
std::string_view table_region_name(TableRegion region);

// The region whose name equals `name` exactly (case-sensitive); none otherwise.
std::optional<TableRegion> parse_table_region(std::string_view name);

// The formatting that a table style gives one region.
struct PartFormat {
    CharProps chr;
    std::optional<Rgb> fill;
    std::optional<Borders> borders;
    std::optional<Align> align;
    std::optional<VAlign> v_align;

    bool is_empty() const;

    // Layers `source` over this record: `chr` by character overlay, `fill`,
    // `align` and `v_align` when the source sets them, borders edge by edge.
    void overlay(const PartFormat& source);

    bool operator==(const PartFormat&) const;
};

// Layers one optional border set over another: an unset source keeps the
// target, an unset target takes the source, otherwise each edge the source
// sets replaces the target's edge.
void overlay_border_set(std::optional<Borders>& target, const std::optional<Borders>& source);

// Cell margins a table style gives its tables: top, left, bottom, right (points).
using CellMargins = std::array<float, 4>;

// The conditional formatting of a table style. Seven regions have named
// fields; the alignments of those seven and all of the other six regions
// live in `regions`.
struct TableStyleParts {
    std::optional<Borders> borders;
    std::optional<Rgb> fill;
    std::optional<CellMargins> cell_margins;
    std::optional<Rgb> header_fill;
    CharProps header_chr;
    std::optional<Borders> header_borders;
    std::optional<Rgb> band_fill;
    CharProps band_chr;
    std::optional<Borders> band_borders;
    std::optional<std::uint32_t> band_size;
    CharProps first_col_chr;
    CharProps total_chr;
    std::optional<Border> total_border_top;
    std::optional<Rgb> first_col_fill;
    std::optional<Borders> first_col_borders;
    std::optional<Rgb> last_col_fill;
    CharProps last_col_chr;
    std::optional<Borders> last_col_borders;
    std::optional<Rgb> total_fill;
    std::optional<Borders> total_borders;
    std::optional<Rgb> col_band_fill;
    CharProps col_band_chr;
    std::optional<Borders> col_band_borders;
    std::map<TableRegion, PartFormat> regions;

    bool is_empty() const;

    // The formatting stored for `region`, as a new record.
    PartFormat region(TableRegion region) const;

    // Stores `format` as the formatting of `region`; the inverse of region().
    // The whole table's character formatting and alignment are not kept here.
    void set_region(TableRegion region, PartFormat format);

    // Layers `source` over these parts field by field and region by region.
    void overlay(const TableStyleParts& source);

    bool operator==(const TableStyleParts&) const;
};

// A table style resolved along its based-on chain.
struct ResolvedTableStyle {
    ParaProps para;
    CharProps chr;
    TableStyleParts parts;

    bool operator==(const ResolvedTableStyle&) const;
};

// Bits of a region mask, in the order regions are layered (lowest first).
enum class RegionBit : std::uint8_t {
    WholeTable = 0,
    Band1Vert = 1,
    Band2Vert = 2,
    Band1Horz = 3,
    Band2Horz = 4,
    FirstCol = 5,
    LastCol = 6,
    FirstRow = 7,
    LastRow = 8,
    NeCell = 9,
    NwCell = 10,
    SeCell = 11,
    SwCell = 12,
};

// The regions in the order a cell's formatting layers them: region of bit n at index n.
inline constexpr std::array<TableRegion, kTableRegionCount> kRegionLayerOrder = {
    TableRegion::WholeTable, TableRegion::Band1Vert, TableRegion::Band2Vert, TableRegion::Band1Horz,
    TableRegion::Band2Horz,  TableRegion::FirstCol,  TableRegion::LastCol,   TableRegion::FirstRow,
    TableRegion::LastRow,    TableRegion::NeCell,    TableRegion::NwCell,    TableRegion::SeCell,
    TableRegion::SwCell,
};

constexpr std::uint16_t region_bit(RegionBit bit) {
    return static_cast<std::uint16_t>(1u << static_cast<unsigned>(bit));
}

// The mask of regions that format the cell at (row, column) with the given
// column span, for a table with the given look flags and row band size.
std::uint16_t table_cell_regions(const TableLook& look, std::uint32_t band_size, std::uint32_t row,
                                 std::uint32_t row_count, std::uint32_t column, std::uint32_t span,
                                 std::uint32_t column_count);

}  // namespace quiltavel::doc
