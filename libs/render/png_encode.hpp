#pragma once

// PNG files of rendered pixmaps.

#include <cstdint>
#include <vector>

#include "render/display_items.hpp"

namespace quiltavel::render {

// An 8-bit PNG of the pixmap: RGB when every pixel is opaque, else RGBA with
// the alpha un-premultiplied; a short pixel buffer is padded with transparent
// pixels. Empty (and logged) on failure.
std::vector<std::uint8_t> encode_png(const Pixmap& pixmap);

}  // namespace quiltavel::render
