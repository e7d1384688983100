#include "docx/read/color_scheme.hpp"

#include <array>

#include "docx/read/media.hpp"
#include "docx/xml/xml_parser.hpp"

namespace quiltavel::docx {

namespace {

constexpr std::array<std::string_view, 12> kMappingAttributes = {
    "w:t1",      "w:bg1",     "w:t2",      "w:bg2",      "w:accent1",  "w:accent2",
    "w:accent3", "w:accent4", "w:accent5", "w:accent6", "w:hyperlink", "w:followedHyperlink",
};

constexpr std::array<std::string_view, 12> kSlotNames = {
    "dark1",   "light1",  "dark2",   "light2",    "accent1", "accent2",
    "accent3", "accent4", "accent5", "accent6", "hyperlink", "followedHyperlink",
};

std::optional<std::uint8_t> slot_of(std::string_view value) {
  for (std::size_t i = 0; i < kSlotNames.size(); ++i) {
    if (kSlotNames[i] == value) return static_cast<std::uint8_t>(i);
  }
  return std::nullopt;
}

constexpr std::size_t kMaxRomanFontNameBytes = 256;
constexpr std::size_t kMaxAttrEntryBytes = 1'024;

}  // namespace

void ReadContext::read_color_scheme_mapping(std::string_view settings_part) {
  const auto parsed = read_part_xml(package, settings_part);
  if (!parsed || !*parsed) return;
  const XmlElement* mapping = (*parsed)->child("w:clrSchemeMapping");
  if (mapping == nullptr) return;

  std::array<std::uint8_t, 12> slots = kDefaultColorMap;
  for (std::size_t i = 0; i < kMappingAttributes.size(); ++i) {
    const auto value = mapping->attr(kMappingAttributes[i]);
    if (!value) continue;
    if (const auto slot = slot_of(*value)) slots[i] = *slot;
  }
  color_map = slots;
}

void ReadContext::read_roman_fonts(std::string_view font_table_part) {
  const auto parsed = read_part_xml(package, font_table_part);
  if (!parsed || !*parsed) return;

  std::vector<std::string> names;
  for (const XmlNode& node : (*parsed)->children) {
    if (names.size() >= kMaxRomanFonts) break;
    const XmlElement* font = node.element();
    if (font == nullptr || font->name != "w:font") continue;
    const XmlElement* family = font->child("w:family");
    if (family == nullptr || family->attr("w:val") != std::optional<std::string_view>("roman")) continue;
    const auto name = font->attr("w:name");
    if (!name || name->empty() || name->size() > kMaxRomanFontNameBytes) continue;
    names.emplace_back(*name);
  }
  doc.settings.roman_fonts = std::move(names);
}

std::optional<std::pair<std::string, std::string>> attr_entry(const XmlElement& element, std::string_view name) {
  const auto value = element.attr(name);
  if (!value || value->empty() || value->size() > kMaxAttrEntryBytes) return std::nullopt;
  return std::pair<std::string, std::string>(std::string(name), std::string(*value));
}

MediaLookup make_media_lookup(ReadContext& ctx, const Relationships& rels) {
  return [&ctx, &rels](std::string_view rel_id) { return read_media(ctx, rels, rel_id); };
}

}  // namespace quiltavel::docx
