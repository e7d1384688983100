#include "docx/read/element_helpers.hpp"

#include <algorithm>
#include <cmath>

#include "docx/read/attr_values.hpp"
#include "docx/text_util.hpp"

namespace quiltavel::docx {

namespace {

constexpr std::string_view kDecorativeExtUri = "{C183D7F6-B498-43B3-948B-1728B52AA6E4}";
constexpr std::uint32_t kLevelOnly = 0xFFFF'FFFFu;
constexpr float kMaxEmuPoints = 14'400.0f;

doc::TabAlign tab_align(std::string_view value) {
  if (value == "center") return doc::TabAlign::Center;
  if (value == "right" || value == "end") return doc::TabAlign::Right;
  if (value == "decimal") return doc::TabAlign::Decimal;
  if (value == "bar") return doc::TabAlign::Bar;
  if (value == "clear") return doc::TabAlign::Clear;
  return doc::TabAlign::Left;
}

doc::TabLeader tab_leader(std::string_view value) {
  if (value == "dot") return doc::TabLeader::Dot;
  if (value == "hyphen") return doc::TabLeader::Hyphen;
  if (value == "underscore" || value == "heavy") return doc::TabLeader::Underscore;
  if (value == "middleDot") return doc::TabLeader::MiddleDot;
  return doc::TabLeader::None;
}

bool flag_value(const XmlElement& element) {
  const auto value = element.attr("val");
  return value && !(*value == "0" || *value == "off" || *value == "false");
}

}  // namespace

std::optional<doc::TabStop> read_tab_stop(const XmlElement& tab) {
  const auto pos_text = tab.attr("w:pos");
  if (!pos_text) return std::nullopt;
  const auto pos = parse_measure(*pos_text, kTwipsDivisor);
  if (!pos || !std::isfinite(*pos)) return std::nullopt;
  doc::TabStop stop;
  stop.pos = *pos;
  stop.align = tab_align(tab.attr("w:val").value_or("left"));
  stop.leader = tab_leader(tab.attr("w:leader").value_or("none"));
  return stop;
}

bool is_decorative_flag(const XmlElement& element) {
  return element.local_name() == "decorative" && flag_value(element);
}

bool ext_marks_decorative(const XmlElement& ext) {
  const auto uri = ext.attr("uri");
  if (!uri || uri->size() != kDecorativeExtUri.size() || !ascii_iequals(*uri, kDecorativeExtUri)) return false;
  for (const XmlNode& node : ext.children) {
    const XmlElement* child = node.element();
    if (child && is_decorative_flag(*child)) return true;
  }
  return false;
}

bool any_decorative_ext(const XmlElement* ext_list) {
  if (!ext_list) return false;
  for (const XmlNode& node : ext_list->children) {
    const XmlElement* ext = node.element();
    if (ext && ext->name == "a:ext" && ext_marks_decorative(*ext)) return true;
  }
  return false;
}

bool any_decorative_ext_of(const XmlElement& non_visual_props) {
  return any_decorative_ext(non_visual_props.child("a:extLst"));
}

void fill_blank_levels(std::size_t first, std::size_t last, std::vector<doc::Level>& levels) {
  for (std::size_t i = first; i < last; ++i) {
    doc::Level level = doc::Level::default_decimal();
    level.text.clear();
    level.indent = 0.0f;
    level.hanging = 0.0f;
    levels.push_back(std::move(level));
  }
}

std::vector<std::optional<doc::NumRef>> resolve_style_numbering(const std::vector<doc::Style>& styles,
                                                                const doc::StyleSheet& sheet) {
  std::vector<std::optional<doc::NumRef>> result;
  result.reserve(styles.size());
  for (const doc::Style& style : styles) {
    const std::optional<doc::NumRef>& own = style.para.numbering;
    if (!own || own->num != kLevelOnly) {
      result.push_back(own);
      continue;
    }
    std::optional<doc::NumRef> resolved;
    if (style.based_on) {
      // The chain comes root first; the nearest style decides.
      const std::vector<const doc::Style*> chain = sheet.based_on_chain(*style.based_on);
      for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const auto& numbering = (*it)->para.numbering;
        if (numbering && numbering->num != kLevelOnly) {
          resolved = doc::NumRef{numbering->num, own->level};
          break;
        }
      }
    }
    result.push_back(resolved);
  }
  return result;
}

std::vector<std::string> distinct_allowed_vals(const XmlElement* container, std::string_view child,
                                               std::span<const std::string_view> allowed) {
  std::vector<std::string> values;
  if (!container) return values;
  for (const XmlNode& node : container->children) {
    const XmlElement* element = node.element();
    if (!element || element->name != child) continue;
    const auto val = element->attr("w:val");
    if (!val) continue;
    bool is_allowed = false;
    for (std::string_view candidate : allowed) is_allowed = is_allowed || candidate == *val;
    if (!is_allowed) continue;
    bool seen = false;
    for (const std::string& kept : values) seen = seen || kept == *val;
    if (!seen) values.emplace_back(*val);
  }
  return values;
}

std::set<std::string> complete_move_names(std::map<std::string, std::uint8_t>&& sides,
                                          const std::map<std::string, std::uint8_t, std::less<>>& ranges) {
  std::set<std::string> complete;
  for (auto& [name, bits] : sides) {
    if (bits != 3) continue;
    const auto range = ranges.find(name);
    if (range != ranges.end() && range->second == 15) complete.insert(name);
  }
  sides.clear();
  return complete;
}

std::string bytes_to_upper_hex(std::span<const std::uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (std::uint8_t byte : bytes) {
    out.push_back(kDigits[byte >> 4]);
    out.push_back(kDigits[byte & 0x0F]);
  }
  return out;
}

std::vector<std::pair<std::string, std::string>> xmlns_attributes(std::span<const NamespacePrefix> table) {
  std::vector<std::pair<std::string, std::string>> attrs;
  attrs.reserve(table.size());
  for (const NamespacePrefix& entry : table) {
    attrs.emplace_back("xmlns:" + std::string(entry.prefix), std::string(entry.uri));
  }
  return attrs;
}

std::string namespace_decl_text(const std::vector<std::pair<std::string, std::string>>& attrs) {
  std::string out;
  for (const auto& [name, value] : attrs) {
    if (name.size() < 6 || !name.starts_with("xmlns:")) continue;
    out += ' ';
    out += name;
    out += "=\"";
    out += value;
    out += '"';
  }
  return out;
}

std::array<std::string, 4> points_to_emu_texts(float a, float b, float c, float d) {
  auto one = [](float points) {
    double value = points;
    if (std::isnan(value)) value = 0.0;
    value = std::clamp(value, -static_cast<double>(kMaxEmuPoints), static_cast<double>(kMaxEmuPoints));
    const auto emu = static_cast<long long>(std::round(value * 12700.0));
    return std::to_string(emu);
  };
  return {one(a), one(b), one(c), one(d)};
}

std::array<std::string, 4> emu_ints_to_texts(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
  return {std::to_string(a), std::to_string(b), std::to_string(c), std::to_string(d)};
}

}  // namespace quiltavel::docx
