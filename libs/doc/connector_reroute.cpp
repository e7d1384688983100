// Re-routing of glued connectors inside a drawing group. Kept apart from the
// connection-site geometry because it walks the group's inline objects.

#include <cmath>
#include <map>

#include "doc/connectors.hpp"
#include "doc/inline_object.hpp"
#include "base/numeric.hpp"

namespace quiltavel::doc {
namespace {

struct GlueTarget {
    ShapeKind kind;
    ShapeBox box;
    ShapeTransform transform;
};


bool close_enough(float a, float b) { return std::fabs(a - b) < 0.01f; }

// The site a glued end points at, when the glued shape is in the group.
std::optional<PointF> glued_point(const std::map<std::uint32_t, GlueTarget>& targets,
                                  const std::optional<ConnEnd>& end) {
    if (!end) return std::nullopt;
    auto it = targets.find(end->id);
    if (it == targets.end()) return std::nullopt;
    return shape_connection_point(it->second.kind, it->second.box, it->second.transform, end->site);
}

}  // namespace

bool reroute_connectors(std::vector<GroupChild>& children) {
    // 1. Shapes that connectors can be glued to, by id; the first child with an id wins.
    std::map<std::uint32_t, GlueTarget> targets;
    for (const GroupChild& child : children) {
        const auto* shape = child.obj.get_if<InlineObject::Shape>();
        if (!shape || shape->extra.id == 0) continue;
        targets.try_emplace(shape->extra.id,
                            GlueTarget{shape->kind, ShapeBox{child.x, child.y, shape->w, shape->h},
                                       ShapeTransform{shape->float_.rot, shape->float_.flip_h,
                                                      shape->float_.flip_v}});
    }

    bool changed = false;
    for (GroupChild& child : children) {
        auto* shape = child.obj.get_if<InlineObject::Shape>();
        if (!shape || !is_connector_kind(shape->kind)) continue;
        if (!shape->extra.start && !shape->extra.end) continue;
        Float& placement = shape->float_;

        // 2. The connector's own ends, then the glued sites where they exist.
        PointF start{placement.flip_h ? child.x + shape->w : child.x,
                     placement.flip_v ? child.y + shape->h : child.y};
        PointF end{placement.flip_h ? child.x : child.x + shape->w,
                   placement.flip_v ? child.y : child.y + shape->h};
        if (auto p = glued_point(targets, shape->extra.start)) start = *p;
        if (auto p = glued_point(targets, shape->extra.end)) end = *p;
        for (float* v : {&start.first, &start.second, &end.first, &end.second}) *v = base::finite_or_zero(*v);

        // 3. The box spanned by the two ends; the flips record which way it runs.
        const float x = std::fmin(start.first, end.first);
        const float y = std::fmin(start.second, end.second);
        const float w = std::fabs(end.first - start.first);
        const float h = std::fabs(end.second - start.second);
        const bool flip_h = start.first > end.first;
        const bool flip_v = start.second > end.second;

        const bool unchanged = close_enough(x, child.x) && close_enough(y, child.y) &&
                               close_enough(w, shape->w) && close_enough(h, shape->h) &&
                               flip_h == placement.flip_h && flip_v == placement.flip_v &&
                               placement.rot == 0.0f;
        if (unchanged) continue;
        child.x = x;
        child.y = y;
        shape->w = w;
        shape->h = h;
        placement.flip_h = flip_h;
        placement.flip_v = flip_v;
        placement.rot = 0.0f;
        changed = true;
    }
    return changed;
}

}  // namespace quiltavel::doc
