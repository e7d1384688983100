#include "docx/read/numbering_level.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "base/utf8.hpp"
#include "docx/read/attr_values.hpp"
#include "docx/read/para_props.hpp"
#include "docx/read/read_context.hpp"
#include "docx/read/run_props.hpp"

namespace quiltavel::docx {
namespace {

constexpr std::size_t kMaxLevelTextChars = 64;

std::optional<std::int64_t> int_val(const XmlElement& el) {
  std::optional<std::string_view> text = el.attr("w:val");
  return text ? parse_int_attr(*text) : std::nullopt;
}

doc::LevelAlign level_align(doc::Align align) {
  switch (align) {
    case doc::Align::Center:
      return doc::LevelAlign::Center;
    case doc::Align::Right:
      return doc::LevelAlign::Right;
    case doc::Align::Justify:
      return doc::LevelAlign::Both;
    case doc::Align::Distribute:
      return doc::LevelAlign::Distribute;
    case doc::Align::Left:
      break;
  }
  return doc::LevelAlign::Left;
}

void read_level_paragraph(const XmlElement& ppr, doc::Level& level) {
  if (const XmlElement* ind = ppr.child("w:ind")) {
    std::optional<float> indent = twips_attr(*ind, "w:left");
    if (!indent) indent = twips_attr(*ind, "w:start");
    if (indent) level.indent = *indent;
    if (std::optional<float> hanging = twips_attr(*ind, "w:hanging")) {
      level.hanging = *hanging;
    } else if (std::optional<float> first = twips_attr(*ind, "w:firstLine")) {
      level.hanging = -*first;
    }
  }
  const XmlElement* tabs = ppr.child("w:tabs");
  if (!tabs) return;
  for (const XmlNode& node : tabs->children) {
    const XmlElement* tab = node.element();
    if (!tab || tab->name != "w:tab" || tab->attr("w:val") != std::optional<std::string_view>("num")) continue;
    std::optional<float> pos = twips_attr(*tab, "w:pos");
    if (pos && std::isfinite(*pos)) level.tab = std::clamp(*pos, -1584.0f, 1584.0f);
    return;
  }
}

}  // namespace

doc::Level read_level(const ReadContext& ctx, const XmlElement& element) {
  // The values of a w:lvl without children, not the model's default list level.
  doc::Level level;
  level.start = 1;
  level.format = doc::NumFormat::Decimal;
  level.text.clear();
  level.align = doc::LevelAlign::Left;
  level.indent = 0.0f;
  level.hanging = 0.0f;
  level.suffix = doc::LevelSuffix::Tab;

  if (const XmlElement* start = element.child("w:start")) {
    if (std::optional<std::int64_t> v = int_val(*start)) {
      level.start = static_cast<std::uint32_t>(std::clamp<std::int64_t>(*v, 0, 4294967295LL));
    }
  }
  if (const XmlElement* fmt = element.child("w:numFmt")) {
    if (std::optional<std::string_view> v = fmt->attr("w:val")) level.format = doc::num_format_from_name(*v);
  }
  if (const XmlElement* text = element.child("w:lvlText")) {
    if (std::optional<std::string_view> v = text->attr("w:val")) level.text = first_chars(*v, kMaxLevelTextChars);
  }
  if (const XmlElement* jc = element.child("w:lvlJc")) {
    if (std::optional<std::string_view> v = jc->attr("w:val")) level.align = level_align(parse_align(*v));
  }
  if (const XmlElement* ppr = element.child("w:pPr")) read_level_paragraph(*ppr, level);
  if (const XmlElement* rpr = element.child("w:rPr")) level.chr = read_run_props(ctx, *rpr);
  if (const XmlElement* suff = element.child("w:suff")) {
    std::optional<std::string_view> v = suff->attr("w:val");
    if (v == std::optional<std::string_view>("nothing")) level.suffix = doc::LevelSuffix::Nothing;
    if (v == std::optional<std::string_view>("space")) level.suffix = doc::LevelSuffix::Space;
  }
  if (const XmlElement* lgl = element.child("w:isLgl")) level.legal = on_off_val(*lgl);
  if (const XmlElement* restart = element.child("w:lvlRestart")) {
    if (std::optional<std::int64_t> n = int_val(*restart)) {
      level.restart = *n != 0;
      if (*n >= 1 && *n <= 9) level.restart_after = static_cast<std::uint8_t>(*n);
    }
  }
  if (const XmlElement* style = element.child("w:pStyle")) {
    std::optional<std::string_view> v = style->attr("w:val");
    if (v && !v->empty()) level.style = map_style_id(ctx, *v);
  }
  return level;
}

}  // namespace quiltavel::docx
