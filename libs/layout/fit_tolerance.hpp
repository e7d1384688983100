#pragma once

namespace quiltavel::layout {

// The slack, in points, of every test whether content fits a line, a column or
// a page: a width or height this much over still fits, so that sums of floats
// that should be equal do not break a line or a page.
inline constexpr float kFitTolerance = 0.01f;

}  // namespace quiltavel::layout
