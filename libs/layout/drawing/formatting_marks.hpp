#pragma once

// The formatting marks of a painted line (spaces, tabs, breaks), its
// paragraph mark and, for a paragraph that ends a section, the section-break
// label drawn in its place.

#include <string_view>

#include "layout/drawing/line_painting.hpp"

namespace quiltavel::layout {

// Appends the marks of the painted line's spaces, tabs and breaks.
void paint_cluster_marks(const LinePaint& lp, DrawList& out);

// Appends the paragraph mark, or the section-break label, of the painted
// line when it ends its paragraph.
void paint_paragraph_mark(const LinePaint& lp, const doc::StoryRef& story, const doc::BlockPath& path,
                          DrawList& out);

// The width of `text` at `size` in the interface font.
float ui_text_width(std::string_view text, float size);

}  // namespace quiltavel::layout
