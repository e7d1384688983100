#include "metafile/dib.hpp"

#include <algorithm>
#include <bit>
#include <limits>

#include "metafile/internal/le_bytes.hpp"

namespace quiltavel::metafile {

using internal::fits;
using internal::i32_at;
using internal::u16_at;
using internal::u32_at;

namespace {

std::int64_t sat_add(std::int64_t a, std::int64_t b) {
  std::int64_t r = 0;
  if (__builtin_add_overflow(a, b, &r)) return b > 0 ? std::numeric_limits<std::int64_t>::max()
                                                     : std::numeric_limits<std::int64_t>::min();
  return r;
}

std::int64_t sat_sub(std::int64_t a, std::int64_t b) {
  std::int64_t r = 0;
  if (__builtin_sub_overflow(a, b, &r)) return b < 0 ? std::numeric_limits<std::int64_t>::max()
                                                     : std::numeric_limits<std::int64_t>::min();
  return r;
}

// One channel of a masked pixel value scaled to 0 … 255.
std::uint8_t masked_channel(std::uint32_t value, std::uint32_t mask) {
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const std::uint64_t max = mask >> shift;
  const std::uint64_t v = (value & mask) >> shift;
  return static_cast<std::uint8_t>((v * 255 + max / 2) / max);
}

struct Table {
  std::span<const std::uint8_t> entries;  // 4 bytes each: blue, green, red, reserved

  void write(std::uint32_t index, std::uint8_t* out) const {
    if (std::uint64_t{index} * 4 + 4 > entries.size()) {
      out[0] = out[1] = out[2] = 0;
    } else {
      out[0] = entries[index * 4 + 2];
      out[1] = entries[index * 4 + 1];
      out[2] = entries[index * 4];
    }
    out[3] = 255;
  }
};

}  // namespace

std::optional<DibHeader> read_dib_header(std::span<const std::uint8_t> info) {
  if (info.size() < 36) return std::nullopt;
  DibHeader h;
  h.header_size = u32_at(info, 0);
  h.width = i32_at(info, 4);
  const std::int32_t height = i32_at(info, 8);
  h.bits_per_pixel = u16_at(info, 14);
  const std::uint32_t compression = u32_at(info, 16);
  const std::uint32_t colours_used = u32_at(info, 32);
  if (h.header_size < 40 || h.width <= 0 || height == 0) return std::nullopt;
  switch (h.bits_per_pixel) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
      break;
    default:
      return std::nullopt;
  }
  if (compression == 0) {
    if (h.bits_per_pixel == 16) {
      h.red_mask = 0x7C00, h.green_mask = 0x03E0, h.blue_mask = 0x001F;
    } else {
      h.red_mask = 0xFF0000, h.green_mask = 0xFF00, h.blue_mask = 0xFF;
    }
  } else if (compression == 3) {
    if (info.size() < 52) return std::nullopt;
    // A 40-byte header keeps its masks after it; longer headers hold them.
    h.red_mask = u32_at(info, 40), h.green_mask = u32_at(info, 44), h.blue_mask = u32_at(info, 48);
    if (h.header_size == 40) h.mask_bytes = 12;
  } else {
    return std::nullopt;
  }

  h.top_down = height < 0;
  h.rows = height < 0 ? -static_cast<std::int64_t>(height) : height;
  const std::uint64_t pixels = static_cast<std::uint64_t>(h.width) * static_cast<std::uint64_t>(h.rows);
  if (pixels < 1 || pixels > kMaxDibPixels) return std::nullopt;

  if (h.bits_per_pixel > 8) {
    h.table_entries = std::min<std::uint32_t>(colours_used, 256);
  } else {
    const std::uint32_t full = 1u << h.bits_per_pixel;
    h.table_entries = colours_used >= 1 && colours_used <= full ? colours_used : full;
  }
  if (info.size() < h.info_length()) return std::nullopt;
  return h;
}

