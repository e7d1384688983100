#pragma once

// Table, row and cell property elements (w:tblPr / w:tblPrEx, w:trPr, w:tcPr)
// into the model's property records.

#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include "doc/table_props.hpp"
#include "docx/xml/xml_element.hpp"

namespace quiltavel::docx {

struct ReadContext;

// Four optional cell margins in points: top, left, bottom, right.
using PartialMargins = std::array<std::optional<float>, 4>;

// The TableProps of a w:tblPr or w:tblPrEx (fmt_change left unset). Without any
// w:tblLook the look is header row, banded rows and first column.
doc::TableProps read_table_props(const ReadContext& ctx, const XmlElement& element);

// The RowProps of a w:trPr (exceptions and fmt_change left unset).
doc::RowProps read_row_props(const XmlElement& element);

// The CellProps of a w:tcPr (fmt_change left unset) and whether the cell
// continues a horizontal merge.
std::pair<doc::CellProps, bool> read_cell_props(const ReadContext& ctx, const XmlElement& element);

// The sides of a w:tblCellMar or w:tcMar, each 0..1584 pt, absent when not given.
PartialMargins read_cell_margins(const XmlElement& element);
// The same with absent sides as 0.
std::array<float, 4> cell_margins_or_zero(const XmlElement& element);

// "left"/"top" start, "center", "right"/"bottom" end, "inside", "outside";
// anything else is absent.
std::optional<doc::FloatAlign> parse_float_align(std::string_view value);

// Default look of a table without w:tblLook.
doc::TableLook default_table_look();

}  // namespace quiltavel::docx
