#pragma once

// Wrap areas of the page as a paragraph's line builder sees them: page
// obstacles turned into exclusions relative to the paragraph's origin, and
// the next height at which a line clears the exclusions that block it.
// Mirroring exclusions for a right-to-left frame is `mirror_exclusions` of
// layout/float_lines.hpp.

#include <span>
#include <utility>
#include <vector>

#include "doc/float.hpp"
#include "layout/float_lines.hpp"
#include "layout/page/float_placement.hpp"

namespace quiltavel::layout {

// The wrap side of a placement as the line builder names it.
WrapSide exclusion_side(doc::WrapSide side);

// The obstacles that reach below the origin (origin_x, origin_y), as
// exclusions relative to it, in order. Contours are shared, not copied.
std::vector<Exclusion> paragraph_exclusions(std::span<const PageObstacle> obstacles, float origin_x, float origin_y);

// The smallest bottom among the exclusions that block the line box
// [left, right] x [y, y + h] (all tests strict) and `start`; a start that is
// not a number gives way to the first blocking bottom. Returns (that, y).
std::pair<float, float> next_fit_y(std::span<const Exclusion> exclusions, float y, float h, float left, float right,
                                   float start);

}  // namespace quiltavel::layout
