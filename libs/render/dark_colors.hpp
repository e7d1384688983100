#pragma once

// Colour maps of dark pages and the colour a page shows under a point.

#include <array>
#include <optional>

#include "doc/color.hpp"
#include "render/display_items.hpp"

namespace quiltavel::doc {
class Document;
}

namespace quiltavel::render {

// Lightness inverted, then squeezed into dark_level … 255; identity when `dark` is off.
doc::Rgb dark_map_color(const RenderOptions& options, doc::Rgb rgb);
// Shadings behind text map onto 16 … 74; identity when `dark` is off.
doc::Rgb dark_shading_color(const RenderOptions& options, doc::Rgb rgb);
// Text and line colours, made white when they would lack 4.5:1 contrast
// against the painted background; identity when `dark` is off.
doc::Rgb dark_text_color(const RenderOptions& options, doc::Rgb rgb, std::optional<doc::Rgb> background);

// The colour of the flat fills under page point (x, y), page colour included.
doc::Rgb page_color_at(const doc::Document& document, const layout::Page& page, const RenderOptions& options,
                       float x, float y);

// Blends the fills of `items` that cover (x, y) into `accumulator` (0 … 255 floats).
void sample_items_color(const DisplayList& items, float x, float y, bool dark, std::uint8_t level,
                        std::array<float, 3>& accumulator, int depth);

// Non-zero winding test of a point against a path (curves flattened finely).
bool path_contains_nonzero(const BezPath& path, double x, double y);

}  // namespace quiltavel::render
