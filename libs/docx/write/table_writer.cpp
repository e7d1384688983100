// Tables: properties of tables, rows and cells, the grid, and the rows with
// their content controls; each cell's blocks go back to write_blocks.

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "doc/block.hpp"
#include "doc/table.hpp"
#include "docx/write/internal/story_context.hpp"
#include "docx/write/internal/write_values.hpp"

namespace quiltavel::docx {

namespace {

using Attr = std::pair<std::string_view, std::string_view>;
using OwnedAttrs = std::vector<std::pair<std::string, std::string>>;

std::string pct_fiftieths(float value, float cap) { return int_text(scaled_round(value, 0.0f, cap, 50.0)); }

std::string_view anchor_name(doc::FloatRel rel) {
  switch (rel) {
    case doc::FloatRel::Margin: return "margin";
    case doc::FloatRel::Page: return "page";
    default: return "text";
  }
}

std::string_view float_align_name(doc::FloatAlign align, bool horizontal) {
  switch (align) {
    case doc::FloatAlign::Start: return horizontal ? "left" : "top";
    case doc::FloatAlign::Center: return "center";
    case doc::FloatAlign::End: return horizontal ? "right" : "bottom";
    case doc::FloatAlign::Inside: return "inside";
    case doc::FloatAlign::Outside: return "outside";
  }
  return "center";
}

void write_table_width(XmlWriter& writer, std::string_view name, const doc::TableProps& p, bool auto_when_unset) {
  if (p.width_pct) {
    const std::string w = pct_fiftieths(*p.width_pct, 1000.0f);
    const Attr attrs[] = {{"w:w", w}, {"w:type", "pct"}};
    writer.empty_tag(name, attrs);
  } else if (p.width) {
    const std::string w = twips_text(*p.width, 0.0f, 14400.0f);
    const Attr attrs[] = {{"w:w", w}, {"w:type", "dxa"}};
    writer.empty_tag(name, attrs);
  } else if (auto_when_unset) {
    const Attr attrs[] = {{"w:w", "0"}, {"w:type", "auto"}};
    writer.empty_tag(name, attrs);
  }
}

// The shared children of w:tblPr and w:tblPrEx from the width on.
void write_table_layout_children(XmlWriter& writer, const doc::TableProps& p) {
  if (p.align) {
    writer.val_element("w:jc", *p.align == doc::Align::Center  ? "center"
                               : *p.align == doc::Align::Right ? "right"
                                                               : "left");
  }
  if (p.indent) {
    const std::string w = twips_text(*p.indent, -14400.0f, 14400.0f);
    const Attr attrs[] = {{"w:w", w}, {"w:type", "dxa"}};
    writer.empty_tag("w:tblInd", attrs);
  }
  if (p.borders) write_border_box(writer, "w:tblBorders", *p.borders, "w:insideH");
  if (p.shading) write_shading(writer, *p.shading);
  if (p.fixed) {
    const Attr attrs[] = {{"w:type", "fixed"}};
    writer.empty_tag("w:tblLayout", attrs);
  }
  if (p.cell_margins) {
    const auto& m = *p.cell_margins;
    write_margins(writer, "w:tblCellMar", Margins{m[0], m[1], m[2], m[3]});
  }
}

void write_table_props_body(XmlWriter& writer, const doc::TableProps& p) {
  if (p.style) writer.val_element("w:tblStyle", *p.style);
  if (p.float_) {
    const doc::TableFloat& f = *p.float_;
    const std::string left = twips_text(f.dist[0], 0.0f, 1584.0f);
    const std::string right = twips_text(f.dist[2], 0.0f, 1584.0f);
    const std::string top = twips_text(f.dist[1], 0.0f, 1584.0f);
    const std::string bottom = twips_text(f.dist[3], 0.0f, 1584.0f);
    const std::string x = twips_text(f.x, -14400.0f, 14400.0f);
    const std::string y = twips_text(f.y, -14400.0f, 14400.0f);
    std::vector<Attr> attrs{{"w:leftFromText", left},   {"w:rightFromText", right},
                            {"w:topFromText", top},     {"w:bottomFromText", bottom},
                            {"w:vertAnchor", anchor_name(f.v_rel)}, {"w:horzAnchor", anchor_name(f.h_rel)}};
    if (f.h_align) {
      attrs.emplace_back("w:tblpXSpec", float_align_name(*f.h_align, true));
    } else {
      attrs.emplace_back("w:tblpX", x);
    }
    if (f.v_align) {
      attrs.emplace_back("w:tblpYSpec", float_align_name(*f.v_align, false));
    } else {
      attrs.emplace_back("w:tblpY", y);
    }
    writer.empty_tag("w:tblpPr", attrs);
    if (!f.overlap) writer.val_element("w:tblOverlap", "never");
  }
  if (p.bidi_visual) writer.empty_tag("w:bidiVisual");
  write_table_width(writer, "w:tblW", p, true);
  write_table_layout_children(writer, p);
  const doc::TableLook& look = p.look;
  const unsigned flags = (look.header_row ? 0x20u : 0u) | (look.total_row ? 0x40u : 0u) |
                         (look.first_column ? 0x80u : 0u) | (look.last_column ? 0x100u : 0u) |
                         (look.banded_rows ? 0u : 0x200u) | (look.banded_columns ? 0u : 0x400u);
  const std::string val = fmt::format("{:04X}", flags);
  auto bit = [](bool on) { return on ? std::string_view("1") : std::string_view("0"); };
  const Attr look_attrs[] = {{"w:val", val},
                             {"w:firstRow", bit(look.header_row)},
                             {"w:lastRow", bit(look.total_row)},
                             {"w:firstColumn", bit(look.first_column)},
                             {"w:lastColumn", bit(look.last_column)},
                             {"w:noHBand", bit(!look.banded_rows)},
                             {"w:noVBand", bit(!look.banded_columns)}};
  writer.empty_tag("w:tblLook", look_attrs);
  if (p.caption) writer.val_element("w:tblCaption", *p.caption);
  if (p.description) writer.val_element("w:tblDescription", *p.description);
}

void write_row_props_body(XmlWriter& writer, const doc::RowProps& p) {
  if (p.grid_before != 0) writer.val_element("w:gridBefore", int_text(p.grid_before));
  if (p.grid_after != 0) writer.val_element("w:gridAfter", int_text(p.grid_after));
  auto width = [&](std::string_view name, const std::optional<float>& value) {
    if (!value) return;
    const std::string w = twips_text(*value, -14400.0f, 14400.0f);
    const Attr attrs[] = {{"w:w", w}, {"w:type", "dxa"}};
    writer.empty_tag(name, attrs);
  };
  width("w:wBefore", p.w_before);
  width("w:wAfter", p.w_after);
  if (p.cant_split) writer.empty_tag("w:cantSplit");
  if (p.height) {
    const std::string h = twips_text(std::fabs(*p.height), 0.0f, 14400.0f);
    const std::string_view rule = p.height_rule == doc::HeightRule::Exact     ? "exact"
                                  : p.height_rule == doc::HeightRule::AtLeast ? "atLeast"
                                                                              : "auto";
    const Attr attrs[] = {{"w:val", h}, {"w:hRule", rule}};
    writer.empty_tag("w:trHeight", attrs);
  }
  if (p.header) writer.empty_tag("w:tblHeader");
}

void write_cell_props_body(XmlWriter& writer, const doc::CellProps& p) {
  if (p.width) {
    const std::string w = twips_text(*p.width, 0.0f, 14400.0f);
    const Attr attrs[] = {{"w:w", w}, {"w:type", "dxa"}};
    writer.empty_tag("w:tcW", attrs);
  } else if (p.width_pct) {
    const std::string w = pct_fiftieths(*p.width_pct, 100.0f);
    const Attr attrs[] = {{"w:w", w}, {"w:type", "pct"}};
    writer.empty_tag("w:tcW", attrs);
  } else {
    const Attr attrs[] = {{"w:w", "0"}, {"w:type", "auto"}};
    writer.empty_tag("w:tcW", attrs);
  }
  if (p.span > 1) writer.val_element("w:gridSpan", int_text(std::min<std::uint32_t>(p.span, 63)));
  if (p.vmerge == doc::VMerge::Restart) writer.val_element("w:vMerge", "restart");
  if (p.vmerge == doc::VMerge::Continue) writer.empty_tag("w:vMerge");
  if (p.borders) write_border_box(writer, "w:tcBorders", *p.borders, "w:insideH");
  if (p.shading) write_shading(writer, *p.shading);
  if (p.no_wrap) writer.empty_tag("w:noWrap");
  if (p.margins) {
    const auto& m = *p.margins;
    write_margins(writer, "w:tcMar", Margins{m[0], m[1], m[2], m[3]});
  } else if (p.partial_margins) {
    const auto& m = *p.partial_margins;
    write_margins(writer, "w:tcMar", Margins{m[0], m[1], m[2], m[3]});
  }
  if (p.text_direction != doc::TextDirection::Horizontal || p.text_direction_set) {
    writer.val_element("w:textDirection", p.text_direction == doc::TextDirection::Down ? "tbRl"
                                          : p.text_direction == doc::TextDirection::Up ? "btLr"
                                                                                       : "lrTb");
  }
  if (p.valign) {
    writer.val_element("w:vAlign", *p.valign == doc::VAlign::Center   ? "center"
                                   : *p.valign == doc::VAlign::Bottom ? "bottom"
                                                                      : "top");
  }
  if (p.hide_mark) writer.empty_tag("w:hideMark");
}

std::optional<OwnedAttrs> change_attrs(StoryContext& ctx, const auto& fmt_change) {
  if (!fmt_change) return std::nullopt;
  return revision_attr_list(ctx, fmt_change->rev);
}

void write_tbl_pr(StoryContext& ctx, XmlWriter& writer, const doc::TableProps& p) {
  const auto change = change_attrs(ctx, p.fmt_change);
  writer.start_tag("w:tblPr");
  write_table_props_body(writer, p);
  if (change) {
    start_tag_with_owned_attrs(writer, "w:tblPrChange", *change);
    writer.start_tag("w:tblPr");
    write_table_props_body(writer, p.fmt_change->old);
    writer.end_tag("w:tblPr");
    writer.end_tag("w:tblPrChange");
  }
  writer.end_tag("w:tblPr");
}

void write_tr_pr(StoryContext& ctx, XmlWriter& writer, const doc::RowProps& p) {
  const auto change = change_attrs(ctx, p.fmt_change);
  if (p.exceptions) {
    writer.start_tag("w:tblPrEx");
    write_table_width(writer, "w:tblW", *p.exceptions, false);
    write_table_layout_children(writer, *p.exceptions);
    writer.end_tag("w:tblPrEx");
  }
  const bool any = p.grid_before != 0 || p.grid_after != 0 || p.w_before || p.w_after || p.height || p.header ||
                   p.cant_split || change;
  if (!any) return;
  writer.start_tag("w:trPr");
  write_row_props_body(writer, p);
  if (change) {
    start_tag_with_owned_attrs(writer, "w:trPrChange", *change);
    writer.start_tag("w:trPr");
    write_row_props_body(writer, p.fmt_change->old);
    writer.end_tag("w:trPr");
    writer.end_tag("w:trPrChange");
  }
  writer.end_tag("w:trPr");
}

void write_tc_pr(StoryContext& ctx, XmlWriter& writer, const doc::CellProps& p) {
  const auto change = change_attrs(ctx, p.fmt_change);
  writer.start_tag("w:tcPr");
  write_cell_props_body(writer, p);
  if (change) {
    start_tag_with_owned_attrs(writer, "w:tcPrChange", *change);
    writer.start_tag("w:tcPr");
    write_cell_props_body(writer, p.fmt_change->old);
    writer.end_tag("w:tcPr");
    writer.end_tag("w:tcPrChange");
  }
  writer.end_tag("w:tcPr");
}

std::uint32_t effective_span(const doc::Cell& cell) { return cell.props.span == 0 ? 1 : std::min<std::uint32_t>(cell.props.span, 63); }

}  // namespace

void write_table(StoryContext& ctx, XmlWriter& writer, const doc::Table& table, RelationshipSet& relationships,
                 unsigned depth) {
  std::vector<const doc::Row*> rows;
  for (const doc::Row& row : table.rows) {
    if (!row.cells.empty()) rows.push_back(&row);
  }
  if (rows.empty()) return;
  writer.start_tag("w:tbl");
  write_tbl_pr(ctx, writer, table.props);

  std::uint64_t widest = 0;
  for (const doc::Row& row : table.rows) {
    std::uint64_t sum = 0;
    for (const doc::Cell& cell : row.cells) sum += effective_span(cell);
    widest = std::max(widest, sum);
  }
  std::uint64_t columns = std::max<std::uint64_t>(widest, table.grid.size());
  columns = std::clamp<std::uint64_t>(columns, 1, 63);
  writer.start_tag("w:tblGrid");
  for (std::uint64_t j = 0; j < columns; ++j) {
    float width = j < table.grid.size() ? table.grid[j] : 72.0f;
    if (std::isnan(width) || width < 0.0f) width = 0.0f;
    const std::string w = twips_text(width, 0.0f, 14400.0f);
    const Attr attrs[] = {{"w:w", w}};
    writer.empty_tag("w:gridCol", attrs);
  }
  writer.end_tag("w:tblGrid");

  std::uint32_t open_rows = 0;
  for (const doc::Row* row : rows) {
    for (const doc::ContentControl& control : row->controls.open) {
      write_sdt_start(ctx, writer, control);
      ++open_rows;
    }
    writer.start_tag("w:tr");
    write_tr_pr(ctx, writer, row->props);
    std::uint32_t open_cells = 0;
    for (const doc::Cell& cell : row->cells) {
      for (const doc::ContentControl& control : cell.controls.open) {
        write_sdt_start(ctx, writer, control);
        ++open_cells;
      }
      writer.start_tag("w:tc");
      write_tc_pr(ctx, writer, cell.props);
      write_blocks(ctx, writer, cell.blocks, relationships, false, depth + 1);
      writer.end_tag("w:tc");
      const std::uint32_t closing = std::min(open_cells, cell.controls.close);
      for (std::uint32_t k = 0; k < closing; ++k) writer.raw(kContentControlEnd);
      open_cells -= closing;
    }
    for (; open_cells > 0; --open_cells) writer.raw(kContentControlEnd);
    writer.end_tag("w:tr");
    const std::uint32_t closing = std::min(open_rows, row->controls.close);
    for (std::uint32_t k = 0; k < closing; ++k) writer.raw(kContentControlEnd);
    open_rows -= closing;
  }
  for (; open_rows > 0; --open_rows) writer.raw(kContentControlEnd);
  writer.end_tag("w:tbl");
}

}  // namespace quiltavel::docx
