#pragma once

// Relationships parts of a package: reading a source part's relationships,
// resolving internal targets into part names, and the inverse used by writers.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "docx/package/part_map.hpp"

namespace quiltavel::docx {

struct Relationship {
  std::string id;
  std::string type;
  // Internal: the resolved part name; external: the target as written.
  std::string target;
  bool external = false;
  bool operator==(const Relationship&) const = default;
};

// The relationships part of a source part ("" is the package itself):
// "word/_rels/document.xml.rels", "_rels/document.xml.rels", "_rels/.rels".
std::string relationships_part_name(std::string_view source);

// Never fails: a missing part gives an empty list, an unreadable one is logged
// and gives an empty list.
std::vector<Relationship> read_relationships(const PartMap& parts, std::string_view source);

const Relationship* find_relationship(const std::vector<Relationship>& list, std::string_view id);

// An internal target resolved against the source's folder into a part name.
std::string resolve_relationship_target(std::string_view source_folder, std::string_view target);

// The relative target to write into the source's relationships part.
std::string relative_part_path(std::string_view source, std::string_view target);

}  // namespace quiltavel::docx
