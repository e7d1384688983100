#include <cmath>
#include <vector>

#include "doc/para_props.hpp"
#include "docx/write/internal/write_values.hpp"
#include "docx/write/prop_writers.hpp"

namespace quiltavel::docx {

namespace {

using AttrPairs = std::vector<std::pair<std::string_view, std::string_view>>;

std::string chars_text(float value) { return int_text(scaled_round(value, -1584.0f, 1584.0f, 100.0)); }

std::string_view tab_align_name(doc::TabAlign align) {
  switch (align) {
    case doc::TabAlign::Left: return "left";
    case doc::TabAlign::Center: return "center";
    case doc::TabAlign::Right: return "right";
    case doc::TabAlign::Decimal: return "decimal";
    case doc::TabAlign::Bar: return "bar";
    case doc::TabAlign::Clear: return "clear";
  }
  return "left";
}

std::string_view tab_leader_name(doc::TabLeader leader) {
  switch (leader) {
    case doc::TabLeader::None: return "";
    case doc::TabLeader::Dot: return "dot";
    case doc::TabLeader::Hyphen: return "hyphen";
    case doc::TabLeader::Underscore: return "underscore";
    case doc::TabLeader::MiddleDot: return "middleDot";
  }
  return "";
}

std::string_view para_align_name(doc::Align align) {
  switch (align) {
    case doc::Align::Left: return "left";
    case doc::Align::Center: return "center";
    case doc::Align::Right: return "right";
    case doc::Align::Justify: return "both";
    case doc::Align::Distribute: return "distribute";
  }
  return "left";
}

void write_frame(XmlWriter& writer, const doc::ParaProps& p, bool drop_cap_paragraph) {
  if (drop_cap_paragraph && p.drop_cap && *p.drop_cap != 0) {
    const std::string lines = int_text(std::min<int>(*p.drop_cap, 10));
    std::string space;
    AttrPairs attrs{{"w:dropCap", p.drop_cap_margin.value_or(false) ? "margin" : "drop"}, {"w:lines", lines}};
    if (p.drop_cap_distance && std::isfinite(*p.drop_cap_distance) && *p.drop_cap_distance > 0.0f) {
      space = twips_text(*p.drop_cap_distance, 0.0f, 1584.0f);
      attrs.emplace_back("w:hSpace", space);
    }
    attrs.emplace_back("w:wrap", "around");
    attrs.emplace_back("w:vAnchor", "text");
    attrs.emplace_back("w:hAnchor", "text");
    writer.empty_tag("w:framePr", attrs);
    return;
  }
  if (!p.frame) return;
  const doc::TextFrame& f = *p.frame;
  const std::string w = f.w ? twips_text(*f.w, -14400.0f, 14400.0f) : std::string();
  const std::string h = f.h ? twips_text(*f.h, -14400.0f, 14400.0f) : std::string();
  const std::string h_space = twips_text(f.h_space, -14400.0f, 14400.0f);
  const std::string v_space = twips_text(f.v_space, -14400.0f, 14400.0f);
  const std::string x = twips_text(f.x, -14400.0f, 14400.0f);
  const std::string y = twips_text(f.y, -14400.0f, 14400.0f);
  AttrPairs attrs;
  if (f.w) attrs.emplace_back("w:w", w);
  if (f.h) {
    attrs.emplace_back("w:h", h);
    attrs.emplace_back("w:hRule", f.h_exact ? "exact" : "atLeast");
  }
  if (f.h_space > 0.0f) attrs.emplace_back("w:hSpace", h_space);
  if (f.v_space > 0.0f) attrs.emplace_back("w:vSpace", v_space);
  attrs.emplace_back("w:wrap", f.wrap);
  attrs.emplace_back("w:vAnchor", f.v_anchor);
  attrs.emplace_back("w:hAnchor", f.h_anchor);
  if (f.x_align) {
    attrs.emplace_back("w:xAlign", *f.x_align);
  } else {
    attrs.emplace_back("w:x", x);
  }
  if (f.y_align) {
    attrs.emplace_back("w:yAlign", *f.y_align);
  } else {
    attrs.emplace_back("w:y", y);
  }
  writer.empty_tag("w:framePr", attrs);
}

void write_spacing(XmlWriter& writer, const doc::ParaProps& p) {
  if (!p.space_before && !p.space_after && !p.line_spacing && !p.space_before_auto && !p.space_after_auto) return;
  const std::string before = p.space_before ? twips_text(*p.space_before, 0.0f, 14400.0f) : std::string();
  const std::string after = p.space_after ? twips_text(*p.space_after, 0.0f, 14400.0f) : std::string();
  std::string line;
  std::string_view rule;
  if (p.line_spacing) {
    if (const auto* multiple = std::get_if<doc::LineSpacing::Multiple>(&p.line_spacing->value)) {
      line = int_text(std::min<std::int64_t>(scaled_round(multiple->value, 0.06f, 132.0f, 240.0), 1'000'000'000));
      rule = "auto";
    } else if (const auto* at_least = std::get_if<doc::LineSpacing::AtLeast>(&p.line_spacing->value)) {
      line = twips_text(std::fabs(at_least->value), 0.0f, 14400.0f);
      rule = "atLeast";
    } else if (const auto* exactly = std::get_if<doc::LineSpacing::Exactly>(&p.line_spacing->value)) {
      line = twips_text(std::fabs(exactly->value), 0.0f, 14400.0f);
      rule = "exact";
    }
  }
  AttrPairs attrs;
  if (p.space_before) attrs.emplace_back("w:before", before);
  if (p.space_before_auto) attrs.emplace_back("w:beforeAutospacing", *p.space_before_auto ? "1" : "0");
  if (p.space_after) attrs.emplace_back("w:after", after);
  if (p.space_after_auto) attrs.emplace_back("w:afterAutospacing", *p.space_after_auto ? "1" : "0");
  if (p.line_spacing) {
    attrs.emplace_back("w:line", line);
    attrs.emplace_back("w:lineRule", rule);
  }
  writer.empty_tag("w:spacing", attrs);
}

void write_indentation(XmlWriter& writer, const doc::ParaProps& p) {
  if (!p.indent_left && !p.indent_right && !p.indent_first && !p.indent_left_chars && !p.indent_right_chars &&
      !p.indent_first_chars) {
    return;
  }
  const std::string left_chars = p.indent_left_chars ? chars_text(*p.indent_left_chars) : std::string();
  const std::string left = p.indent_left ? twips_text(*p.indent_left, -14400.0f, 14400.0f) : std::string();
  const std::string right_chars = p.indent_right_chars ? chars_text(*p.indent_right_chars) : std::string();
  const std::string right = p.indent_right ? twips_text(*p.indent_right, -14400.0f, 14400.0f) : std::string();
  const std::string first_chars =
      p.indent_first_chars ? int_text(scaled_round(std::fabs(*p.indent_first_chars), 0.0f, 1584.0f, 100.0)) : "";
  const std::string first = p.indent_first ? twips_text(std::fabs(*p.indent_first), 0.0f, 14400.0f) : "";
  AttrPairs attrs;
  if (p.indent_left_chars) attrs.emplace_back("w:leftChars", left_chars);
  if (p.indent_left) attrs.emplace_back("w:left", left);
  if (p.indent_right_chars) attrs.emplace_back("w:rightChars", right_chars);
  if (p.indent_right) attrs.emplace_back("w:right", right);
  if (p.indent_first_chars) {
    attrs.emplace_back(*p.indent_first_chars < 0.0f ? "w:hangingChars" : "w:firstLineChars", first_chars);
  }
  if (p.indent_first) attrs.emplace_back(*p.indent_first < 0.0f ? "w:hanging" : "w:firstLine", first);
  writer.empty_tag("w:ind", attrs);
}

}  // namespace

void write_ppr_body(XmlWriter& writer, const doc::ParaProps& p, bool drop_cap_paragraph,
                    std::optional<XmlAttrList> numbering_change) {
  if (p.style) writer.val_element("w:pStyle", *p.style);
  write_toggle(writer, "w:keepNext", p.keep_next);
  write_toggle(writer, "w:keepLines", p.keep_lines);
  write_toggle(writer, "w:pageBreakBefore", p.page_break_before);
  write_frame(writer, p, drop_cap_paragraph);
  write_toggle(writer, "w:widowControl", p.widow_control);
  if (p.numbering) {
    writer.start_tag("w:numPr");
    writer.val_element("w:ilvl", int_text(std::min<int>(p.numbering->level, 8)));
    writer.val_element("w:numId", int_text(p.numbering->num));
    if (numbering_change) writer.empty_tag("w:numberingChange", *numbering_change);
    writer.end_tag("w:numPr");
  }
  write_toggle(writer, "w:suppressLineNumbers", p.suppress_line_numbers);
  if (p.borders) write_border_box(writer, "w:pBdr", *p.borders, "w:between");
  if (p.shading) write_shading(writer, *p.shading);
  if (p.tabs && !p.tabs->empty()) {
    writer.start_tag("w:tabs");
    std::size_t written = 0;
    for (const doc::TabStop& tab : *p.tabs) {
      if (written++ == 64) break;
      const std::string pos = twips_text(tab.pos, -14400.0f, 14400.0f);
      AttrPairs attrs{{"w:val", tab_align_name(tab.align)}};
      if (tab.leader != doc::TabLeader::None) attrs.emplace_back("w:leader", tab_leader_name(tab.leader));
      attrs.emplace_back("w:pos", pos);
      writer.empty_tag("w:tab", attrs);
    }
    writer.end_tag("w:tabs");
  }
  write_toggle(writer, "w:suppressAutoHyphens", p.suppress_hyphens);
  write_toggle(writer, "w:kinsoku", p.kinsoku);
  write_toggle(writer, "w:wordWrap", p.word_wrap);
  write_toggle(writer, "w:overflowPunct", p.overflow_punct);
  write_toggle(writer, "w:topLinePunct", p.top_line_punct);
  write_toggle(writer, "w:autoSpaceDE", p.auto_space_de);
  write_toggle(writer, "w:autoSpaceDN", p.auto_space_dn);
  write_toggle(writer, "w:bidi", p.bidi);
  write_toggle(writer, "w:snapToGrid", p.snap_to_grid);
  write_spacing(writer, p);
  write_indentation(writer, p);
  write_toggle(writer, "w:contextualSpacing", p.contextual_spacing);
  write_toggle(writer, "w:mirrorIndents", p.mirror_indents);
  if (p.align) writer.val_element("w:jc", para_align_name(*p.align));
  if (p.outline_level) writer.val_element("w:outlineLvl", int_text(std::min<int>(*p.outline_level, 9)));
}

}  // namespace quiltavel::docx
