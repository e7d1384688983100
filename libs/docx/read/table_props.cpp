#include "docx/read/table_props.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "base/utf8.hpp"
#include "docx/read/attr_values.hpp"
#include "docx/read/borders_shading.hpp"
#include "docx/read/para_props.hpp"
#include "docx/read/read_context.hpp"
#include "docx/read/run_props.hpp"
#include "docx/text_util.hpp"

namespace quiltavel::docx {
namespace {

constexpr std::size_t kMaxTableTextChars = 10000;
constexpr float kMaxFloatOffset = 31680.0f;
constexpr float kMaxTableDistance = 1584.0f;

bool attr_is(const XmlElement& el, std::string_view attr, std::string_view value) {
  std::optional<std::string_view> text = el.attr(attr);
  return text && *text == value;
}

// A percentage width: "50%" in percent, a bare number in fiftieths of a percent.
std::optional<float> percent_width(std::string_view text) {
  std::string_view t = trim_unicode_white_space(text);
  if (t.ends_with('%')) return parse_length_attr(t.substr(0, t.size() - 1), 1.0f);
  return parse_length_attr(t, 50.0f);
}

// The w:tblLook mask; 04A0 when absent, empty or unreadable.
std::uint32_t look_mask(std::optional<std::string_view> text) {
  constexpr std::uint32_t kDefault = 0x04A0;
  if (!text) return kDefault;
  std::string_view t = trim_unicode_white_space(*text);
  if (t.starts_with('+')) t.remove_prefix(1);
  if (t.empty()) return kDefault;
  std::uint64_t value = 0;
  for (char c : t) {
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) return kDefault;
    value = value * 16 + static_cast<std::uint64_t>(digit);
    if (value > 0xFFFFFFFFULL) return kDefault;
  }
  return static_cast<std::uint32_t>(value);
}

doc::TableLook read_look(const XmlElement& el) {
  std::uint32_t mask = look_mask(el.attr("w:val"));
  doc::TableLook look;
  look.header_row = (mask & 0x20) != 0;
  look.total_row = (mask & 0x40) != 0;
  look.first_column = (mask & 0x80) != 0;
  look.last_column = (mask & 0x100) != 0;
  look.banded_rows = (mask & 0x200) == 0;
  look.banded_columns = (mask & 0x400) == 0;
  auto flag = [&](std::string_view attr, bool& field, bool negate) {
    std::optional<std::string_view> text = el.attr(attr);
    if (!text) return;
    bool on = !(*text == "false" || *text == "off" || *text == "0");
    field = negate ? !on : on;
  };
  flag("w:firstRow", look.header_row, false);
  flag("w:lastRow", look.total_row, false);
  flag("w:firstColumn", look.first_column, false);
  flag("w:lastColumn", look.last_column, false);
  flag("w:noHBand", look.banded_rows, true);
  flag("w:noVBand", look.banded_columns, true);
  return look;
}

doc::TableFloat read_float(const XmlElement& el) {
  doc::TableFloat f;
  std::optional<std::string_view> h = el.attr("w:horzAnchor");
  f.h_rel = h == std::optional<std::string_view>("margin") ? doc::FloatRel::Margin
            : h == std::optional<std::string_view>("page") ? doc::FloatRel::Page
                                                           : doc::FloatRel::Column;
  std::optional<std::string_view> v = el.attr("w:vertAnchor");
  f.v_rel = v == std::optional<std::string_view>("margin") ? doc::FloatRel::Margin
            : v == std::optional<std::string_view>("page") ? doc::FloatRel::Page
                                                           : doc::FloatRel::Paragraph;
  f.x = std::clamp(twips_attr(el, "w:tblpX").value_or(0.0f), -kMaxFloatOffset, kMaxFloatOffset);
  f.y = std::clamp(twips_attr(el, "w:tblpY").value_or(0.0f), -kMaxFloatOffset, kMaxFloatOffset);
  if (std::optional<std::string_view> xs = el.attr("w:tblpXSpec")) f.h_align = parse_float_align(*xs);
  if (std::optional<std::string_view> ys = el.attr("w:tblpYSpec")) f.v_align = parse_float_align(*ys);
  static constexpr std::string_view kDist[] = {"w:leftFromText", "w:topFromText", "w:rightFromText",
                                               "w:bottomFromText"};
  for (std::size_t i = 0; i < 4; ++i) {
    f.dist[i] = std::clamp(twips_attr(el, kDist[i]).value_or(0.0f), 0.0f, kMaxTableDistance);
  }
  f.overlap = true;
  return f;
}

void read_table_width(const XmlElement& el, doc::TableProps& p) {
  std::string_view type = el.attr("w:type").value_or("dxa");
  std::string_view w = el.attr("w:w").value_or("0");
  if (type == "auto" || type == "nil") return;
  if (type == "pct") {
    std::optional<float> pct = percent_width(w);
    if (pct) {
      float value = std::clamp(*pct, 0.0f, 1000.0f);
      if (value > 0.0f) p.width_pct = value;
    }
    return;
  }
  std::optional<float> width = parse_length_attr(w, kTwipsDivisor);
  if (width && *width > 0.0f) p.width = width;
}

template <class Props>
void set_toggle(const XmlElement& el, bool Props::*field, Props& props) {
  props.*field = on_off_val(el);
}

}  // namespace

