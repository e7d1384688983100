#include <algorithm>
#include <cmath>

#include "doc/char_props.hpp"
#include "doc/text_effects.hpp"
#include "docx/write/internal/write_values.hpp"
#include "docx/write/prop_writers.hpp"

namespace quiltavel::docx {

namespace {

std::string_view highlight_name(doc::Highlight highlight) {
  switch (highlight) {
    case doc::Highlight::None: return "none";
    case doc::Highlight::Yellow: return "yellow";
    case doc::Highlight::BrightGreen: return "green";
    case doc::Highlight::Turquoise: return "cyan";
    case doc::Highlight::Pink: return "magenta";
    case doc::Highlight::Blue: return "blue";
    case doc::Highlight::Red: return "red";
    case doc::Highlight::DarkBlue: return "darkBlue";
    case doc::Highlight::Teal: return "darkCyan";
    case doc::Highlight::Green: return "darkGreen";
    case doc::Highlight::Violet: return "darkMagenta";
    case doc::Highlight::DarkRed: return "darkRed";
    case doc::Highlight::DarkYellow: return "darkYellow";
    case doc::Highlight::Gray50: return "darkGray";
    case doc::Highlight::Gray25: return "lightGray";
    case doc::Highlight::Black: return "black";
    case doc::Highlight::White: return "white";
  }
  return "none";
}

std::string_view underline_name(doc::Underline underline) {
  switch (underline) {
    case doc::Underline::None: return "none";
    case doc::Underline::Single: return "single";
    case doc::Underline::Words: return "words";
    case doc::Underline::Double: return "double";
    case doc::Underline::Thick: return "thick";
    case doc::Underline::Dotted: return "dotted";
    case doc::Underline::Dash: return "dash";
    case doc::Underline::DotDash: return "dotDash";
    case doc::Underline::DotDotDash: return "dotDotDash";
    case doc::Underline::Wave: return "wave";
    case doc::Underline::DoubleWave: return "wavyDouble";
  }
  return "single";
}

std::string_view brackets_name(doc::CombineBrackets brackets) {
  switch (brackets) {
    case doc::CombineBrackets::None: return "none";
    case doc::CombineBrackets::Round: return "round";
    case doc::CombineBrackets::Square: return "square";
    case doc::CombineBrackets::Angle: return "angle";
    case doc::CombineBrackets::Curly: return "curly";
  }
  return "none";
}

std::string rpr_half_points(float points, float low, float high) { return int_text(scaled_round(points, low, high, 2.0)); }

std::string font_size_text(float points) {
  if (std::isnan(points)) return "2";
  return int_text(std::max<std::int64_t>(2, scaled_round(points, 1.0f, 1638.0f, 2.0)));
}

// Text-effect units: EMU of points, 60,000ths of a degree, 1,000ths of a percent.
std::string effect_emu(float points) { return int_text(scaled_round(points, 0.0f, 2000.0f, 12700.0)); }
std::string effect_angle(float degrees) {
  if (!std::isfinite(degrees)) return "0";
  double turn = std::fmod(static_cast<double>(degrees), 360.0);
  if (turn < 0) turn += 360.0;
  return int_text(std::clamp<std::int64_t>(static_cast<std::int64_t>(std::round(turn * 60000.0)), 0, 21'600'000));
}
std::string effect_percent(float percent) {
  if (!std::isfinite(percent)) return "0";
  return int_text(scaled_round(percent, 0.0f, 100.0f, 1000.0));
}

void write_w14_color(XmlWriter& writer, const doc::Rgb& color, float transparency) {
  const std::string hex = rgb_hex(color);
  const std::pair<std::string_view, std::string_view> val[] = {{"w14:val", hex}};
  if (transparency > 0.0f) {
    writer.start_tag("w14:srgbClr", val);
    const std::string alpha = effect_percent(transparency);
    const std::pair<std::string_view, std::string_view> alpha_attr[] = {{"w14:val", alpha}};
    writer.empty_tag("w14:alpha", alpha_attr);
    writer.end_tag("w14:srgbClr");
  } else {
    writer.empty_tag("w14:srgbClr", val);
  }
}

}  // namespace

void write_text_effects(XmlWriter& writer, const doc::TextEffects& raw) {
  const doc::TextEffects effects = doc::TextEffects::sanitize(raw);
  if (effects.glow) {
    const std::string rad = effect_emu(effects.glow->size);
    const std::pair<std::string_view, std::string_view> attrs[] = {{"w14:rad", rad}};
    writer.start_tag("w14:glow", attrs);
    write_w14_color(writer, effects.glow->color, effects.glow->transparency);
    writer.end_tag("w14:glow");
  }
  if (effects.shadow) {
    const std::string blur = effect_emu(effects.shadow->blur);
    const std::string dist = effect_emu(effects.shadow->distance);
    const std::string dir = effect_angle(effects.shadow->angle);
    const std::pair<std::string_view, std::string_view> attrs[] = {
        {"w14:blurRad", blur}, {"w14:dist", dist}, {"w14:dir", dir}, {"w14:sx", "100000"},
        {"w14:sy", "100000"},  {"w14:kx", "0"},    {"w14:ky", "0"},   {"w14:algn", "ctr"}};
    writer.start_tag("w14:shadow", attrs);
    write_w14_color(writer, effects.shadow->color, effects.shadow->transparency);
    writer.end_tag("w14:shadow");
  }
  if (effects.reflection) {
    const doc::Reflection& r = *effects.reflection;
    const std::string blur = effect_emu(r.blur);
    const std::string start_alpha = effect_percent(100.0f - r.transparency);
    const std::string end_pos = effect_percent(r.size);
    const std::string dist = effect_emu(r.distance);
    const std::pair<std::string_view, std::string_view> attrs[] = {
        {"w14:blurRad", blur},   {"w14:stA", start_alpha},   {"w14:stPos", "0"},      {"w14:endA", "0"},
        {"w14:endPos", end_pos}, {"w14:dist", dist},         {"w14:dir", "5400000"},  {"w14:fadeDir", "5400000"},
        {"w14:sx", "100000"},    {"w14:sy", "-100000"},      {"w14:kx", "0"},         {"w14:ky", "0"},
        {"w14:algn", "bl"}};
    writer.empty_tag("w14:reflection", attrs);
  }
  if (effects.outline) {
    const std::string width = effect_emu(effects.outline->width);
    const std::pair<std::string_view, std::string_view> attrs[] = {
        {"w14:w", width}, {"w14:cap", "flat"}, {"w14:cmpd", "sng"}, {"w14:algn", "ctr"}};
    writer.start_tag("w14:textOutline", attrs);
    if (effects.outline->color) {
      writer.start_tag("w14:solidFill");
      write_w14_color(writer, *effects.outline->color, effects.outline->transparency);
      writer.end_tag("w14:solidFill");
    } else {
      writer.empty_tag("w14:noFill");
    }
    const std::pair<std::string_view, std::string_view> dash[] = {{"w14:val", "solid"}};
    writer.empty_tag("w14:prstDash", dash);
    writer.empty_tag("w14:round");
    writer.end_tag("w14:textOutline");
  }
  if (effects.fill) {
    writer.start_tag("w14:textFill");
    if (std::holds_alternative<doc::TextFill::None>(effects.fill->value)) {
      writer.empty_tag("w14:noFill");
    } else if (const auto* solid = std::get_if<doc::TextFill::Solid>(&effects.fill->value)) {
      writer.start_tag("w14:solidFill");
      write_w14_color(writer, solid->color, solid->transparency);
      writer.end_tag("w14:solidFill");
    } else if (const auto* gradient = std::get_if<doc::TextFill::Gradient>(&effects.fill->value)) {
      writer.start_tag("w14:gradFill");
      writer.start_tag("w14:gsLst");
      for (const doc::GradStop& stop : gradient->stops) {
        const std::string pos = effect_percent(stop.pos);
        const std::pair<std::string_view, std::string_view> attrs[] = {{"w14:pos", pos}};
        writer.start_tag("w14:gs", attrs);
        write_w14_color(writer, stop.color, stop.transparency);
        writer.end_tag("w14:gs");
      }
      writer.end_tag("w14:gsLst");
      const std::string angle = effect_angle(gradient->angle);
      const std::pair<std::string_view, std::string_view> lin[] = {{"w14:ang", angle}, {"w14:scaled", "0"}};
      writer.empty_tag("w14:lin", lin);
      writer.end_tag("w14:gradFill");
    }
    writer.end_tag("w14:textFill");
  }
}

void write_rpr_body(XmlWriter& writer, const doc::CharProps& p) {
  if (p.style) writer.val_element("w:rStyle", *p.style);
  if (p.font || p.font_ea || p.font_cs) {
    std::vector<std::pair<std::string_view, std::string_view>> attrs;
    if (p.font) {
      attrs.emplace_back("w:ascii", *p.font);
      attrs.emplace_back("w:hAnsi", *p.font);
    }
    if (p.font_ea) attrs.emplace_back("w:eastAsia", *p.font_ea);
    if (p.font_cs) attrs.emplace_back("w:cs", *p.font_cs);
    writer.empty_tag("w:rFonts", attrs);
  }
  write_toggle(writer, "w:b", p.bold);
  write_toggle(writer, "w:bCs", p.bold_cs);
  write_toggle(writer, "w:i", p.italic);
  write_toggle(writer, "w:iCs", p.italic_cs);
  write_toggle(writer, "w:caps", p.caps);
  write_toggle(writer, "w:smallCaps", p.small_caps);
  write_toggle(writer, "w:strike", p.strike);
  write_toggle(writer, "w:dstrike", p.double_strike);
  write_toggle(writer, "w:outline", p.outline);
  write_toggle(writer, "w:shadow", p.shadow);
  write_toggle(writer, "w:emboss", p.emboss);
  write_toggle(writer, "w:imprint", p.engrave);
  write_toggle(writer, "w:noProof", p.no_proof);
  write_toggle(writer, "w:vanish", p.hidden);
  if (p.color) writer.val_element("w:color", p.color->is_auto() ? std::string("auto") : rgb_hex(*p.color->rgb()));
  if (p.spacing) writer.val_element("w:spacing", twips_text(*p.spacing, -1584.0f, 1584.0f));
  if (p.scale) writer.val_element("w:w", int_text(scaled_round(*p.scale, 1.0f, 600.0f, 1.0)));
  if (p.kern) writer.val_element("w:kern", rpr_half_points(*p.kern, 0.0f, 1638.0f));
  if (p.position) writer.val_element("w:position", rpr_half_points(*p.position, -1584.0f, 1584.0f));
  if (p.size) writer.val_element("w:sz", font_size_text(*p.size));
  if (p.size_cs) writer.val_element("w:szCs", font_size_text(*p.size_cs));
  if (p.highlight) writer.val_element("w:highlight", highlight_name(*p.highlight));
  if (p.underline || p.underline_color) {
    const std::string color = p.underline_color ? rgb_hex(*p.underline_color) : std::string();
    std::vector<std::pair<std::string_view, std::string_view>> attrs;
    if (p.underline) attrs.emplace_back("w:val", underline_name(*p.underline));
    if (p.underline_color) attrs.emplace_back("w:color", color);
    writer.empty_tag("w:u", attrs);
  }
  if (p.border) write_border(writer, "w:bdr", *p.border);
  if (p.shading) write_shading(writer, *p.shading);
  if (p.vert_align) {
    writer.val_element("w:vertAlign", *p.vert_align == doc::VertAlign::Superscript ? "superscript"
                                      : *p.vert_align == doc::VertAlign::Subscript ? "subscript"
                                                                                    : "baseline");
  }
  write_toggle(writer, "w:rtl", p.rtl);
  write_toggle(writer, "w:cs", p.cs);
  if (p.lang || p.lang_bidi) {
    std::vector<std::pair<std::string_view, std::string_view>> attrs;
    if (p.lang) attrs.emplace_back("w:val", *p.lang);
    if (p.lang_bidi) attrs.emplace_back("w:bidi", *p.lang_bidi);
    writer.empty_tag("w:lang", attrs);
  }
  if (p.east_asian_layout) {
    const doc::EastAsianLayout& layout = *p.east_asian_layout;
    const std::string id = layout.id ? int_text(*layout.id) : std::string();
    std::vector<std::pair<std::string_view, std::string_view>> attrs;
    if (layout.id) attrs.emplace_back("w:id", id);
    if (layout.combine) attrs.emplace_back("w:combine", *layout.combine ? "1" : "0");
    if (layout.combine_brackets) attrs.emplace_back("w:combineBrackets", brackets_name(*layout.combine_brackets));
    if (layout.vert) attrs.emplace_back("w:vert", *layout.vert ? "1" : "0");
    if (layout.vert_compress) attrs.emplace_back("w:vertCompress", *layout.vert_compress ? "1" : "0");
    writer.empty_tag("w:eastAsianLayout", attrs);
  }
  if (p.text_effects) write_text_effects(writer, *p.text_effects);
  if (p.ligatures) {
    const std::string value = p.ligatures->name();
    const std::pair<std::string_view, std::string_view> attrs[] = {{"w14:val", value}};
    writer.empty_tag("w14:ligatures", attrs);
  }
}

bool has_run_formatting(const doc::CharProps& props) {
  // Most runs carry no link and no revision: test them without a copy.
  const bool plain = !props.link && !props.ins && !props.del && !props.fmt_change;
  return !(plain ? props.is_empty() : props.clone_without_revisions().is_empty());
}

void write_rpr(XmlWriter& writer, const doc::CharProps& props) {
  if (!has_run_formatting(props)) return;
  writer.start_tag("w:rPr");
  write_rpr_body(writer, props);
  writer.end_tag("w:rPr");
}

}  // namespace quiltavel::docx
