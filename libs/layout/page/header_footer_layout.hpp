#pragma once

// Layout of a header or footer part into page items for one page.

#include <cstdint>

#include "doc/block_list.hpp"
#include "layout/page/float_placement.hpp"
#include "layout/page/layout_state.hpp"

namespace quiltavel::layout {

// The items of the part laid out at `width` (relative to the area's top-left
// corner); the inherited-part width pair is installed only for the call.
PageItems layout_header_footer_part(const InheritedWidth& inherited, std::uint32_t part_id,
                                    const doc::BlockList& blocks, float width, const AnchorArea& area,
                                    LayoutContext& ctx);

}  // namespace quiltavel::layout
