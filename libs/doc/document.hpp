#pragma once

// The root record of one open document: the body story, the numbered parts
// (headers, footers, notes, comments, text boxes), styles, numbering,
// settings and the records beside them, with the document-level lookups and
// edits. Copying a document is cheap: block lists share their blocks, and
// every edit copies the blocks on its path before writing (copy on write).

#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "doc/block.hpp"
#include "doc/block_list.hpp"
#include "doc/char_props.hpp"
#include "doc/controls.hpp"
#include "doc/document_records.hpp"
#include "doc/edit.hpp"
#include "doc/inline_object.hpp"
#include "doc/lookups.hpp"
#include "doc/note_props.hpp"
#include "doc/numbering.hpp"
#include "doc/para_props.hpp"
#include "doc/paragraph.hpp"
#include "doc/part.hpp"
#include "doc/position.hpp"
#include "doc/section_props.hpp"
#include "doc/sections.hpp"
#include "doc/settings.hpp"
#include "doc/style_sheet.hpp"
#include "doc/table.hpp"

namespace quiltavel::doc {

struct Fragment;      // doc/fragments.hpp
struct ControlRange;  // doc/control_marks.hpp
struct PermRange;     // doc/permissions.hpp
struct FieldList;     // doc/field_collection.hpp

// A shared, immutable byte buffer (pictures, data kept for writing back).
using SharedBytes = std::shared_ptr<const std::vector<std::uint8_t>>;
// Named byte buffers; the package layer spells the same type.
using PartMap = std::map<std::string, SharedBytes, std::less<>>;

// Which references lead from one story to another in a reachability walk.
enum class StoryExtractor { WordCount, TextBox };

class Document {
public:
    BlockList body;
    SectionProps last_section;
    std::map<std::uint32_t, Part> parts;
    StyleSheet styles;
    Numbering numbering;
    std::map<std::uint32_t, Comment> comments;
    std::vector<Revision> revisions;
    Settings settings;
    CoreProps core;
    std::vector<Source> sources;
    std::vector<CustomProp> custom_props;
    NoteSeparators footnote_separators;
    NoteSeparators endnote_separators;
    PartMap media;
    PartMap passthrough;
    std::vector<BuildingBlock> glossary;

    // Defined in document.cpp, so that the code that copies, compares and frees the whole record is compiled
    // once rather than in every file that handles documents.
    Document() = default;
    Document(const Document& other);
    Document(Document&& other) noexcept;
    Document& operator=(const Document& other);
    Document& operator=(Document&& other) noexcept;
    ~Document();

    bool operator==(const Document& other) const;

    // ---- record, stories and settings (document.cpp, normalize.cpp) ----

    // A new document: one empty body paragraph, US Letter portrait, the
    // default style sheet and settings.
    static Document create();
    // A document whose body holds one paragraph per line of `text`.
    static Document from_text(std::string_view text);
    // A new document whose body is exactly copies of `blocks`.
    static Document from_blocks(const std::vector<Block>& blocks);

    // Stores a new part and returns its id; "no free part id" when none is
    // left. An empty block list gets one empty paragraph.
    std::expected<std::uint32_t, EditError> add_part(PartKind kind, BlockList blocks);
    // As add_part, 0 when it fails.
    std::uint32_t add_part_for_import(PartKind kind, BlockList blocks);
    // Stores the bytes (or finds an equal entry) and returns their name.
    std::string add_media(std::vector<std::uint8_t> bytes, std::string_view extension);

    // The block list of a story, or none for a part id that names no part.
    const BlockList* story_blocks(const StoryRef& story) const;
    BlockList* story_blocks_mut(const StoryRef& story);

    // ---- lookups (lookups.cpp) ----

    const Paragraph* paragraph(const StoryRef& story, const BlockPath& path) const;
    const Table* table(const StoryRef& story, const BlockPath& path) const;
    const Block* block(const StoryRef& story, const BlockPath& path) const;
    // The list that the path's last index points into; the index itself is
    // not examined.
    const BlockList* container_blocks(const StoryRef& story, const BlockPath& path) const;

    // Edit lookups: every table entered on the way, and the addressed block,
    // are made unique first. Never null on success.
    std::expected<BlockList*, EditError> blocks_for_edit(const StoryRef& story, const BlockPath& path);
    std::expected<Paragraph*, EditError> paragraph_for_edit(const StoryRef& story, const BlockPath& path);
    std::expected<Table*, EditError> table_for_edit(const StoryRef& story, const BlockPath& path);

    Pos clamp_pos(const Pos& pos) const;
    Pos story_start(const StoryRef& story) const;
    Pos story_end(const StoryRef& story) const;
    std::optional<BlockPath> next_paragraph_path(const StoryRef& story, const BlockPath& path) const;
    std::optional<BlockPath> prev_paragraph_path(const StoryRef& story, const BlockPath& path) const;

