#pragma once

// Property records of tables, rows and cells. A field is unset when it is absent,
// false, 0 or its first variant; copies are deep (the tracked-change chain included).

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "doc/border.hpp"
#include "doc/color.hpp"
#include "doc/para_props.hpp"
#include "doc/prop_change.hpp"
#include "doc/prop_values.hpp"

namespace quiltavel::doc {

enum class VMerge : std::uint8_t {
    None,
    Restart,
    Continue,
};

enum class HeightRule : std::uint8_t {
    Auto,
    AtLeast,
    Exact,
};

enum class VAlign : std::uint8_t {
    Top,
    Center,
    Bottom,
};

enum class FloatRel : std::uint8_t {
    Column,
    Margin,
    Page,
    Paragraph,
    LeftMargin,
    RightMargin,
    TopMargin,
    BottomMargin,
    InsideMargin,
    OutsideMargin,
    Character,
    Line,
};

enum class FloatAlign : std::uint8_t {
    Start,
    Center,
    End,
    Inside,
    Outside,
};

// Which conditional regions of the table style apply.
struct TableLook {
    bool header_row = false;
    bool total_row = false;
    bool banded_rows = false;
    bool first_column = false;
    bool last_column = false;
    bool banded_columns = false;

    bool operator==(const TableLook&) const = default;
};

// Placement of a floating table.
struct TableFloat {
    FloatRel h_rel = FloatRel::Column;
    FloatRel v_rel = FloatRel::Column;
    float x = 0.0f;
    float y = 0.0f;
    std::optional<FloatAlign> h_align;
    std::optional<FloatAlign> v_align;
    std::array<float, 4> dist{};  // left, top, right, bottom
    bool overlap = false;

    bool operator==(const TableFloat&) const = default;
};

struct TableProps {
    std::optional<std::string> style;
    std::optional<float> width;
    std::optional<float> width_pct;
    std::optional<Align> align;
    std::optional<float> indent;
    std::optional<Borders> borders;
    std::optional<std::array<float, 4>> cell_margins;  // top, left, bottom, right
    bool fixed = false;
    TableLook look;
    std::optional<Rgb> shading;
    std::optional<std::string> caption;
    std::optional<std::string> description;
    std::optional<TableFloat> float_;  // `float` is a keyword
    Boxed<PropChange<TableProps>> fmt_change;
    bool bidi_visual = false;

    friend bool operator==(const TableProps&, const TableProps&);
};

struct RowProps {
    std::optional<float> height;
    HeightRule height_rule = HeightRule::Auto;
    bool header = false;
    bool cant_split = false;
    std::optional<TableProps> exceptions;
    std::uint32_t grid_before = 0;
    std::optional<float> w_before;
    std::uint32_t grid_after = 0;
    std::optional<float> w_after;
    Boxed<PropChange<RowProps>> fmt_change;

    friend bool operator==(const RowProps&, const RowProps&);
};

struct CellProps {
    std::optional<float> width;
    std::optional<float> width_pct;
    std::uint32_t span = 0;  // grid columns; 0 counts as 1
    VMerge vmerge = VMerge::None;
    std::optional<Rgb> shading;
    std::optional<Borders> borders;
    std::optional<VAlign> valign;
    std::optional<std::array<float, 4>> margins;  // top, left, bottom, right
    std::optional<std::array<std::optional<float>, 4>> partial_margins;
    TextDirection text_direction = TextDirection::Horizontal;
    bool text_direction_set = false;
    bool no_wrap = false;
    bool hide_mark = false;
    Boxed<PropChange<CellProps>> fmt_change;

    friend bool operator==(const CellProps&, const CellProps&);
};

// Diagnostic text: the type name and every field in declaration order,
// e.g. "TableProps { style: Some(\"Grid\"), width: None, ... }".
std::string to_debug_string(const TableProps& props);
std::string to_debug_string(const RowProps& props);
std::string to_debug_string(const CellProps& props);

}  // namespace quiltavel::doc
