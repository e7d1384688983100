#pragma once

// Footnotes of the lines of a body paragraph being placed: which notes each
// line references (also from text boxes inline in the paragraph), the room
// they need below the line, and the column bottom once a chunk of lines with
// its notes is placed. Setting the notes at the page bottom belongs to the
// page advance.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "doc/paragraph.hpp"
#include "layout/page/layout_state.hpp"
#include "layout/para_layout.hpp"

namespace quiltavel::layout {

// (cluster index, note part id) of every note reference of a paragraph.
using NoteRefs = std::vector<std::pair<std::uint64_t, std::uint32_t>>;

// The layout's own references followed by those found in the text-box
// stories of the paragraph's inline shapes and groups (under the cluster of
// the object that hosts them).
NoteRefs paragraph_note_refs(LayoutContext& ctx, const doc::Paragraph& para, const ParaLayout& layout);

// The footnotes that line `line` brings to the page: each referenced footnote
// part that is neither on the page already nor in `chunk_notes`, laid out
// once, in reference order.
std::vector<PlacedNote> line_new_notes(LayoutContext& ctx, const FlowCursor& cursor, const NoteRefs& refs,
                                       const ParaLayout& layout, std::size_t line,
                                       const std::vector<PlacedNote>& chunk_notes);

// Height of the page's separator: the record of the kind of the page's first
// note (kind 0 while the page has none), 12 without a record.
float note_separator_height(const FlowCursor& cursor);

// Whether a line whose bottom lies at page y `line_bottom` fits above the
// notes it needs: those of the chunk so far and its own new ones (and the
// separator when they are the page's first).
bool line_fits_with_notes(const FlowCursor& cursor, float line_bottom, const std::vector<PlacedNote>& chunk_notes,
                          const std::vector<PlacedNote>& line_notes);

// Whether the line still fits when its last new note is split after its first
// piece (with the continuation notice). Such a line ends its chunk.
bool line_fits_with_split_note(const FlowCursor& cursor, float line_bottom,
                               const std::vector<PlacedNote>& chunk_notes,
                               const std::vector<PlacedNote>& line_notes);

// Appends the chunk's notes to the page's note list and lowers the column
// bottom by the room they take; `last_line_bottom` is the page y of the
// bottom of the chunk's last line, which the notes never cover.
void commit_chunk_notes(FlowCursor& cursor, std::vector<PlacedNote> chunk_notes, float last_line_bottom);

// The deepest bottom of the horizontal text lines and uncovered table cells
// already placed in the cursor's current column, at least the column top.
float column_content_bottom(const FlowCursor& cursor);

}  // namespace quiltavel::layout
