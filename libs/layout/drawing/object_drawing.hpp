#pragma once

// Drawing of the objects that stand in the text of a line: pictures, shapes,
// groups and diagram pictures drawn into a frame, form-field check boxes, and
// the per-line passes that draw tab leaders, inline objects and enclosed
// characters.

#include <cstdint>
#include <optional>
#include <span>

#include "layout/drawing/drawing_content.hpp"
#include "layout/drawing/line_painting.hpp"
#include "layout/math/math_layout.hpp"

namespace quiltavel::doc {
struct Freeform;
struct InlineObject;
}

namespace quiltavel::layout {

// Appends the drawing of a picture, diagram, shape or group into `frame`;
// `outer` is the orientation of the enclosing groups (it only steers the
// page direction of a shadow). Other objects append nothing.
void draw_inline_object(const doc::InlineObject& object, const Rect& frame, const Spin& outer, float opacity,
                        bool hide_ink, DrawList& out);

// Appends a freeform drawing mapped into `frame`: closed paths filled and
// stroked, open paths and ink strokes as polylines; ink is left out when
// `hide_ink` is set.
void draw_freeform_paths(const doc::Freeform& freeform, const Rect& frame, const std::optional<doc::Rgb>& fill,
                         const std::optional<doc::Rgb>& stroke, float stroke_width, bool hide_ink, DrawList& out);

// The rectangle an inline object is drawn in, inside its cluster box (left,
// baseline − height, advance, height): the box less the object's effect
// extents; a turned object is scaled so that its turned bounds fit the width
// and is centred in the box.
Rect inline_object_draw_rect(const doc::InlineObject& object, float left, float baseline, float advance,
                             float height);

// Appends a check box inset in `rect`, crossed when `checked`.
void paint_check_box(const Rect& rect, bool checked, doc::Rgb color, float opacity, DrawList& out);

// Appends the items of a laid-out equation whose origin stands at
// (origin_x, baseline) on the page; screen-only items only when `screen`.
void paint_math_items(std::span<const MathItem> items, float origin_x, float baseline, float opacity, bool screen,
                      DrawList& out);

// Appends the leader glyphs of the painted line's tabs.
void paint_tab_leaders(const LinePaint& lp, DrawList& out);

// Appends the inline objects of the painted line in cluster order (the
// options' hidden object left out).
void paint_line_objects(const LinePaint& lp, const doc::StoryRef& story, const doc::BlockPath& path, DrawList& out);

// Appends the shapes around the enclosed characters of the painted line.
void paint_enclosures(const LinePaint& lp, DrawList& out);

// Appends the ruby texts over the base clusters of the painted line (none
// over a deleted base while markup is hidden).
void paint_rubies(const LinePaint& lp, DrawList& out);

}  // namespace quiltavel::layout
