#pragma once

// Story references of inline objects: the text-box parts that shapes show.
// The document-wide operations that follow them (reachable stories, anchors,
// chains of linked text boxes, removal of orphaned text boxes) are members of
// Document (document.hpp).

#include <cstdint>
#include <vector>

#include "doc/block.hpp"
#include "doc/block_list.hpp"
#include "doc/inline_object.hpp"

namespace quiltavel::doc {

// The text-box part ids an object shows, in order: a shape's own `story`, or
// the `story` of each direct child shape of a group. Nested groups add nothing.
std::vector<std::uint32_t> shown_text_boxes(const InlineObject& obj);

// Whether any paragraph of the block (table cells at any depth) shows a text box.
bool shows_any_text_box(const Block& block);

}  // namespace quiltavel::doc
