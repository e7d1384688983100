#include "metafile/shapes.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quiltavel::metafile {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2 * std::numbers::pi;

struct Ellipse {
  Point centre;
  Point radii;
};

Ellipse ellipse_of_box(double left, double top, double right, double bottom) {
  return {{(left + right) / 2, (top + bottom) / 2}, {std::abs(right - left) / 2, std::abs(bottom - top) / 2}};
}

}  // namespace

void append_arc(Path64& path, Point centre, Point radii, double start_angle, double sweep) {
  double segments = std::ceil(std::abs(sweep) / (kPi / 2));
  // A NaN or zero sweep still yields one segment.
  int n = 1;
  if (segments >= 8) {
    n = 8;
  } else if (segments > 1) {
    n = static_cast<int>(segments);
  }
  const double step = sweep / n;
  const double k = 4.0 / 3.0 * std::tan(step / 4);
  const double cx = centre.x, cy = centre.y, rx = radii.x, ry = radii.y;
  for (int i = 0; i < n; ++i) {
    const double a0 = start_angle + step * i;
    const double a1 = start_angle + step * (i + 1);
    const double c0 = std::cos(a0), s0 = std::sin(a0), c1 = std::cos(a1), s1 = std::sin(a1);
    path.push_back(CubicTo<double>{cx + rx * c0 - k * rx * s0, cy + ry * s0 + k * ry * c0,
                                   cx + rx * c1 + k * rx * s1, cy + ry * s1 - k * ry * c1, cx + rx * c1,
                                   cy + ry * s1});
  }
}

Path64 rectangle_path(double left, double top, double right, double bottom) {
  return {MoveTo<double>{left, top}, LineTo<double>{right, top}, LineTo<double>{right, bottom},
          LineTo<double>{left, bottom}, Close{}};
}

Path64 ellipse_path(double left, double top, double right, double bottom) {
  const Ellipse e = ellipse_of_box(left, top, right, bottom);
  Path64 path{MoveTo<double>{e.centre.x + e.radii.x, e.centre.y}};
  append_arc(path, e.centre, e.radii, 0, kTwoPi);
  path.push_back(Close{});
  return path;
}

Path64 round_rect_path(double left, double top, double right, double bottom, double corner_width,
                       double corner_height) {
  const double l = std::min(left, right), r = std::max(left, right);
  const double t = std::min(top, bottom), b = std::max(top, bottom);
  const double rx = std::min(std::abs(corner_width / 2), (r - l) / 2);
  const double ry = std::min(std::abs(corner_height / 2), (b - t) / 2);
  const Point radii{rx, ry};
  Path64 path{MoveTo<double>{l + rx, t}, LineTo<double>{r - rx, t}};
  append_arc(path, {r - rx, t + ry}, radii, -kPi / 2, kPi / 2);
  path.push_back(LineTo<double>{r, b - ry});
  append_arc(path, {r - rx, b - ry}, radii, 0, kPi / 2);
  path.push_back(LineTo<double>{l + rx, b});
  append_arc(path, {l + rx, b - ry}, radii, kPi / 2, kPi / 2);
  path.push_back(LineTo<double>{l, t + ry});
  append_arc(path, {l + rx, t + ry}, radii, kPi, kPi / 2);
  path.push_back(Close{});
  return path;
}

Path64 arc_shape_path(ArcShape shape, double left, double top, double right, double bottom, Point start,
                      Point end) {
  const Ellipse e = ellipse_of_box(left, top, right, bottom);
  const double cx = e.centre.x, cy = e.centre.y;
  // Degenerate radii only serve the angle divisions; the outline keeps them.
  const double dx = std::max(e.radii.x, 2.2250738585072014e-308);
  const double dy = std::max(e.radii.y, 2.2250738585072014e-308);
  const double a0 = std::atan2((start.y - cy) / dy, (start.x - cx) / dx);
  const double a1 = std::atan2((end.y - cy) / dy, (end.x - cx) / dx);
  double d = std::fmod(a0 - a1, kTwoPi);
  if (d < 0) d += kTwoPi;
  const double sweep = d < 0.000000000001 ? -kTwoPi : -d;
  const Point first{cx + e.radii.x * std::cos(a0), cy + e.radii.y * std::sin(a0)};

  Path64 path;
  if (shape == ArcShape::Pie) {
    path.push_back(MoveTo<double>{cx, cy});
    path.push_back(LineTo<double>{first.x, first.y});
  } else {
    path.push_back(MoveTo<double>{first.x, first.y});
  }
  append_arc(path, e.centre, e.radii, a0, sweep);
  if (shape == ArcShape::Chord) {
    path.push_back(Close{});
  } else if (shape == ArcShape::Pie) {
    path.push_back(LineTo<double>{cx, cy});
    path.push_back(Close{});
  }
  return path;
}

}  // namespace quiltavel::metafile
