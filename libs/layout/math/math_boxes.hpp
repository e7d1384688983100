#pragma once

// The working boxes of equation layout: a box is a width, an ascent and a
// descent with the items drawn in it, in equation coordinates (origin at the
// left end of the baseline, y up).

#include <cstdint>
#include <vector>

#include "doc/color.hpp"
#include "fonts/math_font.hpp"
#include "layout/math/math_layout.hpp"

namespace quiltavel::layout::math {

struct MathBox {
    float width = 0;
    float ascent = 0;
    float descent = 0;
    std::vector<MathItem> items;
};

// What every node of one equation shares while it is laid out.
struct MathEnv {
    fonts::MathFont font;
    float size = 11.0f;  // points at script level 0
    doc::Rgb color;
    bool display = false;

    // The face's units per em, at least 1.
    double units_per_em() const;
    // A MATH constant (by its index among the value records) in points at
    // `scale`; `fallback_em` ems when the face has no table.
    float constant(std::size_t index, float scale, float fallback_em) const;
};

// Appends the items of `inner` to `into`, moved by (dx, dy).
void place_box(const MathBox& inner, float dx, float dy, MathBox& into);

// Grows `into` so that `inner` placed at (dx, dy) lies inside it vertically.
void cover_box(const MathBox& inner, float dy, MathBox& into);

}  // namespace quiltavel::layout::math
