#pragma once

// Block lists of stories and cells: paragraphs, tables, block-level content
// controls and the wrappers around them, read into the model's blocks.

#include <cstdint>

#include "doc/block.hpp"
#include "doc/block_list.hpp"
#include "docx/read/read_context.hpp"
#include "docx/xml/xml_element.hpp"

namespace quiltavel::docx {

// Elements deeper than this are not read.
inline constexpr std::uint64_t kMaxBlockDepth = 256;
// Tables at this block depth or deeper keep only their text.
inline constexpr std::uint64_t kFlattenTableDepth = 96;

// Appends the blocks of the container's children to `out`.
void read_blocks(ReadContext& ctx, StoryState& story, const XmlElement& container, const Relationships& rels,
                 doc::BlockList& out, std::uint64_t depth);

// Appends the blocks of one child of a container (read_blocks' step for one
// element; nothing for elements that hold no block content).
void read_block(ReadContext& ctx, StoryState& story, const XmlElement& child, const Relationships& rels,
                doc::BlockList& out, std::uint64_t depth);

// Appends the content blocks of a block-level w:sdt, with the control's markers.
void read_block_sdt(ReadContext& ctx, StoryState& story, const XmlElement& sdt, const Relationships& rels,
                    doc::BlockList& out, std::uint64_t depth);

// Reads a w:txbxContent as a text-box story of its own and adds it to the
// document; returns the part id, 0 when the document refuses the part.
std::uint32_t read_text_box_story(ReadContext& ctx, std::uint64_t depth, const XmlElement& content,
                                  const Relationships& rels);

// The block as an owned value; the pointer is released.
doc::Block take_block(doc::BlockPtr block);

// The text of w:t cleaned: TAB kept, LF and CR as spaces, other C0 controls and
// U+FFFC dropped.
std::string clean_run_text(std::string_view text);

}  // namespace quiltavel::docx
