#include "docx/read/colors.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>

#include "docx/read/attr_values.hpp"
#include "docx/text_util.hpp"
#include "base/ascii.hpp"

namespace quiltavel::docx {
namespace {

using doc::Rgb;

constexpr Rgb hex(std::uint32_t v) {
  return Rgb{static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
}

// Only read_w14_colour falls back to these when the theme lacks an entry.
constexpr std::array<Rgb, 12> kDefaultThemeColours = {
    hex(0x000000), hex(0xFFFFFF), hex(0x0E2841), hex(0xE8E8E8), hex(0x156082), hex(0xE97132),
    hex(0x196B24), hex(0x0F9ED5), hex(0xA02B93), hex(0x4EA72E), hex(0x467886), hex(0x96607D),
};

std::uint8_t channel(double value) { return static_cast<std::uint8_t>(std::clamp(std::round(value), 0.0, 255.0)); }

std::optional<Rgb> system_colour(std::string_view name) {
  struct Entry {
    std::string_view name;
    std::uint32_t rgb;
  };
  static constexpr Entry kSystem[] = {
      {"menu", 0xFFFFFF},       {"window", 0xFFFFFF},     {"highlightText", 0xFFFFFF}, {"btnText", 0x000000},
      {"menuText", 0x000000},   {"infoText", 0x000000},   {"windowText", 0x000000},    {"captionText", 0x000000},
      {"btnFace", 0xF0F0F0},    {"3dLight", 0xF0F0F0},    {"grayText", 0xA0A0A0},      {"btnShadow", 0xA0A0A0},
      {"highlight", 0x0078D7},
  };
  for (const Entry& e : kSystem) {
    if (e.name == name) return hex(e.rgb);
  }
  return std::nullopt;
}

// An integer attribute; 0 when absent or unreadable.
double int_attr_or_zero(const XmlElement& element, std::string_view attr) {
  std::optional<std::string_view> text = element.attr(attr);
  std::optional<std::int64_t> value = text ? parse_int_attr(*text) : std::nullopt;
  return value ? static_cast<double>(*value) : 0.0;
}

// An integer attribute in thousandths of a percent, as a fraction (100000 is 1).
double thousandths_of_percent(const XmlElement& element, std::string_view attr) {
  return int_attr_or_zero(element, attr) / 100000.0;
}

double linear_to_srgb(double v) { return v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1.0 / 2.4) - 0.055; }

std::optional<Rgb> base_colour(const XmlElement& el, std::span<const Rgb> theme) {
  const std::string_view name = el.name;
  if (name == "a:srgbClr") {
    std::optional<std::string_view> val = el.attr("val");
    return val ? doc::parse_hex_color(*val) : std::nullopt;
  }
  if (name == "a:schemeClr") {
    std::optional<std::string_view> val = el.attr("val");
    std::optional<std::size_t> index = val ? scheme_colour_index(*val) : std::nullopt;
    if (!index || *index >= theme.size()) return std::nullopt;
    return theme[*index];
  }
  if (name == "a:sysClr") {
    if (std::optional<std::string_view> last = el.attr("lastClr")) {
      if (std::optional<Rgb> rgb = doc::parse_hex_color(*last)) return rgb;
    }
    std::optional<std::string_view> val = el.attr("val");
    return val ? system_colour(*val) : std::nullopt;
  }
  if (name == "a:hslClr") {
    double hue = int_attr_or_zero(el, "hue") / 60000.0;
    hue = std::fmod(hue, 360.0);
    if (hue < 0.0) hue += 360.0;
    double sat = std::clamp(thousandths_of_percent(el, "sat"), 0.0, 1.0);
    double lum = std::clamp(thousandths_of_percent(el, "lum"), 0.0, 1.0);
    return hsl_to_rgb(hue / 360.0, sat, lum);
  }
  if (name == "a:prstClr") {
    std::optional<std::string_view> val = el.attr("val");
    return val ? colour_by_name(*val) : std::nullopt;
  }
  if (name == "a:scrgbClr") {
    auto component = [&](std::string_view attr) {
      double linear = std::clamp(thousandths_of_percent(el, attr), 0.0, 1.0);
      return channel(linear_to_srgb(linear) * 255.0);
    };
    return Rgb{component("r"), component("g"), component("b")};
  }
  return std::nullopt;
}

Rgb apply_modifier(Rgb c, const XmlElement& mod) {
  double v = std::clamp(thousandths_of_percent(mod, "val"), -10.0, 10.0);
  if (mod.name == "a:tint") {
    auto tint = [v](std::uint8_t x) { return channel(x * v + (1.0 - v) * 255.0); };
    return Rgb{tint(c.r), tint(c.g), tint(c.b)};
  }
  if (mod.name == "a:shade") {
    auto shade = [v](std::uint8_t x) { return channel(x * v); };
    return Rgb{shade(c.r), shade(c.g), shade(c.b)};
  }
  if (mod.name == "a:lumMod") return apply_lum_mod(c, v);
  if (mod.name == "a:lumOff") return apply_lum_off(c, v);
  return c;
}

const XmlElement* first_child_element(const XmlElement& parent, bool (*accept)(std::string_view)) {
  for (const XmlNode& node : parent.children) {
    const XmlElement* child = node.element();
    if (child && accept(child->name)) return child;
  }
  return nullptr;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return c - 'A' + 10;
}

// A single-precision decimal number (optional sign, digits, fraction, exponent).
std::optional<float> parse_float(std::string_view s) {
  std::string_view body = s;
  bool negative = false;
  if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
    negative = body.front() == '-';
    body.remove_prefix(1);
  }
  if (body.empty() || !(body.front() == '.' || (body.front() >= '0' && body.front() <= '9'))) return std::nullopt;
  float value = 0.0f;
  auto [ptr, ec] = std::from_chars(body.data(), body.data() + body.size(), value, std::chars_format::fixed |
                                                                                      std::chars_format::scientific);
  if (ec != std::errc() || ptr != body.data() + body.size() || !std::isfinite(value)) return std::nullopt;
  return negative ? -value : value;
}

}  // namespace

