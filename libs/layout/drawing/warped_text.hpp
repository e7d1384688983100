#pragma once

// WordArt: the text of a warped text box drawn as outlines bent into the
// box along an envelope (waves, inflations, chevrons, slants, triangles) or
// an arc (arch up, arch down, circle).

#include <optional>
#include <variant>

#include "doc/text_effects.hpp"
#include "layout/drawing/drawing_content.hpp"
#include "layout/drawing/item_filters.hpp"

namespace quiltavel::layout {

// The upper and lower edge of the text (fractions of the box height, 0 at
// the top) at position t across the box for amount a.
using EnvelopeFunction = std::pair<float, float> (*)(float t, float a);

struct TextWarpGeometry {
    struct Envelope {
        Rect box;
        float amount = 0.0f;
        EnvelopeFunction envelope = nullptr;
    };
    struct Arc {
        Rect box;
        bool up = true;
        float start = 0.0f;  // radians
        float sweep = 0.0f;  // radians
        float band = 0.0f;
    };
    std::variant<Envelope, Arc> value;
};

// The geometry of `warp` in `box` for text of height/width `ratio`; none for
// a preset without a warp here or a box of 0.5 pt or less.
std::optional<TextWarpGeometry> text_warp_geometry(const doc::TextWarp& warp, const Rect& box, float ratio);

// The page point of the normalised point (u, v) of the warped text.
Point warp_map(const TextWarpGeometry& geometry, float u, float v);

// Appends the lines of one warped story (its Lines items, in order) bent
// into the box; the plain lines when nothing can be bent.
void draw_warped_text(const doc::Document& document, const std::vector<const PageItem*>& lines,
                      const WarpedTextBox& box, const DrawOptions& options, float opacity, DrawList& out);

}  // namespace quiltavel::layout
