#include "docx/package/part_map.hpp"

#include <set>

#include "docx/text_util.hpp"
#include "docx/xml/xml_parser.hpp"

namespace quiltavel::docx {

SharedBytes make_shared_bytes(PartBytes bytes) { return std::make_shared<const PartBytes>(std::move(bytes)); }

SharedBytes make_shared_bytes(std::string_view text) {
  return std::make_shared<const PartBytes>(text.begin(), text.end());
}

std::string_view bytes_view(const PartBytes& bytes) {
  return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

SharedBytes find_part(const PartMap& parts, std::string_view name) {
  while (name.starts_with('/')) name.remove_prefix(1);
  if (auto it = parts.find(name); it != parts.end()) return it->second;
  for (const auto& [key, bytes] : parts) {
    if (ascii_iequals(key, name)) return bytes;
  }
  return nullptr;
}

std::optional<std::expected<XmlElement, DocxError>> parse_part_xml(const PartMap& parts, std::string_view name) {
  SharedBytes bytes = find_part(parts, name);
  if (!bytes) return std::nullopt;
  return parse_xml_part(std::span<const std::uint8_t>(*bytes));
}

bool is_unsafe_part_name(std::string_view name) {
  if (name.size() > kMaxPartNameBytes) return true;
  if (name.starts_with('/')) return true;
  if (name.find_first_of("\\:") != std::string_view::npos) return true;
  for (std::string_view segment : split_all(name, '/')) {
    if (segment.empty() || segment == "." || segment == "..") return true;
  }
  return false;
}

bool is_zip_macro_part(std::string_view name) {
  const std::string lower = ascii_lower(name);
  return lower == "word/vbaproject.bin" || (lower.size() >= 15 && lower.ends_with("/vbaproject.bin"));
}

bool is_map_macro_part(std::string_view name) {
  const std::string lower = ascii_lower(name);
  return (lower.size() >= 15 && lower.ends_with("/vbaproject.bin")) || lower == "vbaproject.bin";
}

std::expected<void, DocxError> validate_part_map(const PartMap& parts) {
  if (parts.size() > kMaxPackageEntries) return std::unexpected(limit_error("too many package parts"));
  std::set<std::string, std::less<>> lowered;
  std::uint64_t total = 0;
  for (const auto& [name, bytes] : parts) {
    if (is_unsafe_part_name(name) || !lowered.insert(ascii_lower(name)).second) {
      return std::unexpected(limit_error("unsafe or ambiguous package part name"));
    }
    if (is_map_macro_part(name)) {
      return std::unexpected(limit_error("macro-containing documents are disabled in Quiltavel Local"));
    }
    const std::uint64_t size = bytes ? bytes->size() : 0;
    total = total > UINT64_MAX - size ? UINT64_MAX : total + size;
    if (size > kMaxPartBytes || total > kPackageBudgetBytes) {
      return std::unexpected(limit_error("package data exceeds the local size budget"));
    }
  }
  return {};
}

}  // namespace quiltavel::docx
