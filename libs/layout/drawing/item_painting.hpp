#pragma once

// The dispatcher from the items of a laid-out page to drawing commands: text
// lines go to the line painter, fills, rules and pictures are translated
// directly, shapes and graphics are drawn into rotation groups, and clip
// groups recurse, carrying the orientation of their groups down to the shapes
// inside them so that a shadow keeps its page direction.

#include <cstdint>
#include <optional>

#include "layout/drawing/drawing_content.hpp"

namespace quiltavel::doc {
struct InlineObject;
}

namespace quiltavel::layout {

// Appends the drawing commands of one page item to `out`, everything at
// `opacity`. `parent` is the orientation of the enclosing clip groups (the
// identity at the top level). Cell and Object items append nothing.
void draw_page_item(const doc::Document& document, const PageItem& item, const DrawOptions& options,
                    float opacity, const Spin& parent, DrawList& out);

// The drawing content of one floating object being moved: the object drawn
// into `frame`, then the lines of its text box story at their laid-out
// places (warped when the page holds a warped box of that story).
DrawList object_preview_content(const doc::Document& document, const Page& page, const doc::InlineObject& object,
                                const Rect& frame, std::optional<std::uint32_t> text_box, const DrawOptions& options);

// The orientation of a child of a group oriented `parent` that is itself
// spun by `own`: the angles add (the child's negated when exactly one parent
// flip is set), reduced into [0, 360); the flips combine by exclusive or.
Spin compose_orientation(const Spin& parent, const Spin& own);

// The line style (0 solid, 1 dotted, 2 dashed, 3 double, 4 wavy) and the
// width, raised to its minimum (1.5 thick, 0.25 otherwise), a border draws.
std::uint8_t border_line_style(doc::BorderStyle style);
float border_line_width(const doc::Border& border);

}  // namespace quiltavel::layout