bool is_colour_element(std::string_view name) {
  return name == "a:sysClr" || name == "a:hslClr" || name == "a:srgbClr" || name == "a:prstClr" ||
         name == "a:scrgbClr" || name == "a:schemeClr";
}

std::optional<Rgb> read_colour(const XmlElement& element, std::span<const Rgb> theme) {
  const XmlElement* colour_el = is_colour_element(element.name) ? &element : first_child_element(element, is_colour_element);
  if (!colour_el) return std::nullopt;
  std::optional<Rgb> colour = base_colour(*colour_el, theme);
  if (!colour) return std::nullopt;
  for (const XmlNode& node : colour_el->children) {
    if (const XmlElement* mod = node.element()) *colour = apply_modifier(*colour, *mod);
  }
  return colour;
}

std::optional<Rgb> fill_colour(const XmlElement& fill, std::span<const Rgb> theme) {
  if (fill.name == "a:noFill" || fill.name == "a:blipFill") return std::nullopt;
  if (fill.name == "a:gradFill") {
    // The first stop in document order, whatever its position.
    const XmlElement* list = fill.child("a:gsLst");
    const XmlElement* stop = list ? list->child("a:gs") : nullptr;
    return stop ? read_colour(*stop, theme) : std::nullopt;
  }
  if (fill.name == "a:pattFill") {
    const XmlElement* fg = fill.child("a:fgClr");
    return fg ? read_colour(*fg, theme) : std::nullopt;
  }
  return read_colour(fill, theme);
}

std::optional<Rgb> shape_fill_colour(const XmlElement& element, std::span<const Rgb> theme) {
  const XmlElement* fill = first_child_element(element, [](std::string_view n) {
    return n == "a:gradFill" || n == "a:pattFill" || n == "a:solidFill";
  });
  return fill ? fill_colour(*fill, theme) : std::nullopt;
}

std::optional<std::size_t> scheme_colour_index(std::string_view name) {
  if (name == "dk1" || name == "tx1") return 0;
  if (name == "lt1" || name == "bg1") return 1;
  if (name == "dk2" || name == "tx2") return 2;
  if (name == "lt2" || name == "bg2") return 3;
  if (name.size() == 7 && name.starts_with("accent") && name[6] >= '1' && name[6] <= '6') {
    return static_cast<std::size_t>(4 + (name[6] - '1'));
  }
  if (name == "hlink") return 10;
  if (name == "folHlink") return 11;
  return std::nullopt;
}

