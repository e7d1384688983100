#pragma once

// PartMap: the in-memory package that every DOCX-family reader reads. Keys are
// part names (no leading "/", case kept) or round-trip records beginning
// "quiltavel:"; values are shared, immutable byte buffers, so copying a map
// never copies part bytes.
//
// PartMap is a plain alias so that the document model, which sits below this
// library, can hold its `media` and `passthrough` maps with the same type.

#include <cstdint>
#include <expected>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "docx/docx_error.hpp"
#include "docx/xml/xml_element.hpp"

namespace quiltavel::docx {

using PartBytes = std::vector<std::uint8_t>;
using SharedBytes = std::shared_ptr<const PartBytes>;
using PartMap = std::map<std::string, SharedBytes, std::less<>>;

// The package limits, one set for the whole layer.
inline constexpr std::size_t kMaxPackageEntries = 10'000;
inline constexpr std::size_t kMaxPartNameBytes = 4'096;
inline constexpr std::uint64_t kMaxPartBytes = 67'108'864;
inline constexpr std::uint64_t kPackageBudgetBytes = 268'435'456;
inline constexpr std::uint64_t kInitialPartBufferBytes = 16'777'216;

SharedBytes make_shared_bytes(PartBytes bytes);
SharedBytes make_shared_bytes(std::string_view text);
std::string_view bytes_view(const PartBytes& bytes);

// The part of that name: leading "/" ignored, exact name first, then the first
// name equal under ASCII case folding. Null when absent.
SharedBytes find_part(const PartMap& parts, std::string_view name);

// Parses a part when the map has it: none when absent, else the root element
// or the parser's error.
std::optional<std::expected<XmlElement, DocxError>> parse_part_xml(const PartMap& parts, std::string_view name);

// Checks a map against the package limits (DocxError::Limit on failure).
std::expected<void, DocxError> validate_part_map(const PartMap& parts);

// The names other parts of the DOCX layer use for the two operations above.
inline std::optional<std::expected<XmlElement, DocxError>> read_part_xml(const PartMap& parts, std::string_view name) {
  return parse_part_xml(parts, name);
}
inline std::expected<void, DocxError> check_package_parts(const PartMap& parts) { return validate_part_map(parts); }

// A name that is too long, absolute, holds "\" or ":", or has an empty, "." or
// ".." segment.
bool is_unsafe_part_name(std::string_view name);

// Macro-project rules: the zip reader's and the map check's.
bool is_zip_macro_part(std::string_view name);
bool is_map_macro_part(std::string_view name);

}  // namespace quiltavel::docx
