#include "docx/read/notes_part.hpp"

#include "doc/paragraph.hpp"
#include "docx/read/attr_values.hpp"
#include "docx/read/blocks.hpp"
#include "docx/read/comments_part.hpp"
#include "docx/xml/xml_parser.hpp"

namespace quiltavel::docx {

namespace {

// The slot of `separators` that a note of this w:type fills; null for an
// ordinary note (`ordinary` set) or an unknown type.
std::optional<doc::BlockList>* separator_slot(doc::NoteSeparators& separators, std::optional<std::string_view> type,
                                              bool& ordinary) {
  ordinary = !type || *type == "normal";
  if (type == "separator") return &separators.separator;
  if (type == "continuationSeparator") return &separators.continuation_separator;
  if (type == "continuationNotice") return &separators.continuation_notice;
  return nullptr;
}

doc::BlockList read_note_blocks(ReadContext& ctx, const XmlElement& note, const Relationships& rels) {
  StoryState story;
  doc::BlockList blocks;
  read_blocks(ctx, story, note, rels, blocks, 0);
  story.flush_pending(blocks);
  return blocks;
}

}  // namespace

std::expected<void, DocxError> read_notes_part(ReadContext& ctx, std::string_view part_name, doc::NoteKind kind) {
  auto parsed = read_part_xml(ctx.package, part_name);
  if (!parsed) return {};
  if (!*parsed) return std::unexpected(std::move(parsed->error()));
  const XmlElement& root = **parsed;
  const Relationships rels = read_relationships(ctx.package, part_name);

  const bool footnotes = kind == doc::NoteKind::Footnote;
  const std::string_view note_name = footnotes ? "w:footnote" : "w:endnote";
  const doc::PartKind part_kind = footnotes ? doc::PartKind::Footnote : doc::PartKind::Endnote;
  doc::NoteSeparators& separators = footnotes ? ctx.doc.footnote_separators : ctx.doc.endnote_separators;
  auto& id_map = footnotes ? ctx.footnote_ids : ctx.endnote_ids;

  for (const XmlNode& node : root.children) {
    const XmlElement* note = node.element();
    if (note == nullptr || note->name != note_name) continue;

    bool ordinary = false;
    std::optional<doc::BlockList>* slot = separator_slot(separators, note->attr("w:type"), ordinary);
    if (slot != nullptr) {
      if (slot->has_value()) continue;  // the first separator of each class wins
      ctx.in_separator = true;
      doc::BlockList blocks = read_note_blocks(ctx, *note, rels);
      ctx.in_separator = false;
      if (blocks.empty()) blocks.push_back(doc::Block(doc::Paragraph::empty()));
      *slot = std::move(blocks);
      continue;
    }
    if (!ordinary) continue;

    const auto id_text = note->attr("w:id");
    const auto file_id = id_text ? parse_int_attr(*id_text) : std::nullopt;
    if (!file_id) continue;
    if (ctx.doc.parts.size() >= kMaxStoryParts) break;

    const std::uint32_t part_id = ctx.doc.add_part_for_import(part_kind, doc::BlockList{});
    ctx.note_kind = footnotes ? kNoteKindFootnote : kNoteKindEndnote;
    ctx.note_part = part_id;
    doc::BlockList blocks = read_note_blocks(ctx, *note, rels);
    ctx.note_kind = kNoteKindNone;
    ctx.note_part = 0;
    if (!blocks.empty()) {
      if (auto part = ctx.doc.parts.find(part_id); part != ctx.doc.parts.end()) part->second.blocks = std::move(blocks);
    }
    id_map[*file_id] = part_id;
  }
  return {};
}

}  // namespace quiltavel::docx
