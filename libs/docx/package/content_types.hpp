#pragma once

// The content types of a package ("[Content_Types].xml"): overrides by part
// name and defaults by extension, keys normalised (leading "/" removed, ASCII
// lowered).

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "docx/package/part_map.hpp"

namespace quiltavel::docx {

struct ContentTypes {
  std::unordered_map<std::string, std::string> overrides;
  std::unordered_map<std::string, std::string> defaults;

  // The override for the part, else the default for its extension, else none.
  std::optional<std::string_view> content_type_of(std::string_view part_name) const;
};

// Never fails: a missing part reads as empty; an unreadable one is logged and
// reads as empty.
ContentTypes read_content_types(const PartMap& parts);

// Leading "/" removed, A-Z lowered.
std::string normalize_content_type_key(std::string_view key);

}  // namespace quiltavel::docx
