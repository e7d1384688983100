#include "docx/read/section_props.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "doc/sections.hpp"
#include "docx/read/attr_values.hpp"
#include "docx/read/borders_shading.hpp"

namespace quiltavel::docx {
namespace {

using doc::SectionProps;

constexpr std::size_t kMaxColumns = 45;

std::optional<std::int64_t> int_of(const XmlElement& el, std::string_view attr) {
  std::optional<std::string_view> text = el.attr(attr);
  return text ? parse_int_attr(*text) : std::nullopt;
}

// The attribute is exactly one of the three spellings of "off".
bool is_exactly_off(std::optional<std::string_view> text) {
  return text && (*text == "false" || *text == "off" || *text == "0");
}

void read_page_size(const XmlElement& el, SectionProps& s) {
  if (std::optional<float> w = twips_attr(el, "w:w"); w && *w >= 36.0f) s.page_w = *w;
  if (std::optional<float> h = twips_attr(el, "w:h"); h && *h >= 36.0f) s.page_h = *h;
  if (std::optional<std::string_view> orient = el.attr("w:orient")) {
    s.landscape = *orient == "landscape";
  } else {
    s.landscape = s.page_w > s.page_h;
  }
}

void read_margins(const XmlElement& el, SectionProps& s) {
  float limit = std::max(s.page_w, s.page_h);
  struct Margin {
    std::string_view attr;
    float SectionProps::*field;
  };
  static constexpr Margin kMargins[] = {
      {"w:top", &SectionProps::margin_top},       {"w:bottom", &SectionProps::margin_bottom},
      {"w:left", &SectionProps::margin_left},     {"w:right", &SectionProps::margin_right},
      {"w:header", &SectionProps::header},        {"w:footer", &SectionProps::footer},
      {"w:gutter", &SectionProps::gutter},
  };
  for (const Margin& m : kMargins) {
    if (std::optional<float> v = twips_attr(el, m.attr)) s.*(m.field) = std::fabs(*v);
    // Every margin, read here or not, stays within the page.
    s.*(m.field) = std::min(s.*(m.field), limit);
  }
}

void read_columns(const XmlElement& el, SectionProps& s) {
  doc::Columns columns;
  std::optional<std::int64_t> num = int_of(el, "w:num");
  columns.count = num ? static_cast<std::uint32_t>(std::clamp<std::int64_t>(*num, 1, 45)) : 1;
  std::optional<float> space = twips_attr(el, "w:space");
  columns.space = space ? std::max(*space, 0.0f) : 36.0f;
  std::optional<std::string_view> sep = el.attr("w:sep");
  columns.separator = sep && !is_exactly_off(sep);
  if (is_exactly_off(el.attr("w:equalWidth"))) {
    columns.widths = read_column_widths(el);
    if (!columns.widths.empty()) columns.count = static_cast<std::uint32_t>(columns.widths.size());
  }
  s.columns = std::move(columns);
}

void read_page_numbers(const XmlElement& el, SectionProps& s) {
  std::optional<std::int64_t> start = int_of(el, "w:start");
  s.page_num_start = start ? std::optional(static_cast<std::uint32_t>(std::clamp<std::int64_t>(*start, 0, 4294967295LL)))
                           : std::nullopt;
  if (std::optional<std::string_view> fmt = el.attr("w:fmt")) s.page_num_format = doc::num_format_from_name(*fmt);
  s.page_num_set = s.page_num_format == doc::NumFormat::Decimal && !s.page_num_start;
}

void read_line_numbers(const XmlElement& el, SectionProps& s) {
  doc::LineNumbering numbering;
  std::optional<std::int64_t> count_by = int_of(el, "w:countBy");
  numbering.count_by = count_by ? static_cast<std::uint32_t>(std::clamp<std::int64_t>(*count_by, 1, 100)) : 1;
  std::optional<std::int64_t> start = int_of(el, "w:start");
  numbering.start = start ? static_cast<std::uint32_t>(std::clamp<std::int64_t>(*start, 0, 32767) + 1) : 1;
  std::optional<float> distance = twips_attr(el, "w:distance");
  numbering.distance = distance && *distance > 0.0f ? *distance : 0.0f;
  std::optional<std::string_view> restart = el.attr("w:restart");
  if (restart == std::optional<std::string_view>("newSection")) {
    numbering.restart = doc::LineNumberRestart::Section;
  } else if (restart == std::optional<std::string_view>("continuous")) {
    numbering.restart = doc::LineNumberRestart::Continuous;
  } else {
    numbering.restart = doc::LineNumberRestart::Page;
  }
  s.line_numbers = numbering;
}

void read_doc_grid(const XmlElement& el, SectionProps& s) {
  doc::DocGrid grid;
  std::optional<std::string_view> type = el.attr("w:type");
  grid.kind = (type ? doc::parse_doc_grid_type(*type) : std::nullopt).value_or(doc::DocGridType::Default);
  std::optional<float> pitch = twips_attr(el, "w:linePitch");
  grid.line_pitch = pitch && std::isfinite(*pitch) && *pitch > 0.0f ? std::min(*pitch, 1584.0f) : 18.0f;
  std::optional<std::int64_t> space = int_of(el, "w:charSpace");
  grid.char_space = space ? static_cast<std::int32_t>(std::clamp<std::int64_t>(*space, -6488064, 6488064)) : 0;
  s.doc_grid = grid;
}

}  // namespace

doc::SectionProps default_section_props() { return doc::default_last_section(); }

std::pair<doc::SectionProps, std::vector<HeaderFooterRef>> read_section_props(const XmlElement& element) {
  SectionProps s = default_section_props();
  std::vector<HeaderFooterRef> refs;
  for (const XmlNode& node : element.children) {
    const XmlElement* child = node.element();
    if (!child) continue;
    const XmlElement& el = *child;
    const std::string_view name = el.name;
    std::optional<std::string_view> val = el.attr("w:val");
    if (name == "w:type") {
      s.start = doc::SectionStart::NextPage;
      if (val == std::optional<std::string_view>("continuous")) s.start = doc::SectionStart::Continuous;
      if (val == std::optional<std::string_view>("evenPage")) s.start = doc::SectionStart::EvenPage;
      if (val == std::optional<std::string_view>("oddPage")) s.start = doc::SectionStart::OddPage;
      if (val == std::optional<std::string_view>("nextColumn")) s.start = doc::SectionStart::NextColumn;
    } else if (name == "w:pgSz") {
      read_page_size(el, s);
    } else if (name == "w:pgMar") {
      read_margins(el, s);
    } else if (name == "w:cols") {
      read_columns(el, s);
    } else if (name == "w:headerReference" || name == "w:footerReference") {
      std::optional<std::string_view> rel_id = el.attr("r:id");
      if (!rel_id) continue;
      refs.push_back(HeaderFooterRef{std::string(el.attr("w:type").value_or("default")), std::string(*rel_id),
                                     name == "w:headerReference"});
    } else if (name == "w:titlePg") {
      s.title_page = on_off_val(el);
    } else if (name == "w:formProt") {
      s.form_prot = on_off_val(el);
    } else if (name == "w:bidi") {
      s.rtl = on_off_val(el);
    } else if (name == "w:vAlign") {
      s.valign = doc::PageVAlign::Top;
      if (val == std::optional<std::string_view>("center")) s.valign = doc::PageVAlign::Center;
      if (val == std::optional<std::string_view>("both")) s.valign = doc::PageVAlign::Justify;
      if (val == std::optional<std::string_view>("bottom")) s.valign = doc::PageVAlign::Bottom;
    } else if (name == "w:pgNumType") {
      read_page_numbers(el, s);
    } else if (name == "w:lnNumType") {
      read_line_numbers(el, s);
    } else if (name == "w:pgBorders") {
      s.page_borders = read_borders(el);
    } else if (name == "w:textDirection") {
      s.text_direction = val ? doc::parse_text_direction(*val) : doc::TextDirection::Horizontal;
      s.text_direction_set = val == std::optional<std::string_view>("lrTb");
    } else if (name == "w:docGrid") {
      read_doc_grid(el, s);
    } else if (name == "w:footnotePr") {
      s.footnote_pr = read_note_props(el, true);
    } else if (name == "w:endnotePr") {
      s.endnote_pr = read_note_props(el, true);
    }
  }
  return {std::move(s), std::move(refs)};
}

doc::NoteProps read_note_props(const XmlElement& element, bool read_num_fmt) {
  doc::NoteProps props;
  if (const XmlElement* pos = element.child("w:pos")) {
    std::optional<std::string_view> v = pos->attr("w:val");
    if (v == std::optional<std::string_view>("pageBottom")) props.pos = doc::NotePos::PageBottom;
    if (v == std::optional<std::string_view>("beneathText")) props.pos = doc::NotePos::BeneathText;
    if (v == std::optional<std::string_view>("sectEnd")) props.pos = doc::NotePos::SectEnd;
    if (v == std::optional<std::string_view>("docEnd")) props.pos = doc::NotePos::DocEnd;
  }
  if (read_num_fmt) {
    if (const XmlElement* fmt = element.child("w:numFmt")) {
      if (std::optional<std::string_view> v = fmt->attr("w:val")) props.num_fmt = doc::num_format_from_name(*v);
    }
  }
  if (const XmlElement* start = element.child("w:numStart")) {
    if (std::optional<std::int64_t> v = int_of(*start, "w:val")) {
      props.num_start = static_cast<std::uint32_t>(std::clamp<std::int64_t>(*v, 1, 32767));
    }
  }
  if (const XmlElement* restart = element.child("w:numRestart")) {
    std::optional<std::string_view> v = restart->attr("w:val");
    if (v == std::optional<std::string_view>("continuous")) props.num_restart = doc::NoteRestart::Continuous;
    if (v == std::optional<std::string_view>("eachSect")) props.num_restart = doc::NoteRestart::EachSect;
    if (v == std::optional<std::string_view>("eachPage")) props.num_restart = doc::NoteRestart::EachPage;
  }
  return props;
}

std::vector<std::pair<float, float>> read_column_widths(const XmlElement& cols) {
  std::vector<std::pair<float, float>> widths;
  for (const XmlNode& node : cols.children) {
    const XmlElement* col = node.element();
    if (!col || col->name != "w:col") continue;
    if (widths.size() == kMaxColumns) break;
    auto positive = [&](std::string_view attr) {
      std::optional<float> v = twips_attr(*col, attr);
      return v && *v > 0.0f ? *v : 0.0f;
    };
    widths.emplace_back(positive("w:w"), positive("w:space"));
  }
  return widths;
}

}  // namespace quiltavel::docx
