#include "docx/read/run_props.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "docx/read/attr_values.hpp"
#include "docx/read/borders_shading.hpp"
#include "docx/read/colors.hpp"
#include "docx/read/read_context.hpp"
#include "docx/text_util.hpp"

namespace quiltavel::docx {
namespace {

using doc::CharProps;
using doc::Rgb;

std::optional<float> measure_of(const XmlElement& el, std::string_view attr, float divisor) {
  std::optional<std::string_view> text = el.attr(attr);
  return text ? parse_length_attr(*text, divisor) : std::nullopt;
}

std::optional<float> clamped(std::optional<float> value, float lo, float hi) {
  if (!value) return std::nullopt;
  return std::clamp(*value, lo, hi);
}

// A text of 1 to `max_bytes` bytes, else absent.
std::optional<std::string> bounded_text(std::optional<std::string_view> text, std::size_t max_bytes) {
  if (!text || text->empty() || text->size() > max_bytes) return std::nullopt;
  return std::string(*text);
}

// The theme font a w:asciiTheme / w:hAnsiTheme name picks; empty when the theme has none.
const std::string& theme_font(const ReadContext& ctx, std::string_view name) {
  bool major = name.starts_with("major");
  bool complex = name.ends_with("Bidi");
  if (major) return complex ? ctx.theme_major_cs_font : ctx.theme_major_font;
  return complex ? ctx.theme_minor_cs_font : ctx.theme_minor_font;
}

void read_fonts(const ReadContext& ctx, const XmlElement& el, CharProps& props) {
  auto theme = [&](std::string_view attr) -> std::optional<std::string> {
    std::optional<std::string_view> name = el.attr(attr);
    if (!name) return std::nullopt;
    const std::string& font = theme_font(ctx, *name);
    return font.empty() ? std::nullopt : std::optional<std::string>(font);
  };
  auto plain = [&](std::string_view attr) -> std::optional<std::string> {
    std::optional<std::string_view> value = el.attr(attr);
    return value && !value->empty() ? std::optional<std::string>(*value) : std::nullopt;
  };
  std::optional<std::string> font = theme("w:asciiTheme");
  if (!font) font = plain("w:ascii");
  if (!font) font = theme("w:hAnsiTheme");
  if (!font) font = plain("w:hAnsi");
  if (!font) {
    std::optional<std::string_view> hint = el.attr("w:hint");
    if (hint == std::optional<std::string_view>("cs")) font = plain("w:cs");
    if (hint == std::optional<std::string_view>("eastAsia")) font = plain("w:eastAsia");
  }
  props.font = std::move(font);
  props.font_cs = bounded_text(el.attr("w:cs"), 255);
  props.font_ea = bounded_text(el.attr("w:eastAsia"), 255);
}

void read_colour_element(const ReadContext& ctx, const XmlElement& el, CharProps& props) {
  if (std::optional<Rgb> theme = resolve_theme_color(ctx, el, "w:themeColor", "w:themeTint", "w:themeShade")) {
    props.color = doc::Color(*theme);
    return;
  }
  std::optional<std::string_view> val = el.attr("w:val");
  if (!val) {
    props.color.reset();
  } else if (ascii_iequals(*val, "auto")) {
    props.color = doc::Color(doc::Color::Auto{});
  } else if (std::optional<Rgb> rgb = doc::parse_hex_color(*val)) {
    props.color = doc::Color(*rgb);
  } else {
    props.color.reset();
  }
}

void read_underline(const ReadContext& ctx, const XmlElement& el, CharProps& props) {
  std::optional<std::string_view> val = el.attr("w:val");
  props.underline = val ? std::optional(doc::parse_underline_kind(*val)) : std::nullopt;
  props.underline_color = resolve_theme_color(ctx, el, "w:themeColor", "w:themeTint", "w:themeShade");
  if (!props.underline_color) {
    std::optional<std::string_view> colour = el.attr("w:color");
    props.underline_color = colour ? doc::parse_hex_color(*colour) : std::nullopt;
  }
}

// "1"/"on"/"true" and "0"/"off"/"false" after trimming; anything else unset.
std::optional<bool> three_state(std::optional<std::string_view> text) {
  if (!text) return std::nullopt;
  std::string_view t = trim_unicode_white_space(*text);
  if (t == "1" || t == "on" || t == "true") return true;
  if (t == "0" || t == "off" || t == "false") return false;
  return std::nullopt;
}

void read_east_asian_layout(const XmlElement& el, CharProps& props) {
  doc::EastAsianLayout layout;
  if (std::optional<std::string_view> id = el.attr("w:id")) {
    std::optional<std::int64_t> value = parse_int_attr(*id);
    if (value && *value >= std::numeric_limits<std::int32_t>::min() &&
        *value <= std::numeric_limits<std::int32_t>::max()) {
      layout.id = static_cast<std::int32_t>(*value);
    }
  }
  layout.combine = three_state(el.attr("w:combine"));
  layout.vert = three_state(el.attr("w:vert"));
  layout.vert_compress = three_state(el.attr("w:vertCompress"));
  if (std::optional<std::string_view> brackets = el.attr("w:combineBrackets")) {
    layout.combine_brackets = doc::parse_combine_brackets(trim_unicode_white_space(*brackets));
  }
  if (layout.id || layout.combine || layout.vert || layout.vert_compress || layout.combine_brackets) {
    props.east_asian_layout = layout;
  } else {
    props.east_asian_layout.reset();
  }
}

std::optional<doc::Highlight> read_highlight(std::string_view name) {
  doc::Highlight value = doc::parse_highlight(name);
  // The model's parser folds unknown names onto None; only "none" means it.
  if (value == doc::Highlight::None && name != "none") return std::nullopt;
  return value;
}

// ---- w14 text effects ----

// An EMU attribute in points; 0 when absent or unreadable.
float emu_attr(const XmlElement& el, std::string_view attr) {
  return measure_of(el, attr, kEmuDivisor).value_or(0.0f);
}

// Sixty-thousandths of a degree reduced to one turn, in degrees.
float angle_degrees(std::int64_t value) {
  std::int64_t reduced = value % 21600000;
  if (reduced < 0) reduced += 21600000;
  return static_cast<float>(static_cast<double>(reduced) / 60000.0);
}

// Thousandths of a percent clamped to [0, 100000], in percent; `fallback` when unreadable.
float percent_attr(const XmlElement& el, std::string_view attr, float fallback) {
  std::optional<std::int64_t> value = int_attr(el, attr);
  if (!value) return fallback;
  return static_cast<float>(std::clamp<std::int64_t>(*value, 0, 100000)) / 1000.0f;
}

float finite_or(float value, float fallback) { return std::isfinite(value) ? value : fallback; }

bool is_w14_fill(std::string_view name) {
  return name == "w14:solidFill" || name == "w14:gradFill" || name == "w14:noFill";
}

const XmlElement* first_w14_fill(const XmlElement& el) {
  for (const XmlNode& node : el.children) {
    const XmlElement* child = node.element();
    if (child && is_w14_fill(child->name)) return child;
  }
  return nullptr;
}

}  // namespace

std::optional<doc::TextFill> read_text_fill(const XmlElement& element, std::span<const Rgb> theme) {
  const XmlElement* fill = is_w14_fill(element.name) ? &element : first_w14_fill(element);
  if (!fill) return std::nullopt;
  if (fill->name == "w14:noFill") return doc::TextFill(doc::TextFill::None{});
  if (fill->name == "w14:solidFill") {
    std::optional<std::pair<Rgb, float>> colour = read_w14_colour(fill->children, theme);
    if (!colour) return std::nullopt;
    return doc::TextFill(doc::TextFill::Solid{colour->first, colour->second});
  }
  doc::TextFill::Gradient gradient;
  if (const XmlElement* list = fill->child("w14:gsLst")) {
    std::size_t seen = 0;
    for (const XmlNode& node : list->children) {
      const XmlElement* stop = node.element();
      if (!stop || stop->name != "w14:gs") continue;
      // Stops without a readable colour still count among the first ten.
      if (++seen > 10) break;
      std::optional<std::pair<Rgb, float>> colour = read_w14_colour(stop->children, theme);
      if (!colour) continue;
      float pos = static_cast<float>(std::clamp<std::int64_t>(int_attr(*stop, "w14:pos").value_or(0), 0, 100000)) /
                  1000.0f;
      gradient.stops.push_back(doc::GradStop{pos, colour->first, colour->second});
    }
  }
  gradient.angle = 90.0f;
  if (const XmlElement* lin = fill->child("w14:lin")) {
    std::optional<std::int64_t> ang = int_attr(*lin, "w14:ang");
    gradient.angle = ang ? angle_degrees(*ang) : 0.0f;
  }
  return doc::TextFill::sanitize(doc::TextFill(std::move(gradient)));
}

bool apply_w14_effect(const XmlElement& element, std::span<const Rgb> theme, doc::TextEffects& effects) {
  const std::string_view name = element.name;
  if (name == "w14:glow") {
    std::pair<Rgb, float> colour =
        read_w14_colour(element.children, theme).value_or(std::pair{Rgb{0x15, 0x60, 0x82}, 60.0f});
    float size = std::clamp(emu_attr(element, "w14:rad"), 0.0f, 150.0f);
    float transparency = std::clamp(finite_or(colour.second, 60.0f), 0.0f, 100.0f);
    if (size > 0.0f) {
      effects.glow = doc::Glow{colour.first, size, transparency};
    } else {
      effects.glow.reset();
    }
    return true;
  }
  if (name == "w14:shadow") {
    std::pair<Rgb, float> colour = read_w14_colour(element.children, theme).value_or(std::pair{Rgb{}, 60.0f});
    doc::Shadow shadow;
    shadow.color = colour.first;
    shadow.transparency = std::clamp(finite_or(colour.second, 60.0f), 0.0f, 100.0f);
    shadow.blur = std::clamp(emu_attr(element, "w14:blurRad"), 0.0f, 100.0f);
    shadow.distance = std::clamp(emu_attr(element, "w14:dist"), 0.0f, 200.0f);
    std::optional<std::int64_t> dir = int_attr(element, "w14:dir");
    float angle = dir ? angle_degrees(*dir) : 0.0f;
    angle = std::fmod(angle, 360.0f);
    if (!std::isfinite(angle) || angle < 0.0f || angle >= 360.0f) angle = 0.0f;
    shadow.angle = angle;
    shadow.rot_with_shape = false;
    effects.shadow = shadow;
    return true;
  }
  if (name == "w14:reflection") {
    doc::Reflection reflection;
    reflection.transparency = 100.0f - percent_attr(element, "w14:stA", 50.0f);
    reflection.size = percent_attr(element, "w14:endPos", 50.0f);
    reflection.distance = std::clamp(emu_attr(element, "w14:dist"), 0.0f, 2000.0f);
    reflection.blur = std::clamp(emu_attr(element, "w14:blurRad"), 0.0f, 2000.0f);
    effects.reflection = reflection;
    return true;
  }
  if (name == "w14:textFill") {
    effects.fill = read_text_fill(element, theme);
    return true;
  }
  if (name == "w14:textOutline") {
    doc::TextOutline outline;
    outline.width = std::clamp(emu_attr(element, "w14:w"), 0.0f, 2000.0f);
    const XmlElement* fill = first_w14_fill(element);
    if (!fill) {
      outline.color = Rgb{};
    } else if (fill->name != "w14:noFill") {
      std::optional<doc::TextFill> text_fill = read_text_fill(*fill, theme);
      if (text_fill) {
        if (const auto* solid = std::get_if<doc::TextFill::Solid>(&text_fill->value)) {
          outline.color = solid->color;
          outline.transparency = solid->transparency;
        } else if (const auto* grad = std::get_if<doc::TextFill::Gradient>(&text_fill->value)) {
          outline.color = grad->stops[grad->stops.size() / 2].color;
        }
      }
    }
    effects.outline = outline;
    return true;
  }
  return false;
}

void read_text_effect(const XmlElement& element, std::span<const Rgb> scheme_colors, doc::TextEffects& effects) {
  apply_w14_effect(element, scheme_colors, effects);
}

std::string map_style_id(const ReadContext& ctx, std::string_view id) {
  if (!ctx.style_id_map.empty()) {
    auto it = ctx.style_id_map.find(id);
    if (it != ctx.style_id_map.end()) return it->second;
  }
  return std::string(id);
}

doc::CharProps read_run_props(const ReadContext& ctx, const XmlElement& element) {
  CharProps props;
  for (const XmlNode& node : element.children) {
    const XmlElement* child = node.element();
    if (!child) continue;
    const XmlElement& el = *child;
    const std::string_view name = el.name;
    std::optional<std::string_view> val = el.attr("w:val");

    static constexpr ToggleField<CharProps> kToggles[] = {
        {"w:b", &CharProps::bold},          {"w:i", &CharProps::italic},         {"w:strike", &CharProps::strike},
        {"w:dstrike", &CharProps::double_strike}, {"w:caps", &CharProps::caps}, {"w:smallCaps", &CharProps::small_caps},
        {"w:vanish", &CharProps::hidden},   {"w:outline", &CharProps::outline}, {"w:shadow", &CharProps::shadow},
        {"w:emboss", &CharProps::emboss},   {"w:imprint", &CharProps::engrave}, {"w:noProof", &CharProps::no_proof},
        {"w:rtl", &CharProps::rtl},         {"w:cs", &CharProps::cs},           {"w:bCs", &CharProps::bold_cs},
        {"w:iCs", &CharProps::italic_cs},
    };
    if (apply_toggle(kToggles, name, el, props)) continue;

    if (name == "w:rStyle") {
      props.style = val && !val->empty() ? std::optional(map_style_id(ctx, *val)) : std::nullopt;
    } else if (name == "w:rFonts") {
      read_fonts(ctx, el, props);
    } else if (name == "w:sz" || name == "w:szCs") {
      std::optional<float> size = measure_of(el, "w:val", 2.0f);
      std::optional<float> value = size && *size > 0.0f ? std::optional(std::clamp(*size, 1.0f, 1638.0f)) : std::nullopt;
      (name == "w:sz" ? props.size : props.size_cs) = value;
    } else if (name == "w:kern") {
      props.kern = clamped(measure_of(el, "w:val", 2.0f), 0.0f, 1638.0f);
    } else if (name == "w:spacing") {
      props.spacing = clamped(measure_of(el, "w:val", kTwipsDivisor), -1584.0f, 1584.0f);
    } else if (name == "w:position") {
      props.position = clamped(measure_of(el, "w:val", 2.0f), -1584.0f, 1584.0f);
    } else if (name == "w:w") {
      std::optional<float> scale;
      if (val) {
        std::string_view text = *val;
        while (text.ends_with('%')) text.remove_suffix(1);
        scale = clamped(parse_length_attr(text, 1.0f), 1.0f, 600.0f);
      }
      props.scale = scale;
    } else if (name == "w:color") {
      read_colour_element(ctx, el, props);
    } else if (name == "w:u") {
      read_underline(ctx, el, props);
    } else if (name == "w:highlight") {
      props.highlight = val ? read_highlight(*val) : std::nullopt;
    } else if (name == "w:vertAlign") {
      if (!val) {
        props.vert_align.reset();
      } else if (*val == "superscript") {
        props.vert_align = doc::VertAlign::Superscript;
      } else if (*val == "subscript") {
        props.vert_align = doc::VertAlign::Subscript;
      } else {
        props.vert_align = doc::VertAlign::Baseline;
      }
    } else if (name == "w:bdr") {
      props.border = read_border(el);
    } else if (name == "w:shd") {
      props.shading = read_shading(ctx, el);
    } else if (name == "w:lang") {
      props.lang = bounded_text(val, 63);
      props.lang_bidi = bounded_text(el.attr("w:bidi"), 63);
    } else if (name == "w14:ligatures") {
      std::optional<std::string_view> lig = el.attr("w14:val");
      props.ligatures = lig ? doc::parse_ligatures(*lig) : std::nullopt;
    } else if (name == "w:eastAsianLayout") {
      read_east_asian_layout(el, props);
    } else if (name.starts_with("w14:")) {
      if (!props.text_effects) props.text_effects = doc::TextEffects{};
      read_text_effect(el, ctx.scheme_colors, *props.text_effects);
      // A record that sets nothing is dropped, so a later element starts afresh.
      if (*props.text_effects == doc::TextEffects{}) props.text_effects.reset();
    }
  }
  return props;
}

}  // namespace quiltavel::docx
