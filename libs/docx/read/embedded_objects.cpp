#include "docx/read/embedded_objects.hpp"
#include "docx/read/attr_values.hpp"

#include <algorithm>
#include <vector>

#include "base/log.hpp"
#include "docx/text_util.hpp"
#include "docx/xml/xml_namespaces.hpp"
#include "docx/xml/xml_writer.hpp"

namespace quiltavel::docx {

namespace {

constexpr const char* kEmbedLogTarget = "quiltavel_docx::read::embed";
constexpr std::string_view kFallbackContentType = "application/octet-stream";

bool names_relationship(std::string_view attr_name) { return attr_name.starts_with("r:") || attr_name == "o:relid"; }

// Distinct relationship ids named in the subtree, in order of first
// appearance; false when more than the limit are named.
bool collect_ids(const XmlElement& element, std::size_t depth, std::vector<std::string>& ids) {
  if (depth > kXmlMaxWalkDepth) return true;
  for (const XmlAttr& attr : element.attrs) {
    if (!names_relationship(attr.name)) continue;
    if (std::find(ids.begin(), ids.end(), attr.value) != ids.end()) continue;
    if (ids.size() >= kMaxEmbeddedRelIds) return false;
    ids.push_back(attr.value);
  }
  for (const XmlNode& node : element.children) {
    if (const XmlElement* child = node.element()) {
      if (!collect_ids(*child, depth + 1, ids)) return false;
    }
  }
  return true;
}

doc::EmbeddedRef to_ref(const Relationship& rel) { return doc::EmbeddedRef{rel.id, rel.type, rel.target, rel.external}; }

bool refused_part_name(const ReadContext& ctx, std::string_view name) {
  if (has_line_break_or_tab(name)) return true;
  const std::string lower = ascii_lower(name);
  return lower.ends_with(".rels") || lower == "[content_types].xml" || ascii_iequals(name, ctx.main_part);
}

// The kept relationships of one carried part; parts they reach that are not
// carried yet are carried and queued.
std::vector<doc::EmbeddedRef> keep_relationships(ReadContext& ctx, std::string_view part,
                                                 std::vector<std::string>& work) {
  std::vector<doc::EmbeddedRef> kept;
  for (const Relationship& rel : read_relationships(ctx.package, part)) {
    if (kept.size() >= kMaxCarriedRelationships) {
      QLOG_WARN(kEmbedLogTarget, "docx: part {} has more than {} relationships; the rest are dropped", part,
                kMaxCarriedRelationships);
      break;
    }
    if (rel.id.empty() || rel.type.empty() || rel.target.empty() || has_line_break_or_tab(rel.id) ||
        has_line_break_or_tab(rel.type) || has_line_break_or_tab(rel.target)) {
      continue;
    }
    if (std::any_of(kept.begin(), kept.end(), [&](const doc::EmbeddedRef& r) { return r.id == rel.id; })) continue;
    if (!rel.external && !ctx.carried_parts.contains(rel.target)) {
      if (!carry_single_part(ctx, rel.target)) continue;
      work.push_back(rel.target);
    }
    kept.push_back(to_ref(rel));
  }
  return kept;
}

}  // namespace

std::optional<std::string> embedded_markup(const XmlElement& element) {
  std::string markup;
  element.write_markup(markup, 0);
  std::string declarations;
  for (const NamespacePrefix& ns : transitional_namespaces()) {
    declarations += " xmlns:";
    declarations += ns.prefix;
    declarations += "=\"";
    declarations += escape_xml(ns.uri);
    declarations += "\"";
  }
  markup.insert(1 + element.name.size(), declarations);
  if (markup.size() > kMaxEmbeddedMarkupBytes) return std::nullopt;
  return markup;
}

bool carry_single_part(ReadContext& ctx, std::string_view part_name) {
  if (refused_part_name(ctx, part_name)) {
    QLOG_WARN(kEmbedLogTarget, "docx: not carrying part {} for an embedded object", part_name);
    return false;
  }
  if (ctx.carried_parts.contains(part_name)) return true;
  if (ctx.carried_parts.size() >= kMaxCarriedParts) {
    QLOG_WARN(kEmbedLogTarget, "docx: more than {} parts for embedded objects; the rest are dropped", kMaxCarriedParts);
    return false;
  }
  SharedBytes bytes = find_part(ctx.package, part_name);
  if (!bytes) {
    QLOG_WARN(kEmbedLogTarget, "docx: part {} of an embedded object is missing", part_name);
    return false;
  }

  std::string content_type(kFallbackContentType);
  if (const auto known = ctx.content_types_table().content_type_of(part_name);
      known && !has_line_break_or_tab(*known)) {
    content_type = std::string(*known);
  }
  ctx.doc.passthrough.try_emplace(std::string(part_name), std::move(bytes));
  ctx.carried_parts.emplace(std::string(part_name), CarriedPart{std::move(content_type), {}});
  return true;
}

bool carry_part(ReadContext& ctx, std::string_view part_name) {
  if (ctx.carried_parts.contains(part_name)) return true;
  if (!carry_single_part(ctx, part_name)) return false;

  std::vector<std::string> work{std::string(part_name)};
  while (!work.empty()) {
    const std::string part = std::move(work.back());
    work.pop_back();
    std::vector<doc::EmbeddedRef> kept = keep_relationships(ctx, part, work);
    if (auto entry = ctx.carried_parts.find(part); entry != ctx.carried_parts.end()) {
      entry->second.refs = std::move(kept);
    }
  }
  return true;
}

std::shared_ptr<const doc::Embedded> capture_embedded(ReadContext& ctx, const XmlElement& element,
                                                      const Relationships& rels,
                                                      std::span<const std::string> extra_ids) {
  std::vector<std::string> ids;
  if (!collect_ids(element, 0, ids)) return nullptr;

  doc::Embedded embedded;
  for (const std::string& id : ids) {
    const Relationship* rel = find_relationship(rels, id);
    if (rel == nullptr) return nullptr;
    if (!rel->external && !carry_part(ctx, rel->target)) return nullptr;
    embedded.refs.push_back(to_ref(*rel));
  }
  for (const std::string& id : extra_ids) {
    if (std::find(ids.begin(), ids.end(), id) != ids.end()) continue;
    const Relationship* rel = find_relationship(rels, id);
    if (rel == nullptr || rel->external) continue;
    if (carry_part(ctx, rel->target)) embedded.refs.push_back(to_ref(*rel));
  }

  auto markup = embedded_markup(element);
  if (!markup) return nullptr;
  embedded.xml = std::move(*markup);
  return std::make_shared<const doc::Embedded>(std::move(embedded));
}

}  // namespace quiltavel::docx
