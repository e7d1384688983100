#pragma once

// Records of the body's sections and of their note numbering. The lookups
// are members of Document (document.hpp).

#include <cstddef>
#include <cstdint>
#include <utility>

#include "doc/note_props.hpp"
#include "doc/number_format.hpp"
#include "doc/section_props.hpp"

namespace quiltavel::doc {

// Effective footnote or endnote numbering of one section.
struct NoteNumbering {
    std::uint32_t start = 1;  // 1 to 32767
    NumFormat format = NumFormat::Decimal;
    NotePos position = NotePos::PageBottom;
    NoteRestart restart = NoteRestart::Continuous;

    bool operator==(const NoteNumbering&) const = default;
};

// One section of the body: the index of its last body block and its
// properties.
using SectionBreak = std::pair<std::size_t, SectionProps>;

// The last section of a new document: US Letter portrait, one-inch margins.
SectionProps default_last_section();

}  // namespace quiltavel::doc
