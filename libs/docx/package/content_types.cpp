#include "docx/package/content_types.hpp"

#include "base/log.hpp"
#include "docx/text_util.hpp"
#include "docx/xml/xml_parser.hpp"

namespace quiltavel::docx {

std::string normalize_content_type_key(std::string_view key) {
  while (key.starts_with('/')) key.remove_prefix(1);
  return ascii_lower(key);
}

std::optional<std::string_view> ContentTypes::content_type_of(std::string_view part_name) const {
  const std::string key = normalize_content_type_key(part_name);
  if (!overrides.empty()) {
    if (auto it = overrides.find(key); it != overrides.end()) return std::string_view(it->second);
  }
  const std::size_t dot = key.rfind('.');
  if (dot == std::string::npos || defaults.empty()) return std::nullopt;
  if (auto it = defaults.find(key.substr(dot + 1)); it != defaults.end()) return std::string_view(it->second);
  return std::nullopt;
}

ContentTypes read_content_types(const PartMap& parts) {
  ContentTypes types;
  SharedBytes bytes = find_part(parts, "[Content_Types].xml");
  if (!bytes) return types;
  auto root = parse_xml_part(std::span<const std::uint8_t>(*bytes));
  if (!root) {
    QLOG_WARN("quiltavel_docx::package", "docx: ignoring unreadable [Content_Types].xml: {}", root.error().message());
    return types;
  }
  for (const XmlNode& node : root->children) {
    const XmlElement* entry = node.element();
    if (!entry) continue;
    std::optional<std::string_view> key = entry->attr("PartName");
    if (!key) key = entry->attr("Extension");
    const std::optional<std::string_view> type = entry->attr("ContentType");
    if (!key || !type) continue;
    auto& target = entry->local_name() == "Override" ? types.overrides : types.defaults;
    target.try_emplace(normalize_content_type_key(*key), *type);
  }
  return types;
}

}  // namespace quiltavel::docx
