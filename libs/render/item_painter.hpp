#pragma once

// The page item painter: draws one display item, with the dark-page colour
// rules, onto a canvas through a page-to-pixel transform.

#include <utility>
#include <vector>

#include "render/canvas.hpp"
#include "render/display_items.hpp"

namespace quiltavel::doc {
class Document;
}

namespace quiltavel::render {

// Draws `item` (and its children); every layer pushed is popped again.
void draw_display_list(Canvas& canvas, const doc::Document& document, const DisplayItem& item,
                       const Affine& transform, const CullRect& cull, const RenderOptions& options);

// The wave of a wavy line: quadratic arcs of length 2A alternating sides,
// over at most the first 20,000 units; empty for a degenerate line.
BezPath wave_path(double x0, double y0, double x1, double y1, double amplitude);

// The effect ramp from a to b with opacity alpha: (inset, alpha) steps.
std::vector<std::pair<float, float>> effect_ramp(float a, float b, float alpha);

// A float alpha clamped to 0 … 1 and cut down to whole steps of 1/255.
float quantize_alpha(float alpha);

// Whether the rectangle meets the cull rectangle (edges included).
bool rect_visible(float x, float y, float w, float h, const CullRect& cull);

// The transform that paints an outline of the glyph cache (font units, y up)
// given the glyph's space `glyph_space` (font units, y down, origin on the
// baseline at the pen) to pixels: the outline is flipped across its baseline.
inline Affine cached_outline_transform(const Affine& glyph_space) { return glyph_space.then(Affine::scale(1, -1)); }

// Drawing of the text kinds and of pictures, called from draw_display_list.
void draw_glyphs(Canvas& canvas, const layout::DrawItem::Glyphs& run, const Affine& transform, const CullRect& cull,
                 const RenderOptions& options);
void draw_mark(Canvas& canvas, const layout::DrawItem::Mark& mark, const Affine& transform,
               const RenderOptions& options);
void draw_label(Canvas& canvas, const layout::DrawItem::Label& label, const Affine& transform,
                const RenderOptions& options);
void draw_image(Canvas& canvas, const doc::Document& document, const layout::DrawItem::Image& image,
                const Affine& transform, const CullRect& cull, const RenderOptions& options);

}  // namespace quiltavel::render
