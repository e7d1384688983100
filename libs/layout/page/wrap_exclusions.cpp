#include "layout/page/wrap_exclusions.hpp"

#include <algorithm>
#include <cmath>

namespace quiltavel::layout {

WrapSide exclusion_side(doc::WrapSide side) {
    switch (side) {
        case doc::WrapSide::Left: return WrapSide::Left;
        case doc::WrapSide::Right: return WrapSide::Right;
        case doc::WrapSide::Largest: return WrapSide::Largest;
        default: return WrapSide::BothSides;
    }
}

std::vector<Exclusion> paragraph_exclusions(std::span<const PageObstacle> obstacles, float origin_x, float origin_y) {
    std::vector<Exclusion> out;
    for (const PageObstacle& o : obstacles) {
        const float bottom = o.rect.y + o.rect.h;
        // Also skips a bottom that is not a number: it reaches nowhere.
        if (!(bottom - origin_y > 0.0f)) continue;
        Exclusion e;
        e.top = o.rect.y - origin_y;
        e.bottom = bottom - origin_y;
        e.left = o.rect.x - origin_x;
        e.right = o.rect.x + o.rect.w - origin_x;
        e.contour = o.contour;
        e.side = exclusion_side(o.side);
        e.top_bottom = o.top_bottom;
        out.push_back(std::move(e));
    }
    return out;
}

std::pair<float, float> next_fit_y(std::span<const Exclusion> exclusions, float y, float h, float left, float right,
                                   float start) {
    float m = start;
    for (const Exclusion& e : exclusions) {
        if (y < e.bottom && e.top < y + h && e.right > left && right > e.left) {
            m = std::isnan(m) ? e.bottom : std::min(m, e.bottom);
        }
    }
    return {m, y};
}

}  // namespace quiltavel::layout
