#pragma once

// Geometry of page items: moving and quarter-turning items, the rectangle of
// turned text, the vertical extent of an item, clipping a story at a bottom
// edge, cutting and splitting notes at line boundaries, and the outline
// view's expand-and-collapse symbol zone.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "layout/page/page_items.hpp"

namespace quiltavel::layout {

struct PlacedNote;  // layout/page/layout_state.hpp

// PageItem::translate and PageItem::quarter_turn (declared with PageItem) are
// defined in item_geometry.cpp. quarter_turn turns the item a quarter around
// the origin and moves it by (ox, oy): Down maps (x, y) to (ox - y, oy + x),
// Up to (ox + y, oy - x); Horizontal only translates. A Lines item keeps a
// turn it already has.

// The same quarter turn as a free function, for callers that turn item lists.
void quarter_turn(PageItem& item, Turn turn, float ox, float oy);

// The rectangle a turned Lines item covers; none for other items and for an
// invalid line range.
std::optional<Rect> turned_lines_rect(const PageItem& item);
std::optional<Rect> turned_lines_rect(const PageItem::Lines& lines);

// (top, bottom) of the item on the page.
std::pair<float, float> item_vertical_extent(const PageItem& item);

// The items that show above `bottom` (with 0.5 of tolerance), fills and rules
// cut there and Lines items cut at a line boundary; the first text item keeps
// at least its first line.
PageItems clip_items_at(PageItems items, float bottom);

// The heights from the note's top at which it may be split, ascending.
std::vector<float> note_cut_positions(const PlacedNote& note);

// The note cut at `cut` into the head that stays and the continuation.
std::pair<PlacedNote, PlacedNote> split_placed_note(PlacedNote note, float cut);

// The body block index of the top-level paragraph whose outline symbol zone
// (16 points left of its first line) holds the point.
std::optional<std::uint32_t> outline_toggle_at(const LayoutResult& result, std::size_t page, float x, float y);

}  // namespace quiltavel::layout
