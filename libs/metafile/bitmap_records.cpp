#include "metafile/bitmap_records.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "metafile/internal/le_bytes.hpp"

namespace quiltavel::metafile {

using internal::Bytes;
using internal::fits;
using internal::i16_at;
using internal::i32_at;
using internal::u32_at;

namespace {

bool is_fill_rop(std::uint32_t rop) { return rop == kRopBlackness || rop == kRopPatCopy || rop == kRopWhiteness; }

void mirror_columns(DibImage& image) {
  const std::size_t w = image.pixel_width;
  if (w < 2) return;
  for (std::size_t row = 0; row < image.pixel_height; ++row) {
    std::uint8_t* line = image.pixels.data() + row * w * 4;
    for (std::size_t a = 0, b = w - 1; a < b; ++a, --b) std::swap_ranges(line + a * 4, line + a * 4 + 4, line + b * 4);
  }
}

void mirror_rows(DibImage& image) {
  const std::size_t row_bytes = std::size_t{image.pixel_width} * 4;
  if (image.pixel_height < 2) return;
  for (std::size_t a = 0, b = image.pixel_height - 1; a < b; ++a, --b) {
    std::swap_ranges(image.pixels.begin() + a * row_bytes, image.pixels.begin() + (a + 1) * row_bytes,
                     image.pixels.begin() + b * row_bytes);
  }
}

void decode_and_emit(PlaybackState& dc, Bytes info, Bytes bits, bool use_alpha, SourceRect source, DestRect dest,
                     const BlendMode& mode) {
  std::optional<DibImage> image = decode_dib(info, bits, use_alpha, source, dest);
  if (!image) return;
  apply_blend(*image, mode);
  emit_image(dc, std::move(*image));
}

DestRect emf_dest(Bytes r) { return {double(i32_at(r, 24)), double(i32_at(r, 28)), double(i32_at(r, 32)), double(i32_at(r, 36))}; }

// The bitmap of an EMF record: info offset, info size, bits offset and bits
// size at `fields`, each area inside the record.
void play_emf_bitmap(PlaybackState& dc, Bytes r, std::uint64_t fields, bool use_alpha, SourceRect source,
                     DestRect dest, const BlendMode& mode) {
  if (!fits(r, fields, 16)) return;
  const std::uint32_t info_offset = u32_at(r, fields), info_size = u32_at(r, fields + 4);
  const std::uint32_t bits_offset = u32_at(r, fields + 8), bits_size = u32_at(r, fields + 12);
  if (bits_size == 0 || !fits(r, info_offset, info_size) || !fits(r, bits_offset, bits_size)) return;
  decode_and_emit(dc, r.subspan(info_offset, info_size), r.subspan(bits_offset, bits_size), use_alpha, source, dest,
                  mode);
}

// A DIB packed inside a WMF record: header, masks and colour table, then the
// pixel rows up to the end of the record.
void play_wmf_dib(PlaybackState& dc, Bytes r, std::size_t dib_offset, std::uint32_t rop, SourceRect source,
                  DestRect dest) {
  const Bytes dib = r.subspan(std::min(dib_offset, r.size()));
  const std::optional<DibHeader> header = read_dib_header(dib);
  if (!header) return;
  const std::size_t info_length = static_cast<std::size_t>(header->info_length());
  decode_and_emit(dc, dib.first(info_length), dib.subspan(info_length), false, source, dest, RasterOp{rop});
}

DestRect wmf_rect(Bytes r, std::size_t x, std::size_t y, std::size_t w, std::size_t h) {
  return {double(i16_at(r, x)), double(i16_at(r, y)), double(i16_at(r, w)), double(i16_at(r, h))};
}

SourceRect wmf_source(Bytes r, std::size_t x, std::size_t y, std::int64_t w, std::int64_t h) {
  return {i16_at(r, x), i16_at(r, y), w, h};
}

}  // namespace

void emit_image(PlaybackState& dc, DibImage image) {
  const Point p1 = dc.map_point({image.x, image.y});
  const Point p2 = dc.map_point({image.x + image.width, image.y + image.height});
  if (p1.x > p2.x) mirror_columns(image);
  if (p1.y > p2.y) mirror_rows(image);
  RawImage raw;
  raw.pixels = std::move(image.pixels);
  raw.pixel_width = image.pixel_width;
  raw.pixel_height = image.pixel_height;
  raw.x = std::min(p1.x, p2.x);
  raw.y = std::min(p1.y, p2.y);
  raw.width = std::abs(p2.x - p1.x);
  raw.height = std::abs(p2.y - p1.y);
  dc.push_item(std::move(raw));
}

void fill_rect_rop(PlaybackState& dc, DestRect rect, std::uint32_t rop) {
  Rgba colour;
  if (rop == kRopWhiteness) {
    colour = Rgba{255, 255, 255, 255};
  } else if (rop == kRopBlackness) {
    colour = Rgba{0, 0, 0, 255};
  } else if (rop == kRopPatCopy && dc.brush_style == 0) {
    colour = dc.brush_colour;
  } else {
    return;
  }
  const Point a = dc.map_point({rect.x, rect.y});
  const Point b = dc.map_point({rect.x + rect.width, rect.y});
  const Point c = dc.map_point({rect.x + rect.width, rect.y + rect.height});
  const Point d = dc.map_point({rect.x, rect.y + rect.height});
  RawPath path;
  path.elements = {MoveTo<double>{a.x, a.y}, LineTo<double>{b.x, b.y}, LineTo<double>{c.x, c.y},
                   LineTo<double>{d.x, d.y}, Close{}};
  path.fill = colour;
  path.even_odd = true;
  dc.push_item(std::move(path));
}

void play_emf_bitmap_record(PlaybackState& dc, std::uint32_t type, Bytes r) {
  switch (type) {
    case kEmrBitBlt:
    case kEmrStretchBlt: {
      const DestRect dest = emf_dest(r);
      const std::uint32_t rop = u32_at(r, 40);
      if (is_fill_rop(rop)) {
        fill_rect_rop(dc, dest, rop);
        return;
      }
      SourceRect source{i32_at(r, 44), i32_at(r, 48), i32_at(r, 32), i32_at(r, 36)};
      if (type == kEmrStretchBlt) {
        const bool has_size = r.size() >= 104;
        source.width = has_size ? i32_at(r, 100) : 0;
        source.height = has_size ? i32_at(r, 104) : 0;
      }
      play_emf_bitmap(dc, r, 84, false, source, dest, RasterOp{rop});
      return;
    }
    case kEmrSetDiBitsToDevice: {
      const SourceRect source{i32_at(r, 32), std::int64_t{i32_at(r, 36)} - std::int64_t{u32_at(r, 68)},
                              i32_at(r, 40), i32_at(r, 44)};
      if (source.width <= 0 || source.height <= 0) return;
      const DestRect dest{double(i32_at(r, 24)), double(i32_at(r, 28)), double(source.width),
                          double(source.height)};
      play_emf_bitmap(dc, r, 48, false, source, dest, RasterOp{kRopSrcCopy});
      return;
    }
    case kEmrStretchDiBits: {
      const DestRect dest{double(i32_at(r, 24)), double(i32_at(r, 28)), double(i32_at(r, 72)),
                          double(i32_at(r, 76))};
      const SourceRect source{i32_at(r, 32), i32_at(r, 36), i32_at(r, 40), i32_at(r, 44)};
      play_emf_bitmap(dc, r, 48, false, source, dest, RasterOp{u32_at(r, 68)});
      return;
    }
    case kEmrAlphaBlend: {
      const SourceRect source{i32_at(r, 44), i32_at(r, 48), i32_at(r, 100), i32_at(r, 104)};
      const AlphaBlend blend{r.size() > 42 ? r[42] : std::uint8_t{0}, r.size() > 43 && (r[43] & 1) != 0};
      play_emf_bitmap(dc, r, 84, blend.per_pixel_alpha, source, emf_dest(r), blend);
      return;
    }
    default:
      return;
  }
}

void play_wmf_bitmap_record(PlaybackState& dc, std::uint16_t function, Bytes r) {
  const std::uint32_t rop = u32_at(r, 6);
  const std::size_t words = r.size() / 2;
  switch (function) {
    case kMetaDibBitBlt:
      if (words < 13) {
        fill_rect_rop(dc, wmf_rect(r, 22, 20, 18, 16), rop);
      } else if (is_fill_rop(rop)) {
        fill_rect_rop(dc, wmf_rect(r, 20, 18, 16, 14), rop);
      } else {
        const DestRect dest = wmf_rect(r, 20, 18, 16, 14);
        play_wmf_dib(dc, r, 22, rop, wmf_source(r, 12, 10, i16_at(r, 16), i16_at(r, 14)), dest);
      }
      return;
    case kMetaDibStretchBlt:
      if (words < 15) {
        fill_rect_rop(dc, wmf_rect(r, 26, 24, 22, 20), rop);
      } else if (is_fill_rop(rop)) {
        fill_rect_rop(dc, wmf_rect(r, 24, 22, 20, 18), rop);
      } else {
        const DestRect dest = wmf_rect(r, 24, 22, 20, 18);
        play_wmf_dib(dc, r, 26, rop, wmf_source(r, 16, 14, i16_at(r, 12), i16_at(r, 10)), dest);
      }
      return;
    case kMetaStretchDib:
      play_wmf_dib(dc, r, 28, rop, wmf_source(r, 18, 16, i16_at(r, 14), i16_at(r, 12)),
                   wmf_rect(r, 26, 24, 22, 20));
      return;
    default:
      return;
  }
}

}  // namespace quiltavel::metafile
