#include "docx/read/numbering_part.hpp"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "docx/read/attr_values.hpp"
#include "docx/read/element_helpers.hpp"
#include "docx/read/numbering_level.hpp"
#include "docx/read/run_props.hpp"
#include "docx/xml/xml_parser.hpp"
#include "base/ascii.hpp"

namespace quiltavel::docx {

namespace {

constexpr std::size_t kMaxAbstractNums = 10'000;
constexpr std::size_t kMaxNums = 10'000;
constexpr std::size_t kMaxLevelOverrides = 9;
constexpr std::size_t kLevelCount = 9;
constexpr std::size_t kHexIdLength = 8;

// A number as the numbering part writes it: negative as 0, saturated at u32.
std::optional<std::uint32_t> read_number(std::optional<std::string_view> text) {
  if (!text) return std::nullopt;
  const auto value = parse_int_attr(*text);
  if (!value) return std::nullopt;
  return static_cast<std::uint32_t>(std::clamp<std::int64_t>(*value, 0, std::numeric_limits<std::uint32_t>::max()));
}

// Exactly eight hexadecimal digits, kept in upper case.
std::optional<std::string> hex_id(std::optional<std::string_view> value) {
  if (!value || value->size() != kHexIdLength || !std::all_of(value->begin(), value->end(), base::is_ascii_hex_digit)) {
    return std::nullopt;
  }
  std::string out(*value);
  for (char& c : out) {
    if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

std::optional<std::string> multi_level_type(std::optional<std::string_view> value) {
  if (value == "hybridMultilevel" || value == "singleLevel") return std::string(*value);
  return std::nullopt;
}

// A level definition's index (w:ilvl): absent or unreadable as 0.
std::uint32_t level_index(const XmlElement& element) { return read_number(element.attr("w:ilvl")).value_or(0); }

struct StyleLink {
  std::size_t abstract_index;
  std::string style;
};

std::optional<doc::AbstractNum> read_abstract(const ReadContext& ctx, const XmlElement& element,
                                              std::optional<std::string>& style_link) {
  const auto id = read_number(element.attr("w:abstractNumId"));
  if (!id) return std::nullopt;

  doc::AbstractNum abstract;
  abstract.id = *id;
  fill_blank_levels(0, kLevelCount, abstract.levels);
  for (const XmlNode& node : element.children) {
    const XmlElement* lvl = node.element();
    if (lvl == nullptr || lvl->name != "w:lvl") continue;
    const std::uint32_t index = level_index(*lvl);
    if (index >= kLevelCount) continue;
    abstract.levels[index] = read_level(ctx, *lvl);
  }
  if (const auto link = child_value(element, "w:numStyleLink")) style_link = std::string(*link);
  if (const auto name = child_value(element, "w:name")) abstract.name = std::string(*name);
  abstract.nsid = hex_id(child_value(element, "w:nsid"));
  abstract.tmpl = hex_id(child_value(element, "w:tmpl"));
  abstract.multi_level_type = multi_level_type(child_value(element, "w:multiLevelType"));
  return abstract;
}

std::optional<doc::Num> read_num(const ReadContext& ctx, const XmlElement& element) {
  const auto id = read_number(element.attr("w:numId"));
  const auto abstract_id = read_number(child_value(element, "w:abstractNumId"));
  if (!id || !abstract_id || !has_child_element(element)) return std::nullopt;

  doc::Num num;
  num.id = *id;
  num.abstract_id = *abstract_id;
  std::size_t seen = 0;
  for (const XmlNode& node : element.children) {
    const XmlElement* override_element = node.element();
    if (override_element == nullptr || override_element->name != "w:lvlOverride") continue;
    if (++seen > kMaxLevelOverrides) break;
    const auto index = static_cast<std::uint8_t>(std::min<std::uint32_t>(level_index(*override_element), 8));
    const XmlElement* lvl = override_element->child("w:lvl");

    std::optional<std::uint32_t> start = read_number(child_value(*override_element, "w:startOverride"));
    if (!start && lvl != nullptr) start = read_number(child_value(*lvl, "w:start"));
    if (start) num.start_overrides.push_back(doc::StartOverride{index, *start});
    if (lvl != nullptr) num.level_overrides.push_back(doc::LevelOverride{index, read_level(ctx, *lvl)});
  }
  return num;
}

// Gives a definition that links to a numbering style the levels of the
// definition that style's list uses; later links see earlier results.
void resolve_style_links(const ReadContext& ctx, const std::vector<StyleLink>& links,
                         std::vector<doc::AbstractNum>& abstracts, const std::vector<doc::Num>& nums) {
  for (const StyleLink& link : links) {
    const doc::Style* style = ctx.doc.styles.get(map_style_id(ctx, link.style));
    if (style == nullptr || !style->para.numbering) continue;
    const std::uint32_t list_id = style->para.numbering->num;
    const auto num = std::find_if(nums.begin(), nums.end(), [&](const doc::Num& n) { return n.id == list_id; });
    if (num == nums.end()) continue;
    doc::AbstractNum& target = abstracts[link.abstract_index];
    if (num->abstract_id == target.id) continue;
    const auto source = std::find_if(abstracts.begin(), abstracts.end(),
                                     [&](const doc::AbstractNum& a) { return a.id == num->abstract_id; });
    if (source == abstracts.end()) continue;
    target.levels = source->levels;
  }
}

}  // namespace

std::expected<void, DocxError> read_numbering_part(ReadContext& ctx, std::string_view part_name) {
  auto parsed = read_part_xml(ctx.package, part_name);
  if (!parsed) return {};
  if (!*parsed) return std::unexpected(std::move(parsed->error()));
  const XmlElement& root = **parsed;

  std::vector<doc::AbstractNum> abstracts;
  std::vector<doc::Num> nums;
  std::vector<StyleLink> links;
  std::size_t abstracts_seen = 0;
  std::size_t nums_seen = 0;
  for (const XmlNode& node : root.children) {
    const XmlElement* element = node.element();
    if (element == nullptr) continue;
    if (element->name == "w:abstractNum") {
      if (++abstracts_seen > kMaxAbstractNums) continue;
      std::optional<std::string> style_link;
      if (auto abstract = read_abstract(ctx, *element, style_link)) {
        if (style_link) links.push_back(StyleLink{abstracts.size(), std::move(*style_link)});
        abstracts.push_back(std::move(*abstract));
      }
    } else if (element->name == "w:num") {
      if (++nums_seen > kMaxNums) continue;
      if (auto num = read_num(ctx, *element)) nums.push_back(std::move(*num));
    }
  }

  resolve_style_links(ctx, links, abstracts, nums);
  ctx.doc.numbering.abstracts = std::move(abstracts);
  ctx.doc.numbering.nums = std::move(nums);
  return {};
}

}  // namespace quiltavel::docx
