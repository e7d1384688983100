#include "docx/read/borders_shading.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "docx/read/attr_values.hpp"
#include "docx/read/colors.hpp"
#include "docx/read/read_context.hpp"
#include "docx/text_util.hpp"

namespace quiltavel::docx {
namespace {

using doc::Rgb;

std::optional<Rgb> hex_attr(const XmlElement& element, std::string_view name) {
  std::optional<std::string_view> value = element.attr(name);
  return value ? doc::parse_hex_color(*value) : std::nullopt;
}

// Index into the theme list of a WordprocessingML theme colour name: the four
// base names directly, the mapped names through the settings' colour mapping.
std::optional<std::size_t> theme_slot(const ReadContext& ctx, std::string_view name) {
  if (name == "dark1") return 0;
  if (name == "light1") return 1;
  if (name == "dark2") return 2;
  if (name == "light2") return 3;
  static constexpr std::string_view kMapped[] = {
      "text1",   "background1", "text2",   "background2", "accent1",   "accent2",
      "accent3", "accent4",     "accent5", "accent6",     "hyperlink", "followedHyperlink",
  };
  for (std::size_t i = 0; i < std::size(kMapped); ++i) {
    if (kMapped[i] == name) return ctx.color_map ? std::size_t{(*ctx.color_map)[i]} : i;
  }
  return std::nullopt;
}

// The share of a shading pattern's area its pattern colour covers; none for
// values that are not patterns ("clear", "nil", "solid", unknown names).
std::optional<double> pattern_coverage(std::string_view value) {
  if (value.starts_with("pct") && value.size() > 3) {
    unsigned percent = 0;
    for (char c : value.substr(3)) {
      if (c < '0' || c > '9' || percent > 100) return std::nullopt;
      percent = percent * 10 + static_cast<unsigned>(c - '0');
    }
    if (percent == 0 || percent > 100) return std::nullopt;
    return percent / 100.0;
  }
  static constexpr std::pair<std::string_view, double> kPatterns[] = {
      {"horzStripe", 0.5},         {"vertStripe", 0.5},         {"reverseDiagStripe", 0.5},
      {"diagStripe", 0.5},         {"horzCross", 0.5},          {"diagCross", 0.5},
      {"thinHorzStripe", 0.25},    {"thinVertStripe", 0.25},    {"thinReverseDiagStripe", 0.25},
      {"thinDiagStripe", 0.25},    {"thinHorzCross", 0.4375},   {"thinDiagCross", 0.4375},
  };
  for (const auto& [name, coverage] : kPatterns) {
    if (name == value) return coverage;
  }
  return std::nullopt;
}

// The flat colour a pattern gives at reading distance: its colour laid over
// the fill by the share of the area it covers. An automatic pattern colour is
// black, an automatic fill white.
Rgb blend_pattern(Rgb pattern, Rgb fill, double coverage) {
  auto mix = [coverage](std::uint8_t fg, std::uint8_t bg) {
    const double v = fg * coverage + bg * (1.0 - coverage);
    return static_cast<std::uint8_t>(std::clamp(v + 0.5, 0.0, 255.0));
  };
  return Rgb{mix(pattern.r, fill.r), mix(pattern.g, fill.g), mix(pattern.b, fill.b)};
}

}  // namespace

doc::Border read_border(const XmlElement& element) {
  doc::Border border;
  border.style = doc::parse_border_style(element.attr("w:val").value_or("single"));
  std::optional<std::string_view> sz = element.attr("w:sz");
  std::optional<float> width = sz ? parse_length_attr(*sz, 8.0f) : std::nullopt;
  border.width = std::clamp(width.value_or(0.5f), 0.0f, 12.0f);
  border.color = hex_attr(element, "w:color");
  std::optional<std::string_view> space_text = element.attr("w:space");
  std::optional<float> space = space_text ? parse_length_attr(*space_text, 1.0f) : std::nullopt;
  border.space = std::clamp(space.value_or(0.0f), 0.0f, 31.0f);
  return border;
}

doc::Borders read_borders(const XmlElement& element) {
  doc::Borders borders;
  for (const XmlNode& node : element.children) {
    const XmlElement* child = node.element();
    if (!child) continue;
    std::string_view local = child->local_name();
    std::optional<doc::Border>* side = nullptr;
    if (local == "top") {
      side = &borders.top;
    } else if (local == "left" || local == "start") {
      side = &borders.left;
    } else if (local == "bottom") {
      side = &borders.bottom;
    } else if (local == "right" || local == "end") {
      side = &borders.right;
    } else if (local == "between" || local == "insideH") {
      side = &borders.between;
    } else if (local == "insideV") {
      side = &borders.inside_v;
    }
    if (side) *side = read_border(*child);
  }
  return borders;
}

std::optional<Rgb> read_shading(const ReadContext& ctx, const XmlElement& element) {
  std::optional<Rgb> theme_fill =
      resolve_theme_color(ctx, element, "w:themeFill", "w:themeFillTint", "w:themeFillShade");
  if (const std::optional<std::string_view> value = element.attr("w:val")) {
    if (const std::optional<double> coverage = pattern_coverage(*value)) {
      const std::optional<Rgb> pattern =
          resolve_theme_color(ctx, element, "w:themeColor", "w:themeTint", "w:themeShade");
      const Rgb ink = pattern ? *pattern : hex_attr(element, "w:color").value_or(Rgb{0, 0, 0});
      const Rgb paper = theme_fill ? *theme_fill : hex_attr(element, "w:fill").value_or(Rgb{0xFF, 0xFF, 0xFF});
      return blend_pattern(ink, paper, *coverage);
    }
  }
  if (theme_fill) return theme_fill;
  bool solid = element.attr("w:val") == std::optional<std::string_view>("solid");
  std::optional<Rgb> fill = hex_attr(element, "w:fill");
  if (solid && !fill) {
    if (std::optional<Rgb> theme = resolve_theme_color(ctx, element, "w:themeColor", "w:themeTint", "w:themeShade")) {
      return theme;
    }
  }
  if (fill) return fill;
  if (solid) return hex_attr(element, "w:color");
  return std::nullopt;
}

std::optional<Rgb> resolve_theme_color(const ReadContext& ctx, const XmlElement& element, std::string_view name_attr,
                                       std::string_view tint_attr, std::string_view shade_attr) {
  std::optional<std::string_view> name = element.attr(name_attr);
  if (!name) return std::nullopt;
  std::optional<std::size_t> slot = theme_slot(ctx, *name);
  if (!slot || *slot >= ctx.theme_colors.size()) return std::nullopt;
  Rgb colour = ctx.theme_colors[*slot];
  if (std::optional<double> tint = read_theme_fraction(element, tint_attr)) {
    Hsl hsl = rgb_to_hsl(colour);
    colour = hsl_to_rgb(hsl.h, hsl.s, std::clamp((1.0 - *tint) + hsl.l * *tint, 0.0, 1.0));
  }
  if (std::optional<double> shade = read_theme_fraction(element, shade_attr)) {
    Hsl hsl = rgb_to_hsl(colour);
    colour = hsl_to_rgb(hsl.h, hsl.s, std::clamp(hsl.l * *shade, 0.0, 1.0));
  }
  return colour;
}

std::optional<double> read_theme_fraction(const XmlElement& element, std::string_view attr) {
  std::optional<std::string_view> raw = element.attr(attr);
  if (!raw) return std::nullopt;
  std::string_view text = trim_unicode_white_space(*raw);
  if (text.starts_with('+')) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  unsigned value = 0;
  for (char c : text) {
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) return std::nullopt;
    value = value * 16 + static_cast<unsigned>(digit);
    if (value > 0xFF) return std::nullopt;
  }
  return value / 255.0;
}

}  // namespace quiltavel::docx
