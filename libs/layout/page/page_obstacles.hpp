#pragma once

// The wrap areas that body text on the current page must avoid: those of the
// floats anchored in the page's footer, then those of the floats already
// placed in the body of the page.

#include <vector>

#include "layout/page/float_placement.hpp"
#include "layout/page/layout_state.hpp"

namespace quiltavel::layout {

// The footer's obstacles for the current page followed by copies of the
// page's own obstacles (contours shared).
std::vector<PageObstacle> page_obstacles(LayoutContext& ctx, const FlowCursor& cursor);

// Only the footer's obstacles of the current page (empty in read mode, on an
// unpaginated cursor or before the first page). Cached per section, page
// number and first page of the section; the reference stays valid for the
// layout context's lifetime.
const std::vector<PageObstacle>& footer_obstacles(LayoutContext& ctx, const FlowCursor& cursor);

}  // namespace quiltavel::layout
