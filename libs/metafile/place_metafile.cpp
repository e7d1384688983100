#include "metafile/place_metafile.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quiltavel::metafile {

namespace {

constexpr double kMaxPageCoordinate = 1'000'000;
constexpr double kMinPlacedExtent = 0.000001;

double crop_fraction(float f) {
  if (!std::isfinite(f)) return 0;
  return std::clamp(static_cast<double>(f), 0.0, 0.95);
}

bool within_page(double v) { return std::isfinite(v) && v > -kMaxPageCoordinate && v < kMaxPageCoordinate; }

struct Box {
  Point min{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
  Point max{-std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
  bool any = false;

  void add(Point p) {
    min = {std::min(min.x, p.x), std::min(min.y, p.y)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    any = true;
  }
};

// Adds the extreme points of one axis of a cubic, where its derivative is 0.
void add_cubic_extremes(Box& box, Point p0, Point p1, Point p2, Point p3) {
  const auto at = [&](double t) {
    const double u = 1 - t;
    const auto mix = [&](double a, double b, double c, double d) {
      return u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * c + t * t * t * d;
    };
    return Point{mix(p0.x, p1.x, p2.x, p3.x), mix(p0.y, p1.y, p2.y, p3.y)};
  };
  const auto roots = [&](double a0, double a1, double a2, double a3) {
    const double a = a1 - a0, b = a2 - a1, c = a3 - a2;
    const double qa = a - 2 * b + c, qb = 2 * (b - a), qc = a;
    double ts[2];
    int n = 0;
    if (std::abs(qa) < 1e-12) {
      if (qb != 0) ts[n++] = -qc / qb;
    } else {
      const double disc = qb * qb - 4 * qa * qc;
      if (disc >= 0) {
        const double s = std::sqrt(disc);
        ts[n++] = (-qb + s) / (2 * qa);
        ts[n++] = (-qb - s) / (2 * qa);
      }
    }
    for (int i = 0; i < n; ++i) {
      if (ts[i] > 0 && ts[i] < 1) box.add(at(ts[i]));
    }
  };
  roots(p0.x, p1.x, p2.x, p3.x);
  roots(p0.y, p1.y, p2.y, p3.y);
}

struct Placement {
  Point scale;
  Point offset;

  Point apply(double x, double y) const { return {offset.x + x * scale.x, offset.y + y * scale.y}; }
};

std::optional<PlacedPath> place_path(const PicturePath& source, const Placement& place) {
  PlacedPath out;
  out.path.reserve(source.commands.size() + 1);
  Box box;
  Point current{0, 0};
  Point last_move{0, 0};  // page units
  bool open = false;
  const auto open_subpath = [&] {
    if (open) return;
    out.path.push_back(MoveTo<double>{last_move.x, last_move.y});
    current = last_move;
    open = true;
  };
  // The subpath start before any MoveTo is the picture's (0, 0).
  last_move = place.apply(0, 0);
  for (const PathCommand& command : source.commands) {
    if (const auto* m = std::get_if<MoveTo<float>>(&command)) {
      last_move = current = place.apply(m->x, m->y);
      out.path.push_back(MoveTo<double>{current.x, current.y});
      open = true;
    } else if (const auto* l = std::get_if<LineTo<float>>(&command)) {
      open_subpath();
      const Point p = place.apply(l->x, l->y);
      box.add(current);
      box.add(p);
      out.path.push_back(LineTo<double>{p.x, p.y});
      current = p;
    } else if (const auto* c = std::get_if<CubicTo<float>>(&command)) {
      open_subpath();
      const Point c1 = place.apply(c->x1, c->y1), c2 = place.apply(c->x2, c->y2), p = place.apply(c->x, c->y);
      box.add(current);
      box.add(p);
      add_cubic_extremes(box, current, c1, c2, p);
      out.path.push_back(CubicTo<double>{c1.x, c1.y, c2.x, c2.y, p.x, p.y});
      current = p;
    } else if (open) {
      out.path.push_back(Close{});
      current = last_move;
      open = false;
    }
  }
  // A path without segments has an empty box at the origin, as drawing it
  // paints nothing.
  if (!box.any) box.add({0, 0});
  if (!within_page(box.min.x) || !within_page(box.min.y) || !within_page(box.max.x) || !within_page(box.max.y)) {
    return std::nullopt;
  }
  out.fill = source.fill;
  out.even_odd = source.even_odd;
  if (source.stroke) {
    out.stroke = Stroke{source.stroke->colour, source.stroke->width * (place.scale.x + place.scale.y) / 2};
  }
  return out;
}

}  // namespace

std::vector<PlacedItem> place_metafile(const PlayedPicture& picture, PlaceRect dest, PictureCrop crop) {
  // 1. The visible part of the picture and the scale that fits it to the destination.
  const double left = crop_fraction(crop.left), top = crop_fraction(crop.top);
  const double right = crop_fraction(crop.right), bottom = crop_fraction(crop.bottom);
  const double visible_x = std::max(1 - left - right, 0.05);
  const double visible_y = std::max(1 - top - bottom, 0.05);
  const double width = picture.size.width, height = picture.size.height;
  Placement place;
  place.scale = {(dest.x1 - dest.x0) / (visible_x * width), (dest.y1 - dest.y0) / (visible_y * height)};
  if (!std::isfinite(place.scale.x) || !std::isfinite(place.scale.y) || !(place.scale.x > 0) ||
      !(place.scale.y > 0)) {
    return {};
  }
  place.offset = {dest.x0 - left * width * place.scale.x, dest.y0 - top * height * place.scale.y};

  // 2. Every item that stays within reasonable page coordinates.
  std::vector<PlacedItem> placed;
  placed.reserve(picture.items.size());
  for (std::size_t index = 0; index < picture.items.size(); ++index) {
    const PictureItem& item = picture.items[index];
    if (const auto* image = std::get_if<PictureImage>(&item)) {
      const Point a = place.apply(image->x, image->y);
      const Point b = place.apply(double{image->x} + image->width, double{image->y} + image->height);
      const Point lo{std::min(a.x, b.x), std::min(a.y, b.y)}, hi{std::max(a.x, b.x), std::max(a.y, b.y)};
      if (within_page(lo.x) && within_page(lo.y) && within_page(hi.x) && within_page(hi.y) &&
          hi.x - lo.x > kMinPlacedExtent && hi.y - lo.y > kMinPlacedExtent) {
        placed.push_back(PlacedImage{index, lo, hi});
      }
    } else if (auto path = place_path(std::get<PicturePath>(item), place)) {
      placed.push_back(std::move(*path));
    }
  }
  return placed;
}

}  // namespace quiltavel::metafile
