#pragma once

// The page items that draw a placed drawing object: one picture, graphic or
// shape item, or the items of a group's members, each with its own
// rectangle and rotation. The `Object` frame item is the caller's.

#include <cstddef>
#include <utility>
#include <vector>

#include "doc/inline_object.hpp"
#include "doc/position.hpp"
#include "layout/page/page_items.hpp"

namespace quiltavel::layout {

// The rotation, mirroring and pivot of the group an object is drawn in; the
// identity for a top-level object.
struct ParentFrame {
    float deg = 0.0f;
    bool flip_h = false;
    bool flip_v = false;
    float pivot_x = 0.0f;
    float pivot_y = 0.0f;
};

// Groups draw at most this many members.
inline constexpr std::size_t kMaxGroupMembers = 1000;

// The frames of a group's members in page space: origin (ox, oy) and scale
// (sx, sy) from the group's child space. Of the first 1,000 members, only
// pictures, graphics and shapes get a frame; sizes are limited to [0, 4000].
std::vector<std::pair<const doc::GroupChild*, Rect>> group_member_frames(const std::vector<doc::GroupChild>& members,
                                                                        float ox, float oy, float sx, float sy);

// The scale of a group's child space along one axis: size / child extent,
// 1 when the extent is not a positive finite number (a non-finite size
// counts as 0).
float group_child_scale(float size, float child_extent);

// The page items of a drawing object in `rect`, drawn inside `parent`; the
// anchor (story, path, offset) is copied into the items. Empty for objects
// that are not pictures, graphics, shapes or groups.
PageItems object_page_items(const doc::InlineObject& object, const Rect& rect, const ParentFrame& parent,
                            const doc::StoryRef& story, const doc::BlockPath& path, std::size_t offset);

// The item rectangle of `rect` once the parent frame turns and mirrors its
// centre about the pivot (the size is kept).
Rect rect_in_parent(const Rect& rect, const ParentFrame& parent);

// The spin of an object with placement rotation `rot` and flips drawn in
// `parent`.
Spin combined_spin(float rot, bool flip_h, bool flip_v, const ParentFrame& parent);

}  // namespace quiltavel::layout
