#pragma once

// The emulated graphics device context both metafile players draw into. It
// keeps the logical-to-device mapping, the object table, the selected pen and
// brush, the path under construction and the saved states, and turns every
// drawing call into raw output items in device units.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <variant>
#include <vector>

#include "metafile/path.hpp"

namespace quiltavel::metafile {

inline constexpr std::size_t kMaxRawItems = 200'000;
inline constexpr std::uint64_t kMaxOutputBytes = 268'435'456;
inline constexpr std::uint64_t kPathElementCost = 56;
inline constexpr std::size_t kMaxPathElements = 2'000'000;
inline constexpr std::size_t kMaxObjectSlots = 4'096;
inline constexpr std::size_t kMaxSavedStates = 1'024;
inline constexpr double kDefaultPixelsPerMm = 96.0 / 25.4;

struct Stroke {
  Rgba colour;
  double width = 0;  // device units (page units once placed)

  friend bool operator==(const Stroke&, const Stroke&) = default;
};

struct RawPath {
  Path64 elements;  // device units
  std::optional<Rgba> fill;
  bool even_odd = true;
  std::optional<Stroke> stroke;
};

struct RawImage {
  std::vector<std::uint8_t> pixels;  // straight RGBA, rows top to bottom
  std::uint32_t pixel_width = 0;
  std::uint32_t pixel_height = 0;
  double x = 0, y = 0, width = 0, height = 0;  // device rectangle
};

using RawItem = std::variant<RawPath, RawImage>;

// m11, m12, m21, m22, dx, dy: x' = x·m11 + y·m21 + dx, y' = x·m12 + y·m22 + dy.
struct Transform {
  double m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;

  Point apply(Point p) const { return {p.x * m11 + p.y * m21 + dx, p.x * m12 + p.y * m22 + dy}; }
  friend bool operator==(const Transform&, const Transform&) = default;
};

// Objects of the object table.
struct Pen {
  double width = 0;  // logical units
  std::uint32_t style = 0;
  Rgba colour;
};
struct Brush {
  std::uint32_t style = 0;
  Rgba colour;
};
// An object the players create but never draw with (fonts, palettes, regions,
// pattern brushes); it only holds its slot.
struct Placeholder {};
struct Empty {};
using ObjectSlot = std::variant<Empty, Pen, Brush, Placeholder>;

struct SavedState {
  double pen_width = 0;
  std::uint32_t pen_style = 0;
  Rgba pen_colour;
  Point window_org, window_ext, viewport_org, viewport_ext;
  Transform world;
  Point pixels_per_mm;
  std::uint32_t map_mode = 1;
  std::uint32_t brush_style = 0;
  Rgba brush_colour;
  bool even_odd = true;
  bool rop_nop = false;
};

enum class Fill : bool { No, Yes };
enum class StrokeRequest : bool { No, Yes };

struct PlaybackState {
  std::vector<RawItem> items;
  std::uint64_t budget = 0;
  bool stopped = false;
  std::vector<SavedState> saved_states;
  std::vector<ObjectSlot> objects;
  std::set<std::uint32_t> free_slots;
  Path64 path;
  bool path_open = false;
  Point window_org{0, 0};
  Point window_ext{1, 1};
  Point viewport_org{0, 0};
  Point viewport_ext{1, 1};
  bool window_ext_set = false;
  bool viewport_ext_set = false;
  Transform world;
  Point pixels_per_mm{kDefaultPixelsPerMm, kDefaultPixelsPerMm};
  std::uint32_t map_mode = 1;
  double pen_width = 0;
  std::uint32_t pen_style = 0;
  Rgba pen_colour{0, 0, 0, 255};
  std::uint32_t brush_style = 0;
  Rgba brush_colour{255, 255, 255, 255};
  Point position{0, 0};
  bool even_odd = true;
  bool rop_nop = false;

  // Mapping.
  // The per-axis factor from window-relative logical units to device units.
  Point mapping_scale() const;
  Point map_point(Point logical) const;
  // The stroke of the selected pen, or none for the null pen.
  std::optional<Stroke> pen_stroke() const;
  // The fill of the selected brush, or none unless the brush is solid.
  std::optional<Rgba> brush_fill() const;

  // Drawing; every point is in logical units.
  void move_to(Point p);
  void line_to(std::span<const Point> points);
  void poly_bezier_to(std::span<const Point> points);
  void poly_bezier(std::span<const Point> points);
  void polyline(std::span<const Point> points);
  void polygon(std::span<const Point> points);
  void poly_polyline(std::span<const Point> points, std::span<const std::uint32_t> counts);
  void poly_polygon(std::span<const Point> points, std::span<const std::uint32_t> counts);
  void rectangle(double left, double top, double right, double bottom);
  void ellipse(double left, double top, double right, double bottom);
  void round_rect(double left, double top, double right, double bottom, double corner_width,
                  double corner_height);
  void arc(double left, double top, double right, double bottom, Point start, Point end);
  void chord(double left, double top, double right, double bottom, Point start, Point end);
  void pie(double left, double top, double right, double bottom, Point start, Point end);

  // Path brackets.
  void begin_path();
  void end_path();
  void close_figure();
  void fill_path();
  void stroke_path();
  void stroke_and_fill_path();

  // Transforms; `mode` uses the numbers of the EMF format (1 identity, 2 left
  // multiply, 3 right multiply, 4 set).
  void set_world_transform(const Transform& m);
  void modify_world_transform(const Transform& m, std::uint32_t mode);

  // Object table.
  void create_object_at(std::uint32_t index, ObjectSlot object);
  void create_object(ObjectSlot object);
  void delete_object(std::uint32_t index);
  // Bit 31 set selects a stock object numbered by the low 31 bits.
  void select_object(std::uint32_t index);

  // Saved states.
  void save_state();
  void restore_state(std::int64_t n);

  // Maps a path in logical units and draws it, or adds it to the open path.
  void emit_path(const Path64& logical, Fill fill, StrokeRequest stroke);
  // Appends an output item under the item and byte limits; past them the item
  // is dropped and `stopped` is set.
  void push_item(RawItem item);

 private:
  void draw_device_path(Path64 elements, Fill fill, StrokeRequest stroke);
  void append_to_path(const PathElement& element);
  void take_and_draw_path(Fill fill, StrokeRequest stroke);
};

}  // namespace quiltavel::metafile
