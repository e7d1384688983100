#include "layout/image/raster_decode.hpp"

#include <png.h>
#include <webp/decode.h>

namespace quiltavel::layout {
namespace {

bool raster_within_limits(const RasterHeader& header, const RasterLimits& limits) {
    return header.width >= 1 && header.height >= 1 && header.width <= limits.max_width &&
           header.height <= limits.max_height &&
           std::uint64_t{header.width} * header.height * 4 <= limits.max_bytes &&
           (header.has_alpha || !limits.alpha_only);
}

}  // namespace

// libpng's simplified interface reports errors through the image record, so
// no longjmp crosses this code.
std::optional<RasterHeader> read_png_header(std::span<const std::uint8_t> bytes) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return std::nullopt;
    const RasterHeader header{image.width, image.height, (image.format & PNG_FORMAT_FLAG_ALPHA) != 0};
    png_image_free(&image);
    return header;
}

std::optional<RgbaPixels> decode_png(std::span<const std::uint8_t> bytes, const RasterLimits& limits) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return std::nullopt;
    const RasterHeader header{image.width, image.height, (image.format & PNG_FORMAT_FLAG_ALPHA) != 0};
    if (!raster_within_limits(header, limits)) {
        png_image_free(&image);
        return std::nullopt;
    }
    image.format = PNG_FORMAT_RGBA;
    RgbaPixels out{image.width, image.height, {}};
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    return out;
}

std::optional<RasterHeader> read_webp_header(std::span<const std::uint8_t> bytes) {
    WebPBitstreamFeatures features;
    if (WebPGetFeatures(bytes.data(), bytes.size(), &features) != VP8_STATUS_OK) return std::nullopt;
    if (features.width < 0 || features.height < 0) return std::nullopt;
    return RasterHeader{static_cast<std::uint32_t>(features.width), static_cast<std::uint32_t>(features.height),
                        features.has_alpha != 0};
}

std::optional<RgbaPixels> decode_webp(std::span<const std::uint8_t> bytes, const RasterLimits& limits) {
    const auto header = read_webp_header(bytes);
    if (!header || !raster_within_limits(*header, limits)) return std::nullopt;
    RgbaPixels out{header->width, header->height, {}};
    out.rgba.resize(std::size_t{out.width} * out.height * 4);
    if (!WebPDecodeRGBAInto(bytes.data(), bytes.size(), out.rgba.data(), out.rgba.size(),
                            static_cast<int>(out.width * 4))) {
        return std::nullopt;
    }
    return out;
}

}  // namespace quiltavel::layout
