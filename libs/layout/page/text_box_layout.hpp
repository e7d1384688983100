#pragma once

// The content of text boxes: the text of a box laid out inside its frame,
// anchored and turned, and the text of a chain of linked boxes flowing from
// box to box. Also the run-scoped caches that floats and text boxes keep in
// the layout context (LayoutContext::floats).

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "doc/block_list.hpp"
#include "doc/part.hpp"
#include "layout/page/float_placement.hpp"
#include "layout/page/layout_state.hpp"
#include "layout/page/page_items.hpp"

namespace quiltavel::layout {

// The document's chains of linked text boxes and where each part id stands.
struct TextBoxChainIndex {
    std::vector<std::vector<std::uint32_t>> chains;
    std::map<std::uint32_t, std::pair<std::size_t, std::size_t>> index;  // part id -> (chain, position)
};

// Footer obstacles are cached per (section index, page number, first page of its section).
using FooterObstacleKey = std::tuple<std::size_t, std::uint32_t, bool>;

// The caches of one layout run that the float and text-box code owns.
struct FloatRunCaches {
    std::optional<TextBoxChainIndex> chains;  // computed on first use
    // Per chain: for each of its boxes, the items it shows (box coordinates).
    std::map<std::size_t, std::vector<PageItems>> chain_layouts;
    std::map<FooterObstacleKey, std::vector<PageObstacle>> footer_obstacles;
};

// The context's float caches, created on first use.
FloatRunCaches& float_caches(LayoutContext& ctx);

// The context's text-box chains and their index, computed on first use.
const TextBoxChainIndex& text_box_chain_index(LayoutContext& ctx);

// The inner geometry of a text box for a frame of size (w, h).
struct TextBoxMetrics {
    float left = 7.2f;
    float top = 3.6f;
    float right = 7.2f;
    float bottom = 3.6f;
    float layout_width = 12.0f;  // the width lines are laid out at (at least 12)
    float cross = 0.0f;          // the extent across the lines, where content is cut
    doc::TextVert vert = doc::TextVert::Horz;
    doc::TextAnchor anchor = doc::TextAnchor::Top;
    bool auto_fit = false;
};

// The metrics of a box with settings `body` (null: a missing part) in a frame (w, h).
TextBoxMetrics text_box_metrics(const doc::TextBody* body, float w, float h);

// The items of text box `part_id` shown in `frame` (page coordinates).
PageItems layout_text_box_content(LayoutContext& ctx, std::uint32_t part_id, const Rect& frame, std::size_t depth);

// The items of a text box's blocks laid out as one column at `width` (a
// measuring pass without a page); stacked text is laid out 12 wide.
PageItems text_box_block_layout(LayoutContext& ctx, std::uint32_t part_id, const doc::BlockList& blocks, float width,
                                doc::TextVert vert, std::size_t depth);

// The lowest bottom edge of the items, never below 0.
float items_bottom(const PageItems& items);

}  // namespace quiltavel::layout
