#include "docx/write/part_registry.hpp"

#include "docx/package/package_helpers.hpp"
#include "docx/text_util.hpp"

namespace quiltavel::docx {

namespace {

std::string bytes_text(const SharedBytes& bytes) { return bytes ? utf8_lossy(std::span(*bytes)) : std::string(); }

SharedBytes passthrough_entry(const PartRegistry& registry, std::string_view key) {
  if (!registry.passthrough) return nullptr;
  auto it = registry.passthrough->find(key);
  return it == registry.passthrough->end() ? nullptr : it->second;
}

bool is_carried_name(const PartRegistry& registry, std::string_view name) {
  return registry.embedded.contains(name) && passthrough_entry(registry, name) != nullptr;
}

// Carries the roots of one owner listed under `key`; `accept` filters by type.
template <class Accept>
void carry_roots(PartRegistry& registry, std::string_view key, std::string_view owner, RelationshipSet& relationships,
                 Accept accept) {
  SharedBytes list = passthrough_entry(registry, key);
  if (!list) return;
  const std::string text = bytes_text(list);
  for (std::string_view line : split_lines(text, kMaxRootLines)) {
    const std::vector<std::string_view> fields = split_all(line, '\t');
    if (fields.size() != 3 || fields[0] != owner || !accept(fields[1])) continue;
    std::vector<std::size_t> added;
    const auto written = copy_part_closure(registry, fields[2], registry.renames, added);
    if (!written) continue;
    const std::string_view source = owner == "P" ? std::string_view() : std::string_view("word/document.xml");
    relationships.add(fields[1], relative_part_path(source, *written), false);
  }
}

}  // namespace

PartRegistry PartRegistry::create(const PartMap& passthrough, bool has_sources) {
  PartRegistry registry;
  registry.passthrough = &passthrough;
  if (SharedBytes manifest = passthrough_entry(registry, kEmbeddedPartsKey)) {
    registry.embedded = parse_embedded_parts(std::span<const std::uint8_t>(*manifest));
  }
  for (const char* fixed : {"word/document.xml", "word/styles.xml", "word/numbering.xml", "word/settings.xml",
                            "word/theme/theme1.xml", "word/footnotes.xml", "word/endnotes.xml", "word/comments.xml",
                            "word/commentsextended.xml", "word/commentsids.xml", "word/commentsextensible.xml",
                            "[content_types].xml", "word/vbaproject.bin"}) {
    registry.used_names.insert(fixed);
  }
  if (has_sources) {
    registry.used_names.insert("customxml/item1.xml");
    registry.used_names.insert("customxml/itemprops1.xml");
  }
  if (SharedBytes related = passthrough_entry(registry, kVbaRelatedKey)) {
    const std::string text = bytes_text(related);
    for (std::string_view line : split_lines(text)) {
      const std::vector<std::string_view> fields = split_all(line, '\t');
      if (fields.size() >= 2) registry.used_names.insert(ascii_lower(fields[1]));
    }
  }
  return registry;
}

bool is_reserved_part_name(std::string_view lowered) {
  if (lowered.ends_with(".rels")) return true;
  if (lowered.size() > 8 && lowered.starts_with("docprops/") && !lowered.starts_with("docprops/thumbnail.")) {
    return true;
  }
  if (lowered.starts_with("_rels/")) return true;
  return lowered.size() > 10 && (lowered.starts_with("word/header") || lowered.starts_with("word/footer")) &&
         lowered.ends_with(".xml");
}

std::string carried_part_name(PartRegistry& registry, std::string_view wanted) {
  const std::string base =
      is_reserved_part_name(ascii_lower(wanted)) ? std::string("word/embeddings/part.xml") : std::string(wanted);
  if (registry.used_names.insert(ascii_lower(base)).second) return base;

  const std::size_t segment_start = base.rfind('/') == std::string::npos ? 0 : base.rfind('/') + 1;
  const std::size_t dot = base.rfind('.');
  std::string stem = base;
  std::string extension;
  if (dot != std::string::npos && dot > segment_start) {
    stem = base.substr(0, dot);
    extension = base.substr(dot);
  }
  auto [counter, inserted] = registry.name_counters.try_emplace(base, 1);
  (void)inserted;
  while (true) {
    if (counter->second < UINT32_MAX) ++counter->second;
    const std::string candidate = stem + "_" + std::to_string(counter->second) + extension;
    const std::string lowered = ascii_lower(candidate);
    if (!is_reserved_part_name(lowered) && registry.used_names.insert(lowered).second) return candidate;
    if (counter->second == UINT32_MAX) return candidate;  // every number is taken; never loop forever
  }
}

std::optional<std::string> copy_part_closure(PartRegistry& registry, std::string_view root, CopyMap& copy_map,
                                             std::vector<std::size_t>& added) {
  if (auto it = copy_map.find(std::string(root)); it != copy_map.end()) return it->second;
  if (!is_carried_name(registry, root)) return std::nullopt;
  const std::string root_name = carried_part_name(registry, root);
  copy_map.emplace(std::string(root), root_name);

  std::vector<std::string> stack{std::string(root)};
  while (!stack.empty()) {
    const std::string source = std::move(stack.back());
    stack.pop_back();
    auto manifest_entry = registry.embedded.find(source);
    SharedBytes bytes = passthrough_entry(registry, source);
    if (manifest_entry == registry.embedded.end() || !bytes) continue;
    auto written = copy_map.find(source);
    if (written == copy_map.end()) continue;
    const std::string source_name = written->second;

    RelationshipSet relationships;
    for (const Relationship& rel : manifest_entry->second.relationships) {
      if (rel.external) {
        relationships.add_with_id(rel.id, rel.type, rel.target, true);
        continue;
      }
      std::string new_target;
      if (auto mapped = copy_map.find(rel.target); mapped != copy_map.end()) {
        new_target = mapped->second;
      } else if (is_carried_name(registry, rel.target)) {
        new_target = carried_part_name(registry, rel.target);
        copy_map.emplace(rel.target, new_target);
        stack.push_back(rel.target);
      } else {
        continue;  // the target was not kept: the relationship is left out
      }
      relationships.add_with_id(rel.id, rel.type, relative_part_path(source_name, new_target), false);
    }
    const std::string& type = manifest_entry->second.content_type;
    added.push_back(registry.carried.size());
    registry.carried.push_back(PendingPart{source_name, PartBytes(*bytes),
                                           type.empty() ? std::string("application/octet-stream") : type,
                                           std::move(relationships)});
  }
  return root_name;
}

void carry_font_table(PartRegistry& registry, RelationshipSet& document_relationships) {
  CopyMap copy_map;
  std::vector<std::size_t> added;
  const auto written = copy_part_closure(registry, "word/fontTable.xml", copy_map, added);
  if (!written) return;
  document_relationships.add(kFontTableRelType, relative_part_path("word/document.xml", *written), false);
}

void carry_custom_xml_roots(PartRegistry& registry, std::string_view owner, RelationshipSet& relationships) {
  carry_roots(registry, kCustomXmlRootsKey, owner, relationships,
              [](std::string_view type) { return same_part_file_name(type, kCustomXmlRelType); });
}

void carry_unmodelled_roots(PartRegistry& registry, std::string_view owner, RelationshipSet& relationships) {
  const bool skip_glossary = owner == "D" && registry.glossary_written;
  carry_roots(registry, kUnmodelledRootsKey, owner, relationships, [&](std::string_view type) {
    return !(skip_glossary && same_part_file_name(type, kGlossaryDocumentRelType));
  });
}

bool glossary_part_carriable(const PartRegistry& registry) {
  SharedBytes list = passthrough_entry(registry, kUnmodelledRootsKey);
  if (!list) return false;
  const std::string text = bytes_text(list);
  for (std::string_view line : split_lines(text, kMaxRootLines)) {
    const std::vector<std::string_view> fields = split_all(line, '\t');
    if (fields.size() != 3 || fields[0] != "D" || !same_part_file_name(fields[1], kGlossaryDocumentRelType)) continue;
    if (registry.renames.contains(std::string(fields[2])) || is_carried_name(registry, fields[2])) return true;
  }
  return false;
}

void reserve_media_names(PartRegistry& registry, const std::vector<std::string>& media_file_names) {
  for (const std::string& file : media_file_names) registry.used_names.insert(ascii_lower("word/media/" + file));
}

std::string unique_part_name(PartRegistry& registry, std::string_view prefix, std::string_view suffix) {
  for (std::uint64_t n = 1;; ++n) {
    std::string candidate = std::string(prefix) + std::to_string(n) + std::string(suffix);
    const std::string lowered = ascii_lower(candidate);
    if (is_reserved_part_name(lowered)) continue;
    if (registry.used_names.insert(lowered).second) return candidate;
  }
}

std::vector<std::string> unique_part_names(PartRegistry& registry, const std::vector<std::string_view>& prefixes,
                                           std::string_view suffix) {
  if (prefixes.empty()) return {};
  for (std::uint64_t n = 1;; ++n) {
    std::vector<std::string> candidates;
    bool free = true;
    for (std::string_view prefix : prefixes) {
      candidates.push_back(std::string(prefix) + std::to_string(n) + std::string(suffix));
      const std::string lowered = ascii_lower(candidates.back());
      if (is_reserved_part_name(lowered) || registry.used_names.contains(lowered)) {
        free = false;
        break;
      }
    }
    if (!free) continue;
    for (const std::string& candidate : candidates) registry.used_names.insert(ascii_lower(candidate));
    return candidates;
  }
}

}  // namespace quiltavel::docx