Hsl rgb_to_hsl(Rgb colour) {
  double r = colour.r / 255.0;
  double g = colour.g / 255.0;
  double b = colour.b / 255.0;
  double max = std::max({r, g, b});
  double min = std::min({r, g, b});
  Hsl out;
  out.l = (max + min) / 2.0;
  if (max == min) return out;
  double d = max - min;
  out.s = out.l > 0.5 ? d / (2.0 - max - min) : d / (max + min);
  double sixths = 0.0;
  if (r == max) {
    sixths = (g - b) / d + (g < b ? 6.0 : 0.0);
  } else if (g == max) {
    sixths = (b - r) / d + 2.0;
  } else {
    sixths = (r - g) / d + 4.0;
  }
  out.h = sixths / 6.0;
  return out;
}

Rgb hsl_to_rgb(double h, double s, double l) {
  if (s == 0.0) {
    std::uint8_t grey = channel(l * 255.0);
    return Rgb{grey, grey, grey};
  }
  double q = l < 0.5 ? l * (1.0 + s) : l + s - l * s;
  double p = 2.0 * l - q;
  auto hue_channel = [p, q](double t) {
    t = std::fmod(t, 1.0);
    if (t < 0.0) t += 1.0;
    double v = p;
    if (t < 1.0 / 6.0) {
      v = p + (q - p) * 6.0 * t;
    } else if (t < 0.5) {
      v = q;
    } else if (t < 2.0 / 3.0) {
      v = p + (q - p) * (2.0 / 3.0 - t) * 6.0;
    }
    return channel(v * 255.0);
  };
  return Rgb{hue_channel(h + 1.0 / 3.0), hue_channel(h), hue_channel(h - 1.0 / 3.0)};
}

Rgb apply_lum_mod(Rgb colour, double factor) {
  Hsl hsl = rgb_to_hsl(colour);
  return hsl_to_rgb(hsl.h, hsl.s, std::clamp(hsl.l * factor, 0.0, 1.0));
}

Rgb apply_lum_off(Rgb colour, double offset) {
  Hsl hsl = rgb_to_hsl(colour);
  return hsl_to_rgb(hsl.h, hsl.s, std::clamp(hsl.l + offset, 0.0, 1.0));
}

std::optional<Rgb> colour_by_name(std::string_view name) {
  struct Entry {
    std::string_view name;
    std::uint32_t rgb;
  };
  static constexpr Entry kNames[] = {
      {"black", 0x000000},     {"white", 0xFFFFFF},    {"red", 0xFF0000},       {"lime", 0x00FF00},
      {"blue", 0x0000FF},      {"yellow", 0xFFFF00},   {"cyan", 0x00FFFF},      {"aqua", 0x00FFFF},
      {"magenta", 0xFF00FF},   {"fuchsia", 0xFF00FF},  {"gray", 0x808080},      {"grey", 0x808080},
      {"silver", 0xC0C0C0},    {"ltgray", 0xD3D3D3},   {"ltgrey", 0xD3D3D3},    {"lightgray", 0xD3D3D3},
      {"lightgrey", 0xD3D3D3}, {"dkgray", 0xA9A9A9},   {"dkgrey", 0xA9A9A9},    {"darkgray", 0xA9A9A9},
      {"darkgrey", 0xA9A9A9},  {"maroon", 0x800000},   {"dkred", 0x8B0000},     {"darkred", 0x8B0000},
      {"green", 0x008000},     {"dkgreen", 0x006400},  {"darkgreen", 0x006400}, {"olive", 0x808000},
      {"navy", 0x000080},      {"dkblue", 0x00008B},   {"darkblue", 0x00008B},  {"ltblue", 0xADD8E6},
      {"lightblue", 0xADD8E6}, {"teal", 0x008080},     {"purple", 0x800080},    {"orange", 0xFFA500},
      {"pink", 0xFFC0CB},      {"gold", 0xFFD700},     {"brown", 0xA52A2A},     {"coral", 0xFF7F50},
      {"beige", 0xF5F5DC},     {"ivory", 0xFFFFF0},    {"salmon", 0xFA8072},    {"tomato", 0xFF6347},
      {"violet", 0xEE82EE},    {"indigo", 0x4B0082},
  };
  std::string lower = ascii_lower(name);
  for (const Entry& e : kNames) {
    if (e.name == lower) return hex(e.rgb);
  }
  return std::nullopt;
}

