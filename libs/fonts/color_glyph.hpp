#pragma once

// Colour glyphs as plain data: the recorded paint operations of a COLR glyph
// with colours already resolved, or an embedded bitmap placed in font units.

#include <cstdint>
#include <optional>
#include <span>
#include <variant>
#include <vector>

#include "fonts/glyph_outline.hpp"

namespace quiltavel::fonts {

class FontFace;

struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Rgba&) const = default;
};

// The text colour, what palette index 0xFFFF stands for.
struct Foreground {
  float alpha = 1;
  bool operator==(const Foreground&) const = default;
};

using ColorValue = std::variant<Rgba, Foreground>;

struct GradientStop {
  ColorValue color;
  float offset = 0;
  bool operator==(const GradientStop&) const = default;
};

// Extend modes as numbered by the COLR table: 0 pad, 1 repeat, 2 reflect.
struct SolidPaint {
  ColorValue color;
  bool operator==(const SolidPaint&) const = default;
};
struct LinearPaint {
  std::vector<GradientStop> stops;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  std::uint8_t extend = 0;
  bool operator==(const LinearPaint&) const = default;
};
struct RadialPaint {
  std::vector<GradientStop> stops;
  float cx0 = 0, cy0 = 0;
  double r0 = 0;
  double cx1 = 0, cy1 = 0;
  double r1 = 0;
  std::uint8_t extend = 0;
  bool operator==(const RadialPaint&) const = default;
};
struct SweepPaint {
  std::vector<GradientStop> stops;
  float cx = 0, cy = 0;
  double start_angle = 0, end_angle = 0;
  std::uint8_t extend = 0;
  bool operator==(const SweepPaint&) const = default;
};

using ColorPaint = std::variant<SolidPaint, LinearPaint, RadialPaint, SweepPaint>;

struct FillCommand {
  ColorPaint paint;
  bool operator==(const FillCommand&) const = default;
};
// (x, y) maps to (xx·x + xy·y + dx, yx·x + yy·y + dy).
struct PushTransform {
  double xx = 1, yx = 0, xy = 0, yy = 1, dx = 0, dy = 0;
  bool operator==(const PushTransform&) const = default;
};
struct PopTransform {
  bool operator==(const PopTransform&) const = default;
};
struct PushClip {
  std::vector<PathElement> path;
  bool operator==(const PushClip&) const = default;
};
struct PopClip {
  bool operator==(const PopClip&) const = default;
};
// The composite mode as numbered by the COLR table (3 = source over).
struct PushLayer {
  std::uint8_t mode = 3;
  bool operator==(const PushLayer&) const = default;
};
struct PopLayer {
  bool operator==(const PopLayer&) const = default;
};

using ColorCommand =
    std::variant<FillCommand, PushTransform, PopTransform, PushClip, PopClip, PushLayer, PopLayer>;

inline constexpr std::size_t kMaxColorCommands = 20'000;

// Collects paint operations in call order, at most kMaxColorCommands of them.
class ColorGlyphRecorder {
 public:
  ColorGlyphRecorder(std::vector<Rgba> palette, const FontFace& face)
      : palette_(std::move(palette)), face_(&face) {}

  void push_transform(float xx, float yx, float xy, float yy, float dx, float dy);
  void pop_transform() { append(PopTransform{}); }
  void push_clip_glyph(std::uint32_t glyph);
  void push_clip_box(float x_min, float y_min, float x_max, float y_max);
  void pop_clip() { append(PopClip{}); }
  void push_layer(std::uint8_t mode) { append(PushLayer{mode}); }
  void pop_layer() { append(PopLayer{}); }
  // A solid brush of a palette index (0xFFFF: the text colour) and alpha.
  void fill_solid(std::uint16_t palette_index, float alpha);
  void fill(ColorPaint paint) { append(FillCommand{std::move(paint)}); }
  // Clip to a glyph, optionally transform, fill, and undo both.
  void fill_glyph(std::uint32_t glyph, const PushTransform* transform, ColorPaint paint);

  // The colour of a palette index with an alpha, resolved as recorded.
  ColorValue resolve_color(std::uint16_t palette_index, float alpha) const;
  struct RawStop {
    float offset;
    std::uint16_t palette_index;
    float alpha;
  };
  // Stops with a non-finite offset dropped, the rest sorted stably by offset.
  std::vector<GradientStop> resolve_stops(std::span<const RawStop> stops) const;

  // Clip outlines are drawn after the font walk, outside the face's lock.
  void resolve_clip_outlines();
  void mark_failed() { failed_ = true; }
  bool overflow() const { return overflow_; }
  const std::vector<ColorCommand>& commands() const { return commands_; }
  std::vector<ColorCommand> take_commands() && { return std::move(commands_); }
  bool failed() const { return failed_; }

 private:
  void append(ColorCommand command);

  std::vector<ColorCommand> commands_;
  std::vector<std::pair<std::size_t, std::uint32_t>> pending_clips_;  // command index, glyph
  std::vector<Rgba> palette_;
  const FontFace* face_;
  bool overflow_ = false;
  bool failed_ = false;
};

// The command list when the recording is complete (no overflow, not marked
// failed) and its pushes and pops nest; nullopt otherwise.
std::optional<std::vector<ColorCommand>> finish_color_recording(ColorGlyphRecorder&& recorder);

enum class BitmapFormat : std::uint8_t { Png, Bgra };

struct PlacedBitmap {
  BitmapFormat format = BitmapFormat::Bgra;
  std::vector<std::uint8_t> bytes;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // font units, y down
  std::uint32_t width = 0, height = 0;
  float ppem = 0;
};

// One glyph of one bitmap strike as the font file gives it.
struct BitmapGlyphSource {
  enum class Kind : std::uint8_t { Png, Bgra, Mask };
  Kind kind = Kind::Bgra;
  std::vector<std::uint8_t> data;
  std::uint32_t width = 0, height = 0;
  double ppem_x = 0, ppem_y = 0;
  double bearing_x = 0, bearing_y = 0;              // font units
  double inner_bearing_x = 0, inner_bearing_y = 0;  // pixels
  bool bottom_left = false;  // bearings measured to the bottom-left corner
};

std::optional<PlacedBitmap> place_bitmap_glyph(const BitmapGlyphSource& glyph, double units_per_em);

struct PaintedLayers {
  std::vector<ColorCommand> commands;
};

using ColorGlyph = std::variant<std::monostate, PaintedLayers, PlacedBitmap>;

}  // namespace quiltavel::fonts
