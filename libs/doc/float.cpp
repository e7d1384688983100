#include "doc/float.hpp"
#include "base/numeric.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quiltavel::doc {

namespace {

// Effects never reach further than 22 inches.
constexpr float kMaxEffectExtent = 1584.0f;
constexpr float kMaxRotatedSide = 4000.0f;


}  // namespace

std::array<float, 4> Float::effect_extents() const {
    std::array<float, 4> out{};
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = std::clamp(base::finite_or_zero(effect[i]), 0.0f, kMaxEffectExtent);
    return out;
}

std::pair<float, float> Float::rotation_overhang(float w, float h) const {
    float degrees = 0.0f;
    if (std::isfinite(rot)) {
        degrees = std::fmod(rot, 360.0f);
        if (degrees < 0.0f) degrees += 360.0f;
    }
    const float width = std::clamp(base::finite_or_zero(w), 0.0f, kMaxRotatedSide);
    const float height = std::clamp(base::finite_or_zero(h), 0.0f, kMaxRotatedSide);
    const float theta = degrees * (std::numbers::pi_v<float> / 180.0f);
    const float c = std::fabs(std::cos(theta));
    const float s = std::fabs(std::sin(theta));
    return {(width * c + height * s - width) / 2.0f, (width * s + height * c - height) / 2.0f};
}

bool operator==(const Float& a, const Float& b) {
    const bool same_polygon = (!a.wrap_polygon || !b.wrap_polygon)
                                  ? (!a.wrap_polygon && !b.wrap_polygon)
                                  : *a.wrap_polygon == *b.wrap_polygon;
    return a.wrap == b.wrap && a.wrap_text == b.wrap_text && a.h_rel == b.h_rel && a.v_rel == b.v_rel && a.x == b.x &&
           a.y == b.y && a.h_align == b.h_align && a.v_align == b.v_align && a.dist == b.dist &&
           a.dist_top == b.dist_top && a.dist_bottom == b.dist_bottom && a.effect == b.effect && a.rot == b.rot &&
           a.flip_h == b.flip_h && a.flip_v == b.flip_v && same_polygon && a.alt == b.alt && a.hidden == b.hidden &&
           a.outside_cell == b.outside_cell;
}

}  // namespace quiltavel::doc
