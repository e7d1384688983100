#pragma once

// Rasterising in horizontal bands, one canvas and one worker thread per band.

#include <cstdint>
#include <functional>

#include "render/canvas.hpp"

namespace quiltavel::render::internal {

// Below this many pixels an image is drawn on the calling thread.
inline constexpr std::uint64_t kBandThresholdPixels = 1'000'000;

// Calls `paint` once per band (each canvas shows its band of the whole
// image) on up to `workers` threads, and joins the bands into one pixmap.
// `paint` must only read shared state.
Pixmap rasterize_in_bands(std::uint32_t width, std::uint32_t height, std::uint32_t workers,
                          const std::function<void(Canvas&)>& paint);

}  // namespace quiltavel::render::internal
