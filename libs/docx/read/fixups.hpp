#pragma once

// Passes that settle, once a package has been read, what only the whole
// document shows: hyperlink styles inside tables of contents, which move
// revisions pair up, which text boxes form chains, and which drawing ids are
// still needed.

#include "doc/document.hpp"
#include "docx/read/read_context.hpp"

namespace quiltavel::docx {

// Linked text-box chains keep at most this many boxes.
inline constexpr std::size_t kMaxTextBoxChain = 256;

// In the body's TOC fields, runs that are links lose the character style "Hyperlink".
void strip_toc_hyperlink_style(doc::Document& doc);

// Move names stay only on moves whose both sides and all four range marks were read.
void confirm_move_names(ReadContext& ctx);
// Sets the `next` link of the text-box parts of each chain that starts at sequence 0.
void link_text_boxes(ReadContext& ctx);
// Clears the drawing ids that no connector names (only when any drawing had one).
void clear_unused_drawing_ids(ReadContext& ctx);

// The end passes in their order: move names, linked text boxes, drawing ids.
void run_end_fixups(ReadContext& ctx);

}  // namespace quiltavel::docx
