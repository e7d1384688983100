#pragma once

// Small helpers over positions and blocks shared by the editing code,
// layout and the text-format readers and writers.

#include <cstdint>
#include <string_view>
#include <utility>

#include "doc/position.hpp"

namespace quiltavel::doc {

struct InlineObject;

// The index of the addressed block in its own block list (0 for the empty path).
inline std::uint32_t last_index(const BlockPath& path) { return path.empty() ? 0 : path.back(); }

// Whether the two paths address blocks of one block list.
bool same_block_list(const BlockPath& a, const BlockPath& b);

// Whether the object is the start or the end mark of a content control.
bool is_control_mark(const InlineObject& object);

// Copies of the two positions in document order (story, then path, then
// offset); equal positions come back in argument order.
std::pair<Pos, Pos> order_positions(const Pos& a, const Pos& b);

// Whether a hyperlink target may stay a link: relative targets, bookmarks
// and http, https and mailto addresses may; other schemes, drive letters and
// network paths may not.
bool scan_link_target(std::string_view target);

// Whether the text names a web or mail address (http, https, mailto before
// its first colon, ASCII case ignored).
bool has_web_scheme(std::string_view text);

}  // namespace quiltavel::doc
