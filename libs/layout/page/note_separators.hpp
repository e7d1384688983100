#pragma once

// The separator between body text and notes: a document's own separator
// story laid out as a small column, each separator mark in it drawn as a
// horizontal rule.

#include "doc/block_list.hpp"
#include "layout/page/layout_state.hpp"

namespace quiltavel::layout {

// The story id separators are laid out under: no part of a document has it.
inline constexpr std::uint32_t kSeparatorStory = 0xFFFFFFFFu;

// Lays `blocks` out at `width` and adds one rule per separator or
// continuation-separator mark standing in a top-level paragraph. Items are in
// the separator's own frame (x from the text's left edge, y from its top).
SeparatorRecord layout_note_separator(LayoutContext& ctx, const doc::BlockList& blocks, float width);

// The line a separator mark is drawn with: single, 0.5 pt, automatic colour.
doc::Border separator_border();

}  // namespace quiltavel::layout
