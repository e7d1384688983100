#pragma once

// Tests that pick particular entries out of a page's items: drawing objects
// by text box, anchor, point or story, table cells that clip their content,
// and text boxes whose text is warped. Each test looks at one item; the page
// queries walk a list from its last item to its first, so the item drawn on
// top wins.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "doc/position.hpp"
#include "layout/page/page_items.hpp"

namespace quiltavel::doc {
class Document;
}

namespace quiltavel::layout {

// A placed object item found by a query, with the index of its page.
struct ObjectHit {
    PageItem::Object object;
    std::size_t page = 0;
};

// A table cell whose row clips its content; `path` is the cell's block path
// (the table's path, then the row and cell indexes).
struct CellClip {
    doc::BlockPath path;
    doc::StoryRef story;
    Rect rect;

    bool operator==(const CellClip&) const = default;
};

// A text box on the page whose text is drawn warped.
struct WarpedTextBox {
    Rect rect;
    std::uint32_t story = 0;
    std::string preset;
    std::vector<std::pair<std::string, std::int64_t>> adj;

    bool operator==(const WarpedTextBox&) const = default;
};

// The object item whose text box is `id`.
std::optional<ObjectHit> object_with_text_box(const PageItem& item, std::size_t page, std::uint32_t id);

// The object item anchored at `pos`: same story (part id compared for parts),
// equal block path and the same byte offset.
std::optional<ObjectHit> object_at_pos(const PageItem& item, std::size_t page, const doc::Pos& pos);

// The object item with a text box whose unrotated frame holds (x, y), edges
// included; a NaN coordinate never matches.
std::optional<ObjectHit> text_box_at_point(const PageItem& item, std::size_t page, float x, float y);

// The object item anchored in `story`.
std::optional<ObjectHit> object_in_story(const PageItem& item, std::size_t page, const doc::StoryRef& story);

// The text-box part id of an object item that has one.
std::optional<std::uint32_t> text_box_id(const PageItem& item);

// The clip record of a Cell item whose content is clipped.
std::optional<CellClip> cell_clip_of(const PageItem& item);

// The warped-text record of an object item whose shape warps its text box
// with a preset other than "textPlain" and "textNoShape".
std::optional<WarpedTextBox> warped_text_box_of(const doc::Document& document, const PageItem& item);

// The Lines items of part story `story` in `items`, in list order.
std::vector<const PageItem::Lines*> lines_of_story(const PageItems& items, std::uint32_t story);

// The first warped box of `story`, or none.
const WarpedTextBox* find_warped_box(const std::vector<WarpedTextBox>& boxes, std::uint32_t story);

// Whether `prefix` is at most as long as `path` and equal to its beginning.
bool is_path_prefix(const doc::BlockPath& prefix, const doc::BlockPath& path);

}  // namespace quiltavel::layout
