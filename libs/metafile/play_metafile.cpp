#include "metafile/play_metafile.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "metafile/emf_player.hpp"
#include "metafile/internal/le_bytes.hpp"
#include "metafile/wmf_player.hpp"

namespace quiltavel::metafile {

using internal::u16_at;
using internal::u32_at;

namespace {

// The value as a 32-bit float, or none when it is not a finite one.
std::optional<float> to_f32(double value) {
  if (!(std::abs(value) <= std::numeric_limits<float>::max())) return std::nullopt;
  return static_cast<float>(value);
}

bool finite(Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }

struct Extent {
  Point min{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
  Point max{-std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
  bool any = false;

  void add(double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    min = {std::min(min.x, x), std::min(min.y, y)};
    max = {std::max(max.x, x), std::max(max.y, y)};
    any = true;
  }
};

Extent content_extent(const std::vector<RawItem>& items) {
  Extent extent;
  for (const RawItem& item : items) {
    if (const auto* image = std::get_if<RawImage>(&item)) {
      extent.add(image->x, image->y);
      extent.add(image->x + image->width, image->y + image->height);
      continue;
    }
    for (const PathElement& e : std::get<RawPath>(item).elements) {
      if (const auto* m = std::get_if<MoveTo<double>>(&e)) {
        extent.add(m->x, m->y);
      } else if (const auto* l = std::get_if<LineTo<double>>(&e)) {
        extent.add(l->x, l->y);
      } else if (const auto* c = std::get_if<CubicTo<double>>(&e)) {
        extent.add(c->x1, c->y1);
        extent.add(c->x2, c->y2);
        extent.add(c->x, c->y);
      }
    }
  }
  return extent;
}

struct Normaliser {
  Point origin;
  Point scale;
  double mean_scale = 1;
  double diagonal = 0;

  std::optional<float> x(double v) const { return to_f32((v - origin.x) * scale.x); }
  std::optional<float> y(double v) const { return to_f32((v - origin.y) * scale.y); }

  std::optional<PicturePath> path(const RawPath& raw) const {
    PicturePath out;
    out.commands.reserve(raw.elements.size());
    for (const PathElement& e : raw.elements) {
      if (std::holds_alternative<Close>(e)) {
        out.commands.push_back(Close{});
      } else if (const auto* c = std::get_if<CubicTo<double>>(&e)) {
        const auto x1 = x(c->x1), y1 = y(c->y1), x2 = x(c->x2), y2 = y(c->y2), x3 = x(c->x), y3 = y(c->y);
        if (!x1 || !y1 || !x2 || !y2 || !x3 || !y3) return std::nullopt;
        out.commands.push_back(CubicTo<float>{*x1, *y1, *x2, *y2, *x3, *y3});
      } else {
        const bool move = std::holds_alternative<MoveTo<double>>(e);
        const Point p = move ? Point{std::get<MoveTo<double>>(e).x, std::get<MoveTo<double>>(e).y}
                             : Point{std::get<LineTo<double>>(e).x, std::get<LineTo<double>>(e).y};
        const auto px = x(p.x), py = y(p.y);
        if (!px || !py) return std::nullopt;
        if (move) {
          out.commands.push_back(MoveTo<float>{*px, *py});
        } else {
          out.commands.push_back(LineTo<float>{*px, *py});
        }
      }
    }
    if (out.commands.size() < 2) return std::nullopt;
    out.fill = raw.fill;
    out.even_odd = raw.even_odd;
    if (raw.stroke) {
      // A pen wider than the whole picture is drawn as wide as its diagonal.
      const double product = raw.stroke->width * mean_scale;
      double width = product;
      if (std::isnan(product)) {
        width = diagonal;
      } else if (!std::isnan(diagonal)) {
        width = std::min(product, diagonal);
      }
      if (const auto w = to_f32(width)) out.stroke = PictureStroke{raw.stroke->colour, *w};
    }
    return out;
  }

  std::optional<PictureImage> image(RawImage& raw) const {
    const auto ix = x(raw.x), iy = y(raw.y);
    const auto w = to_f32(raw.width * scale.x), h = to_f32(raw.height * scale.y);
    if (!ix || !iy || !w || !h) return std::nullopt;
    return PictureImage{raw.pixel_width, raw.pixel_height, *ix, *iy, *w, *h, std::move(raw.pixels)};
  }
};

bool usable_frame(Point origin, Point device_size) {
  return finite(origin) && finite(device_size) && device_size.x > 0 && device_size.y > 0;
}

float size_component(double v) {
  const auto f = to_f32(v);
  return f ? *f : 0.0f;
}

}  // namespace

std::optional<MetafileKind> detect_metafile_kind(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 4) return std::nullopt;
  const std::uint32_t first = u32_at(bytes, 0);
  if (bytes.size() >= 44 && first == 1) {
    if (u32_at(bytes, 40) == kEmfSignature) return MetafileKind::Emf;
    return std::nullopt;
  }
  if (first == kPlaceableKey) return MetafileKind::Wmf;
  const std::uint16_t type = u16_at(bytes, 0), header_words = u16_at(bytes, 2), version = u16_at(bytes, 4);
  if ((type == 1 || type == 2) && header_words == 9 && bytes.size() >= 6 && (version == 0x0100 || version == 0x0300)) {
    return MetafileKind::Wmf;
  }
  return std::nullopt;
}

std::expected<PlayedPicture, MetafileError> play_metafile(std::span<const std::uint8_t> bytes) {
  const std::optional<MetafileKind> kind = detect_metafile_kind(bytes);
  if (!kind) return std::unexpected(MetafileError::UnknownFormat);
  std::expected<RawPlayback, MetafileError> raw =
      *kind == MetafileKind::Emf ? play_emf_records(bytes) : play_wmf_records(bytes);
  if (!raw) return std::unexpected(raw.error());
  return normalise_playback(std::move(*raw));
}

PlayedPicture normalise_playback(RawPlayback raw) {
  // 1. The frame the player gave, when usable; else the extent of the content.
  Point origin, device_size, natural_size;
  bool from_frame = false;
  if (const auto* b = std::get_if<Bounds>(&raw.frame); b && usable_frame(b->origin, b->device_size)) {
    origin = b->origin, device_size = b->device_size, natural_size = b->device_size;
    from_frame = true;
  } else if (const auto* f = std::get_if<Frame>(&raw.frame); f && usable_frame(f->origin, f->device_size)) {
    origin = f->origin, device_size = f->device_size, natural_size = f->natural_size;
    from_frame = true;
  }
  if (!from_frame) {
    const Extent extent = content_extent(raw.items);
    if (!extent.any) return PlayedPicture{};
    origin = extent.min;
    device_size = natural_size = Point{extent.max.x - extent.min.x, extent.max.y - extent.min.y};
  }

  // 2. Device units to points.
  Normaliser n;
  n.origin = origin;
  n.scale = {device_size.x > 0 ? natural_size.x / device_size.x : 1.0,
             device_size.y > 0 ? natural_size.y / device_size.y : 1.0};
  n.mean_scale = (n.scale.x + n.scale.y) / 2;
  n.diagonal = std::hypot(natural_size.x, natural_size.y);

  PlayedPicture picture;
  picture.items.reserve(raw.items.size());
  for (RawItem& item : raw.items) {
    if (auto* image = std::get_if<RawImage>(&item)) {
      if (auto converted = n.image(*image)) picture.items.push_back(std::move(*converted));
    } else {
      RawPath& path = std::get<RawPath>(item);
      if (auto converted = n.path(path)) picture.items.push_back(std::move(*converted));
      // Release the device-unit path at once so the two forms barely overlap.
      Path64().swap(path.elements);
    }
  }
  picture.size = {size_component(natural_size.x), size_component(natural_size.y)};
  return picture;
}

}  // namespace quiltavel::metafile