    std::vector<BlockPath> paragraph_paths(const StoryRef& story) const;
    std::vector<BlockPath> paragraph_paths_between(const Pos& a, const Pos& b) const;
    std::vector<BlockPath> paragraph_paths_touched(const Pos& a, const Pos& b) const;

    // ---- sections and note numbering (sections.cpp) ----

    std::vector<SectionBreak> section_breaks() const;
    SectionProps& section_mut(std::size_t block_index);
    NoteNumbering note_props(const SectionProps& section, bool endnote) const;

    // ---- section lookup, break removal, custom properties (section_breaks.cpp) ----

    std::size_t section_index_of_block(std::size_t block_index) const;
    bool remove_section_break(std::size_t block_index);
    void set_custom_prop(std::string_view name, std::string_view value);

    // ---- editing primitives (edit.cpp, delete_range.cpp) ----

    std::expected<Pos, EditError> insert_text(const Pos& pos, std::string_view text, const CharProps& props);
    std::expected<Pos, EditError> insert_object(const Pos& pos, InlineObject object, const CharProps& props);
    std::expected<Pos, EditError> split_paragraph(const Pos& pos);
    std::expected<void, EditError> insert_block(const StoryRef& story, const BlockPath& path, Block block);
    std::expected<Block, EditError> remove_block(const StoryRef& story, const BlockPath& path);
    std::expected<void, EditError> format_range(const Pos& a, const Pos& b, const CharChange& change);
    std::expected<void, EditError> format_paragraphs(const Pos& a, const Pos& b, const ParaChange& change);
    std::expected<Pos, EditError> delete_range(const Pos& a, const Pos& b);

    // ---- story-wide edits (story_edits.cpp) ----

    std::expected<void, EditError> replace_story_blocks(const StoryRef& story, BlockList blocks);
    std::size_t replace_style(std::string_view name, std::optional<std::string> new_name);
    void for_each_object_mut(const std::function<bool(const InlineObject&)>& condition,
                             const std::function<void(InlineObject&)>& visitor);

    // ---- paste and copy (paste.cpp, copy_range.cpp) ----

    std::expected<Pos, EditError> insert_fragment(const Pos& pos, const Fragment& fragment);
    std::map<std::uint32_t, Part> collect_text_box_parts(const std::vector<Block>& blocks) const;
    void import_text_box_stories(Paragraph& para, const std::map<std::uint32_t, Part>& source, unsigned depth,
                                 std::size_t& budget);
    Fragment copy_range(const Pos& a, const Pos& b) const;
    Fragment body_fragment() const;

    // ---- story text and field marks (story_text.cpp) ----

    // mode 0: visible text; 1: visible text with symbol fonts mapped to
    // Unicode; 2: visible text without deleted runs.
    std::string story_text(const StoryRef& story, unsigned mode) const;
    FieldList fields(const StoryRef& story) const;
    Pos skip_marker_objects(const Pos& pos) const;
    bool has_unmatched_field_marks() const;
    std::size_t remove_unmatched_field_marks();

    // ---- content controls (controls.cpp) ----

    std::vector<ControlRange> content_controls(const StoryRef& story) const;
    std::optional<ControlRange> content_control_at(const Pos& pos) const;
    ContentControl* control_start_mut(const Pos& pos);
    Pos inside_block_controls(const Pos& pos) const;
    std::string control_text(const ControlRange& range) const;
    std::size_t editable_control_count() const;
    std::size_t remove_control_marks(const StoryRef& story, const std::vector<InlineControlMark>& inline_marks,
                                     const std::vector<TableControlMark>& table_marks);

    // ---- permissions, text boxes, object walks, counts ----

    std::vector<PermRange> permission_ranges() const;
    std::vector<StoryRef> reachable_stories(const std::vector<StoryRef>& start, StoryExtractor extractor) const;
    std::optional<Pos> text_box_anchor(std::uint32_t part_id) const;
    std::vector<std::vector<std::uint32_t>> text_box_chains() const;
    std::size_t remove_orphan_text_boxes();
    std::uint32_t next_shape_id() const;
    std::optional<std::vector<std::uint32_t>> text_box_chain(std::uint32_t part_id) const;
    std::map<std::uint32_t, std::pair<float, float>> text_box_sizes(const std::set<std::uint32_t>& wanted) const;
    std::vector<std::pair<std::string, Pos>> bookmarks() const;
    void merge_all_runs();
    std::size_t word_count(const StoryRef& story) const;
    std::size_t total_word_count() const;
    std::size_t paragraph_count() const;
};

// Keeps stories well formed: the body (and every cell of a table standing
// directly in the body) is never empty and never ends with a table; an empty
// part gets one empty paragraph.
void normalize_blocks(Document& doc);
// The same repair for a document edited from `before`, which was well formed:
// only the body blocks that no longer share storage with `before` are looked at.
void normalize_blocks_changed(Document& doc, const Document& before);

}  // namespace quiltavel::doc
