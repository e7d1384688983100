#pragma once

// The types every piece of page rendering shares: the display items the
// layout builds from a page, the appearance options of one rendering, the
// premultiplied RGBA image every rendering ends in, and the page-to-pixel
// transform and culling rectangle handed to the painter.

#include <array>
#include <cstdint>
#include <vector>

#include "doc/color.hpp"
#include "fonts/glyph_outline.hpp"
#include "layout/drawing/drawing_content.hpp"

namespace quiltavel::render {

// The items of a page in drawing order, bottom first (built by
// layout::build_drawing_content).
using DisplayItem = layout::DrawItem;
using DisplayList = layout::DrawList;

// A Bézier path with 64-bit coordinates.
using BezPath = std::vector<fonts::PathElement>;

// The appearance options of one rendering, passed down unchanged.
struct RenderOptions {
    bool dark = false;         // paint as a dark page
    bool darken_text = false;  // thicken the outlines of small opaque text
    doc::Rgb paper{255, 255, 255};
    doc::Rgb mark_color{43, 87, 154};
    std::uint8_t dark_level = 51;  // the darkest grey a dark page shows

    bool operator==(const RenderOptions&) const = default;
};

// The options of a page exported as PNG.
inline RenderOptions export_render_options() { return RenderOptions{}; }

// Premultiplied RGBA, 8 bits a channel, rows top to bottom without gaps;
// exactly width × height × 4 bytes.
struct Pixmap {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> data;

    // A transparent black pixmap of the given size.
    static Pixmap create(std::uint32_t width, std::uint32_t height) {
        return Pixmap{width, height, std::vector<std::uint8_t>(std::size_t{width} * height * 4, 0)};
    }
    bool operator==(const Pixmap&) const = default;
};

// (x, y) -> (a·x + c·y + e, b·x + d·y + f).
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    static Affine translate(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static Affine scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Affine rotate(double radians);
    // this × other: `other` applies first.
    Affine then(const Affine& other) const;
    std::array<double, 2> apply(double x, double y) const { return {a * x + c * y + e, b * x + d * y + f}; }
    double determinant() const { return a * d - b * c; }
    bool finite() const;
    // The inverse, or identity when the map is singular.
    Affine inverse() const;
    bool operator==(const Affine&) const = default;
};

// A rectangle (x0, y0, x1, y1) in page units; items wholly outside it may be skipped.
struct CullRect {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool operator==(const CullRect&) const = default;
};

// The bounding box of the four corners of `rect` mapped through `map`.
CullRect map_rect_bounds(const Affine& map, const CullRect& rect);

}  // namespace quiltavel::render
