#pragma once

// Gathering steps of the queries over a finished layout: the line items of one
// paragraph, the candidate line boxes of vertical caret movement, the placed
// objects of a page and the items that count for page geometry.

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "doc/position.hpp"
#include "layout/page/hit_testing.hpp"
#include "layout/page/page_items.hpp"
#include "layout/page/placed_objects.hpp"

namespace quiltavel::layout {

// A page item together with the index of its page.
using PagedItem = std::pair<std::size_t, const PageItem*>;
using PagedLines = std::pair<std::size_t, const PageItem::Lines*>;

// The Lines items of paragraph `path` of `story` among `stream`, in order.
std::vector<PagedLines> story_lines_of_paragraph(std::span<const PagedItem> stream, const doc::StoryRef& story,
                                                 const doc::BlockPath& path);

// The items that (page index, item index) pairs name in `pages`; pairs out of
// range are skipped.
std::vector<PagedItem> indexed_line_items(std::span<const ItemRef> refs, const std::vector<Page>& pages);

// The boxes wholly above (direction < 0) or below (direction >= 0) the caret
// whose middle is at `mid`, in box order: centre more than 1 pt away and the
// near edge not past `mid`.
std::vector<const LineBox*> boxes_beyond_caret(std::span<const LineBox> boxes, int direction, float mid);

// The boxes whose span widened by 2 pt each way holds `goal`.
std::vector<const LineBox*> boxes_at_height(std::span<const LineBox* const> boxes, float goal);

// The placed objects of one item list, front-most (last item) first.
std::vector<PlacedObject> page_placed_objects(const PageItems& items, std::size_t page);

// The vertical extent of each item of `items` that counts for the geometry of
// note `part_id`: fills, rules and the horizontal lines standing directly in
// the part are left out.
std::vector<std::pair<float, float>> geometry_items(const PageItems& items, std::uint32_t part_id);

// The text-box part ids of a page's Object items, in item order.
std::vector<std::uint32_t> text_box_ids(const PageItems& items);

}  // namespace quiltavel::layout
