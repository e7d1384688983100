#pragma once

// Entry points of the page rasteriser: a laid-out page, a list of items or a
// line of sample text into a premultiplied RGBA pixmap.

#include <cstdint>
#include <string_view>
#include <utility>

#include "render/display_items.hpp"

namespace quiltavel::doc {
class Document;
}
namespace quiltavel::fonts {
class FontFace;
}

namespace quiltavel::render {

inline constexpr std::uint32_t kMaxPixmapSide = 16'000;
inline constexpr std::uint64_t kMaxPixmapPixels = 100'000'000;

// Sides clamped to 1 … 16,000, then shrunk to at most 100,000,000 pixels.
std::pair<std::uint32_t, std::uint32_t> fit_pixmap_size(std::uint32_t width, std::uint32_t height);

// One fewer than the processors, at most 8 (1 on one processor, 2 when unknown).
std::uint32_t render_worker_count();

// The page (colour, page picture, watermark, items) at the requested size
// through `transform` (points to pixels); the size may be fitted smaller.
Pixmap render_page(const doc::Document& document, const layout::Page& page, std::uint32_t width,
                   std::uint32_t height, const Affine& transform, const RenderOptions& options);

// The whole page at `scale` pixels per point (bad scales become 1).
Pixmap render_page_at_scale(const doc::Document& document, const layout::Page& page, float scale,
                            const RenderOptions& options);

// `items` inside the page region (x, y, w, h) over a transparent background.
Pixmap render_preview(const doc::Document& document, const DisplayList& items, float x, float y, float w, float h,
                      float scale, const RenderOptions& options);

// One line of text in `face`, black on white, cut after the box width.
Pixmap render_text_sample(const fonts::FontFace& face, std::string_view text, float size, float box_width,
                          float box_height, float inset, float scale);

}  // namespace quiltavel::render
