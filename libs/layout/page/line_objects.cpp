#include "layout/page/line_objects.hpp"

#include <algorithm>
#include <cmath>

#include "doc/part.hpp"
#include "layout/page/drawing_items.hpp"
#include "layout/page/hidden_mask.hpp"
#include "layout/page/text_box_layout.hpp"

namespace quiltavel::layout {

namespace {

bool is_text_box_part(const doc::Document& document, std::uint32_t id) {
    const auto it = document.parts.find(id);
    return it != document.parts.end() && it->second.kind == doc::PartKind::TextBox;
}

// The text boxes an object shows, each with its frame on the page.
std::vector<std::pair<std::uint32_t, Rect>> object_text_boxes(const doc::Document& document,
                                                              const doc::InlineObject& object, const Rect& rect) {
    std::vector<std::pair<std::uint32_t, Rect>> out;
    if (const auto* shape = object.get_if<doc::InlineObject::Shape>()) {
        if (shape->story && is_text_box_part(document, *shape->story)) out.emplace_back(*shape->story, rect);
    } else if (const auto* group = object.get_if<doc::InlineObject::Group>()) {
        const float sx = group_child_scale(rect.w, group->ch_w);
        const float sy = group_child_scale(rect.h, group->ch_h);
        // Members follow the group's turn and mirroring about its centre;
        // their text stays upright.
        const ParentFrame frame{group->float_.rot, group->float_.flip_h, group->float_.flip_v, rect.x + rect.w / 2.0f,
                                rect.y + rect.h / 2.0f};
        for (const auto& [member, member_rect] : group_member_frames(group->children, rect.x, rect.y, sx, sy)) {
            const auto* shape = member->obj.get_if<doc::InlineObject::Shape>();
            if (!shape || !shape->story || !is_text_box_part(document, *shape->story)) continue;
            out.emplace_back(*shape->story, rect_in_parent(member_rect, frame));
        }
    }
    return out;
}

}  // namespace

const doc::Float* drawing_float(const doc::InlineObject& object) {
    if (const auto* o = object.get_if<doc::InlineObject::Image>()) return &o->float_;
    if (const auto* o = object.get_if<doc::InlineObject::Graphic>()) return &o->float_;
    if (const auto* o = object.get_if<doc::InlineObject::Shape>()) return &o->float_;
    if (const auto* o = object.get_if<doc::InlineObject::Group>()) return &o->float_;
    return nullptr;
}

std::optional<std::pair<float, float>> drawing_size(const doc::InlineObject& object) {
    if (const auto* o = object.get_if<doc::InlineObject::Image>()) return std::pair{o->w, o->h};
    if (const auto* o = object.get_if<doc::InlineObject::Graphic>()) return std::pair{o->w, o->h};
    if (const auto* o = object.get_if<doc::InlineObject::Shape>()) return std::pair{o->w, o->h};
    if (const auto* o = object.get_if<doc::InlineObject::Group>()) return std::pair{o->w, o->h};
    return std::nullopt;
}

std::uint32_t text_box_chain_head(LayoutContext& ctx, std::uint32_t part_id) {
    const TextBoxChainIndex& index = text_box_chain_index(ctx);
    const auto at = index.index.find(part_id);
    if (at == index.index.end()) return part_id;
    const auto& chain = index.chains[at->second.first];
    return chain.empty() ? part_id : chain.front();
}

Rect inline_object_rect(const doc::InlineObject& object, const ParaLayout& layout, std::size_t line,
                        std::size_t first_line, std::uint64_t cluster, float x, float y_first) {
    if (line >= layout.lines.size() || first_line >= layout.lines.size() || cluster >= layout.clusters.size()) {
        return Rect{};
    }
    const Line& l = layout.lines[line];
    const Cluster& c = layout.clusters[cluster];
    const std::size_t k = cluster >= l.c0 ? static_cast<std::size_t>(cluster - l.c0) : 0;
    float left = 0.0f;
    if (k < l.vis.size()) {
        left = l.vis[k].x;
    } else if (k < l.xs.size()) {
        left = l.xs[k];
    }
    const float baseline = y_first + (l.baseline - layout.lines[first_line].top);
    float above = c.obj_h;
    float below = c.obj_d;
    if (!(above + below > 0.0f)) {
        above = drawing_size(object).value_or(std::pair{0.0f, 0.0f}).second;
        below = 0.0f;
    }
    Rect r{x + left, baseline - above, c.adv, above + below};
    if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.w) || !std::isfinite(r.h)) return Rect{};
    return r;
}

