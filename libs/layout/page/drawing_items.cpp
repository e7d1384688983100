#include "layout/page/drawing_items.hpp"

#include <algorithm>
#include <cmath>

#include "layout/page/float_placement.hpp"
#include "base/numeric.hpp"

namespace quiltavel::layout {

namespace {


const doc::Float* placement_of(const doc::InlineObject& object) {
    if (const auto* o = object.get_if<doc::InlineObject::Image>()) return &o->float_;
    if (const auto* o = object.get_if<doc::InlineObject::Graphic>()) return &o->float_;
    if (const auto* o = object.get_if<doc::InlineObject::Shape>()) return &o->float_;
    if (const auto* o = object.get_if<doc::InlineObject::Group>()) return &o->float_;
    return nullptr;
}

std::pair<float, float> object_size(const doc::InlineObject& object) {
    if (const auto* o = object.get_if<doc::InlineObject::Image>()) return {o->w, o->h};
    if (const auto* o = object.get_if<doc::InlineObject::Graphic>()) return {o->w, o->h};
    if (const auto* o = object.get_if<doc::InlineObject::Shape>()) return {o->w, o->h};
    if (const auto* o = object.get_if<doc::InlineObject::Group>()) return {o->w, o->h};
    return {0.0f, 0.0f};
}

// The members' items, each drawn in `member_parent`.
void append_member_items(const doc::InlineObject::Group& group, const Rect& rect, const ParentFrame& member_parent,
                         const doc::StoryRef& story, const doc::BlockPath& path, std::size_t offset, PageItems& out) {
    const float sx = group_child_scale(rect.w, group.ch_w);
    const float sy = group_child_scale(rect.h, group.ch_h);
    for (const auto& [member, frame] : group_member_frames(group.children, rect.x, rect.y, sx, sy)) {
        PageItems items = object_page_items(member->obj, frame, member_parent, story, path, offset);
        std::move(items.begin(), items.end(), std::back_inserter(out));
    }
}

}  // namespace

float group_child_scale(float size, float child_extent) {
    if (!(std::isfinite(child_extent) && child_extent > 0.0f)) return 1.0f;
    return base::finite_or_zero(size) / child_extent;
}

std::vector<std::pair<const doc::GroupChild*, Rect>> group_member_frames(const std::vector<doc::GroupChild>& members,
                                                                        float ox, float oy, float sx, float sy) {
    std::vector<std::pair<const doc::GroupChild*, Rect>> out;
    const std::size_t count = std::min(members.size(), kMaxGroupMembers);
    for (std::size_t i = 0; i < count; ++i) {
        const doc::GroupChild& member = members[i];
        if (!member.obj.is<doc::InlineObject::Image>() && !member.obj.is<doc::InlineObject::Graphic>() &&
            !member.obj.is<doc::InlineObject::Shape>()) {
            continue;
        }
        const auto [w, h] = object_size(member.obj);
        auto limit = [](float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, kMaxObjectSize); };
        out.emplace_back(&member, Rect{ox + base::finite_or_zero(member.x) * sx, oy + base::finite_or_zero(member.y) * sy,
                                       limit(base::finite_or_zero(w) * sx), limit(base::finite_or_zero(h) * sy)});
    }
    return out;
}

Spin combined_spin(float rot, bool flip_h, bool flip_v, const ParentFrame& parent) {
    float own = reduced_degrees(rot);
    if (parent.flip_h != parent.flip_v) own = -own;
    return Spin{reduced_degrees(parent.deg + own), flip_h != parent.flip_h, flip_v != parent.flip_v};
}

Rect rect_in_parent(const Rect& rect, const ParentFrame& parent) {
    const float cx = rect.x + rect.w / 2.0f;
    const float cy = rect.y + rect.h / 2.0f;
    const float dx = cx - parent.pivot_x;
    const float dy = cy - parent.pivot_y;
    const float fx = parent.flip_h ? -1.0f : 1.0f;
    const float fy = parent.flip_v ? -1.0f : 1.0f;
    const float theta = std::isfinite(parent.deg) ? parent.deg * kRadiansPerDegree : 0.0f;
    const float c = std::cos(theta);
    const float s = std::sin(theta);
    float nx = cx;
    float ny = cy;
    if (!(parent.deg == 0.0f && !parent.flip_h && !parent.flip_v)) {
        nx = parent.pivot_x + (fx * dx * c - fy * dy * s);
        ny = parent.pivot_y + (fx * dx * s + fy * dy * c);
    }
    const float w = std::isnan(rect.w) ? 0.0f : std::max(0.0f, rect.w);
    const float h = std::isnan(rect.h) ? 0.0f : std::max(0.0f, rect.h);
    const Rect out{nx - rect.w / 2.0f, ny - rect.h / 2.0f, w, h};
    if (!std::isfinite(out.x) || !std::isfinite(out.y) || !std::isfinite(out.w) || !std::isfinite(out.h)) return Rect{};
    return out;
}

PageItems object_page_items(const doc::InlineObject& object, const Rect& rect, const ParentFrame& parent,
                            const doc::StoryRef& story, const doc::BlockPath& path, std::size_t offset) {
    PageItems out;
    const doc::Float* placement = placement_of(object);
    if (!placement) return out;
    const Spin spin = combined_spin(placement->rot, placement->flip_h, placement->flip_v, parent);
    const Rect box = rect_in_parent(rect, parent);
    if (const auto* img = object.get_if<doc::InlineObject::Image>()) {
        out.push_back(PageItem::Image{box, img->media, img->crop, story, path, offset, spin});
    } else if (const auto* gr = object.get_if<doc::InlineObject::Graphic>()) {
        out.push_back(PageItem::Graphic{box, gr->graphic, story, path, offset, spin});
    } else if (const auto* sh = object.get_if<doc::InlineObject::Shape>()) {
        PageItem::Shape item;
        item.rect = box;
        item.kind = sh->kind;
        item.fill = sh->fill;
        item.stroke = sh->stroke;
        item.stroke_width = sh->stroke_width;
        item.freeform = sh->freeform;
        item.effects = sh->effects;
        item.spin = spin;
        item.extra = sh->extra;
        item.anchor = ObjectAnchor{story, path, offset};
        out.push_back(std::move(item));
    } else if (const auto* group = object.get_if<doc::InlineObject::Group>()) {
        if (!group->canvas) {
            const ParentFrame member_parent{spin.deg, spin.flip_h, spin.flip_v, box.x + box.w / 2.0f,
                                            box.y + box.h / 2.0f};
            append_member_items(*group, box, member_parent, story, path, offset, out);
        } else {
            PageItem::Shape background;
            background.rect = box;
            background.kind = doc::ShapeKind::Rectangle;
            background.fill = group->canvas->fill;
            background.stroke = group->canvas->stroke;
            background.stroke_width = group->canvas->stroke_width;
            background.spin = spin;
            background.anchor = ObjectAnchor{story, path, offset};
            out.push_back(std::move(background));
            PageItem::Clip clip;
            clip.rect = box;
            clip.spin = spin;
            append_member_items(*group, box, ParentFrame{}, story, path, offset, clip.items);
            out.push_back(std::move(clip));
        }
    }
    return out;
}

}  // namespace quiltavel::layout
