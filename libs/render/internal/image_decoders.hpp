#pragma once

// Format decoders behind decode_picture: each reads a header or the whole
// image into straight RGBA within the given limits, never throwing or
// aborting on hostile bytes.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace quiltavel::render::internal {

enum class ImageFormat { Png, Jpeg, Gif, Webp, Tiff, Bmp };

struct ImageSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

struct DecodedImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgba;
    bool premultiplied = false;  // libtiff hands out associated alpha
};

std::optional<ImageFormat> sniff_image_format(std::span<const std::uint8_t> bytes);
std::optional<ImageSize> read_image_header(ImageFormat format, std::span<const std::uint8_t> bytes);
// Decodes with each side limited to `max_side` and buffers to `max_bytes`.
std::optional<DecodedImage> decode_image(ImageFormat format, std::span<const std::uint8_t> bytes,
                                         std::uint32_t max_side, std::uint64_t max_bytes);

}  // namespace quiltavel::render::internal
