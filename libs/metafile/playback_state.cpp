#include "metafile/playback_state.hpp"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <utility>

#include "metafile/shapes.hpp"

namespace quiltavel::metafile {

namespace {

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t sum = a + b;
  return sum < a ? UINT64_MAX : sum;
}

PathElement map_element(const PlaybackState& dc, const PathElement& element) {
  return std::visit(
      [&](const auto& e) -> PathElement {
        using E = std::decay_t<decltype(e)>;
        if constexpr (std::is_same_v<E, Close>) {
          return e;
        } else if constexpr (std::is_same_v<E, CubicTo<double>>) {
          const Point c1 = dc.map_point({e.x1, e.y1});
          const Point c2 = dc.map_point({e.x2, e.y2});
          const Point to = dc.map_point({e.x, e.y});
          return CubicTo<double>{c1.x, c1.y, c2.x, c2.y, to.x, to.y};
        } else {
          const Point to = dc.map_point({e.x, e.y});
          return E{to.x, to.y};
        }
      },
      element);
}

double magnitude_or_other(double a, double b) {
  if (std::isnan(a)) return b;
  if (std::isnan(b)) return a;
  return std::min(a, b);
}

}  // namespace

Point PlaybackState::mapping_scale() const {
  constexpr double kTwipMm = 0.017638888888888888;
  switch (map_mode) {
    case 1:
      return {1, 1};
    case 2:
      return {0.1 * pixels_per_mm.x, -0.1 * pixels_per_mm.y};
    case 3:
      return {0.01 * pixels_per_mm.x, -0.01 * pixels_per_mm.y};
    case 4:
      return {0.254 * pixels_per_mm.x, -0.254 * pixels_per_mm.y};
    case 5:
      return {0.0254 * pixels_per_mm.x, -0.0254 * pixels_per_mm.y};
    case 6:
      return {kTwipMm * pixels_per_mm.x, -kTwipMm * pixels_per_mm.y};
    default:
      break;
  }
  Point f{window_ext.x == 0 ? 1 : viewport_ext.x / window_ext.x,
          window_ext.y == 0 ? 1 : viewport_ext.y / window_ext.y};
  if (map_mode == 7) {
    // Isotropic: both axes take the smaller magnitude, each its own sign.
    const double m = magnitude_or_other(std::abs(f.x), std::abs(f.y));
    f = {std::copysign(m, f.x), std::copysign(m, f.y)};
  }
  return f;
}

Point PlaybackState::map_point(Point logical) const {
  const Point w = world.apply(logical);
  const Point f = mapping_scale();
  return {viewport_org.x + (w.x - window_org.x) * f.x, viewport_org.y + (w.y - window_org.y) * f.y};
}

std::optional<Stroke> PlaybackState::pen_stroke() const {
  if ((pen_style & 0xF) == 5) return std::nullopt;
  const Point f = mapping_scale();
  const double det = world.m11 * world.m22 - world.m12 * world.m21;
  const double width = std::abs(pen_width) * (std::abs(f.x) + std::abs(f.y)) / 2 * std::sqrt(std::abs(det));
  return Stroke{pen_colour, width};
}

std::optional<Rgba> PlaybackState::brush_fill() const {
  if (brush_style != 0) return std::nullopt;
  return brush_colour;
}

// ---- output ----

void PlaybackState::push_item(RawItem item) {
  const std::uint64_t cost = std::visit(
      [](const auto& i) -> std::uint64_t {
        if constexpr (std::is_same_v<std::decay_t<decltype(i)>, RawImage>) {
          return i.pixels.size();
        } else {
          return static_cast<std::uint64_t>(i.elements.size()) * kPathElementCost;
        }
      },
      item);
  const std::uint64_t after = saturating_add(budget, cost);
  if (items.size() >= kMaxRawItems || after > kMaxOutputBytes) {
    stopped = true;
    return;
  }
  budget = after;
  items.push_back(std::move(item));
}

void PlaybackState::append_to_path(const PathElement& element) {
  if (path.size() < kMaxPathElements) path.push_back(element);
}

