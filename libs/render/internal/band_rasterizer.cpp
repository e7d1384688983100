#include "render/internal/band_rasterizer.hpp"

#include <algorithm>
#include <thread>
#include <vector>

namespace quiltavel::render::internal {

// Draws `paint` into bands of the image, each on its own canvas and worker,
// and joins them into one pixmap.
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
    std::vector<std::jthread> threads;
    threads.reserve(bands);
    for (std::uint32_t band = 0; band < bands; ++band) threads.emplace_back(draw_band, band);
    threads.clear();  // joins
    return out;
}

}  // namespace quiltavel::render::internal
