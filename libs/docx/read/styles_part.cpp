#include "docx/read/styles_part.hpp"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

#include "doc/table_styles.hpp"
#include "docx/read/attr_values.hpp"
#include "docx/read/borders_shading.hpp"
#include "docx/read/element_helpers.hpp"
#include "docx/read/para_props.hpp"
#include "docx/text_util.hpp"
#include "docx/read/run_props.hpp"
#include "docx/read/table_props.hpp"
#include "docx/xml/xml_parser.hpp"

namespace quiltavel::docx {

namespace {

constexpr std::size_t kMaxStyleElements = 10'000;
constexpr std::size_t kMaxTableStyleRegions = 64;
constexpr std::size_t kMaxLatentStylesBytes = 1'048'576;
constexpr std::int64_t kMaxBandSize = 1'000;
constexpr float kDefaultFontSize = 10.0f;

struct BuiltinName {
  std::string_view stored;
  std::string_view display;
};

constexpr std::array<BuiltinName, 19> kBuiltinNames = {{
    {"caption", "Caption"},
    {"header", "Header"},
    {"footer", "Footer"},
    {"footnote text", "Footnote Text"},
    {"footnote reference", "Footnote Reference"},
    {"endnote text", "Endnote Text"},
    {"endnote reference", "Endnote Reference"},
    {"annotation text", "Annotation Text"},
    {"annotation reference", "Annotation Reference"},
    {"annotation subject", "Annotation Subject"},
    {"table of figures", "Table of Figures"},
    {"normal indent", "Normal Indent"},
    {"line number", "Line Number"},
    {"page number", "Page Number"},
    {"index heading", "Index Heading"},
    {"envelope address", "Envelope Address"},
    {"envelope return", "Envelope Return"},
    {"toa heading", "TOA Heading"},
    {"table of authorities", "Table of Authorities"},
}};

struct NumberedFamily {
  std::string_view stored_prefix;
  std::string_view display_prefix;
};

constexpr std::array<NumberedFamily, 3> kNumberedFamilies = {{
    {"heading ", "Heading "},
    {"toc ", "TOC "},
    {"index ", "Index "},
}};

bool is_true_flag(std::optional<std::string_view> value) { return value == "1" || value == "true"; }

// The w:val of the first child `name`, when the child and the value exist.

// A style reference (w:basedOn, w:next, w:link): non-empty value, through the map.
std::optional<std::string> style_reference(const ReadContext& ctx, const XmlElement& style, std::string_view name) {
  const auto value = child_value(style, name);
  if (!value || value->empty()) return std::nullopt;
  return map_style_id(ctx, *value);
}

bool toggle_child(const XmlElement& style, std::string_view name) {
  const XmlElement* child = style.child(name);
  return child != nullptr && read_toggle(*child);
}

doc::StyleKind style_kind(std::optional<std::string_view> type) {
  if (type == "character") return doc::StyleKind::Character;
  if (type == "table") return doc::StyleKind::Table;
  if (type == "numbering") return doc::StyleKind::Numbering;
  return doc::StyleKind::Paragraph;
}

std::string_view standard_style_id(doc::StyleKind kind) {
  switch (kind) {
    case doc::StyleKind::Paragraph: return "Normal";
    case doc::StyleKind::Character: return "DefaultParagraphFont";
    case doc::StyleKind::Table: return "TableNormal";
    case doc::StyleKind::Numbering: return "NoList";
  }
  return "Normal";
}

std::optional<std::uint32_t> read_priority(const XmlElement& style) {
  const auto value = child_value(style, "w:uiPriority");
  if (!value) return std::nullopt;
  const auto number = parse_int_attr(*value);
  if (!number) return std::nullopt;
  return static_cast<std::uint32_t>(
      std::clamp<std::int64_t>(*number, 0, std::numeric_limits<std::uint32_t>::max()));
}

bool read_hidden(const XmlElement& style) {
  if (toggle_child(style, "w:semiHidden")) return true;
  return toggle_child(style, "w:hidden");
}

doc::VAlign parse_cell_v_align(std::string_view value) {
  if (value == "center") return doc::VAlign::Center;
  if (value == "bottom") return doc::VAlign::Bottom;
  return doc::VAlign::Top;
}

// One w:tblStylePr as read, before it is stored.
struct RegionRead {
  doc::ParaProps para;
  bool has_para = false;
  doc::CharProps chr;
  std::optional<doc::Rgb> fill;
  std::optional<doc::Borders> cell_borders;
  std::optional<doc::VAlign> v_align;
};

RegionRead read_region(const ReadContext& ctx, const XmlElement& region) {
  RegionRead read;
  if (const XmlElement* ppr = region.child("w:pPr")) {
    read.para = read_para_props(ctx, *ppr).first;
    read.has_para = true;
  }
  if (const XmlElement* rpr = region.child("w:rPr")) read.chr = read_run_props(ctx, *rpr);
  if (const XmlElement* tcpr = region.child("w:tcPr")) {
    if (const XmlElement* shd = tcpr->child("w:shd")) read.fill = read_shading(ctx, *shd);
    if (const XmlElement* borders = tcpr->child("w:tcBorders")) read.cell_borders = read_borders(*borders);
    if (const XmlElement* v_align = tcpr->child("w:vAlign")) {
      read.v_align = parse_cell_v_align(v_align->attr("w:val").value_or(""));
    }
  }
  return read;
}

// The conditional formatting of a table style; the whole-table region is
// merged into the style's own formatting.
void read_table_style_parts(const ReadContext& ctx, const XmlElement& element, doc::Style& style) {
  doc::TableStyleParts parts;
  if (const XmlElement* tbl_pr = element.child("w:tblPr")) {
    if (const XmlElement* borders = tbl_pr->child("w:tblBorders")) parts.borders = read_borders(*borders);
    if (const XmlElement* shd = tbl_pr->child("w:shd")) parts.fill = read_shading(ctx, *shd);
    if (const XmlElement* margins = tbl_pr->child("w:tblCellMar")) parts.cell_margins = cell_margins_or_zero(*margins);
    if (const auto band = child_value(*tbl_pr, "w:tblStyleRowBandSize")) {
      if (const auto n = parse_int_attr(*band); n && *n > 0) {
        parts.band_size = static_cast<std::uint32_t>(std::min(*n, kMaxBandSize));
      }
    }
  }

  std::size_t seen = 0;
  for (const XmlNode& node : element.children) {
    const XmlElement* child = node.element();
    if (child == nullptr || child->name != "w:tblStylePr") continue;
    if (++seen > kMaxTableStyleRegions) break;
    const auto type = child->attr("w:type");
    if (!type) continue;
    const auto region = doc::parse_table_region(*type);
    if (!region) continue;

    RegionRead read = read_region(ctx, *child);
    if (*region == doc::TableRegion::WholeTable) {
      style.para.overlay(read.para);
      style.chr.overlay(read.chr);
      if (read.fill) parts.fill = read.fill;
      if (const XmlElement* own_tbl_pr = child->child("w:tblPr")) {
        if (const XmlElement* borders = own_tbl_pr->child("w:tblBorders")) parts.borders = read_borders(*borders);
      }
      if (read.v_align) {
        doc::PartFormat only_v_align;
        only_v_align.v_align = read.v_align;
        parts.regions[doc::TableRegion::WholeTable] = std::move(only_v_align);
      }
      continue;
    }

    doc::PartFormat format;
    format.chr = std::move(read.chr);
    format.fill = read.fill;
    format.borders = std::move(read.cell_borders);
    if (read.has_para) format.align = read.para.align;
    format.v_align = read.v_align;
    parts.set_region(*region, std::move(format));
  }

  if (!parts.is_empty()) style.table = std::move(parts);
}

std::optional<doc::Style> read_style(const ReadContext& ctx, const XmlElement& element) {
  const auto raw_id = element.attr("w:styleId");
  if (!raw_id || raw_id->empty()) return std::nullopt;

  doc::Style style;
  style.id = map_style_id(ctx, *raw_id);
  style.kind = style_kind(element.attr("w:type"));
  if (const auto name = child_value(element, "w:name")) {
    style.name = style_display_name(*name);
  } else {
    style.name = style.id;
  }
  style.based_on = style_reference(ctx, element, "w:basedOn");
  if (style.based_on == style.id) style.based_on.reset();
  style.next = style_reference(ctx, element, "w:next");
  style.linked = style_reference(ctx, element, "w:link");
  style.priority = read_priority(element);
  style.quick = toggle_child(element, "w:qFormat");
  style.hidden = read_hidden(element);
  style.locked = toggle_child(element, "w:locked");
  style.builtin = !is_true_flag(element.attr("w:customStyle"));
  style.is_default = is_true_flag(element.attr("w:default")) && style.id != standard_style_id(style.kind);
  if (const XmlElement* ppr = element.child("w:pPr")) style.para = read_para_props(ctx, *ppr).first;
  if (const XmlElement* rpr = element.child("w:rPr")) style.chr = read_run_props(ctx, *rpr);
  if (style.kind == doc::StyleKind::Table) read_table_style_parts(ctx, element, style);
  return style;
}

// Maps the default paragraph style to "Normal" when no style carries that id.
void map_default_paragraph_style(ReadContext& ctx, const XmlElement& root) {
  const XmlElement* chosen = nullptr;
  for (const XmlNode& node : root.children) {
    const XmlElement* style = node.element();
    if (style == nullptr || style->name != "w:style") continue;
    if (style->attr("w:styleId") == "Normal") return;
    if (chosen == nullptr && style->attr("w:type") == "paragraph" && is_true_flag(style->attr("w:default"))) {
      chosen = style;
    }
  }
  if (chosen == nullptr) return;
  if (const auto id = chosen->attr("w:styleId")) ctx.style_id_map[std::string(*id)] = "Normal";
}

void read_doc_defaults(const ReadContext& ctx, const XmlElement& root, doc::StyleSheet& sheet) {
  if (const XmlElement* defaults = root.child("w:docDefaults")) {
    if (const XmlElement* rpr_default = defaults->child("w:rPrDefault")) {
      if (const XmlElement* rpr = rpr_default->child("w:rPr")) sheet.default_chr = read_run_props(ctx, *rpr);
    }
    if (const XmlElement* ppr_default = defaults->child("w:pPrDefault")) {
      sheet.default_para_present = true;
      if (const XmlElement* ppr = ppr_default->child("w:pPr")) sheet.default_para = read_para_props(ctx, *ppr).first;
    }
  }
  if (!sheet.default_chr.size) sheet.default_chr.size = kDefaultFontSize;
}

bool has_unset_list_id(const std::optional<doc::NumRef>& numbering) {
  return numbering && numbering->num == kUnsetListId;
}

}  // namespace

std::string style_display_name(std::string_view name) {
  for (const BuiltinName& entry : kBuiltinNames) {
    if (entry.stored == name) return std::string(entry.display);
  }
  for (const NumberedFamily& family : kNumberedFamilies) {
    if (name.size() == family.stored_prefix.size() + 1 && name.starts_with(family.stored_prefix) &&
        name.back() >= '0' && name.back() <= '9') {
      return std::string(family.display_prefix) + name.back();
    }
  }
  return std::string(name);
}

std::string style_stored_name(std::string_view name) {
  for (const BuiltinName& entry : kBuiltinNames) {
    if (ascii_iequals(entry.display, name)) return std::string(entry.stored);
  }
  for (const NumberedFamily& family : kNumberedFamilies) {
    if (name.size() == family.display_prefix.size() + 1 && name.starts_with(family.display_prefix) &&
        name.back() >= '0' && name.back() <= '9') {
      return std::string(family.stored_prefix) + name.back();
    }
  }
  return std::string(name);
}

std::expected<void, DocxError> read_styles_part(ReadContext& ctx, std::string_view part_name) {
  auto parsed = read_part_xml(ctx.package, part_name);
  if (!parsed) return {};
  if (!*parsed) return std::unexpected(std::move(parsed->error()));
  const XmlElement& root = **parsed;

  map_default_paragraph_style(ctx, root);

  doc::StyleSheet sheet;
  read_doc_defaults(ctx, root, sheet);

  if (const XmlElement* latent = root.child("w:latentStyles")) {
    std::string markup;
    latent->write_markup(markup, 0);
    if (markup.size() <= kMaxLatentStylesBytes) sheet.latent_styles = std::move(markup);
  }

  std::size_t seen = 0;
  for (const XmlNode& node : root.children) {
    const XmlElement* element = node.element();
    if (element == nullptr || element->name != "w:style") continue;
    if (++seen > kMaxStyleElements) break;
    if (auto style = read_style(ctx, *element)) sheet.upsert_style(std::move(*style));
  }

  // A w:numPr without w:numId takes its list from the based-on chain.
  const auto resolved = resolve_style_numbering(sheet.styles, sheet);
  for (std::size_t i = 0; i < sheet.styles.size() && i < resolved.size(); ++i) {
    sheet.styles[i].para.numbering = resolved[i];
  }
  if (has_unset_list_id(sheet.default_para.numbering)) sheet.default_para.numbering.reset();

  const bool any_quick =
      std::any_of(sheet.styles.begin(), sheet.styles.end(), [](const doc::Style& s) { return s.quick; });
  if (!any_quick) sheet.complete_quick_styles();

  ctx.doc.styles = std::move(sheet);
  return {};
}

}  // namespace quiltavel::docx
