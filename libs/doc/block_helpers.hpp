#pragma once

// Small helpers over positions and blocks shared by the editing code,
// layout and the text-format readers and writers.

#include <string_view>
#include <utility>

#include "doc/position.hpp"

namespace quiltavel::doc {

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
