#include "docx/write/internal/write_values.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include <fmt/format.h>

namespace quiltavel::docx {

std::int64_t scaled_round(float value, float low, float high, double factor, std::int64_t nan_value) {
  if (std::isnan(value)) return nan_value;
  const double clamped = std::clamp(static_cast<double>(value), static_cast<double>(low), static_cast<double>(high));
  return static_cast<std::int64_t>(std::round(clamped * factor));
}

std::string twips_text(float points, float low, float high) { return int_text(scaled_round(points, low, high, 20.0)); }

std::string int_text(std::int64_t value) { return fmt::format("{}", value); }

std::string rgb_hex(const doc::Rgb& rgb) { return fmt::format("{:02X}{:02X}{:02X}", rgb.r, rgb.g, rgb.b); }

void write_toggle(XmlWriter& writer, std::string_view name, const std::optional<bool>& value) {
  if (!value) return;
  if (*value) {
    writer.empty_tag(name);
  } else {
    writer.val_element(name, "0");
  }
}

namespace {

std::string_view border_style_name(doc::BorderStyle style) {
  switch (style) {
    case doc::BorderStyle::None: return "nil";
    case doc::BorderStyle::Single: return "single";
    case doc::BorderStyle::Double: return "double";
    case doc::BorderStyle::Dotted: return "dotted";
    case doc::BorderStyle::Dashed: return "dashed";
    case doc::BorderStyle::Thick: return "thick";
    case doc::BorderStyle::Triple: return "triple";
    case doc::BorderStyle::DotDash: return "dotDash";
    case doc::BorderStyle::Wave: return "wave";
  }
  return "single";
}

}  // namespace

void write_border(XmlWriter& writer, std::string_view name, const doc::Border& border) {
  const std::string size = int_text(scaled_round(border.width, 0.0f, 12.0f, 8.0));
  const std::string space = int_text(scaled_round(border.space, 0.0f, 31.0f, 1.0));
  const std::string color = border.color ? rgb_hex(*border.color) : std::string("auto");
  const std::pair<std::string_view, std::string_view> attrs[] = {
      {"w:val", border_style_name(border.style)}, {"w:sz", size}, {"w:space", space}, {"w:color", color}};
  writer.empty_tag(name, attrs);
}

void write_border_box(XmlWriter& writer, std::string_view name, const doc::Borders& borders,
                      std::string_view inner_name, XmlAttrList attrs) {
  writer.start_tag(name, attrs);
  if (borders.top) write_border(writer, "w:top", *borders.top);
  if (borders.left) write_border(writer, "w:left", *borders.left);
  if (borders.bottom) write_border(writer, "w:bottom", *borders.bottom);
  if (borders.right) write_border(writer, "w:right", *borders.right);
  if (!inner_name.empty() && borders.between) write_border(writer, inner_name, *borders.between);
  if (inner_name == "w:insideH" && borders.inside_v) write_border(writer, "w:insideV", *borders.inside_v);
  writer.end_tag(name);
}

void write_margins(XmlWriter& writer, std::string_view name, const Margins& margins) {
  writer.start_tag(name);
  auto side = [&](std::string_view side_name, const std::optional<float>& value) {
    if (!value) return;
    const std::string width = int_text(scaled_round(*value, 0.0f, 1584.0f, 20.0));
    const std::pair<std::string_view, std::string_view> attrs[] = {{"w:w", width}, {"w:type", "dxa"}};
    writer.empty_tag(side_name, attrs);
  };
  side("w:top", margins.top);
  side("w:left", margins.left);
  side("w:bottom", margins.bottom);
  side("w:right", margins.right);
  writer.end_tag(name);
}

void write_shading(XmlWriter& writer, const doc::Rgb& fill) {
  const std::string hex = rgb_hex(fill);
  const std::pair<std::string_view, std::string_view> attrs[] = {
      {"w:val", "clear"}, {"w:color", "auto"}, {"w:fill", hex}};
  writer.empty_tag("w:shd", attrs);
}

}  // namespace quiltavel::docx
