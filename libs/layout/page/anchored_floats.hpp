#pragma once

// The floating objects of a body paragraph put on the page before the
// paragraph is laid out, so that its lines wrap around them.

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "doc/paragraph.hpp"
#include "layout/float_lines.hpp"
#include "layout/page/layout_state.hpp"
#include "layout/page/line_objects.hpp"  // PlacementMap
#include "layout/para_layout.hpp"

namespace quiltavel::layout {

struct FloatPlacement {
    PlacementMap placed;  // object index -> rectangle on the page
    std::shared_ptr<const ParaLayout> layout;
    std::vector<Exclusion> exclusions;
};

// Positions the paragraph's floats for the current column and page (after
// cutting the page's own obstacles back to `keep`), adds their wrap areas to
// the page, and lays the paragraph out around every wrap area of the page.
// `top` is the paragraph's top including `space`; the objects are anchored
// at top - space.
FloatPlacement place_anchored_floats(LayoutContext& ctx, FlowCursor& cursor, const doc::Paragraph& para, float top,
                                     float space, std::size_t keep, const std::optional<ParaLabel>& label);

}  // namespace quiltavel::layout
