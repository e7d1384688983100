#pragma once

// The paint layers of text drawn with effects (WordArt fills and outlines,
// shadows, glows, reflections): one outline path painted as a stack of
// filled and stroked layers, lowest first.

#include <cstdint>
#include <utility>
#include <variant>
#include <vector>

#include "doc/color.hpp"
#include "doc/text_effects.hpp"
#include "fonts/glyph_outline.hpp"

namespace quiltavel::layout {

struct EffectStop {
    float offset = 0.0f;  // 0 … 1 along the gradient
    doc::Rgb color;
    float alpha = 1.0f;

    bool operator==(const EffectStop&) const = default;
};

struct EffectSolid {
    float alpha = 1.0f;
    doc::Rgb color;

    bool operator==(const EffectSolid&) const = default;
};

struct EffectGradient {
    std::vector<EffectStop> stops;
    std::pair<float, float> start;
    std::pair<float, float> end;

    bool operator==(const EffectGradient&) const = default;
};

// One paint layer: the path filled (stroke 0) or stroked (stroke 1, `width`).
// Primary layers show the text itself (fill and outline); the others are effects.
struct EffectLayer {
    std::vector<fonts::PathElement> path;
    std::variant<EffectSolid, EffectGradient> paint;
    std::uint8_t stroke = 0;
    float width = 0.0f;
    std::uint8_t primary = 0;

    bool operator==(const EffectLayer&) const = default;
};

// The layers of `path` painted with `effects` in the run colour at `opacity`:
// reflection, shadow, glow, fill, outline; none for an empty path or one
// without finite bounds.
std::vector<EffectLayer> text_effect_layers(const std::vector<fonts::PathElement>& path,
                                            const doc::TextEffects& effects, doc::Rgb run_color, float opacity);

// The (spread, alpha) steps of stacked strokes that approximate a soft edge
// of `spread` whose coverage grows evenly to `alpha`.
std::vector<std::pair<float, float>> blur_steps(float spread, float alpha);

}  // namespace quiltavel::layout
