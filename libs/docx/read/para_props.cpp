#include "docx/read/para_props.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "docx/read/attr_values.hpp"
#include "docx/read/borders_shading.hpp"
#include "docx/read/element_helpers.hpp"
#include "docx/read/read_context.hpp"
#include "docx/read/run_props.hpp"
#include "docx/text_util.hpp"

namespace quiltavel::docx {
namespace {

using doc::ParaProps;

constexpr float kMaxFrameOffset = 1584.0f;

std::optional<float> twips_of(const XmlElement& el, std::string_view attr) { return twips_attr(el, attr); }

// Hundredths of a character, clamped, in characters.
std::optional<float> chars_of(const XmlElement& el, std::string_view attr) {
  std::optional<std::int64_t> value = int_attr(el, attr);
  if (!value) return std::nullopt;
  return static_cast<float>(std::clamp<std::int64_t>(*value, -158400, 158400)) / 100.0f;
}

template <class T>
std::optional<T> first_of(std::optional<T> a, std::optional<T> b) {
  return a ? a : b;
}

void read_indentation(const XmlElement& el, ParaProps& p) {
  if (auto left = first_of(twips_of(el, "w:left"), twips_of(el, "w:start"))) p.indent_left = left;
  if (auto right = first_of(twips_of(el, "w:right"), twips_of(el, "w:end"))) p.indent_right = right;
  if (std::optional<float> hanging = twips_of(el, "w:hanging")) {
    p.indent_first = -*hanging;
  } else if (std::optional<float> first = twips_of(el, "w:firstLine")) {
    p.indent_first = first;
  }
  if (auto left = first_of(chars_of(el, "w:leftChars"), chars_of(el, "w:startChars"))) p.indent_left_chars = left;
  if (auto right = first_of(chars_of(el, "w:rightChars"), chars_of(el, "w:endChars"))) p.indent_right_chars = right;
  std::optional<float> hanging_chars = chars_of(el, "w:hangingChars");
  std::optional<float> first_chars = chars_of(el, "w:firstLineChars");
  if (hanging_chars) {
    // A zero hanging value gives way to an explicit first-line value.
    p.indent_first_chars = (*hanging_chars == 0.0f && first_chars) ? *first_chars : -*hanging_chars;
  } else if (first_chars) {
    p.indent_first_chars = first_chars;
  }
}

std::optional<bool> auto_spacing(std::optional<std::string_view> text) {
  if (!text) return std::nullopt;
  std::string_view t = trim_unicode_white_space(*text);
  return t == "true" || t == "on" || t == "1";
}

void read_spacing(const XmlElement& el, ParaProps& p) {
  if (std::optional<float> before = twips_of(el, "w:before")) p.space_before = std::max(*before, 0.0f);
  if (std::optional<float> after = twips_of(el, "w:after")) p.space_after = std::max(*after, 0.0f);
  if (std::optional<bool> b = auto_spacing(el.attr("w:beforeAutospacing"))) p.space_before_auto = b;
  if (std::optional<bool> a = auto_spacing(el.attr("w:afterAutospacing"))) p.space_after_auto = a;
  std::optional<std::string_view> line = el.attr("w:line");
  if (!line) return;
  std::string rule = ascii_lower(el.attr("w:lineRule").value_or("auto"));
  if (rule == "atleast" || rule == "exact") {
    std::optional<float> points = parse_length_attr(*line, kTwipsDivisor);
    if (!points) {
      p.line_spacing.reset();
    } else if (rule == "atleast") {
      p.line_spacing = doc::LineSpacing(doc::LineSpacing::AtLeast{std::fabs(*points)});
    } else {
      p.line_spacing = doc::LineSpacing(doc::LineSpacing::Exactly{std::fabs(*points)});
    }
    return;
  }
  std::optional<float> lines = parse_line_multiple(*line);
  if (!lines) {
    p.line_spacing.reset();
    return;
  }
  p.line_spacing = doc::LineSpacing(doc::LineSpacing::Multiple{std::clamp(std::fabs(*lines), 0.06f, 132.0f)});
}

void read_numbering(const XmlElement& el, ParaProps& p) {
  std::optional<std::uint32_t> num;
  std::optional<std::uint8_t> level;
  if (const XmlElement* num_id = el.child("w:numId")) {
    if (std::optional<std::int64_t> v = int_attr(*num_id, "w:val")) {
      num = static_cast<std::uint32_t>(std::clamp<std::int64_t>(*v, 0, 4294967295LL));
    }
  }
  if (const XmlElement* ilvl = el.child("w:ilvl")) {
    if (std::optional<std::int64_t> v = int_attr(*ilvl, "w:val")) {
      level = static_cast<std::uint8_t>(std::clamp<std::int64_t>(*v, 0, 8));
    }
  }
  if (num) {
    p.numbering = doc::NumRef{*num, level.value_or(0)};
  } else if (level) {
    // The style supplies the list when only a level is given.
    p.numbering = doc::NumRef{4294967295U, *level};
  }
}

void read_tabs(const XmlElement& el, ParaProps& p) {
  std::vector<doc::TabStop> tabs;
  std::size_t seen = 0;
  for (const XmlNode& node : el.children) {
    const XmlElement* tab = node.element();
    if (!tab || !tab->named("w:tab")) continue;
    if (++seen > kMaxTabStops) break;
    if (std::optional<doc::TabStop> stop = read_tab_stop(*tab)) tabs.push_back(*stop);
  }
  p.tabs = std::move(tabs);
}

std::optional<std::string> one_of(std::optional<std::string_view> value, std::initializer_list<std::string_view> allowed) {
  if (!value) return std::nullopt;
  for (std::string_view a : allowed) {
    if (a == *value) return std::string(a);
  }
  return std::nullopt;
}

void read_frame(const XmlElement& el, ParaProps& p) {
  std::optional<std::string_view> drop = el.attr("w:dropCap");
  if (drop == std::optional<std::string_view>("drop") || drop == std::optional<std::string_view>("margin")) {
    std::optional<std::int64_t> lines = int_attr(el, "w:lines");
    p.drop_cap = static_cast<std::uint8_t>(lines ? std::clamp<std::int64_t>(*lines, 1, 10) : 3);
    if (*drop == "margin") {
      p.drop_cap_margin = true;
    } else {
      p.drop_cap_margin.reset();
    }
    std::optional<float> distance = twips_of(el, "w:hSpace");
    if (distance && std::isfinite(*distance) && *distance > 0.0f) {
      p.drop_cap_distance = std::min(*distance, kMaxFrameOffset);
    } else {
      p.drop_cap_distance.reset();
    }
    return;
  }
  doc::TextFrame frame;
  if (std::optional<float> w = twips_of(el, "w:w")) {
    float clamped = std::clamp(*w, -kMaxFrameOffset, kMaxFrameOffset);
    if (clamped > 0.0f) frame.w = clamped;
  }
  if (std::optional<float> h = twips_of(el, "w:h")) {
    float magnitude = std::min(std::fabs(*h), kMaxFrameOffset);
    if (magnitude > 0.0f) frame.h = magnitude;
  }
  frame.h_exact = el.attr("w:hRule") == std::optional<std::string_view>("exact");
  frame.x = std::clamp(twips_of(el, "w:x").value_or(0.0f), -kMaxFrameOffset, kMaxFrameOffset);
  frame.y = std::clamp(twips_of(el, "w:y").value_or(0.0f), -kMaxFrameOffset, kMaxFrameOffset);
  frame.x_align = one_of(el.attr("w:xAlign"), {"left", "center", "right", "inside", "outside"});
  frame.y_align = one_of(el.attr("w:yAlign"), {"top", "center", "bottom", "inside", "outside"});
  frame.h_anchor = one_of(el.attr("w:hAnchor"), {"text", "margin", "page"}).value_or("page");
  frame.v_anchor = one_of(el.attr("w:vAnchor"), {"text", "margin", "page"}).value_or("page");
  frame.wrap = one_of(el.attr("w:wrap"), {"auto", "none", "tight", "around", "through", "notBeside"}).value_or("auto");
  frame.h_space = std::clamp(twips_of(el, "w:hSpace").value_or(0.0f), 0.0f, kMaxFrameOffset);
  frame.v_space = std::clamp(twips_of(el, "w:vSpace").value_or(0.0f), 0.0f, kMaxFrameOffset);
  p.frame = std::move(frame);
}

}  // namespace

doc::Align parse_align(std::string_view value) {
  if (value == "center") return doc::Align::Center;
  if (value == "right" || value == "end") return doc::Align::Right;
  if (value == "both" || value == "justify" || value == "lowKashida" || value == "mediumKashida" ||
      value == "highKashida") {
    return doc::Align::Justify;
  }
  if (value == "distribute" || value == "thaiDistribute") return doc::Align::Distribute;
  return doc::Align::Left;
}

std::pair<doc::ParaProps, doc::CharProps> read_para_props(const ReadContext& ctx, const XmlElement& element) {
  ParaProps p;
  doc::CharProps mark;
  for (const XmlNode& node : element.children) {
    const XmlElement* child = node.element();
    if (!child) continue;
    const XmlElement& el = *child;
    const std::string_view name = el.name;
    std::optional<std::string_view> val = el.attr("w:val");

    static constexpr ToggleField<ParaProps> kToggles[] = {
        {"w:keepNext", &ParaProps::keep_next},
        {"w:keepLines", &ParaProps::keep_lines},
        {"w:pageBreakBefore", &ParaProps::page_break_before},
        {"w:widowControl", &ParaProps::widow_control},
        {"w:contextualSpacing", &ParaProps::contextual_spacing},
        {"w:mirrorIndents", &ParaProps::mirror_indents},
        {"w:suppressAutoHyphens", &ParaProps::suppress_hyphens},
        {"w:suppressLineNumbers", &ParaProps::suppress_line_numbers},
        {"w:bidi", &ParaProps::bidi},
        {"w:kinsoku", &ParaProps::kinsoku},
        {"w:wordWrap", &ParaProps::word_wrap},
        {"w:overflowPunct", &ParaProps::overflow_punct},
        {"w:topLinePunct", &ParaProps::top_line_punct},
        {"w:autoSpaceDE", &ParaProps::auto_space_de},
        {"w:autoSpaceDN", &ParaProps::auto_space_dn},
        {"w:snapToGrid", &ParaProps::snap_to_grid},
    };
    if (apply_toggle(kToggles, name, el, p)) continue;

    if (name == "w:pStyle") {
      p.style = val && !val->empty() ? std::optional(map_style_id(ctx, *val)) : std::nullopt;
    } else if (name == "w:jc") {
      p.align = val ? std::optional(parse_align(*val)) : std::nullopt;
    } else if (name == "w:ind") {
      read_indentation(el, p);
    } else if (name == "w:spacing") {
      read_spacing(el, p);
    } else if (name == "w:outlineLvl") {
      std::optional<std::int64_t> level = val ? parse_int_attr(*val) : std::nullopt;
      p.outline_level =
          level ? std::optional(static_cast<std::uint8_t>(std::clamp<std::int64_t>(*level, 0, 9))) : std::nullopt;
    } else if (name == "w:numPr") {
      read_numbering(el, p);
    } else if (name == "w:tabs") {
      read_tabs(el, p);
    } else if (name == "w:shd") {
      p.shading = read_shading(ctx, el);
    } else if (name == "w:pBdr") {
      p.borders = read_borders(el);
    } else if (name == "w:framePr") {
      read_frame(el, p);
    } else if (name == "w:rPr") {
      mark = read_run_props(ctx, el);
    }
  }
  return {std::move(p), std::move(mark)};
}

}  // namespace quiltavel::docx
