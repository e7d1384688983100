#pragma once

// The outline of a drawing shape from its kind and bounding rectangle.

#include <cstdint>
#include <optional>

#include "doc/connectors.hpp"
#include "render/display_items.hpp"

namespace quiltavel::render {

using doc::ShapeKind;

// Corners in page points, y down; normally x0 <= x1 and y0 <= y1.
struct ShapeRect {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// The Bézier outline of a shape; `adjustment` (hundred-thousandths of the
// shorter side) is read only by RoundedRectangle. Never fails.
BezPath shape_outline(ShapeKind kind, const ShapeRect& rect, std::optional<std::uint32_t> adjustment);

// The adjustment a shape display item carries as its corner value (none when
// absent, negative or not finite).
std::optional<std::uint32_t> adjustment_from_corner(std::optional<float> corner);

// The corner radius a RoundedRectangle of this rectangle gets.
double rounded_corner_radius(const ShapeRect& rect, std::optional<std::uint32_t> adjustment);

}  // namespace quiltavel::render
