#pragma once

// Floating tables kept clear of earlier floats, and the wrap boxes that a
// page's footer imposes on the page through its page-anchored floating tables.

#include <cstdint>
#include <vector>

#include "doc/block_list.hpp"
#include "doc/section_props.hpp"
#include "doc/table_props.hpp"
#include "layout/page/float_placement.hpp"
#include "layout/page/layout_state.hpp"

namespace quiltavel::layout {

struct ClearedBox {
    Rect box;
    bool pinned = false;  // the left edge was held at the origin plus the left distance
};

// Moves a floating table's box down (at most 64 times) until the box grown
// by the table's distances overlaps none of `obstacles` (strictly). Nothing
// moves when `overlap` is set. `shift` is the table's compatibility shift,
// `origin_x` the horizontal origin of its anchor.
ClearedBox float_clear_of_obstacles(const Rect& box, const doc::TableFloat& placement, float shift, float origin_x,
                                    const std::vector<Rect>& obstacles);

// The footer part laid out at the foot of the page, reduced to the wrap
// boxes of its page-anchored floating tables, in page coordinates.
std::vector<PageObstacle> footer_page_boxes(LayoutContext& ctx, const InheritedWidth& inherited, std::uint32_t part_id,
                                            const doc::BlockList& blocks, const doc::SectionProps& section,
                                            float area_x, std::uint32_t page_number);

}  // namespace quiltavel::layout