void PlaybackState::draw_device_path(Path64 elements, Fill fill, StrokeRequest stroke) {
  std::optional<Rgba> fill_colour = fill == Fill::Yes ? brush_fill() : std::nullopt;
  std::optional<Stroke> pen = stroke == StrokeRequest::Yes ? pen_stroke() : std::nullopt;
  if (elements.size() < 2 || (!fill_colour && !pen)) return;
  push_item(RawPath{std::move(elements), fill_colour, even_odd, pen});
}

void PlaybackState::emit_path(const Path64& logical, Fill fill, StrokeRequest stroke) {
  if (path_open) {
    // Inside a bracket the shape only extends the path, whatever the mix mode.
    for (const PathElement& e : logical) {
      if (path.size() >= kMaxPathElements) break;
      path.push_back(map_element(*this, e));
    }
    return;
  }
  if (rop_nop) return;
  Path64 mapped;
  mapped.reserve(logical.size());
  for (const PathElement& e : logical) mapped.push_back(map_element(*this, e));
  draw_device_path(std::move(mapped), fill, stroke);
}

// ---- drawing ----

void PlaybackState::move_to(Point p) {
  position = p;
  if (path_open) {
    const Point d = map_point(p);
    append_to_path(MoveTo<double>{d.x, d.y});
  }
}

void PlaybackState::line_to(std::span<const Point> points) {
  Path64 elements;
  elements.reserve(points.size() + 1);
  if (!(path_open && !path.empty())) elements.push_back(MoveTo<double>{position.x, position.y});
  for (const Point& p : points) elements.push_back(LineTo<double>{p.x, p.y});
  if (!points.empty()) position = points.back();
  emit_path(elements, Fill::No, StrokeRequest::Yes);
}

void PlaybackState::poly_bezier_to(std::span<const Point> points) {
  Path64 elements;
  elements.reserve(points.size() / 3 + 1);
  if (!(path_open && !path.empty())) elements.push_back(MoveTo<double>{position.x, position.y});
  for (std::size_t i = 0; i + 3 <= points.size(); i += 3) {
    elements.push_back(CubicTo<double>{points[i].x, points[i].y, points[i + 1].x, points[i + 1].y,
                                       points[i + 2].x, points[i + 2].y});
  }
  if (!points.empty()) position = points.back();
  emit_path(elements, Fill::No, StrokeRequest::Yes);
}

void PlaybackState::poly_bezier(std::span<const Point> points) {
  if (points.empty()) return;
  Path64 elements;
  elements.reserve((points.size() - 1) / 3 + 1);
  elements.push_back(MoveTo<double>{points[0].x, points[0].y});
  for (std::size_t i = 1; i + 3 <= points.size(); i += 3) {
    elements.push_back(CubicTo<double>{points[i].x, points[i].y, points[i + 1].x, points[i + 1].y,
                                       points[i + 2].x, points[i + 2].y});
  }
  emit_path(elements, Fill::No, StrokeRequest::Yes);
}

namespace {

void append_figure(std::span<const Point> points, bool close, Path64& out) {
  if (points.empty()) return;
  out.push_back(MoveTo<double>{points[0].x, points[0].y});
  for (std::size_t i = 1; i < points.size(); ++i) out.push_back(LineTo<double>{points[i].x, points[i].y});
  if (close) out.push_back(Close{});
}

// Figures take their counts in order; the last ones get what points are left.
void append_figures(std::span<const Point> points, std::span<const std::uint32_t> counts, bool close,
                    Path64& out) {
  std::size_t next = 0;
  for (std::uint32_t count : counts) {
    const std::size_t take = std::min<std::size_t>(count, points.size() - next);
    append_figure(points.subspan(next, take), close, out);
    next += take;
  }
}

}  // namespace

void PlaybackState::polyline(std::span<const Point> points) {
  if (points.empty()) return;
  Path64 elements;
  elements.reserve(points.size());
  append_figure(points, false, elements);
  emit_path(elements, Fill::No, StrokeRequest::Yes);
}

