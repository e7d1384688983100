#include "docx/read/sections.hpp"

#include <expected>
#include <optional>
#include <string>
#include <utility>

#include "docx/read/blocks.hpp"
#include "docx/read/read_context.hpp"
#include "docx/read/section_props.hpp"
#include "docx/xml/xml_parser.hpp"

namespace quiltavel::docx {
namespace {

// Reads a header or footer part into the document part `id`. A part that is
// missing or does not parse keeps the one empty paragraph it was made with.
void fill_header_part(ReadContext& ctx, std::uint32_t id, const std::string& part_name) {
  SharedBytes bytes = find_part(ctx.package, part_name);
  if (!bytes) return;
  std::expected<XmlElement, DocxError> root = parse_xml_part(bytes_view(*bytes));
  if (!root) return;
  Relationships part_rels = read_relationships(ctx.package, part_name);
  StoryState story(0, true);
  doc::BlockList blocks;
  ++ctx.header_depth;
  read_blocks(ctx, story, *root, part_rels, blocks, 0);
  if (ctx.header_depth > 0) --ctx.header_depth;
  story.flush_pending(blocks);
  if (blocks.empty()) return;
  // Found again by id: reading the part may have added other parts.
  auto it = ctx.doc.parts.find(id);
  if (it != ctx.doc.parts.end()) it->second.blocks = std::move(blocks);
}

// The part id of the header or footer part a reference names, reading the
// part the first time it is named; none when the reference is skipped.
std::optional<std::uint32_t> resolve_reference(ReadContext& ctx, const HeaderFooterRef& ref, const Relationships& rels) {
  const Relationship* rel = find_relationship(rels, ref.rel_id);
  if (!rel || rel->external) return std::nullopt;
  const std::string& part_name = rel->target;
  if (auto known = ctx.header_parts.find(part_name); known != ctx.header_parts.end()) return known->second;
  if (ctx.doc.parts.size() >= kMaxDocumentParts || ctx.header_depth >= kMaxHeaderDepth) return std::nullopt;
  doc::PartKind kind = ref.is_header ? doc::PartKind::Header : doc::PartKind::Footer;
  std::expected<std::uint32_t, doc::EditError> id = ctx.doc.add_part(kind, doc::BlockList{});
  if (!id) return std::nullopt;
  // Entered before reading, so a part that names itself again reuses this id.
  ctx.header_parts.emplace(part_name, *id);
  fill_header_part(ctx, *id, part_name);
  return *id;
}

}  // namespace

doc::SectionProps read_section(ReadContext& ctx, const XmlElement& element, const std::vector<Relationship>& rels) {
  auto [props, refs] = read_section_props(element);
  if (const XmlElement* change = element.child("w:sectPrChange")) {
    const XmlElement* old = change->child("w:sectPr");
    doc::SectionProps earlier = old ? read_section_props(*old).first : default_section_props();
    std::uint32_t rev = ctx.intern_revision(doc::RevisionKind::Format, *change);
    props.fmt_change = doc::PropChange<doc::SectionProps>{rev, std::move(earlier)};
  }
  for (const HeaderFooterRef& ref : refs) {
    std::optional<std::uint32_t> id = resolve_reference(ctx, ref, rels);
    if (!id) continue;
    doc::HeaderSet& set = ref.is_header ? props.headers : props.footers;
    if (ref.ref_type == "even") {
      set.even = *id;
    } else if (ref.ref_type == "first") {
      set.first = *id;
    } else {
      set.default_ = *id;
    }
  }
  return props;
}

}  // namespace quiltavel::docx