std::optional<DibImage> decode_dib(std::span<const std::uint8_t> info, std::span<const std::uint8_t> bits,
                                   bool use_alpha, SourceRect source, DestRect dest) {
  const std::optional<DibHeader> header = read_dib_header(info);
  if (!header) return std::nullopt;
  const DibHeader& h = *header;
  const std::uint64_t stride = ((static_cast<std::uint64_t>(h.width) * h.bits_per_pixel + 31) / 8) & ~std::uint64_t{3};
  if (bits.size() / stride < static_cast<std::uint64_t>(h.rows)) return std::nullopt;

  // 1. The source area, clipped to the bitmap.
  if (source.width < 1 || source.height < 1) source = SourceRect{0, 0, h.width, h.rows};
  const std::int64_t source_top = h.top_down ? source.y : sat_sub(sat_sub(h.rows, source.y), source.height);
  const std::int64_t col0 = std::max<std::int64_t>(source.x, 0);
  const std::int64_t col1 = std::min<std::int64_t>(h.width, sat_add(source.x, source.width));
  const std::int64_t row0 = std::max<std::int64_t>(source_top, 0);
  const std::int64_t row1 = std::min<std::int64_t>(h.rows, sat_add(source_top, source.height));
  if (col1 <= col0 || row1 <= row0) return std::nullopt;
  const auto out_width = static_cast<std::uint32_t>(col1 - col0);
  const auto out_height = static_cast<std::uint32_t>(row1 - row0);

  // 2. The pixels, row by row from the top of the area.
  const Table table{info.subspan(std::size_t{h.header_size} + h.mask_bytes, std::size_t{h.table_entries} * 4)};
  const std::uint64_t last_byte = (static_cast<std::uint64_t>(col1) * h.bits_per_pixel + 7) / 8;
  DibImage image;
  image.pixel_width = out_width;
  image.pixel_height = out_height;
  image.pixels.resize(std::size_t{out_width} * out_height * 4);
  std::uint8_t* out = image.pixels.data();
  for (std::int64_t r = 0; r < row1 - row0; ++r) {
    const std::int64_t row = h.top_down ? row0 + r : h.rows - row0 - r - 1;
    const std::uint64_t row_offset = stride * static_cast<std::uint64_t>(row);
    if (!fits(bits, row_offset, last_byte)) return std::nullopt;
    const std::uint8_t* src = bits.data() + row_offset;
    for (std::int64_t c = col0; c < col1; ++c, out += 4) {
      switch (h.bits_per_pixel) {
        case 1:
          table.write((src[c / 8] >> (7 - c % 8)) & 1, out);
          break;
        case 4:
          table.write(c % 2 == 0 ? src[c / 2] >> 4 : src[c / 2] & 0xF, out);
          break;
        case 8:
          table.write(src[c], out);
          break;
        case 16: {
          const std::uint32_t v = src[c * 2] | (src[c * 2 + 1] << 8);
          out[0] = masked_channel(v, h.red_mask);
          out[1] = masked_channel(v, h.green_mask);
          out[2] = masked_channel(v, h.blue_mask);
          out[3] = 255;
          break;
        }
        case 24:
          out[0] = src[c * 3 + 2];
          out[1] = src[c * 3 + 1];
          out[2] = src[c * 3];
          out[3] = 255;
          break;
        default: {
          const std::uint8_t* p = src + c * 4;
          const std::uint32_t v = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
          out[0] = masked_channel(v, h.red_mask);
          out[1] = masked_channel(v, h.green_mask);
          out[2] = masked_channel(v, h.blue_mask);
          out[3] = use_alpha ? p[3] : 255;
          break;
        }
      }
    }
  }

  // 3. The destination of the clipped area, at the record's scale.
  const double scale_x = dest.width / static_cast<double>(source.width);
  const double scale_y = dest.height / static_cast<double>(source.height);
  image.x = dest.x + (static_cast<double>(col0) - static_cast<double>(source.x)) * scale_x;
  image.y = dest.y + (static_cast<double>(row0) - static_cast<double>(source_top)) * scale_y;
  image.width = out_width * scale_x;
  image.height = out_height * scale_y;
  return image;
}

void apply_blend(DibImage& image, const BlendMode& mode) {
  std::vector<std::uint8_t>& px = image.pixels;
  if (const auto* blend = std::get_if<AlphaBlend>(&mode)) {
    const unsigned constant = blend->constant_alpha;
    for (std::size_t i = 0; i + 4 <= px.size(); i += 4) {
      const unsigned a = px[i + 3];
      if (blend->per_pixel_alpha && a > 0 && a < 255) {
        // The source is premultiplied; the output keeps straight alpha.
        for (int k = 0; k < 3; ++k) px[i + k] = static_cast<std::uint8_t>(std::min((a / 2 + px[i + k] * 255u) / a, 255u));
      }
      px[i + 3] = static_cast<std::uint8_t>(a * constant / 255);
    }
    return;
  }
  const std::uint32_t code = std::get<RasterOp>(mode).code;
  int transparent = -1;  // the grey level made transparent, if any
  if (code == kRopSrcPaint || code == kRopSrcInvert) transparent = 0;
  if (code == kRopSrcAnd) transparent = 255;
  if (transparent < 0) return;
  for (std::size_t i = 0; i + 4 <= px.size(); i += 4) {
    if (px[i] == transparent && px[i + 1] == transparent && px[i + 2] == transparent) px[i + 3] = 0;
  }
}

}  // namespace quiltavel::metafile
