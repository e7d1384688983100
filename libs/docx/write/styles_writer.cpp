#include <array>
#include <set>

#include "doc/style_sheet.hpp"
#include "doc/table_styles.hpp"
#include "docx/read/styles_part.hpp"
#include "docx/text_util.hpp"
#include "docx/write/internal/story_context.hpp"
#include "docx/write/internal/write_values.hpp"
#include "docx/write/part_writers.hpp"
#include "docx/write/prop_writers.hpp"

namespace quiltavel::docx {

namespace {

using Attr = std::pair<std::string_view, std::string_view>;

std::string_view conventional_default(doc::StyleKind kind) {
  switch (kind) {
    case doc::StyleKind::Paragraph: return "Normal";
    case doc::StyleKind::Character: return "DefaultParagraphFont";
    case doc::StyleKind::Table: return "TableNormal";
    case doc::StyleKind::Numbering: return "NoList";
  }
  return {};
}

std::string_view region_name(doc::TableRegion region) {
  switch (region) {
    case doc::TableRegion::WholeTable: return "wholeTable";
    case doc::TableRegion::FirstRow: return "firstRow";
    case doc::TableRegion::LastRow: return "lastRow";
    case doc::TableRegion::FirstCol: return "firstCol";
    case doc::TableRegion::LastCol: return "lastCol";
    case doc::TableRegion::Band1Vert: return "band1Vert";
    case doc::TableRegion::Band2Vert: return "band2Vert";
    case doc::TableRegion::Band1Horz: return "band1Horz";
    case doc::TableRegion::Band2Horz: return "band2Horz";
    case doc::TableRegion::NeCell: return "neCell";
    case doc::TableRegion::NwCell: return "nwCell";
    case doc::TableRegion::SeCell: return "seCell";
    case doc::TableRegion::SwCell: return "swCell";
  }
  return "wholeTable";
}

void write_table_style(XmlWriter& writer, const doc::TableStyleParts& parts) {
  if (parts.band_size || parts.borders || parts.cell_margins) {
    writer.start_tag("w:tblPr");
    if (parts.band_size) {
      writer.val_element("w:tblStyleRowBandSize", int_text(std::clamp<std::uint32_t>(*parts.band_size, 1, 1000)));
    }
    if (parts.borders) write_border_box(writer, "w:tblBorders", *parts.borders, "w:insideH");
    if (parts.cell_margins) {
      const auto& m = *parts.cell_margins;
      write_margins(writer, "w:tblCellMar", Margins{m[0], m[1], m[2], m[3]});
    }
    writer.end_tag("w:tblPr");
  }
  constexpr doc::TableRegion kOrder[] = {
      doc::TableRegion::WholeTable, doc::TableRegion::Band1Vert, doc::TableRegion::Band2Vert,
      doc::TableRegion::Band1Horz,  doc::TableRegion::Band2Horz, doc::TableRegion::FirstCol,
      doc::TableRegion::LastCol,    doc::TableRegion::FirstRow,  doc::TableRegion::LastRow,
      doc::TableRegion::NeCell,     doc::TableRegion::NwCell,    doc::TableRegion::SeCell,
      doc::TableRegion::SwCell};
  for (doc::TableRegion region : kOrder) {
    doc::PartFormat format = doc::Style::table_region_char(parts, region);
    if (region == doc::TableRegion::WholeTable) format.borders.reset();
    const bool chr = !format.chr.clone_without_revisions().is_empty();
    if (!format.borders && !format.fill && !format.v_align && !format.align && !chr) continue;
    const Attr type[] = {{"w:type", region_name(region)}};
    writer.start_tag("w:tblStylePr", type);
    if (format.align) {
      doc::ParaProps align_only;
      align_only.align = format.align;
      writer.start_tag("w:pPr");
      write_ppr_body(writer, align_only, false);
      writer.end_tag("w:pPr");
    }
    if (chr) {
      writer.start_tag("w:rPr");
      write_rpr_body(writer, format.chr);
      writer.end_tag("w:rPr");
    }
    if (format.borders || format.fill || format.v_align) {
      writer.start_tag("w:tcPr");
      if (format.borders) {
        const doc::Borders& b = *format.borders;
        writer.start_tag("w:tcBorders");
        if (b.top) write_border(writer, "w:top", *b.top);
        if (b.left) write_border(writer, "w:left", *b.left);
        if (b.bottom) write_border(writer, "w:bottom", *b.bottom);
        if (b.right) write_border(writer, "w:right", *b.right);
        if (b.between) write_border(writer, "w:insideH", *b.between);
        if (b.inside_v) write_border(writer, "w:insideV", *b.inside_v);
        writer.end_tag("w:tcBorders");
      }
      if (format.fill) write_shading(writer, *format.fill);
      if (format.v_align) {
        writer.val_element("w:vAlign", *format.v_align == doc::VAlign::Center   ? "center"
                                       : *format.v_align == doc::VAlign::Bottom ? "bottom"
                                                                                : "top");
      }
      writer.end_tag("w:tcPr");
    }
    writer.end_tag("w:tblStylePr");
  }
}

}  // namespace

std::string write_styles_part(const doc::StyleSheet& sheet) {
  XmlWriter writer;
  writer.raw(kXmlDeclaration);
  const auto root = part_root_namespaces();
  std::vector<Attr> root_attrs(root.begin(), root.end());
  writer.start_tag("w:styles", root_attrs);

  writer.start_tag("w:docDefaults");
  writer.start_tag("w:rPrDefault");
  writer.start_tag("w:rPr");
  write_rpr_body(writer, sheet.default_chr);
  writer.end_tag("w:rPr");
  writer.end_tag("w:rPrDefault");
  if (sheet.default_para_present || !(sheet.default_para == doc::ParaProps{})) {
    writer.start_tag("w:pPrDefault");
    writer.start_tag("w:pPr");
    write_ppr_body(writer, sheet.default_para, false);
    writer.end_tag("w:pPr");
    writer.end_tag("w:pPrDefault");
  }
  writer.end_tag("w:docDefaults");

  // Kept latent styles go in only as one well-formed element.
  if (sheet.latent_styles) {
    if (std::optional<std::string> latent = kept_element_markup(*sheet.latent_styles)) writer.raw(*latent);
  }

  std::set<doc::StyleKind> kinds_with_default;
  for (const doc::Style& style : sheet.styles) {
    if (style.is_default) kinds_with_default.insert(style.kind);
  }
  for (const doc::Style& style : sheet.styles) {
    const bool is_default =
        style.is_default || (style.id == conventional_default(style.kind) && !kinds_with_default.contains(style.kind));
    std::vector<Attr> attrs{{"w:type", doc::style_kind_name(style.kind)}, {"w:styleId", style.id}};
    if (is_default) attrs.emplace_back("w:default", "1");
    if (!style.builtin) attrs.emplace_back("w:customStyle", "1");
    writer.start_tag("w:style", attrs);
    writer.val_element("w:name", style_stored_name(style.name.empty() ? style.id : style.name));
    if (style.based_on) writer.val_element("w:basedOn", *style.based_on);
    if (style.next) writer.val_element("w:next", *style.next);
    if (style.linked) writer.val_element("w:link", *style.linked);
    if (style.priority) writer.val_element("w:uiPriority", int_text(*style.priority));
    if (style.hidden) {
      writer.empty_tag("w:semiHidden");
      writer.empty_tag("w:unhideWhenUsed");
    }
    if (style.quick) writer.empty_tag("w:qFormat");
    if (style.locked) writer.empty_tag("w:locked");
    if (style.kind != doc::StyleKind::Character && !(style.para == doc::ParaProps{})) {
      writer.start_tag("w:pPr");
      write_ppr_body(writer, style.para, false);
      writer.end_tag("w:pPr");
    }
    if (style.kind != doc::StyleKind::Numbering && !style.chr.clone_without_revisions().is_empty()) {
      writer.start_tag("w:rPr");
      write_rpr_body(writer, style.chr);
      writer.end_tag("w:rPr");
    }
    if (style.table) write_table_style(writer, *style.table);
    writer.end_tag("w:style");
  }
  writer.end_tag("w:styles");
  return writer.take();
}

}  // namespace quiltavel::docx
