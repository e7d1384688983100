#pragma once

// The writer's part-name registry for one package write: names taken in the
// new package, and the parts carried over unchanged from the opened package
// (font table, custom XML items, unmodelled parts, embedded objects' parts).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "docx/package/embedded_parts.hpp"
#include "docx/package/passthrough_keys.hpp"
#include "docx/package/part_map.hpp"
#include "docx/write/relationship_set.hpp"

namespace quiltavel::docx {

inline constexpr std::string_view kGlossaryReadKey = "quiltavel:glossary.read";
inline constexpr std::size_t kMaxRootLines = 2'048;

inline constexpr std::string_view kFontTableRelType =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/fontTable";
inline constexpr std::string_view kCustomXmlRelType =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/customXml";
inline constexpr std::string_view kGlossaryDocumentRelType =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/glossaryDocument";

struct PendingPart {
  std::string name;
  PartBytes data;
  std::string content_type;
  RelationshipSet relationships;
};

struct PartRegistry {
  std::vector<PendingPart> carried;
  const PartMap* passthrough = nullptr;
  std::unordered_set<std::string> used_names;  // ASCII-lowered
  std::unordered_map<std::string, std::uint32_t> name_counters;
  std::unordered_map<std::string, std::string> renames;
  EmbeddedParts embedded;
  std::uint64_t copy_budget = 268'435'456;
  std::uint64_t markup_budget = 134'217'728;
  bool glossary_written = false;

  // The registry for one write of a document whose passthrough map is given;
  // `has_sources` tells whether the document has bibliography sources (the
  // builder then writes them as customXml/item1.xml). The passthrough map
  // must outlive the registry.
  static PartRegistry create(const PartMap& passthrough, bool has_sources);
};

using CopyMap = std::unordered_map<std::string, std::string>;

// Relationship parts, document-properties parts (a thumbnail excepted) and
// header and footer parts; the name must be ASCII-lowered.
bool is_reserved_part_name(std::string_view lowered);

// The name under which a carried part is written, recorded as taken.
std::string carried_part_name(PartRegistry& registry, std::string_view wanted);

// Copies the root and every carried part reachable from it into `carried`;
// returns the root's written name, or none when the root is not carried.
std::optional<std::string> copy_part_closure(PartRegistry& registry, std::string_view root, CopyMap& copy_map,
                                             std::vector<std::size_t>& added);

void carry_font_table(PartRegistry& registry, RelationshipSet& document_relationships);
void carry_custom_xml_roots(PartRegistry& registry, std::string_view owner, RelationshipSet& relationships);
void carry_unmodelled_roots(PartRegistry& registry, std::string_view owner, RelationshipSet& relationships);
bool glossary_part_carriable(const PartRegistry& registry);

// Numbered names for parts the builder creates (charts, diagrams, glossary).
void reserve_media_names(PartRegistry& registry, const std::vector<std::string>& media_file_names);
std::string unique_part_name(PartRegistry& registry, std::string_view prefix, std::string_view suffix);
std::vector<std::string> unique_part_names(PartRegistry& registry, const std::vector<std::string_view>& prefixes,
                                           std::string_view suffix);

}  // namespace quiltavel::docx
