#pragma once

// The state of one package write that the story, section and part writers
// share: counters that number ids across the whole package, the registries
// that later parts are written from, and the one-paragraph flags of the
// table-of-contents capture and the note marks.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "doc/char_props.hpp"
#include "doc/document.hpp"
#include "docx/write/part_registry.hpp"
#include "docx/write/relationship_set.hpp"
#include "docx/xml/xml_writer.hpp"

namespace quiltavel::docx {

struct HeaderFooterEntry {
  std::string file_name;  // "header1.xml"
  std::uint32_t part_id = 0;
  bool footer = false;
};

struct PendingTocField {
  std::string instr;
  bool locked = false;
  bool dirty = false;
  doc::CharProps props;
};

enum class MoveRangeSide : std::uint8_t { From, To };

struct OpenMoveRange {
  std::string id;
  std::uint32_t revision = 0;
  MoveRangeSide direction = MoveRangeSide::From;
};

struct StoryContext {
  const doc::Document* document = nullptr;
  PartRegistry* registry = nullptr;

  // Tracked changes: one counter for every revision mark of the package.
  std::uint32_t revision_mark_counter = 0;
  std::vector<OpenMoveRange> open_move_ranges;

  // Paragraphs (by identity) that carry w14:paraId.
  std::map<const doc::Paragraph*, std::string> para_ids;

  // Notes.
  std::optional<std::pair<doc::NoteKind, std::uint32_t>> note_story;
  std::optional<std::string> pending_note_mark;
  std::vector<std::uint32_t> footnote_refs;
  std::vector<std::uint32_t> endnote_refs;

  // Markup placed at the start of the first top-level paragraph (the watermark).
  std::optional<std::string> pending_run_markup;

  // Table-of-contents capture.
  bool toc_capture = false;
  std::optional<PendingTocField> pending_toc_field;
  bool open_toc_here = false;
  bool close_toc_here = false;

  // Byte offsets of the run-level content-control marks of the current paragraph.
  std::vector<std::uint64_t> inline_control_positions;

  // Headers and footers.
  std::vector<HeaderFooterEntry> header_footer_refs;
  doc::HeaderSet headers_in_force;
  std::uint32_t watermark_header_id = 0;

  // Bookmark ids by name, in order of first appearance.
  std::map<std::string, std::uint32_t, std::less<>> bookmark_ids;

  // Media file names by document media name, and the names some part refers to.
  std::map<std::string, std::string, std::less<>> media_names;
  std::set<std::string, std::less<>> used_media;

  // The character style of comment references.
  std::string comment_reference_style;
};

// ---- revision marks ----

// (w:id, w:author, w:date) for a revision index; takes the next counter value.
std::vector<std::pair<std::string, std::string>> revision_attr_list(StoryContext& ctx, std::uint32_t revision);
void start_tag_with_owned_attrs(XmlWriter& writer, std::string_view name,
                                const std::vector<std::pair<std::string, std::string>>& attrs);
void open_revision_wrappers(StoryContext& ctx, XmlWriter& writer, const doc::CharProps& props);
void close_revision_wrappers(const StoryContext& ctx, XmlWriter& writer, const doc::CharProps& props);
bool is_deleted(const StoryContext& ctx, const doc::CharProps& props);
void write_rpr_change(StoryContext& ctx, XmlWriter& writer, const doc::CharProps& old_props, std::uint32_t revision);
// w:rPr with the tracked change when the record has one; write_rpr otherwise.
void write_rpr_with_change(StoryContext& ctx, XmlWriter& writer, const doc::CharProps& props);
// Closes and opens move ranges so that exactly those of the reference pair stand open.
void sync_move_ranges(StoryContext& ctx, XmlWriter& writer, const std::optional<std::uint32_t>& del,
                      const std::optional<std::uint32_t>& ins);
// The paragraph mark's w:ins / w:del (or move) elements inside its w:rPr.
void write_mark_revisions(StoryContext& ctx, XmlWriter& writer, const doc::CharProps& mark);
bool mark_has_revisions(const StoryContext& ctx, const doc::CharProps& mark);

// ---- stories ----

void write_blocks(StoryContext& ctx, XmlWriter& writer, const doc::BlockList& blocks, RelationshipSet& relationships,
                  bool in_body, unsigned depth);
void write_paragraph(StoryContext& ctx, XmlWriter& writer, const doc::Paragraph& paragraph,
                     RelationshipSet& relationships, bool in_body, unsigned depth, bool drop_cap);
void write_inline_object(StoryContext& ctx, XmlWriter& writer, const doc::InlineObject& object,
                         const doc::CharProps& props, RelationshipSet& relationships, unsigned depth);
void write_table(StoryContext& ctx, XmlWriter& writer, const doc::Table& table, RelationshipSet& relationships,
                 unsigned depth);
void write_sdt_start(StoryContext& ctx, XmlWriter& writer, const doc::ContentControl& control);
void write_sect_pr(StoryContext& ctx, XmlWriter& writer, const doc::SectionProps& section,
                   RelationshipSet& relationships);
// Field begin, instruction and separator runs.
void write_field_begin(StoryContext& ctx, XmlWriter& writer, std::string_view instr, bool locked, bool dirty,
                       std::string_view form_markup, const doc::CharProps& props);

// Kept markup as one element of our own serialisation, or none when the text is
// not exactly one well-formed element.
std::optional<std::string> kept_element_markup(std::string_view text);

// The watermark's run markup for the header at `sequence` (1-based), or none
// for a blank text.
std::optional<std::string> write_vml_watermark(const doc::Watermark& watermark, std::size_t sequence, float page_w,
                                               float page_h);

inline constexpr std::string_view kContentControlEnd = "</w:sdtContent></w:sdt>";

}  // namespace quiltavel::docx