doc::TableLook default_table_look() {
  doc::TableLook look;
  look.header_row = true;
  look.banded_rows = true;
  look.first_column = true;
  return look;
}

std::optional<doc::FloatAlign> parse_float_align(std::string_view value) {
  if (value == "left" || value == "top") return doc::FloatAlign::Start;
  if (value == "center") return doc::FloatAlign::Center;
  if (value == "right" || value == "bottom") return doc::FloatAlign::End;
  if (value == "inside") return doc::FloatAlign::Inside;
  if (value == "outside") return doc::FloatAlign::Outside;
  return std::nullopt;
}

PartialMargins read_cell_margins(const XmlElement& element) {
  auto side = [&](std::string_view name, std::string_view fallback) -> std::optional<float> {
    const XmlElement* child = element.child(name);
    if (!child && !fallback.empty()) child = element.child(fallback);
    if (!child) return std::nullopt;
    std::optional<float> width = twips_attr(*child, "w:w");
    if (!width) return std::nullopt;
    return std::clamp(*width, 0.0f, kMaxTableDistance);
  };
  return PartialMargins{side("w:top", ""), side("w:left", "w:start"), side("w:bottom", ""), side("w:right", "w:end")};
}

std::array<float, 4> cell_margins_or_zero(const XmlElement& element) {
  PartialMargins sides = read_cell_margins(element);
  return {sides[0].value_or(0.0f), sides[1].value_or(0.0f), sides[2].value_or(0.0f), sides[3].value_or(0.0f)};
}

doc::TableProps read_table_props(const ReadContext& ctx, const XmlElement& element) {
  doc::TableProps p;
  p.look = default_table_look();
  for (const XmlNode& node : element.children) {
    const XmlElement* child = node.element();
    if (!child) continue;
    const XmlElement& el = *child;
    const std::string_view name = el.name;
    std::optional<std::string_view> val = el.attr("w:val");
    if (name == "w:jc") {
      p.align = val ? std::optional(parse_align(*val)) : std::nullopt;
    } else if (name == "w:shd") {
      p.shading = read_shading(ctx, el);
    } else if (name == "w:tblW") {
      read_table_width(el, p);
    } else if (name == "w:tblInd") {
      p.indent = twips_attr(el, "w:w");
    } else if (name == "w:tblpPr") {
      p.float_ = read_float(el);
    } else if (name == "w:tblLook") {
      p.look = read_look(el);
    } else if (name == "w:tblStyle") {
      p.style = val && !val->empty() ? std::optional(map_style_id(ctx, *val)) : std::nullopt;
    } else if (name == "w:tblLayout") {
      p.fixed = attr_is(el, "w:type", "fixed");
    } else if (name == "w:tblBorders") {
      p.borders = read_borders(el);
    } else if (name == "w:bidiVisual") {
      set_toggle(el, &doc::TableProps::bidi_visual, p);
    } else if (name == "w:tblCellMar") {
      p.cell_margins = cell_margins_or_zero(el);
    } else if (name == "w:tblOverlap") {
      // Only a floating table placed earlier in the element can refuse overlap.
      if (p.float_) p.float_->overlap = !(val && *val == "never");
    } else if (name == "w:tblCaption") {
      p.caption = val ? std::optional(first_chars(*val, kMaxTableTextChars)) : std::nullopt;
    } else if (name == "w:tblDescription") {
      p.description = val ? std::optional(first_chars(*val, kMaxTableTextChars)) : std::nullopt;
    }
  }
  return p;
}