void PlaybackState::polygon(std::span<const Point> points) {
  if (points.empty()) return;
  Path64 elements;
  elements.reserve(points.size() + 1);
  append_figure(points, true, elements);
  emit_path(elements, Fill::Yes, StrokeRequest::Yes);
}

void PlaybackState::poly_polyline(std::span<const Point> points, std::span<const std::uint32_t> counts) {
  Path64 elements;
  append_figures(points, counts, false, elements);
  emit_path(elements, Fill::No, StrokeRequest::Yes);
}

void PlaybackState::poly_polygon(std::span<const Point> points, std::span<const std::uint32_t> counts) {
  Path64 elements;
  append_figures(points, counts, true, elements);
  emit_path(elements, Fill::Yes, StrokeRequest::Yes);
}

void PlaybackState::rectangle(double left, double top, double right, double bottom) {
  emit_path(rectangle_path(left, top, right, bottom), Fill::Yes, StrokeRequest::Yes);
}

void PlaybackState::ellipse(double left, double top, double right, double bottom) {
  emit_path(ellipse_path(left, top, right, bottom), Fill::Yes, StrokeRequest::Yes);
}

void PlaybackState::round_rect(double left, double top, double right, double bottom, double corner_width,
                               double corner_height) {
  emit_path(round_rect_path(left, top, right, bottom, corner_width, corner_height), Fill::Yes,
            StrokeRequest::Yes);
}

void PlaybackState::arc(double left, double top, double right, double bottom, Point start, Point end) {
  emit_path(arc_shape_path(ArcShape::Arc, left, top, right, bottom, start, end), Fill::No, StrokeRequest::Yes);
}

void PlaybackState::chord(double left, double top, double right, double bottom, Point start, Point end) {
  emit_path(arc_shape_path(ArcShape::Chord, left, top, right, bottom, start, end), Fill::Yes,
            StrokeRequest::Yes);
}

void PlaybackState::pie(double left, double top, double right, double bottom, Point start, Point end) {
  emit_path(arc_shape_path(ArcShape::Pie, left, top, right, bottom, start, end), Fill::Yes, StrokeRequest::Yes);
}

// ---- path brackets ----

void PlaybackState::begin_path() {
  path_open = true;
  path.clear();
}

void PlaybackState::end_path() { path_open = false; }

void PlaybackState::close_figure() {
  if (path_open) append_to_path(Close{});
}

void PlaybackState::take_and_draw_path(Fill fill, StrokeRequest stroke) {
  Path64 taken = std::exchange(path, Path64{});
  if (rop_nop) return;
  draw_device_path(std::move(taken), fill, stroke);
}

void PlaybackState::fill_path() { take_and_draw_path(Fill::Yes, StrokeRequest::No); }
void PlaybackState::stroke_path() { take_and_draw_path(Fill::No, StrokeRequest::Yes); }
void PlaybackState::stroke_and_fill_path() { take_and_draw_path(Fill::Yes, StrokeRequest::Yes); }

// ---- transforms ----

void PlaybackState::set_world_transform(const Transform& m) { world = m; }

void PlaybackState::modify_world_transform(const Transform& m, std::uint32_t mode) {
  const Transform w = world;
  switch (mode) {
    case 1:
      world = Transform{};
      break;
    case 2:
      // m applies first.
      world.m11 = m.m11 * w.m11 + m.m12 * w.m21;
      world.m12 = m.m11 * w.m12 + m.m12 * w.m22;
      world.m21 = m.m21 * w.m11 + m.m22 * w.m21;
      world.m22 = m.m21 * w.m12 + m.m22 * w.m22;
      world.dx = m.dx * w.m11 + m.dy * w.m21 + w.dx;
      world.dy = m.dx * w.m12 + m.dy * w.m22 + w.dy;
      break;
    case 3:
      // m applies last.
      world.m11 = w.m11 * m.m11 + w.m12 * m.m21;
      world.m12 = w.m11 * m.m12 + w.m12 * m.m22;
      world.m21 = w.m21 * m.m11 + w.m22 * m.m21;
      world.m22 = w.m21 * m.m12 + w.m22 * m.m22;
      world.dx = w.dx * m.m11 + w.dy * m.m21 + m.dx;
      world.dy = w.dx * m.m12 + w.dy * m.m22 + m.dy;
      break;
    case 4:
      world = m;
      break;
    default:
      break;
  }
}

