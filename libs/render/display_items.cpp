#include "render/display_items.hpp"

#include <algorithm>
#include <cmath>

namespace quiltavel::render {

Affine Affine::rotate(double radians) {
    const double cs = std::cos(radians);
    const double sn = std::sin(radians);
    return {cs, sn, -sn, cs, 0, 0};
}

Affine Affine::then(const Affine& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.e + c * o.f + e, b * o.e + d * o.f + f};
}

bool Affine::finite() const {
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d) && std::isfinite(e) &&
           std::isfinite(f);
}

Affine Affine::inverse() const {
    const double det = determinant();
    if (!std::isfinite(det) || det == 0.0) return {};
    const double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * e + ic * f), -(ib * e + id * f)};
}

CullRect map_rect_bounds(const Affine& map, const CullRect& r) {
    const std::array<std::array<double, 2>, 4> pts{map.apply(r.x0, r.y0), map.apply(r.x1, r.y0),
                                                   map.apply(r.x0, r.y1), map.apply(r.x1, r.y1)};
    CullRect out{pts[0][0], pts[0][1], pts[0][0], pts[0][1]};
    for (const auto& p : pts) {
        out.x0 = std::min(out.x0, p[0]);
        out.y0 = std::min(out.y0, p[1]);
        out.x1 = std::max(out.x1, p[0]);
        out.y1 = std::max(out.y1, p[1]);
    }
    return out;
}

}  // namespace quiltavel::render
