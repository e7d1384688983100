#pragma once

// Encoders that make small pictures inside tests, so that no picture file is
// needed as a fixture.

#include <cstddef>
#include <cstdint>
#include <vector>

#include <png.h>
#include <webp/encode.h>

#include <gtest/gtest.h>

#include "layout/image/raster_decode.hpp"

namespace quiltavel::layout::testing {

// PNG bytes of the pixels, as RGBA or, without `keep_alpha`, as RGB.
inline std::vector<std::uint8_t> encode_png_for_test(const RgbaPixels& p, bool keep_alpha) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = p.width;
    image.height = p.height;
    image.format = keep_alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    std::vector<std::uint8_t> source;
    source.reserve(p.rgba.size());
    for (std::size_t i = 0; i + 3 < p.rgba.size(); i += 4) {
        source.insert(source.end(), {p.rgba[i], p.rgba[i + 1], p.rgba[i + 2]});
        if (keep_alpha) source.push_back(p.rgba[i + 3]);
    }
    png_alloc_size_t size = 0;
    EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, source.data(), 0, nullptr));
    std::vector<std::uint8_t> out(size);
    EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, source.data(), 0, nullptr));
    out.resize(size);
    return out;
}

// Lossless WebP bytes of the pixels, alpha included.
inline std::vector<std::uint8_t> encode_webp_for_test(const RgbaPixels& p) {
    std::uint8_t* data = nullptr;
    const std::size_t size = WebPEncodeLosslessRGBA(p.rgba.data(), static_cast<int>(p.width),
                                                    static_cast<int>(p.height), static_cast<int>(p.width * 4), &data);
    EXPECT_GT(size, 0u);
    std::vector<std::uint8_t> out(data, data + size);
    WebPFree(data);
    return out;
}

}  // namespace quiltavel::layout::testing
