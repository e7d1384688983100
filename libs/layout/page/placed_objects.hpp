#pragma once

// Floating objects placed on pages: finding an object's frame by its anchor,
// its text box or a point, and the frame arithmetic of rotated objects.
// Lists are searched items, header items, footer items, each from its last
// item to its first, so the object drawn on top is found first.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "doc/float.hpp"
#include "doc/position.hpp"
#include "layout/page/page_items.hpp"

namespace quiltavel::layout {

// A copy of one Object item with the index of the page that shows it.
struct PlacedObject {
    doc::BlockPath path;
    doc::StoryRef story;
    std::optional<std::uint32_t> text_box;
    Spin spin;
    std::size_t page = 0;
    Rect rect;  // the unrotated frame
    std::uint64_t off = 0;
    Point origin;
    doc::Wrap wrap = doc::Wrap::Inline;

    bool operator==(const PlacedObject&) const = default;
};

// The object anchored at `anchor` on the page; none for an invalid page index.
std::optional<PlacedObject> find_object_on_page(const LayoutResult& layout, const doc::Pos& anchor,
                                                std::size_t page);

// As find_object_on_page, on the hinted page first, then every page in order.
std::optional<PlacedObject> find_object_in_layout(const LayoutResult& layout, const doc::Pos& anchor,
                                                  std::size_t page_hint);

// The object on the page that holds text box part `text_box`.
std::optional<PlacedObject> object_frame_on_page(const LayoutResult& layout, std::uint32_t text_box,
                                                 std::size_t page);

// The text box placed in the header or footer whose unrotated frame holds the point.
std::optional<std::uint32_t> header_footer_text_box_at(const LayoutResult& layout, std::size_t page, float x,
                                                       float y);

// The object a click at the point selects in `story`, `tolerance` being the
// grab margin; text boxes are hit only near their border, objects behind the
// text only where no text lies under the point.
std::optional<PlacedObject> object_at_point(const LayoutResult& layout, std::size_t page, float x, float y,
                                            float tolerance, const doc::StoryRef& story);

doc::Pos placed_object_anchor(const PlacedObject& object);

// The axis-aligned box around the rotated frame.
Rect object_bounds(const PlacedObject& object);

// A page point in the object's own unrotated frame.
Point object_local_point(const PlacedObject& object, float x, float y);

}  // namespace quiltavel::layout
