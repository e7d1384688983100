#include "render/png_encode.hpp"

#include <png.h>

#include <algorithm>

#include "base/log.hpp"

namespace quiltavel::render {

std::vector<std::uint8_t> encode_png(const Pixmap& pixmap) {
    std::vector<std::uint8_t> pixels = pixmap.data;
    for (std::size_t i = 0; i + 4 <= pixels.size(); i += 4) {
        const unsigned a = pixels[i + 3];
        if (a == 0 || a == 255) continue;
        for (int c = 0; c < 3; ++c) pixels[i + c] = static_cast<std::uint8_t>(std::min((pixels[i + c] * 255u + a / 2) / a, 255u));
    }
    const std::uint64_t count = std::uint64_t{pixmap.width} * pixmap.height;
    if (count >= (std::uint64_t{1} << 62)) {
        QLOG_ERROR("quiltavel_render", "PNG encode: size {}×{} overflows", pixmap.width, pixmap.height);
        return {};
    }
    const std::size_t n = static_cast<std::size_t>(count * 4);
    pixels.resize(n, 0);
    // An opaque page needs no alpha channel: a quarter fewer bytes to compress.
    bool opaque = true;
    for (std::size_t i = 3; i < n && opaque; i += 4) opaque = pixels[i] == 255;
    if (opaque) {
        std::size_t to = 0;
        for (std::size_t from = 0; from < n; from += 4, to += 3) {
            pixels[to] = pixels[from];
            pixels[to + 1] = pixels[from + 1];
            pixels[to + 2] = pixels[from + 2];
        }
        pixels.resize(to);
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = pixmap.width;
    image.height = pixmap.height;
    image.format = opaque ? PNG_FORMAT_RGB : PNG_FORMAT_RGBA;
    // Compressed once into a buffer guessed large enough; only a page that
    // does not fit is compressed a second time, into a buffer of the size
    // the first attempt reported.
    std::vector<std::uint8_t> out(pixels.size() / 2 + 4096);
    png_alloc_size_t size = out.size();
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr)) {
        if (size <= out.size()) {
            QLOG_ERROR("quiltavel_render", "PNG encode: {}", image.message);
            png_image_free(&image);
            return {};
        }
        out.resize(size);
        png_image_free(&image);
        image = png_image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = pixmap.width;
        image.height = pixmap.height;
        image.format = opaque ? PNG_FORMAT_RGB : PNG_FORMAT_RGBA;
        if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr)) {
            QLOG_ERROR("quiltavel_render", "PNG encode: {}", image.message);
            png_image_free(&image);
            return {};
        }
    }
    out.resize(size);
    return out;
}

}  // namespace quiltavel::render
