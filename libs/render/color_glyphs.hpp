#pragma once

// Colour glyphs (embedded bitmaps and layered paint programs), their
// process-wide cache by size bucket, their drawing, and the conversion of
// the page painter's gradient stops.

#include <cstdint>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "fonts/color_glyph.hpp"
#include "render/canvas.hpp"
#include "render/display_items.hpp"

namespace quiltavel::fonts {
class FontFace;
}

namespace quiltavel::render {

struct RasterColorGlyph {
    std::shared_ptr<const Pixmap> image;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // glyph space the image is stretched onto
};

struct PaintedColorGlyph {
    std::vector<fonts::ColorCommand> commands;  // font units, y up
};

using ColorGlyph = std::variant<RasterColorGlyph, PaintedColorGlyph>;
using SharedColorGlyph = std::shared_ptr<const ColorGlyph>;

// The power-of-two size bucket (1 … 4096; 64 for a non-finite size).
std::uint32_t color_glyph_bucket(double size_px);

// The glyph's colour form at the bucket of `size_px`, through the cache when
// `use_cache` is set; null when it has no usable colour form.
SharedColorGlyph color_glyph_cached(const fonts::FontFace& face, std::uint32_t glyph, double size_px, bool use_cache);

// Builds the colour form of a glyph at a size bucket from the face's colour data.
std::optional<ColorGlyph> build_color_glyph(const fonts::FontFace& face, std::uint32_t glyph, std::uint32_t bucket);

// The colour form from already-fetched colour data (validates sizes and data).
std::optional<ColorGlyph> color_glyph_from_data(const fonts::ColorGlyph& data);

struct ForegroundColor {
    float r = 0, g = 0, b = 0, a = 1;
};

// Draws a colour glyph through `transform` (glyph space to pixels); `extent`
// is the face's units per em. Leaves the canvas's layer depth unchanged.
void draw_color_glyph(Canvas& canvas, const ColorGlyph& glyph, const Affine& transform, double extent,
                      ForegroundColor foreground, float opacity);

// A gradient stop as the page painter hands it over.
struct PainterStop {
    float offset = 0;
    std::uint8_t r = 0, g = 0, b = 0;
    float alpha = 1;
};

// Appends one rasteriser stop per painter stop, colours through the text map
// (when `text_background` is set) or the dark map.
void map_gradient_stops(const std::vector<PainterStop>& stops, const RenderOptions& options,
                        std::optional<doc::Rgb> text_background, std::vector<GradientStop>& out);

// Number of entries in the colour-glyph cache (for tests).
std::size_t color_glyph_cache_len();

}  // namespace quiltavel::render
