#pragma once

// Gives a table of contents of the body one form: the TOC field becomes one
// `Field` object (empty result) at the end of the "TOCHeading" paragraph, and
// the entries after it stay as ordinary paragraphs.

#include <string_view>

#include "doc/block_list.hpp"
#include "doc/paragraph.hpp"

namespace quiltavel::docx {

// Whether the first word of a field instruction (leading white space skipped)
// is "TOC" in any ASCII case.
bool is_toc_instr(std::string_view instr);

// A paragraph styled exactly "TOCHeading".
bool is_toc_heading(const doc::Paragraph& paragraph);
// A paragraph without a section break whose style begins "TOC" and is not "TOCHeading".
bool is_toc_entry(const doc::Paragraph& paragraph);

// Moves TOC fields that start right after a heading into the heading; only the
// top-level blocks of `body` are visited.
void place_toc_fields(doc::BlockList& body);

}  // namespace quiltavel::docx
