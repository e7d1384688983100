#pragma once

// Decoding of device-independent bitmaps (the bitmaps inside metafiles) into
// straight-alpha RGBA pixels, and the effect of a bitmap record's raster
// operation or alpha blend on them.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <variant>
#include <vector>

namespace quiltavel::metafile {

inline constexpr std::uint64_t kMaxDibPixels = 40'000'000;

// Raster-operation codes the bitmap records give meaning to.
inline constexpr std::uint32_t kRopSrcCopy = 0xCC0020;
inline constexpr std::uint32_t kRopSrcPaint = 0xEE0086;
inline constexpr std::uint32_t kRopSrcInvert = 0x660046;
inline constexpr std::uint32_t kRopSrcAnd = 0x8800C6;
inline constexpr std::uint32_t kRopWhiteness = 0xFF0062;
inline constexpr std::uint32_t kRopBlackness = 0x000042;
inline constexpr std::uint32_t kRopPatCopy = 0xF00021;

// The part of the bitmap a record copies, in bitmap pixels; a width or height
// below 1 stands for the whole bitmap.
struct SourceRect {
  std::int64_t x = 0, y = 0, width = 0, height = 0;
};

// Where the source area goes, in logical units.
struct DestRect {
  double x = 0, y = 0, width = 0, height = 0;
};

struct DibImage {
  std::vector<std::uint8_t> pixels;  // straight RGBA, rows top to bottom
  std::uint32_t pixel_width = 0;
  std::uint32_t pixel_height = 0;
  double x = 0, y = 0, width = 0, height = 0;  // logical units, after clipping
};

struct AlphaBlend {
  std::uint8_t constant_alpha = 255;
  bool per_pixel_alpha = false;
};
struct RasterOp {
  std::uint32_t code = kRopSrcCopy;
};
using BlendMode = std::variant<AlphaBlend, RasterOp>;

// The validated header of a DIB: what the pixel decoding needs to know.
struct DibHeader {
  std::uint32_t header_size = 0;
  std::int32_t width = 0;
  std::int64_t rows = 0;
  bool top_down = false;
  std::uint16_t bits_per_pixel = 0;
  std::uint32_t red_mask = 0, green_mask = 0, blue_mask = 0;
  std::uint32_t mask_bytes = 0;    // masks stored after a 40-byte header
  std::uint32_t table_entries = 0;  // colour-table entries
  // Header, masks and colour table: the length of the info bytes.
  std::uint64_t info_length() const { return std::uint64_t{header_size} + mask_bytes + 4ull * table_entries; }
};

// Validates the header, masks and colour-table size of the info bytes; none
// when the bitmap is not one this decoder reads or the info bytes are short.
std::optional<DibHeader> read_dib_header(std::span<const std::uint8_t> info);

// Decodes the clipped source area of a DIB; none on any failure (bad header,
// unsupported compression, too many pixels, short bits, empty source area).
std::optional<DibImage> decode_dib(std::span<const std::uint8_t> info, std::span<const std::uint8_t> bits,
                                   bool use_alpha, SourceRect source, DestRect dest);

// Applies the alpha blend or the transparency a raster operation implies.
void apply_blend(DibImage& image, const BlendMode& mode);

}  // namespace quiltavel::metafile