doc::RowProps read_row_props(const XmlElement& element) {
  doc::RowProps p;
  for (const XmlNode& node : element.children) {
    const XmlElement* child = node.element();
    if (!child) continue;
    const XmlElement& el = *child;
    const std::string_view name = el.name;
    if (name == "w:trHeight") {
      std::optional<float> height = twips_attr(el, "w:val");
      p.height = height ? std::optional(std::fabs(*height)) : std::nullopt;
      std::optional<std::string_view> rule = el.attr("w:hRule");
      std::string lower = rule ? ascii_lower(*rule) : std::string();
      p.height_rule = !rule              ? doc::HeightRule::AtLeast
                      : lower == "auto"  ? doc::HeightRule::Auto
                      : lower == "exact" ? doc::HeightRule::Exact
                                         : doc::HeightRule::AtLeast;
    } else if (name == "w:tblHeader") {
      set_toggle(el, &doc::RowProps::header, p);
    } else if (name == "w:cantSplit") {
      set_toggle(el, &doc::RowProps::cant_split, p);
    } else if (name == "w:gridBefore" || name == "w:gridAfter") {
      std::optional<std::int64_t> n = int_attr(el, "w:val");
      auto count = static_cast<std::uint32_t>(n ? std::clamp<std::int64_t>(*n, 0, 63) : 0);
      (name == "w:gridBefore" ? p.grid_before : p.grid_after) = count;
    } else if (name == "w:wBefore" || name == "w:wAfter") {
      std::optional<float> width;
      std::optional<std::string_view> type = el.attr("w:type");
      if (!type || *type == "dxa") {
        std::optional<float> w = twips_attr(el, "w:w");
        if (w && *w >= 0.0f) width = std::min(*w, kMaxLengthPoints);
      }
      (name == "w:wBefore" ? p.w_before : p.w_after) = width;
    }
  }
  return p;
}

std::pair<doc::CellProps, bool> read_cell_props(const ReadContext& ctx, const XmlElement& element) {
  doc::CellProps p;
  p.span = 1;
  bool continues_merge = false;
  for (const XmlNode& node : element.children) {
    const XmlElement* child = node.element();
    if (!child) continue;
    const XmlElement& el = *child;
    const std::string_view name = el.name;
    std::optional<std::string_view> val = el.attr("w:val");
    if (name == "w:tcW") {
      std::optional<std::string_view> type = el.attr("w:type");
      if (!type || *type == "dxa") {
        std::optional<float> w = twips_attr(el, "w:w");
        if (w && *w > 0.0f) p.width = w;
      } else if (*type == "pct") {
        std::optional<float> pct = percent_width(el.attr("w:w").value_or("0"));
        if (pct) {
          float value = std::clamp(*pct, 0.0f, 100.0f);
          if (value > 0.0f) p.width_pct = value;
        }
      }
    } else if (name == "w:shd") {
      p.shading = read_shading(ctx, el);
    } else if (name == "w:tcMar") {
      PartialMargins sides = read_cell_margins(el);
      if (sides[0] && sides[1] && sides[2] && sides[3]) {
        p.margins = std::array<float, 4>{*sides[0], *sides[1], *sides[2], *sides[3]};
      } else {
        p.partial_margins = sides;
      }
    } else if (name == "w:hMerge") {
      continues_merge = !(val && *val == "restart");
    } else if (name == "w:vMerge") {
      p.vmerge = val && *val == "restart" ? doc::VMerge::Restart : doc::VMerge::Continue;
    } else if (name == "w:noWrap") {
      set_toggle(el, &doc::CellProps::no_wrap, p);
    } else if (name == "w:vAlign") {
      p.valign = val == std::optional<std::string_view>("center")   ? doc::VAlign::Center
                 : val == std::optional<std::string_view>("bottom") ? doc::VAlign::Bottom
                                                                    : doc::VAlign::Top;
    } else if (name == "w:gridSpan") {
      std::optional<std::int64_t> n = int_attr(el, "w:val");
      p.span = static_cast<std::uint32_t>(n ? std::clamp<std::int64_t>(*n, 1, 63) : 1);
    } else if (name == "w:hideMark") {
      set_toggle(el, &doc::CellProps::hide_mark, p);
    } else if (name == "w:tcBorders") {
      p.borders = read_borders(el);
    } else if (name == "w:textDirection") {
      p.text_direction = doc::parse_text_direction(val.value_or(""));
      p.text_direction_set = val == std::optional<std::string_view>("lrTb");
    }
  }
  return {std::move(p), continues_merge};
}

}  // namespace quiltavel::docx
