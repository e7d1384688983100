#pragma once

// Table-style regions of a cell, what those regions contribute (fill,
// vertical alignment, borders), the resolution of a cell's four borders from
// the cell, the row exceptions, the style regions and the table, and the
// border lines drawn for a cell.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "doc/border.hpp"
#include "doc/color.hpp"
#include "doc/table.hpp"
#include "doc/table_props.hpp"
#include "doc/table_styles.hpp"

namespace quiltavel::layout {

// Set of the style regions that apply to one cell; bit n is the n-th region of
// doc::kRegionLayerOrder (bit 0 wholeTable ... bit 12 swCell).
using RegionSet = std::uint16_t;

// Largest border thickness a row reserves.
inline constexpr float kMaxBorderThickness = 12.0f;

// Present, with a style other than none and a width above 0.
bool border_draws(const std::optional<doc::Border>& border);

// min(12, width) for a border that draws, else 0.
float border_thickness(const std::optional<doc::Border>& border);

// Region number (doc::TableRegion value) to its RegionSet bit.
RegionSet region_set_bit(doc::TableRegion region);

// The regions that apply to the cell starting at grid column `column`.
// `band_size` is the style's rows per band (none: 1).
RegionSet cell_region_set(const doc::TableLook& look, std::optional<std::uint32_t> band_size, std::size_t row,
                          std::size_t row_count, std::size_t column, std::size_t span, std::size_t column_count);

// One region's borders in a RegionFormat.
struct RegionBorders {
    doc::TableRegion region = doc::TableRegion::WholeTable;
    doc::Borders borders;
};

// What the regions of one set contribute: borders of every region but the
// whole table, in precedence order, and the merged fill and vertical alignment.
struct RegionFormat {
    std::vector<RegionBorders> borders;
    std::optional<doc::Rgb> fill;
    std::optional<doc::VAlign> valign;
};

RegionFormat build_region_format(const doc::ResolvedTableStyle& style, RegionSet set);

// Per-call cache of region formats, searched linearly (a table has few sets).
class RegionFormatCache {
public:
    const RegionFormat& get(const doc::ResolvedTableStyle& style, RegionSet set);

private:
    std::vector<std::pair<RegionSet, RegionFormat>> entries_;
};

// Four sides of a cell (top, left, bottom, right); each absent or a border.
struct CellBorders {
    std::optional<doc::Border> top;
    std::optional<doc::Border> left;
    std::optional<doc::Border> bottom;
    std::optional<doc::Border> right;

    bool operator==(const CellBorders&) const = default;
};

// Where a cell stands in its table, for the edge substitutions.
struct CellPlace {
    bool first_row = false;
    bool last_row = false;
    bool first_column = false;  // starts at column 0
    bool last_column = false;   // reaches the last column
};

// The sides the style regions give one cell (column regions use `between`
// inside the table, row regions `inside_v`, corners their own sides).
CellBorders region_cell_borders(const RegionFormat& format, const CellPlace& place);

// Table-level borders: the style's table borders with each side replaced by
// the table's own entry where present.
doc::Borders table_level_borders(const doc::TableProps& props, const doc::ResolvedTableStyle* style);

// The resolved borders of one cell: first present of cell, row exceptions,
// regions, table level; left and right exchanged under visual bidi.
CellBorders resolve_cell_borders(const std::optional<doc::Borders>& own, const std::optional<doc::Borders>& exceptions,
                                 const CellBorders& regions, const doc::Borders& table_level, const CellPlace& place,
                                 bool bidi_visual);

// One border line of a cell, in row coordinates.
struct BorderLine {
    float x0 = 0.0f;
    float y0 = 0.0f;
    float x1 = 0.0f;
    float y1 = 0.0f;
    doc::Border border;
};

// Border lines of a cell box x..x + w in a row of height `row_height`, in the
// order top, bottom, left, right. `covered`: the cell continues a merge (no
// top line); `merge_goes_on`: the next row continues this cell's merge (no
// bottom line).
std::vector<BorderLine> cell_border_lines(const CellBorders& borders, float x, float w, float row_height,
                                          bool covered, bool merge_goes_on);

}  // namespace quiltavel::layout
