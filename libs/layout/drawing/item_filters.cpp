#include "layout/drawing/item_filters.hpp"

#include <cmath>
#include <limits>

#include "doc/document.hpp"

namespace quiltavel::layout {

namespace {

std::optional<ObjectHit> hit(const PageItem::Object& object, std::size_t page) {
    return ObjectHit{object, page};
}

}  // namespace

bool is_path_prefix(const doc::BlockPath& prefix, const doc::BlockPath& path) {
    if (prefix.size() > path.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (prefix[i] != path[i]) {
            return false;
        }
    }
    return true;
}

std::optional<ObjectHit> object_with_text_box(const PageItem& item, std::size_t page, std::uint32_t id) {
    const auto* object = item.get_if<PageItem::Object>();
    if (object == nullptr || object->text_box != id) {
        return std::nullopt;
    }
    return hit(*object, page);
}

std::optional<ObjectHit> object_at_pos(const PageItem& item, std::size_t page, const doc::Pos& pos) {
    const auto* object = item.get_if<PageItem::Object>();
    // StoryRef equality compares the part id only for parts.
    if (object == nullptr || !(object->story == pos.story) || object->path != pos.path || object->off != pos.off) {
        return std::nullopt;
    }
    return hit(*object, page);
}

std::optional<ObjectHit> text_box_at_point(const PageItem& item, std::size_t page, float x, float y) {
    const auto* object = item.get_if<PageItem::Object>();
    if (object == nullptr || !object->text_box) {
        return std::nullopt;
    }
    const Rect& r = object->rect;
    // Comparisons with NaN are false, so a NaN coordinate never matches.
    if (r.x <= x && x <= r.x + r.w && r.y <= y && y <= r.y + r.h) {
        return hit(*object, page);
    }
    return std::nullopt;
}

std::optional<ObjectHit> object_in_story(const PageItem& item, std::size_t page, const doc::StoryRef& story) {
    const auto* object = item.get_if<PageItem::Object>();
    if (object == nullptr || !(object->story == story)) {
        return std::nullopt;
    }
    return hit(*object, page);
}

std::optional<std::uint32_t> text_box_id(const PageItem& item) {
    const auto* object = item.get_if<PageItem::Object>();
    if (object == nullptr) {
        return std::nullopt;
    }
    return object->text_box;
}

std::optional<CellClip> cell_clip_of(const PageItem& item) {
    const auto* cell = item.get_if<PageItem::Cell>();
    if (cell == nullptr || !cell->clip) {
        return std::nullopt;
    }
    constexpr std::size_t kMax = std::numeric_limits<std::uint32_t>::max();
    if (cell->row > kMax || cell->cell > kMax) {
        return std::nullopt;
    }
    CellClip clip{cell->table, cell->story, cell->rect};
    clip.path.push_back(static_cast<std::uint32_t>(cell->row));
    clip.path.push_back(static_cast<std::uint32_t>(cell->cell));
    return clip;
}

std::optional<WarpedTextBox> warped_text_box_of(const doc::Document& document, const PageItem& item) {
    const auto* object = item.get_if<PageItem::Object>();
    if (object == nullptr || !object->text_box) {
        return std::nullopt;
    }
    const doc::Paragraph* paragraph = document.paragraph(object->story, object->path);
    if (paragraph == nullptr) {
        return std::nullopt;
    }
    const doc::InlineObject* inline_object = paragraph->object_at(object->off);
    if (inline_object == nullptr) {
        return std::nullopt;
    }
    const auto* shape = inline_object->get_if<doc::InlineObject::Shape>();
    if (shape == nullptr || !shape->extra.warp) {
        return std::nullopt;
    }
    const doc::TextWarp& warp = *shape->extra.warp;
    if (warp.preset == "textPlain" || warp.preset == "textNoShape") {
        return std::nullopt;
    }
    WarpedTextBox box{object->rect, *object->text_box, warp.preset, {}};
    for (const auto& a : warp.adj) {
        box.adj.emplace_back(a.name, a.value);
    }
    return box;
}

std::vector<const PageItem::Lines*> lines_of_story(const PageItems& items, std::uint32_t story) {
    std::vector<const PageItem::Lines*> out;
    for (const PageItem& item : items) {
        const auto* lines = item.get_if<PageItem::Lines>();
        if (lines != nullptr && lines->story == doc::StoryRef::part(story)) {
            out.push_back(lines);
        }
    }
    return out;
}

const WarpedTextBox* find_warped_box(const std::vector<WarpedTextBox>& boxes, std::uint32_t story) {
    for (const WarpedTextBox& box : boxes) {
        if (box.story == story) {
            return &box;
        }
    }
    return nullptr;
}

}  // namespace quiltavel::layout
