#include "layout/page/collectors_query.hpp"

#include "layout/page/item_geometry.hpp"

namespace quiltavel::layout {

namespace {

constexpr float kCentreGap = 1.0f;
constexpr float kSpanSlack = 2.0f;

}  // namespace

std::vector<PagedLines> story_lines_of_paragraph(std::span<const PagedItem> stream, const doc::StoryRef& story,
                                                 const doc::BlockPath& path) {
    std::vector<PagedLines> out;
    for (const auto& [page, item] : stream) {
        const auto* lines = item ? item->get_if<PageItem::Lines>() : nullptr;
        if (lines && lines->story == story && lines->path == path) out.emplace_back(page, lines);
    }
    return out;
}

std::vector<PagedItem> indexed_line_items(std::span<const ItemRef> refs, const std::vector<Page>& pages) {
    std::vector<PagedItem> out;
    for (const auto& [page, index] : refs) {
        if (page >= pages.size() || index >= pages[page].items.size()) continue;
        out.emplace_back(page, &pages[page].items[index]);
    }
    return out;
}

std::vector<const LineBox*> boxes_beyond_caret(std::span<const LineBox> boxes, int direction, float mid) {
    std::vector<const LineBox*> out;
    for (const LineBox& box : boxes) {
        const float centre = (box.top + box.bottom) * 0.5f;
        const bool beyond = direction < 0 ? centre < mid - kCentreGap && box.bottom <= mid
                                          : centre > mid + kCentreGap && box.top >= mid;
        if (beyond) out.push_back(&box);
    }
    return out;
}

std::vector<const LineBox*> boxes_at_height(std::span<const LineBox* const> boxes, float goal) {
    std::vector<const LineBox*> out;
    for (const LineBox* box : boxes) {
        if (box->left - kSpanSlack <= goal && goal <= box->right + kSpanSlack) out.push_back(box);
    }
    return out;
}

std::vector<PlacedObject> page_placed_objects(const PageItems& items, std::size_t page) {
    std::vector<PlacedObject> out;
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        const auto* obj = it->get_if<PageItem::Object>();
        if (!obj) continue;
        out.push_back(PlacedObject{obj->path, obj->story, obj->text_box, obj->spin, page, obj->rect, obj->off,
                                   obj->origin, obj->wrap});
    }
    return out;
}

std::vector<std::pair<float, float>> geometry_items(const PageItems& items, std::uint32_t part_id) {
    std::vector<std::pair<float, float>> out;
    for (const PageItem& item : items) {
        if (item.is<PageItem::Fill>() || item.is<PageItem::Rule>()) continue;
        if (const auto* lines = item.get_if<PageItem::Lines>()) {
            const bool own_line = !lines->story.is_body() && lines->turn == Turn::Horizontal &&
                                  lines->story.id == part_id && lines->path.size() == 1;
            if (own_line) continue;
        }
        out.push_back(item_vertical_extent(item));
    }
    return out;
}

std::vector<std::uint32_t> text_box_ids(const PageItems& items) {
    std::vector<std::uint32_t> out;
    for (const PageItem& item : items) {
        const auto* obj = item.get_if<PageItem::Object>();
        if (obj && obj->text_box) out.push_back(*obj->text_box);
    }
    return out;
}

}  // namespace quiltavel::layout
