#include "layout/math/math_boxes.hpp"

#include <algorithm>
#include <cmath>

#include "fonts/font_face.hpp"

namespace quiltavel::layout::math {

double MathEnv::units_per_em() const {
    return font.face != nullptr ? std::max(font.face->units_per_em(), 1.0) : 1000.0;
}

float MathEnv::constant(std::size_t index, float scale, float fallback_em) const {
    const float em = size * scale;
    if (font.table && index < font.table->constants.size()) {
        const float v = static_cast<float>(font.table->constants[index] / units_per_em()) * em;
        if (std::isfinite(v)) {
            return v;
        }
    }
    return fallback_em * em;
}

void place_box(const MathBox& inner, float dx, float dy, MathBox& into) {
    for (const MathItem& item : inner.items) {
        MathItem moved = item;
        std::visit(
            [&](auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, MathItem::Glyphs>) {
                    for (auto& g : v.glyphs) {
                        g.x += dx;
                        g.y += dy;
                    }
                } else if constexpr (std::is_same_v<V, MathItem::Rect>) {
                    v.x += dx;
                    v.y += dy;
                } else if constexpr (std::is_same_v<V, MathItem::Line>) {
                    v.x0 += dx;
                    v.x1 += dx;
                    v.y0 += dy;
                    v.y1 += dy;
                }
            },
            moved.value);
        into.items.push_back(std::move(moved));
    }
}

void cover_box(const MathBox& inner, float dy, MathBox& into) {
    into.ascent = std::max(into.ascent, inner.ascent + dy);
    into.descent = std::max(into.descent, inner.descent - dy);
}

}  // namespace quiltavel::layout::math
