#pragma once

// Drawing of a graphic (chart, diagram, ink) whose items are given in its own
// coordinate space: every item mapped into the frame it is drawn in.

#include <string_view>

#include "layout/drawing/drawing_content.hpp"

namespace quiltavel::doc {
struct Graphic;
}

namespace quiltavel::layout {

// Appends at most one item per item of `graphic`, in order, mapped into
// `frame`; texts without a family of their own take `default_family`.
void draw_graphic_items(const doc::Graphic& graphic, const Rect& frame, std::string_view default_family,
                        float opacity, DrawList& out);

}  // namespace quiltavel::layout
