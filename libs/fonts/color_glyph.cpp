#include "fonts/color_glyph.hpp"

#include <algorithm>
#include <cmath>

#include "fonts/face_order.hpp"
#include "fonts/font_face.hpp"

namespace quiltavel::fonts {

namespace {

float usable_alpha(float alpha) {
  if (!std::isfinite(alpha)) return 1.0f;
  return std::clamp(alpha, 0.0f, 1.0f);
}

}  // namespace

void ColorGlyphRecorder::append(ColorCommand command) {
  if (commands_.size() >= kMaxColorCommands) {
    overflow_ = true;
    return;
  }
  commands_.push_back(std::move(command));
}

void ColorGlyphRecorder::push_transform(float xx, float yx, float xy, float yy, float dx, float dy) {
  append(PushTransform{xx, yx, xy, yy, dx, dy});
}

void ColorGlyphRecorder::push_clip_glyph(std::uint32_t glyph) {
  if (commands_.size() < kMaxColorCommands) pending_clips_.emplace_back(commands_.size(), glyph);
  append(PushClip{});
}

void ColorGlyphRecorder::resolve_clip_outlines() {
  for (const auto& [index, glyph] : pending_clips_) {
    // The face draws y down; colour tables keep the font's y-up orientation.
    std::vector<PathElement> path = flip_y(face_->glyph_outline(glyph).elements);
    std::get<PushClip>(commands_[index]).path = std::move(path);
  }
  pending_clips_.clear();
}

void ColorGlyphRecorder::push_clip_box(float x_min, float y_min, float x_max, float y_max) {
  append(PushClip{{MoveTo{{x_min, y_min}}, LineTo{{x_max, y_min}}, LineTo{{x_max, y_max}},
                   LineTo{{x_min, y_max}}, Close{}}});
}

ColorValue ColorGlyphRecorder::resolve_color(std::uint16_t palette_index, float alpha) const {
  float a = usable_alpha(alpha);
  if (palette_index == 0xFFFF) return Foreground{a};
  if (palette_index >= palette_.size()) return Rgba{0, 0, 0, 0};
  const Rgba& entry = palette_[palette_index];
  double scaled = std::round(static_cast<double>(a) * entry.a);
  return Rgba{entry.r, entry.g, entry.b, static_cast<std::uint8_t>(std::clamp(scaled, 0.0, 255.0))};
}

void ColorGlyphRecorder::fill_solid(std::uint16_t palette_index, float alpha) {
  fill(SolidPaint{resolve_color(palette_index, alpha)});
}

std::vector<GradientStop> ColorGlyphRecorder::resolve_stops(std::span<const RawStop> stops) const {
  std::vector<GradientStop> out;
  for (const RawStop& s : stops) {
    if (!std::isfinite(s.offset)) continue;
    out.push_back({resolve_color(s.palette_index, s.alpha), s.offset});
  }
  if (out.size() >= 2) out = sort_colour_stops(std::move(out));
  return out;
}

void ColorGlyphRecorder::fill_glyph(std::uint32_t glyph, const PushTransform* transform,
                                    ColorPaint paint) {
  push_clip_glyph(glyph);
  if (transform) append(*transform);
  fill(std::move(paint));
  if (transform) pop_transform();
  pop_clip();
}

std::optional<std::vector<ColorCommand>> finish_color_recording(ColorGlyphRecorder&& recorder) {
  if (recorder.overflow() || recorder.failed()) return std::nullopt;
  recorder.resolve_clip_outlines();
  std::int64_t depth = 0;
  for (const ColorCommand& command : recorder.commands()) {
    if (std::holds_alternative<PushTransform>(command) || std::holds_alternative<PushClip>(command) ||
        std::holds_alternative<PushLayer>(command)) {
      ++depth;
    } else if (!std::holds_alternative<FillCommand>(command)) {
      if (--depth < 0) return std::nullopt;
    }
  }
  if (depth != 0) return std::nullopt;
  return std::move(recorder).take_commands();
}

std::optional<PlacedBitmap> place_bitmap_glyph(const BitmapGlyphSource& glyph, double units_per_em) {
  if (glyph.width < 1 || glyph.width > 2048 || glyph.height < 1 || glyph.height > 2048) {
    return std::nullopt;
  }
  PlacedBitmap placed;
  if (glyph.kind == BitmapGlyphSource::Kind::Bgra) {
    std::size_t need = static_cast<std::size_t>(glyph.width) * glyph.height * 4;
    if (glyph.data.size() < need) return std::nullopt;
    placed.format = BitmapFormat::Bgra;
    placed.bytes.assign(glyph.data.begin(), glyph.data.begin() + static_cast<std::ptrdiff_t>(need));
  } else if (glyph.kind == BitmapGlyphSource::Kind::Png) {
    placed.format = BitmapFormat::Png;
    placed.bytes = glyph.data;
  } else {
    return std::nullopt;
  }
  auto usable = [](double v) { return std::isfinite(v) && v > 0; };
  if (!usable(glyph.ppem_x) || !usable(glyph.ppem_y) || !usable(units_per_em)) return std::nullopt;
  double sx = units_per_em / glyph.ppem_x;
  double sy = units_per_em / glyph.ppem_y;
  double left = glyph.bearing_x + glyph.inner_bearing_x * sx;
  double top = glyph.bearing_y + glyph.inner_bearing_y * sy;
  double w = glyph.width * sx;
  double h = glyph.height * sy;
  if (glyph.bottom_left) top += h;
  placed.x0 = left;
  placed.y0 = -top;
  placed.x1 = left + w;
  placed.y1 = h - top;
  if (!std::isfinite(left) || !std::isfinite(top) || !std::isfinite(placed.x1) ||
      !std::isfinite(placed.y1)) {
    return std::nullopt;
  }
  placed.width = glyph.width;
  placed.height = glyph.height;
  placed.ppem = static_cast<float>(glyph.ppem_y);
  return placed;
}

}  // namespace quiltavel::fonts
