#pragma once

// The one PNG and WebP decoding path: layout traces picture outlines with it,
// the renderer draws pictures and colour glyphs with it. Hostile bytes give
// none; nothing throws or aborts.

#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <vector>

namespace quiltavel::layout {

// Pixels of a decoded picture: 8-bit straight RGBA, rows top to bottom.
struct RgbaPixels {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgba;
};

// What a picture's header says before any pixel is decoded.
struct RasterHeader {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool has_alpha = false;
};

// The pictures a decode accepts; others are refused before their pixels are
// decoded. An empty side is always refused.
struct RasterLimits {
    std::uint32_t max_width = std::numeric_limits<std::uint32_t>::max();
    std::uint32_t max_height = std::numeric_limits<std::uint32_t>::max();
    std::uint64_t max_bytes = std::numeric_limits<std::uint64_t>::max();  // of the RGBA buffer
    bool alpha_only = false;  // refuse pictures without an alpha channel
};

// The header of PNG bytes; none when they are no readable PNG.
std::optional<RasterHeader> read_png_header(std::span<const std::uint8_t> bytes);
// The pixels of PNG bytes within `limits`; none when refused or undecodable.
std::optional<RgbaPixels> decode_png(std::span<const std::uint8_t> bytes, const RasterLimits& limits);

// The header of WebP bytes; none when they are no readable WebP.
std::optional<RasterHeader> read_webp_header(std::span<const std::uint8_t> bytes);
// The pixels of WebP bytes within `limits`; none when refused or undecodable.
std::optional<RgbaPixels> decode_webp(std::span<const std::uint8_t> bytes, const RasterLimits& limits);

}  // namespace quiltavel::layout
