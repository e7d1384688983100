#include "docx/package/embedded_parts.hpp"

#include "docx/text_util.hpp"

namespace quiltavel::docx {

namespace {

bool usable_field(std::string_view field) {
  return !field.empty() && field.find_first_of("\t\r\n") == std::string_view::npos;
}

}  // namespace

std::string embedded_parts_manifest(const EmbeddedParts& parts) {
  std::string out;
  for (const auto& [name, part] : parts) {
    if (!usable_field(name) || !usable_field(part.content_type)) continue;
    out += "P\t" + name + "\t" + part.content_type + "\n";
  }
  for (const auto& [name, part] : parts) {
    for (const Relationship& rel : part.relationships) {
      if (!usable_field(name) || !usable_field(rel.id) || !usable_field(rel.type) || !usable_field(rel.target)) {
        continue;
      }
      out += "R\t" + name + "\t" + rel.id + "\t" + rel.type + "\t" + rel.target + (rel.external ? "\tE\n" : "\tI\n");
    }
  }
  return out;
}

EmbeddedParts parse_embedded_parts(std::string_view manifest) {
  const std::string text = utf8_lossy(manifest);
  EmbeddedParts parts;
  for (std::string_view line : split_lines(text)) {
    const std::vector<std::string_view> fields = split_all(line, '\t');
    if (fields.size() == 3 && fields[0] == "P") {
      if (parts.size() >= kMaxManifestParts) continue;
      parts.try_emplace(std::string(fields[1]), EmbeddedPart{std::string(fields[2]), {}});
    } else if (fields.size() == 6 && fields[0] == "R") {
      auto it = parts.find(fields[1]);
      if (it == parts.end()) continue;
      std::vector<Relationship>& rels = it->second.relationships;
      if (rels.size() >= kMaxManifestRelationships || find_relationship(rels, fields[2])) continue;
      rels.push_back(Relationship{std::string(fields[2]), std::string(fields[3]), std::string(fields[4]),
                                  fields[5] == "E"});
    }
  }
  return parts;
}

EmbeddedParts parse_embedded_parts(std::span<const std::uint8_t> manifest) {
  return parse_embedded_parts(std::string_view(reinterpret_cast<const char*>(manifest.data()), manifest.size()));
}

}  // namespace quiltavel::docx
