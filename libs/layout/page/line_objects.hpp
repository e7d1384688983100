#pragma once

// What the inline objects of a paragraph need on the page besides its text
// lines: the drawing of its floating objects, the Object frame of every
// drawing object, and the content of the text boxes its shapes carry.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>

#include "doc/inline_object.hpp"
#include "doc/paragraph.hpp"
#include "doc/position.hpp"
#include "layout/page/float_placement.hpp"
#include "layout/page/layout_state.hpp"
#include "layout/page/page_items.hpp"
#include "layout/para_layout.hpp"

namespace quiltavel::layout {

// Object index in the paragraph -> its placed rectangle.
using PlacementMap = std::unordered_map<std::size_t, Rect>;

struct ObjectItems {
    PageItems behind_items;  // drawn before the page's other items
    PageItems front_items;
};

// Where the paragraph's floating objects are anchored.
struct LineObjectAnchor {
    float region_x = 0.0f;
    float region_w = 0.0f;
    const StyleOverride* cell_base = nullptr;  // the story's cell formatting, if any
    const PlacementMap* para_map = nullptr;    // objects placed by the story layout
    AnchorArea area;
    float anchor_y = 0.0f;
};

// The object items of lines [first_line, end_line) of `layout`, whose line
// origin is at page x `x` and whose line `first_line` has its top at `y`.
// Floating objects come with the first chunk (first_line 0) only.
ObjectItems emit_line_objects(LayoutContext& ctx, const doc::StoryRef& story, const doc::BlockPath& path,
                              const doc::Paragraph& para, const ParaLayout& layout, std::size_t first_line,
                              std::size_t end_line, float x, float y, const LineObjectAnchor& anchor,
                              const PlacementMap* page_map, std::size_t depth);

// The first text box of the linked chain holding `part_id` (the id itself
// when it is in none).
std::uint32_t text_box_chain_head(LayoutContext& ctx, std::uint32_t part_id);

// The box of the inline object of cluster `cluster` on line `line`, with the
// line origin at (x, y_first) and y_first the top of line `first_line`.
Rect inline_object_rect(const doc::InlineObject& object, const ParaLayout& layout, std::size_t line,
                        std::size_t first_line, std::uint64_t cluster, float x, float y_first);

// The placement and size of a drawing object (picture, graphic, shape, group).
const doc::Float* drawing_float(const doc::InlineObject& object);
std::optional<std::pair<float, float>> drawing_size(const doc::InlineObject& object);

}  // namespace quiltavel::layout