ObjectItems emit_line_objects(LayoutContext& ctx, const doc::StoryRef& story, const doc::BlockPath& path,
                              const doc::Paragraph& para, const ParaLayout& layout, std::size_t first_line,
                              std::size_t end_line, float x, float y, const LineObjectAnchor& anchor,
                              const PlacementMap* page_map, std::size_t depth) {
    ObjectItems out;
    const std::size_t line_count = layout.lines.size();
    if (first_line >= line_count) return out;
    const doc::Document& document = ctx.document();
    const MaskView view{ctx.opts().show_hidden, ctx.display_a, ctx.display_b};
    const ObjectMask mask =
        object_hidden_mask(document, para, anchor.cell_base ? &anchor.cell_base->chr : nullptr, view);

    const std::size_t last_line = first_line > 0 ? std::min(end_line, line_count) : line_count;
    for (std::size_t li = first_line; li < last_line; ++li) {
        const Line& line = layout.lines[li];
        const bool in_chunk = li < end_line;
        for (std::uint64_t ci = line.c0; ci < line.c1 && ci < layout.clusters.size(); ++ci) {
            const Cluster& cluster = layout.clusters[ci];
            if (cluster.kind != ClusterKind::Object || cluster.object >= para.objects.size()) continue;
            const std::size_t index = static_cast<std::size_t>(cluster.object);
            if (mask.hidden(index)) continue;
            const doc::InlineObject& object = para.objects[index];
            const doc::Float* placement = drawing_float(object);
            if (!placement || placement->hidden) continue;
            const bool floating = placement->wrap != doc::Wrap::Inline;
            if (floating ? first_line != 0 : !in_chunk) continue;

            const std::size_t behind_mark = out.behind_items.size();
            const std::size_t front_mark = out.front_items.size();
            const bool behind = placement->wrap == doc::Wrap::BehindText;
            bool story_placed = false;
            bool page_placed = false;
            Rect rect;
            if (floating) {
                if (anchor.para_map && anchor.para_map->contains(index)) {
                    rect = anchor.para_map->at(index);
                    story_placed = true;
                } else if (page_map && page_map->contains(index)) {
                    rect = page_map->at(index);
                    page_placed = true;
                } else {
                    const auto [w, h] = *drawing_size(object);
                    rect = position_float(anchor.area, anchor.region_x, anchor.region_w, anchor.anchor_y, w, h,
                                          *placement);
                }
                PageItems drawing = object_page_items(object, rect, ParentFrame{}, story, path, cluster.start);
                PageItems& target = behind ? out.behind_items : out.front_items;
                std::move(drawing.begin(), drawing.end(), std::back_inserter(target));
            } else {
                rect = inline_object_rect(object, layout, li, first_line, ci, x, y);
            }

            PageItem::Object frame;
            frame.rect = rect;
            frame.spin = Spin{reduced_degrees(placement->rot), placement->flip_h, placement->flip_v};
            frame.story = story;
            frame.path = path;
            frame.off = static_cast<std::size_t>(cluster.start);
            if (const auto* shape = object.get_if<doc::InlineObject::Shape>()) {
                if (shape->story && is_text_box_part(document, *shape->story)) {
                    frame.text_box = text_box_chain_head(ctx, *shape->story);
                }
            }
            frame.wrap = placement->wrap;
            frame.origin = Point{anchor.region_x, anchor.anchor_y};
            out.front_items.push_back(std::move(frame));

            for (const auto& [box, box_frame] : object_text_boxes(document, object, rect)) {
                PageItems content = layout_text_box_content(ctx, box, box_frame, depth);
                PageItems& target = behind ? out.behind_items : out.front_items;
                std::move(content.begin(), content.end(), std::back_inserter(target));
            }

            // An object of a body table's cell placed against the page is in
            // page coordinates: it goes to the page record, which the table
            // flow puts on the page unmoved, never into the cell's items.
            const bool to_record = ctx.page && ((story_placed && !ctx.page->keep_story_placed) ||
                                                (page_placed && ctx.page->keep_story_placed));
            if (to_record) {
                // The story layout placed this object: while a page is being
                // built it goes to that page, once, not into the story's items.
                // Without a page it stays in the story's items.
                PageItems taken_behind(std::make_move_iterator(out.behind_items.begin() + behind_mark),
                                       std::make_move_iterator(out.behind_items.end()));
                PageItems taken_front(std::make_move_iterator(out.front_items.begin() + front_mark),
                                      std::make_move_iterator(out.front_items.end()));
                out.behind_items.resize(behind_mark);
                out.front_items.resize(front_mark);
                if (ctx.page->anchors.insert(std::pair{path, cluster.start}).second) {
                    std::move(taken_behind.begin(), taken_behind.end(), std::back_inserter(ctx.page->behind));
                    std::move(taken_front.begin(), taken_front.end(), std::back_inserter(ctx.page->front));
                }
            }
        }
    }
    return out;
}

}  // namespace quiltavel::layout
