// Section properties (w:sectPr): page, margins, borders, numbering, columns,
// grid, the header and footer references and the tracked change.

#include <algorithm>
#include <cmath>

#include "doc/number_format.hpp"
#include "doc/section_props.hpp"
#include "docx/text_util.hpp"
#include "docx/write/internal/story_context.hpp"
#include "docx/write/internal/write_values.hpp"

namespace quiltavel::docx {

namespace {

using Attr = std::pair<std::string_view, std::string_view>;

std::string section_twips(float points, float floor) { return twips_text(points, floor, 14400.0f); }

void write_note_props(XmlWriter& writer, const doc::NoteProps& props) {
  if (props.pos) {
    switch (*props.pos) {
      case doc::NotePos::PageBottom: writer.val_element("w:pos", "pageBottom"); break;
      case doc::NotePos::BeneathText: writer.val_element("w:pos", "beneathText"); break;
      case doc::NotePos::SectEnd: writer.val_element("w:pos", "sectEnd"); break;
      case doc::NotePos::DocEnd: writer.val_element("w:pos", "docEnd"); break;
    }
  }
  if (props.num_fmt) writer.val_element("w:numFmt", doc::num_format_name(*props.num_fmt));
  if (props.num_start) writer.val_element("w:numStart", int_text(std::clamp<std::uint32_t>(*props.num_start, 1, 32767)));
  if (props.num_restart) {
    switch (*props.num_restart) {
      case doc::NoteRestart::Continuous: writer.val_element("w:numRestart", "continuous"); break;
      case doc::NoteRestart::EachSect: writer.val_element("w:numRestart", "eachSect"); break;
      case doc::NoteRestart::EachPage: writer.val_element("w:numRestart", "eachPage"); break;
    }
  }
}

void write_sect_pr_body(XmlWriter& writer, const doc::SectionProps& s) {
  if (s.footnote_pr && !s.footnote_pr->is_unset()) {
    writer.start_tag("w:footnotePr");
    write_note_props(writer, *s.footnote_pr);
    writer.end_tag("w:footnotePr");
  }
  if (s.endnote_pr && !s.endnote_pr->is_unset()) {
    writer.start_tag("w:endnotePr");
    write_note_props(writer, *s.endnote_pr);
    writer.end_tag("w:endnotePr");
  }
  switch (s.start) {
    case doc::SectionStart::NextPage: writer.val_element("w:type", "nextPage"); break;
    case doc::SectionStart::Continuous: writer.val_element("w:type", "continuous"); break;
    case doc::SectionStart::EvenPage: writer.val_element("w:type", "evenPage"); break;
    case doc::SectionStart::OddPage: writer.val_element("w:type", "oddPage"); break;
    case doc::SectionStart::NextColumn: writer.val_element("w:type", "nextColumn"); break;
  }
  {
    const std::string w = section_twips(s.page_w, 36.0f);
    const std::string h = section_twips(s.page_h, 36.0f);
    std::vector<Attr> attrs{{"w:w", w}, {"w:h", h}};
    if (s.landscape) attrs.emplace_back("w:orient", "landscape");
    writer.empty_tag("w:pgSz", attrs);
  }
  {
    const std::string top = section_twips(s.margin_top, -14400.0f);
    const std::string right = section_twips(s.margin_right, 0.0f);
    const std::string bottom = section_twips(s.margin_bottom, -14400.0f);
    const std::string left = section_twips(s.margin_left, 0.0f);
    const std::string header = section_twips(s.header, 0.0f);
    const std::string footer = section_twips(s.footer, 0.0f);
    const std::string gutter = section_twips(s.gutter, 0.0f);
    const Attr attrs[] = {{"w:top", top},       {"w:right", right},   {"w:bottom", bottom}, {"w:left", left},
                          {"w:header", header}, {"w:footer", footer}, {"w:gutter", gutter}};
    writer.empty_tag("w:pgMar", attrs);
  }
  if (s.page_borders) {
    doc::Borders sides = *s.page_borders;
    sides.between.reset();
    sides.inside_v.reset();
    const Attr attrs[] = {{"w:offsetFrom", "text"}};
    write_border_box(writer, "w:pgBorders", sides, {}, attrs);
  }
  if (s.line_numbers) {
    const doc::LineNumbering& n = *s.line_numbers;
    const std::string count = int_text(std::clamp<std::uint32_t>(n.count_by, 1, 100));
    const std::string start = int_text(std::min<std::uint32_t>(n.start == 0 ? 0 : n.start - 1, 32767));
    const std::string_view restart = n.restart == doc::LineNumberRestart::Page      ? "newPage"
                                     : n.restart == doc::LineNumberRestart::Section ? "newSection"
                                                                                    : "continuous";
    const std::string distance = section_twips(n.distance, 0.0f);
    std::vector<Attr> attrs{{"w:countBy", count}, {"w:start", start}, {"w:restart", restart}};
    if (n.distance > 0.0f) attrs.emplace_back("w:distance", distance);
    writer.empty_tag("w:lnNumType", attrs);
  }
  if (s.page_num_start || s.page_num_set || s.page_num_format != doc::NumFormat::Decimal) {
    const std::string start = s.page_num_start ? int_text(*s.page_num_start) : std::string();
    std::vector<Attr> attrs{{"w:fmt", doc::num_format_name(s.page_num_format)}};
    if (s.page_num_start) attrs.emplace_back("w:start", start);
    writer.empty_tag("w:pgNumType", attrs);
  }
  {
    const std::uint32_t num = std::clamp<std::uint32_t>(s.columns.count, 1, 45);
    const std::string space = section_twips(s.columns.space, 0.0f);
    const std::string num_text = int_text(num);
    const bool explicit_widths = !s.columns.widths.empty() && s.columns.widths.size() == num;
    std::vector<Attr> attrs{{"w:space", space}, {"w:num", num_text}};
    if (s.columns.separator) attrs.emplace_back("w:sep", "1");
    if (explicit_widths) {
      attrs.emplace_back("w:equalWidth", "0");
      writer.start_tag("w:cols", attrs);
      for (const auto& [width, spacing] : s.columns.widths) {
        const std::string w = section_twips(width, 0.0f);
        const std::string sp = section_twips(spacing, 0.0f);
        const Attr col[] = {{"w:w", w}, {"w:space", sp}};
        writer.empty_tag("w:col", col);
      }
      writer.end_tag("w:cols");
    } else {
      writer.empty_tag("w:cols", attrs);
    }
  }
  if (s.form_prot) {
    if (*s.form_prot) {
      writer.empty_tag("w:formProt");
    } else {
      writer.val_element("w:formProt", "0");
    }
  }
  switch (s.valign) {
    case doc::PageVAlign::Top: break;
    case doc::PageVAlign::Center: writer.val_element("w:vAlign", "center"); break;
    case doc::PageVAlign::Justify: writer.val_element("w:vAlign", "both"); break;
    case doc::PageVAlign::Bottom: writer.val_element("w:vAlign", "bottom"); break;
  }
  if (s.title_page) writer.empty_tag("w:titlePg");
  if (s.text_direction != doc::TextDirection::Horizontal || s.text_direction_set) {
    writer.val_element("w:textDirection", s.text_direction == doc::TextDirection::Down ? "tbRl"
                                          : s.text_direction == doc::TextDirection::Up ? "btLr"
                                                                                       : "lrTb");
  }
  if (s.rtl) writer.empty_tag("w:bidi");
  if (s.doc_grid) {
    const doc::DocGrid& g = *s.doc_grid;
    const float pitch = std::isfinite(g.line_pitch) ? std::clamp(g.line_pitch, 1.0f, 1584.0f) : 18.0f;
    const std::string pitch_text = twips_text(pitch, 1.0f, 1584.0f);
    const std::string space = int_text(std::clamp<std::int32_t>(g.char_space, -6'488'064, 6'488'064));
    std::vector<Attr> attrs;
    if (g.kind == doc::DocGridType::Lines) attrs.emplace_back("w:type", "lines");
    if (g.kind == doc::DocGridType::LinesAndChars) attrs.emplace_back("w:type", "linesAndChars");
    if (g.kind == doc::DocGridType::SnapToChars) attrs.emplace_back("w:type", "snapToChars");
    attrs.emplace_back("w:linePitch", pitch_text);
    if (g.char_space != 0) attrs.emplace_back("w:charSpace", space);
    writer.empty_tag("w:docGrid", attrs);
  }
}

bool has_watermark(const doc::Settings& settings) {
  if (!settings.watermark) return false;
  std::string_view text = settings.watermark->text;
  std::size_t bytes = 0;
  for (std::size_t chars = 0; bytes < text.size() && chars < 200; ++chars) {
    ++bytes;
    while (bytes < text.size() && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80) ++bytes;
  }
  return !trim_unicode_white_space(text.substr(0, bytes)).empty();
}

void write_references(StoryContext& ctx, XmlWriter& writer, const doc::HeaderSet& set, bool footer,
                      RelationshipSet& relationships) {
  const std::pair<std::string_view, const std::optional<std::uint32_t>*> kinds[] = {
      {"default", &set.default_}, {"first", &set.first}, {"even", &set.even}};
  for (const auto& [kind, id] : kinds) {
    if (!*id) continue;
    const std::uint32_t part_id = **id;
    const bool watermark = !footer && part_id == ctx.watermark_header_id && has_watermark(ctx.document->settings);
    if (!watermark) {
      auto part = ctx.document->parts.find(part_id);
      if (part == ctx.document->parts.end()) continue;
      if (part->second.kind != (footer ? doc::PartKind::Footer : doc::PartKind::Header)) continue;
    }
    std::string target;
    std::size_t same_flag = 0;
    for (const HeaderFooterEntry& entry : ctx.header_footer_refs) {
      if (entry.footer != footer) continue;
      ++same_flag;
      if (entry.part_id == part_id) target = entry.file_name;
    }
    if (target.empty()) {
      target = std::string(footer ? "footer" : "header") + int_text(static_cast<std::int64_t>(same_flag) + 1) + ".xml";
      ctx.header_footer_refs.push_back(HeaderFooterEntry{target, part_id, footer});
    }
    const std::string id_text = relationships.add(
        footer ? "http://schemas.openxmlformats.org/officeDocument/2006/relationships/footer"
               : "http://schemas.openxmlformats.org/officeDocument/2006/relationships/header",
        target, false);
    const Attr attrs[] = {{"w:type", kind}, {"r:id", id_text}};
    writer.empty_tag(footer ? "w:footerReference" : "w:headerReference", attrs);
  }
}

}  // namespace

void write_sect_pr(StoryContext& ctx, XmlWriter& writer, const doc::SectionProps& section,
                   RelationshipSet& relationships) {
  doc::HeaderSet headers = section.headers;
  const doc::Settings& settings = ctx.document->settings;
  if (has_watermark(settings)) {
    if (!headers.default_ && !ctx.headers_in_force.default_) headers.default_ = ctx.watermark_header_id;
    if (section.title_page && !headers.first && !ctx.headers_in_force.first) headers.first = ctx.watermark_header_id;
    if (settings.even_odd_headers && !headers.even && !ctx.headers_in_force.even) {
      headers.even = ctx.watermark_header_id;
    }
  }
  if (headers.default_) ctx.headers_in_force.default_ = headers.default_;
  if (headers.first) ctx.headers_in_force.first = headers.first;
  if (headers.even) ctx.headers_in_force.even = headers.even;

  writer.start_tag("w:sectPr");
  write_references(ctx, writer, headers, false, relationships);
  write_references(ctx, writer, section.footers, true, relationships);
  write_sect_pr_body(writer, section);
  if (section.fmt_change) {
    start_tag_with_owned_attrs(writer, "w:sectPrChange", revision_attr_list(ctx, section.fmt_change->rev));
    writer.start_tag("w:sectPr");
    write_sect_pr_body(writer, section.fmt_change->old);
    writer.end_tag("w:sectPr");
    writer.end_tag("w:sectPrChange");
  }
  writer.end_tag("w:sectPr");
}

}  // namespace quiltavel::docx
