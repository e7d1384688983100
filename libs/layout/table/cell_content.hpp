#pragma once

// Cell content inside a table row: cell margins, the working record of a laid
// out cell, row heights, vertical merges, vertical alignment and the lengths
// used for text that runs top to bottom or bottom to top.

#include <any>
#include <cstddef>
#include <optional>
#include <vector>

#include "doc/color.hpp"
#include "doc/prop_values.hpp"
#include "doc/table.hpp"
#include "doc/table_props.hpp"
#include "layout/page/page_items.hpp"
#include "layout/table/column_widths.hpp"
#include "layout/table/table_regions.hpp"

namespace quiltavel::layout {

inline constexpr float kMinRowHeight = 4.0f;
inline constexpr float kMinContentWidth = 4.0f;
inline constexpr float kTrialLineLength = 648.0f;   // rotated text measured at this width
inline constexpr float kMaxLineLength = 1584.0f;    // rotated text line length otherwise

// The working record of one cell, kept until the row items are assembled.
struct LaidCell {
    std::size_t column = 0;  // grid column where the cell starts
    std::size_t span = 1;
    float x = 0.0f;  // cell box, row coordinates
    float w = 0.0f;
    CellBorders borders;
    std::optional<doc::Rgb> fill;
    float left_margin = 0.0f;
    float right_margin = 0.0f;
    float top_thickness = 0.0f;     // Tt
    float bottom_thickness = 0.0f;  // Tb, last row only
    float overhead = 0.0f;          // O = Mt + Mb + Tt + Tb
    PageItems content;
    float content_height = 0.0f;  // C
    float extent = 0.0f;          // X = C + O (rotated: Ln + O)
    doc::VAlign valign = doc::VAlign::Top;
    doc::VMerge vmerge = doc::VMerge::None;
    RegionSet regions = 0;
    // Rotated text only.
    doc::TextDirection direction = doc::TextDirection::Horizontal;
    float line_length = 0.0f;  // Ln
    float thickness = 0.0f;    // Th
    std::any state_before;     // block-layout state before the real layout

    bool covered() const { return vmerge == doc::VMerge::Continue; }
    bool rotated() const { return direction != doc::TextDirection::Horizontal; }
};

// Per row, after its cells.
struct RowMetrics {
    float top_margin = 0.0f;     // Mt
    float bottom_margin = 0.0f;  // Mb
    float height = 0.0f;
    float bottom_pad = 0.0f;
    bool exact = false;  // rule exact with a height above 0
};

// Margins of a cell (top, left, bottom, right): its own, else its partial
// margins side by side, else the table level; left and right exchanged
// under visual bidi.
MarginRecord cell_margins(const doc::CellProps& props, const MarginRecord& table_level, bool bidi_visual);

// Largest maximum that skips NaN: when one operand is NaN the other is taken.
float nan_max(float a, float b);

// The longest line among the Lines items (indents and positive x included);
// 0 without lines. Decides the line length of rotated text.
float longest_line_extent(const PageItems& items);

// Whether a cell's blocks end with an empty paragraph (collapsible end marks).
bool ends_with_empty_paragraph(const doc::Cell& cell);

// Height of a row from its running height R and its cells.
float finish_row_height(const doc::RowProps& props, float running, float bottom_margin,
                        const std::vector<LaidCell>& cells, bool collapsible);

// Grows rows so that every restart cell fits its merge; `cells[r]` are the
// laid cells of row r and `heights[r]` its height.
void apply_vertical_merges(const std::vector<std::vector<LaidCell>>& cells, std::vector<float>& heights);

// Rows r+1.. that continue a merge starting at `column` in row r: their count.
std::size_t merge_continuation(const std::vector<std::vector<LaidCell>>& cells, std::size_t row,
                               std::size_t column);

// Offset of content that needs `need` in `space` under an alignment.
float valign_offset(doc::VAlign align, float space, float need);

}  // namespace quiltavel::layout
