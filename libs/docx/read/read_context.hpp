#pragma once

// The state of one package read. `read_docx_package` builds one ReadContext,
// lends it mutably to every reader of the package, and keeps only `doc` at the
// end. StoryState is the state of one story (body, header, note, comment, text
// box) while its blocks are read; table cells and block controls share the
// state of their story.

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "doc/char_props.hpp"
#include "doc/color.hpp"
#include "doc/document.hpp"
#include "doc/graphic.hpp"
#include "doc/inline_object.hpp"
#include "docx/package/content_types.hpp"
#include "docx/package/part_map.hpp"
#include "docx/package/relationships.hpp"
#include "docx/xml/xml_element.hpp"

namespace quiltavel::docx {

// The relationship table of the part being read (its internal targets already
// resolved to part names).
using Relationships = std::vector<Relationship>;

// ---- tracked-change bookkeeping ----

// The two directions of a move; used as an index into the move-range arrays.
enum class MoveDirection : std::uint8_t { From = 0, To = 1 };

// One open move range: its id (at most 64 characters) and name (at most 256).
struct MoveRange {
  std::string id;
  std::string name;
  bool operator==(const MoveRange&) const = default;
};

// Bits of `ReadContext::move_range_marks`.
inline constexpr std::uint8_t kMoveFromStartSeen = 1;
inline constexpr std::uint8_t kMoveFromEndSeen = 2;
inline constexpr std::uint8_t kMoveToStartSeen = 4;
inline constexpr std::uint8_t kMoveToEndSeen = 8;

// The key under which an equal revision record is stored once.
struct RevisionKey {
  int kind = 0;
  std::string author;
  std::string date;
  std::optional<std::string> move_name;
  auto operator<=>(const RevisionKey&) const = default;
  bool operator==(const RevisionKey&) const = default;
};

// ---- parts carried for the round trip ----

struct CarriedPart {
  std::string content_type;
  std::vector<doc::EmbeddedRef> refs;
  bool operator==(const CarriedPart&) const = default;
};

// ---- drawings ----

// (chain id, sequence, part id) of one text box story of a linked chain.
struct TextBoxLink {
  std::uint32_t chain = 0;
  std::uint32_t sequence = 0;
  std::uint32_t part = 0;
  bool operator==(const TextBoxLink&) const = default;
};

// Graphics of charts and diagrams by (kind, part path, width, height); width
// and height are compared bit for bit as 32-bit floats.
struct DrawingGraphicKey {
  doc::GraphicKind kind{};
  std::string part;
  std::uint32_t width_bits = 0;
  std::uint32_t height_bits = 0;
  auto operator<=>(const DrawingGraphicKey&) const = default;
  bool operator==(const DrawingGraphicKey&) const = default;
};

inline constexpr std::uint64_t kInitialDrawingBudget = 2'000'000;

// ---- notes ----

// What `note_kind` says about the story being read.
inline constexpr std::uint8_t kNoteKindFootnote = 0;
inline constexpr std::uint8_t kNoteKindEndnote = 1;
inline constexpr std::uint8_t kNoteKindNone = 2;

// ---- the reading context ----

struct ReadContext {
  explicit ReadContext(const PartMap& package_parts, std::string main_part_name = "word/document.xml");

  // The package being read; only read.
  const PartMap& package;
  // The document being built. Starts as `Document::create()` with an empty body.
  doc::Document doc;
  std::string main_part;

  // Theme colour slot of each of the 12 mapping attributes of w:clrSchemeMapping.
  std::optional<std::array<std::uint8_t, 12>> color_map;
  std::string theme_major_font;
  std::string theme_minor_font;
  std::string theme_major_cs_font;
  std::string theme_minor_cs_font;
  std::vector<doc::Rgb> theme_colors;
  std::vector<doc::Rgb> scheme_colors;
  // Style id as written to the style id the document uses.
  std::map<std::string, std::string, std::less<>> style_id_map;

  // Loaded by whichever reader needs it first (see `content_types_table`).
  std::optional<ContentTypes> content_types;
  std::map<std::string, CarriedPart, std::less<>> carried_parts;

  std::map<RevisionKey, std::uint32_t> revision_index;
  // Indexed by MoveDirection.
  std::array<std::vector<MoveRange>, 2> open_move_ranges;
  std::array<std::optional<std::string>, 2> last_closed_move;
  std::map<std::string, std::uint8_t, std::less<>> move_range_marks;

