#pragma once

// Rasterising in horizontal bands, one canvas per band, the bands drawn by the
// workers of a shared thread pool.

#include <cstdint>
#include <functional>

#include "render/canvas.hpp"

namespace quiltavel::render::internal {

// Below this many pixels an image is drawn on the calling thread.
inline constexpr std::uint64_t kBandThresholdPixels = 1'000'000;

// Calls `paint` once per band (each canvas shows its band of the whole
// image), cutting the image into up to `workers` bands drawn in parallel,
// and joins the bands into one pixmap.
// `paint` must only read shared state.
Pixmap rasterize_in_bands(std::uint32_t width, std::uint32_t height, std::uint32_t workers,
                          const std::function<void(Canvas&)>& paint);

}  // namespace quiltavel::render::internal
