#include "metafile/rasterize.hpp"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "metafile/place_metafile.hpp"
#include "metafile/play_metafile.hpp"

namespace quiltavel::metafile {

namespace {

struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};
struct PatternDeleter {
  void operator()(cairo_pattern_t* p) const { cairo_pattern_destroy(p); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using Context = std::unique_ptr<cairo_t, ContextDeleter>;
using Pattern = std::unique_ptr<cairo_pattern_t, PatternDeleter>;

void set_colour(cairo_t* cr, Rgba c) { cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0); }

void trace_path(cairo_t* cr, const Path64& path) {
  cairo_new_path(cr);
  for (const PathElement& e : path) {
    if (const auto* m = std::get_if<MoveTo<double>>(&e)) {
      cairo_move_to(cr, m->x, m->y);
    } else if (const auto* l = std::get_if<LineTo<double>>(&e)) {
      cairo_line_to(cr, l->x, l->y);
    } else if (const auto* c = std::get_if<CubicTo<double>>(&e)) {
      cairo_curve_to(cr, c->x1, c->y1, c->x2, c->y2, c->x, c->y);
    } else {
      cairo_close_path(cr);
    }
  }
}

// The image's straight RGBA pixels as a Cairo surface (native-endian
// premultiplied ARGB), or null when Cairo cannot hold it.
Surface image_surface(const PictureImage& image) {
  if (image.pixel_width == 0 || image.pixel_height == 0 || image.pixel_width > kMaxRasterSide ||
      image.pixel_height > kMaxRasterSide ||
      image.pixels.size() != std::size_t{image.pixel_width} * image.pixel_height * 4) {
    return nullptr;
  }
  Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(image.pixel_width),
                                             static_cast<int>(image.pixel_height)));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  cairo_surface_flush(surface.get());
  unsigned char* data = cairo_image_surface_get_data(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  const std::uint8_t* src = image.pixels.data();
  for (std::uint32_t y = 0; y < image.pixel_height; ++y) {
    auto* row = data + static_cast<std::size_t>(y) * stride;
    for (std::uint32_t x = 0; x < image.pixel_width; ++x, src += 4) {
      const std::uint32_t a = src[3];
      const auto pre = [a](std::uint32_t c) { return (c * a + 127) / 255; };
      const std::uint32_t argb = (a << 24) | (pre(src[0]) << 16) | (pre(src[1]) << 8) | pre(src[2]);
      std::memcpy(row + x * 4, &argb, 4);
    }
  }
  cairo_surface_mark_dirty(surface.get());
  return surface;
}

void draw_image(cairo_t* cr, const PictureImage& image, const PlacedImage& placed) {
  const Surface surface = image_surface(image);
  if (!surface) return;
  const Pattern pattern(cairo_pattern_create_for_surface(surface.get()));
  cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_PAD);
  cairo_pattern_set_filter(pattern.get(), CAIRO_FILTER_BILINEAR);
  // The pattern matrix maps user space to pattern space.
  cairo_matrix_t m;
  cairo_matrix_init_scale(&m, image.pixel_width / (placed.max.x - placed.min.x),
                          image.pixel_height / (placed.max.y - placed.min.y));
  cairo_matrix_translate(&m, -placed.min.x, -placed.min.y);
  cairo_pattern_set_matrix(pattern.get(), &m);
  cairo_set_source(cr, pattern.get());
  cairo_new_path(cr);
  cairo_rectangle(cr, placed.min.x, placed.min.y, placed.max.x - placed.min.x, placed.max.y - placed.min.y);
  cairo_fill(cr);
}

void draw_path(cairo_t* cr, const PlacedPath& placed) {
  if (placed.fill) {
    trace_path(cr, placed.path);
    set_colour(cr, *placed.fill);
    cairo_set_fill_rule(cr, placed.even_odd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr);
  }
  if (placed.stroke) {
    trace_path(cr, placed.path);
    set_colour(cr, placed.stroke->colour);
    // Hairlines and thinner pens are drawn one pixel wide.
    const double width = std::isnan(placed.stroke->width) ? 1.0 : std::max(placed.stroke->width, 1.0);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_miter_limit(cr, 4);
    cairo_stroke(cr);
  }
}

RasterizeError from_playback(MetafileError e) {
  switch (e) {
    case MetafileError::UnknownFormat:
      return RasterizeError::UnknownFormat;
    case MetafileError::BadHeader:
      return RasterizeError::BadHeader;
    case MetafileError::NoRecords:
      break;
  }
  return RasterizeError::NoRecords;
}

}  // namespace

std::expected<RgbaPixmap, RasterizeError> rasterize_picture(const PlayedPicture& picture, std::uint32_t width,
                                                            std::uint32_t height) {
  if (width == 0 || height == 0 || width > kMaxRasterSide || height > kMaxRasterSide ||
      std::uint64_t{width} * height > kMaxRasterPixels) {
    return std::unexpected(RasterizeError::BadTargetSize);
  }
  if (!(picture.size.width > 0) || !(picture.size.height > 0)) return std::unexpected(RasterizeError::EmptyPicture);

  Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(width), static_cast<int>(height)));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
    return std::unexpected(RasterizeError::BadTargetSize);
  }
  {
    const Context cr(cairo_create(surface.get()));
    cairo_rectangle(cr.get(), 0, 0, width, height);
    cairo_clip(cr.get());
    const std::vector<PlacedItem> placed = place_metafile(picture, PlaceRect{0, 0, double(width), double(height)}, {});
    for (const PlacedItem& item : placed) {
      if (const auto* image = std::get_if<PlacedImage>(&item)) {
        draw_image(cr.get(), std::get<PictureImage>(picture.items[image->index]), *image);
      } else {
        draw_path(cr.get(), std::get<PlacedPath>(item));
      }
    }
  }
  cairo_surface_flush(surface.get());

  // Cairo's ARGB32 is a native-endian word per pixel; the pixmap wants bytes
  // in the order red, green, blue, alpha.
  RgbaPixmap pixmap{width, height, std::vector<std::uint8_t>(std::size_t{width} * height * 4)};
  const unsigned char* data = cairo_image_surface_get_data(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  std::uint8_t* out = pixmap.pixels.data();
  for (std::uint32_t y = 0; y < height; ++y) {
    const unsigned char* row = data + static_cast<std::size_t>(y) * stride;
    for (std::uint32_t x = 0; x < width; ++x, out += 4) {
      std::uint32_t argb = 0;
      std::memcpy(&argb, row + x * 4, 4);
      out[0] = static_cast<std::uint8_t>(argb >> 16);
      out[1] = static_cast<std::uint8_t>(argb >> 8);
      out[2] = static_cast<std::uint8_t>(argb);
      out[3] = static_cast<std::uint8_t>(argb >> 24);
    }
  }
  return pixmap;
}

std::expected<RgbaPixmap, RasterizeError> rasterize_metafile(std::span<const std::uint8_t> bytes, std::uint32_t width,
                                                             std::uint32_t height) {
  std::expected<PlayedPicture, MetafileError> picture = play_metafile(bytes);
  if (!picture) return std::unexpected(from_playback(picture.error()));
  return rasterize_picture(*picture, width, height);
}

}  // namespace quiltavel::metafile
