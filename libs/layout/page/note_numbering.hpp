#pragma once

// Footnote and endnote numbering of the body: each section's rules resolved
// once (its own note properties over the document settings), and the number
// of every note reference in document order.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "doc/document.hpp"
#include "doc/note_props.hpp"
#include "doc/number_format.hpp"
#include "doc/sections.hpp"
#include "layout/page/hidden_mask.hpp"

namespace quiltavel::layout {

// One kind's numbering rules of one section, every choice made.
struct ResolvedNoteNumbering {
    std::uint32_t start = 1;  // 1 to 32767
    std::optional<doc::NumFormat> format;
    doc::NotePos position = doc::NotePos::PageBottom;
    doc::NoteRestart restart = doc::NoteRestart::Continuous;

    bool operator==(const ResolvedNoteNumbering&) const = default;
};

// The number of one note reference.
struct NoteMapEntry {
    std::size_t section = 0;
    std::uint32_t number = 0;
    std::optional<doc::NumFormat> format;
    std::uint32_t ordinal = 0;  // references of the note's kind numbered so far, this one included

    bool operator==(const NoteMapEntry&) const = default;
};

// Note part id → its numbering.
using NoteMap = std::map<std::uint32_t, NoteMapEntry>;

// Appends to `out`, for each section in order, its footnote record followed by
// its endnote record.
void section_note_props(const std::vector<doc::SectionBreak>& sections, const doc::Document& document,
                        std::vector<ResolvedNoteNumbering>& out);

// Numbers the note references of the body in document order. `resolved` holds
// two records per section as `section_note_props` makes them; `note_pages`
// maps footnote part ids to page indices; `view` decides which references are
// hidden (they get no number).
NoteMap number_note_refs(const doc::Document& document, const std::vector<doc::SectionBreak>& sections,
                         const std::vector<ResolvedNoteNumbering>& resolved, const std::map<std::uint32_t, std::size_t>& note_pages,
                         MaskView view);

}  // namespace quiltavel::layout
