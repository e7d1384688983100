#include "render/internal/band_rasterizer.hpp"

#include <algorithm>

#include <tbb/parallel_for.h>

namespace quiltavel::render::internal {

// Draws `paint` into bands of the image, each on its own canvas, on the
// workers of the shared pool, and joins them into one pixmap. The bands are
// cut from `workers` alone, so the pixels never depend on how many pool
// threads happen to take part.
Pixmap rasterize_in_bands(std::uint32_t width, std::uint32_t height, std::uint32_t workers,
                 const std::function<void(Canvas&)>& paint) {
    Pixmap out = Pixmap::create(width, height);
    const std::uint64_t pixels = std::uint64_t{width} * height;
    const std::uint32_t bands =
        workers <= 1 || pixels < kBandThresholdPixels ? 1 : std::min<std::uint32_t>(workers, height);
    const std::uint32_t band_height = (height + bands - 1) / bands;
    auto draw_band = [&](std::uint32_t band) {
        const std::uint32_t y0 = band * band_height;
        if (y0 >= height) return;
        const std::uint32_t h = std::min(band_height, height - y0);
        Canvas canvas(width, h, 0, y0);
        paint(canvas);
        const auto bytes = canvas.rgba();
        std::copy(bytes.begin(), bytes.end(), out.data.begin() + std::size_t{y0} * width * 4);
    };
    if (bands == 1) {
        draw_band(0);
        return out;
    }
    tbb::parallel_for(std::uint32_t{0}, bands, draw_band);
    return out;
}

}  // namespace quiltavel::render::internal