  // Comment id text of the file to the document's comment id.
  std::map<std::string, std::uint32_t, std::less<>> comment_ids;
  std::set<std::uint32_t> ended_comments;
  // Note w:id of the file to the id of the part made for the note.
  std::map<std::int64_t, std::uint32_t> footnote_ids;
  std::map<std::int64_t, std::uint32_t> endnote_ids;
  std::uint8_t note_kind = kNoteKindNone;
  std::uint32_t note_part = 0;
  bool in_separator = false;

  // Bookmark id text to bookmark name; permission id text to permission number.
  std::map<std::string, std::string, std::less<>> bookmark_names;
  std::map<std::string, std::uint32_t, std::less<>> permission_ids;

  // Relationship target to the media name in `doc.media`.
  std::map<std::string, std::string, std::less<>> media_index;
  std::vector<TextBoxLink> text_box_links;
  std::set<std::uint32_t> connector_ids;
  bool saw_drawing_ids = false;
  // Whether any paragraph read so far holds a TOC field or has the TOC heading
  // style: the whole-body TOC clean-ups are skipped when none does.
  bool saw_toc_field = false;
  bool saw_toc_heading = false;

  // Header or footer part name to its document part id; nesting of header reads.
  std::map<std::string, std::uint32_t, std::less<>> header_parts;
  std::uint32_t header_depth = 0;

  std::uint64_t drawing_budget = kInitialDrawingBudget;
  std::map<DrawingGraphicKey, std::shared_ptr<const doc::Graphic>> drawing_graphic_cache;
  // Part path to the parsed part, or null when it could not be parsed.
  std::map<std::string, std::shared_ptr<const XmlElement>, std::less<>> parsed_part_cache;

  // ---- revisions and move ranges (tracked_changes.cpp) ----

  // The index of the revision {kind, w:author, w:date, move name} in
  // `doc.revisions`, appending it when no equal record exists.
  std::uint32_t intern_revision(doc::RevisionKind kind, const XmlElement& element,
                                std::optional<std::string> move_name = std::nullopt);
  // A w:moveFrom (deletion) or w:moveTo (insertion) revision named after the
  // innermost open range of that direction.
  std::uint32_t move_revision(MoveDirection direction, const XmlElement& element);

  // The document comment id registered for a w:id text of the file.
  std::optional<std::uint32_t> comment_id(std::string_view file_id) const;

  // The content-type table, read from the package on first use.
  const ContentTypes& content_types_table();

  // ---- main part helpers read by the walk (color_scheme.cpp) ----

  // Reads the w:clrSchemeMapping of the settings part into `color_map`.
  void read_color_scheme_mapping(std::string_view settings_part);
  // Reads the font table's roman fonts.
  void read_roman_fonts(std::string_view font_table_part);
};

// ---- story state ----

// One piece of a complex field's result.
struct FieldPiece {
  // Text, or an object.
  std::variant<std::string, doc::InlineObject> value;
  doc::CharProps props;
  bool operator==(const FieldPiece&) const = default;
};

// One complex field that has begun and not yet ended.
struct OpenField {
  std::string instr;
  std::vector<FieldPiece> result;
  // (byte offset in `instr` where a piece of instruction begins, its run's font size).
  std::vector<std::pair<std::size_t, std::optional<float>>> instr_sizes;
  std::string form;
  doc::CharProps props;
  bool separated = false;
  bool emitted = false;
  bool locked = false;
  bool dirty = false;
  bool live = false;
  bool operator==(const OpenField&) const = default;
};

inline constexpr std::size_t kMaxOpenFields = 32;

struct StoryState {
  StoryState() = default;
  StoryState(std::uint64_t story_depth, bool header) : depth(story_depth), in_header(header) {}

  std::vector<OpenField> open_fields;
  std::uint32_t skipped_field_begins = 0;
  // Range markers met between blocks, waiting for the next paragraph.
  std::vector<doc::InlineObject> pending_objects;
  // Text-box nesting depth of the story (0 outside text boxes).
  std::uint64_t depth = 0;
  bool in_header = false;

  // Appends what is pending to the end of the list's last paragraph (the last
  // paragraph of a trailing table's last cell), or drops it when there is none.
  void flush_pending(doc::BlockList& blocks);
};

}  // namespace quiltavel::docx