std::vector<std::uint8_t> collect_rgb_components(std::string_view inner) {
  std::vector<std::uint8_t> out;
  std::vector<std::string_view> pieces = split_all(inner, ',');
  for (std::size_t i = 0; i < pieces.size() && i < 3; ++i) {
    std::string_view piece = trim_unicode_white_space(pieces[i]);
    if (piece.ends_with('%')) {
      std::optional<float> pct = parse_float(trim_unicode_white_space(piece.substr(0, piece.size() - 1)));
      if (!pct) continue;
      // Single precision on purpose: 50% must come out as 128.
      float scaled = std::clamp(*pct, 0.0f, 100.0f) * 2.55f;
      out.push_back(channel(static_cast<double>(scaled)));
    } else {
      std::optional<float> value = parse_float(piece);
      if (!value) continue;
      out.push_back(channel(static_cast<double>(std::clamp(*value, 0.0f, 255.0f))));
    }
  }
  return out;
}

std::optional<Rgb> parse_vml_colour(std::string_view text) {
  std::string_view t = trim_unicode_white_space(text);
  std::size_t open = t.starts_with("rgb(") ? 4 : t.starts_with("rgba(") ? 5 : 0;
  if (open > 0) {
    std::string_view inner = t.substr(open);
    while (inner.ends_with(')')) inner.remove_suffix(1);
    std::vector<std::uint8_t> parts = collect_rgb_components(inner);
    if (parts.size() == 3) return Rgb{parts[0], parts[1], parts[2]};
  }
  std::vector<std::string_view> words = split_unicode_white_space(t);
  if (words.empty()) return std::nullopt;
  std::string_view word = words.front();
  std::string_view digits = word.starts_with('#') ? word.substr(1) : word;
  if ((digits.size() == 3 || digits.size() == 6) && std::all_of(digits.begin(), digits.end(), base::is_ascii_hex_digit)) {
    auto component = [&](std::size_t i) {
      if (digits.size() == 3) return static_cast<std::uint8_t>(hex_value(digits[i]) * 17);
      return static_cast<std::uint8_t>(hex_value(digits[2 * i]) * 16 + hex_value(digits[2 * i + 1]));
    };
    return Rgb{component(0), component(1), component(2)};
  }
  return colour_by_name(word);
}

std::optional<std::pair<Rgb, float>> read_w14_colour(std::span<const XmlNode> children, std::span<const Rgb> theme) {
  const XmlElement* colour_el = nullptr;
  for (const XmlNode& node : children) {
    const XmlElement* el = node.element();
    if (el && (el->name == "w14:srgbClr" || el->name == "w14:schemeClr")) {
      colour_el = el;
      break;
    }
  }
  if (!colour_el) return std::nullopt;
  std::optional<std::string_view> val = colour_el->attr("w14:val");
  if (!val) return std::nullopt;
  Rgb colour;
  if (colour_el->name == "w14:srgbClr") {
    std::optional<Rgb> rgb = doc::parse_hex_color(*val);
    if (!rgb) return std::nullopt;
    colour = *rgb;
  } else {
    std::optional<std::size_t> index = scheme_colour_index(*val);
    if (!index) return std::nullopt;
    colour = *index < theme.size() ? theme[*index] : kDefaultThemeColours[*index];
  }
  float transparency = 0.0f;
  for (const XmlNode& node : colour_el->children) {
    const XmlElement* mod = node.element();
    if (!mod) continue;
    double v = std::clamp(thousandths_of_percent(*mod, "w14:val"), -10.0, 10.0);
    if (mod->name == "w14:lumMod") {
      colour = apply_lum_mod(colour, v);
    } else if (mod->name == "w14:lumOff") {
      colour = apply_lum_off(colour, v);
    } else if (mod->name == "w14:alpha") {
      transparency = static_cast<float>(std::clamp(v, 0.0, 1.0) * 100.0);
    }
  }
  return std::pair{colour, transparency};
}

}  // namespace quiltavel::docx
