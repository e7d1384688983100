#pragma once

// A played metafile drawn into a pixmap of a given size, for callers that
// want pixels rather than vector items (thumbnails, previews, checks).

#include <cstdint>
#include <expected>
#include <span>
#include <vector>

#include "metafile/picture.hpp"

namespace quiltavel::metafile {

inline constexpr std::uint32_t kMaxRasterSide = 32'767;
inline constexpr std::uint64_t kMaxRasterPixels = 67'108'864;

// Premultiplied RGBA, 8 bits a channel, rows from top to bottom.
struct RgbaPixmap {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> pixels;
};

enum class RasterizeError {
  UnknownFormat,  // as MetafileError
  BadHeader,
  NoRecords,
  BadTargetSize,  // a side of 0 or above 32,767, or more than 64 Mi pixels
  EmptyPicture,   // the picture has no positive natural size to scale from
};

// Draws the picture stretched over the whole pixmap on a transparent ground,
// the way the page painter draws metafiles: strokes at least one pixel wide,
// round joins and caps, images with bilinear sampling.
[[nodiscard]] std::expected<RgbaPixmap, RasterizeError> rasterize_picture(const PlayedPicture& picture,
                                                                          std::uint32_t width,
                                                                          std::uint32_t height);

// Plays the bytes and draws them as `rasterize_picture` does.
[[nodiscard]] std::expected<RgbaPixmap, RasterizeError> rasterize_metafile(std::span<const std::uint8_t> bytes,
                                                                           std::uint32_t width,
                                                                           std::uint32_t height);

}  // namespace quiltavel::metafile
