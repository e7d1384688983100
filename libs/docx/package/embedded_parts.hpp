#pragma once

// The embedded-parts manifest: for each part kept for the round trip, its
// content type and its own relationships, carried in the document's
// passthrough map under "quiltavel:embedded.parts".

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "docx/package/relationships.hpp"

namespace quiltavel::docx {

inline constexpr std::size_t kMaxManifestParts = 4'096;
inline constexpr std::size_t kMaxManifestRelationships = 1'024;
inline constexpr std::string_view kEmbeddedPartsKey = "quiltavel:embedded.parts";

struct EmbeddedPart {
  std::string content_type;
  std::vector<Relationship> relationships;
  bool operator==(const EmbeddedPart&) const = default;
};

using EmbeddedParts = std::map<std::string, EmbeddedPart, std::less<>>;

// Part lines ("P") first, then relationship lines ("R"); lines whose fields
// would be empty or hold TAB, CR or LF are left out.
std::string embedded_parts_manifest(const EmbeddedParts& parts);

// Never fails; malformed lines, excess entries and repeated ids are dropped.
EmbeddedParts parse_embedded_parts(std::span<const std::uint8_t> manifest);
EmbeddedParts parse_embedded_parts(std::string_view manifest);

// The names the reader side uses for the same two operations.
inline std::string encode_embedded_parts(const EmbeddedParts& parts) { return embedded_parts_manifest(parts); }
inline EmbeddedParts decode_embedded_parts(std::string_view manifest) { return parse_embedded_parts(manifest); }

}  // namespace quiltavel::docx