// ---- object table ----

void PlaybackState::create_object_at(std::uint32_t index, ObjectSlot object) {
  if (index >= kMaxObjectSlots) return;
  if (index >= objects.size()) {
    for (std::uint32_t i = static_cast<std::uint32_t>(objects.size()); i < index; ++i) free_slots.insert(i);
    objects.resize(static_cast<std::size_t>(index) + 1, Empty{});
  }
  free_slots.erase(index);
  objects[index] = std::move(object);
}

void PlaybackState::create_object(ObjectSlot object) {
  if (!free_slots.empty()) {
    const std::uint32_t index = *free_slots.begin();
    free_slots.erase(free_slots.begin());
    if (index < objects.size()) objects[index] = std::move(object);
    return;
  }
  if (objects.size() < kMaxObjectSlots) objects.push_back(std::move(object));
}

void PlaybackState::delete_object(std::uint32_t index) {
  if (index >= objects.size()) return;
  objects[index] = Empty{};
  free_slots.insert(index);
}

void PlaybackState::select_object(std::uint32_t index) {
  if (index & 0x8000'0000u) {
    const auto brush = [&](std::uint32_t style, std::uint8_t grey) {
      brush_style = style;
      brush_colour = Rgba{grey, grey, grey, 255};
    };
    const auto pen = [&](std::uint32_t style, std::uint8_t grey) {
      pen_width = 0;
      pen_style = style;
      pen_colour = Rgba{grey, grey, grey, 255};
    };
    switch (index & 0x7FFF'FFFFu) {
      case 0:
      case 18:
        brush(0, 255);
        break;
      case 1:
        brush(0, 192);
        break;
      case 2:
        brush(0, 128);
        break;
      case 3:
        brush(0, 64);
        break;
      case 4:
        brush(0, 0);
        break;
      case 5:
        brush(1, 0);
        break;
      case 6:
        pen(0, 255);
        break;
      case 7:
      case 19:
        pen(0, 0);
        break;
      case 8:
        pen(5, 0);
        break;
      default:
        break;
    }
    return;
  }
  if (index >= objects.size()) return;
  if (const auto* p = std::get_if<Pen>(&objects[index])) {
    pen_width = p->width;
    pen_style = p->style;
    pen_colour = p->colour;
  } else if (const auto* b = std::get_if<Brush>(&objects[index])) {
    brush_style = b->style;
    brush_colour = b->colour;
  }
}

// ---- saved states ----

void PlaybackState::save_state() {
  if (saved_states.size() >= kMaxSavedStates) {
    stopped = true;
    return;
  }
  saved_states.push_back(SavedState{pen_width, pen_style, pen_colour, window_org, window_ext, viewport_org,
                                    viewport_ext, world, pixels_per_mm, map_mode, brush_style, brush_colour,
                                    even_odd, rop_nop});
}

void PlaybackState::restore_state(std::int64_t n) {
  const auto length = static_cast<std::int64_t>(saved_states.size());
  std::int64_t selected = 0;
  if (n < 0) {
    if (n < -length) return;
    selected = length + n;
  } else if (n > 0) {
    selected = n - 1;
  } else {
    return;
  }
  if (selected >= length) return;
  const SavedState s = saved_states[static_cast<std::size_t>(selected)];
  pen_width = s.pen_width;
  pen_style = s.pen_style;
  pen_colour = s.pen_colour;
  window_org = s.window_org;
  window_ext = s.window_ext;
  viewport_org = s.viewport_org;
  viewport_ext = s.viewport_ext;
  world = s.world;
  pixels_per_mm = s.pixels_per_mm;
  map_mode = s.map_mode;
  brush_style = s.brush_style;
  brush_colour = s.brush_colour;
  even_odd = s.even_odd;
  rop_nop = s.rop_nop;
  saved_states.resize(static_cast<std::size_t>(selected));
}

}  // namespace quiltavel::metafile
