// Colour glyphs of a face: the COLR walk through FreeType into a recorder,
// and bitmap strikes placed in font units.

#include <cmath>
#include <numbers>

#include "fonts/font_face.hpp"
#include "fonts/internal/freetype.hpp"

#include FT_COLOR_H

namespace quiltavel::fonts {

namespace {

constexpr int kMaxPaintDepth = 64;

double fixed(FT_Fixed v) { return static_cast<double>(v) / 65536.0; }
float f2dot14(FT_F2Dot14 v) { return static_cast<float>(v) / 16384.0f; }

// Palette 0 of CPAL, as red, green, blue, alpha; empty when anything is off.
std::vector<Rgba> first_palette(const SfntFont& font) {
  std::vector<Rgba> palette;
  auto cpal = font.table(make_tag("CPAL"));
  if (!cpal || cpal->size() < 12) return palette;
  Bytes t = *cpal;
  std::uint16_t entries = *read_u16(t, 2);
  std::uint16_t palettes = *read_u16(t, 4);
  std::uint16_t records = *read_u16(t, 6);
  std::uint32_t records_offset = *read_u32(t, 8);
  if (palettes == 0 || t.size() < 12 + 2 * static_cast<std::size_t>(palettes)) return palette;
  if (records_offset == 0 || records_offset > t.size() ||
      (t.size() - records_offset) / 4 < records) {
    return palette;
  }
  std::uint16_t first = *read_u16(t, 12);
  if (entries == 0 || static_cast<std::uint32_t>(first) + entries > records) return palette;
  for (std::size_t i = 0; i < entries; ++i) {
    std::size_t at = records_offset + 4 * (static_cast<std::size_t>(first) + i);
    palette.push_back({t[at + 2], t[at + 1], t[at], t[at + 3]});
  }
  return palette;
}

// Walks one paint of a COLR version 1 glyph into the recorder.
class PaintWalker {
 public:
  PaintWalker(FT_Face face, ColorGlyphRecorder& recorder) : face_(face), rec_(recorder) {}

  void walk(FT_OpaquePaint opaque, int depth) {
    if (depth > kMaxPaintDepth) {
      rec_.mark_failed();
      return;
    }
    FT_COLR_Paint paint{};
    if (!FT_Get_Paint(face_, opaque, &paint)) {
      rec_.mark_failed();
      return;
    }
    switch (paint.format) {
      case FT_COLR_PAINTFORMAT_COLR_LAYERS: {
        FT_LayerIterator it = paint.u.colr_layers.layer_iterator;
        FT_OpaquePaint layer{nullptr, 0};
        while (FT_Get_Paint_Layers(face_, &it, &layer)) walk(layer, depth + 1);
        break;
      }
      case FT_COLR_PAINTFORMAT_SOLID:
        rec_.fill_solid(paint.u.solid.color.palette_index, f2dot14(paint.u.solid.color.alpha));
        break;
      case FT_COLR_PAINTFORMAT_LINEAR_GRADIENT: {
        const auto& g = paint.u.linear_gradient;
        LinearPaint p;
        p.stops = stops(g.colorline);
        p.x0 = fixed(g.p0.x);
        p.y0 = fixed(g.p0.y);
        // Our paint has two points; the third point only skews the gradient.
        p.x1 = fixed(g.p1.x);
        p.y1 = fixed(g.p1.y);
        p.extend = static_cast<std::uint8_t>(g.colorline.extend);
        rec_.fill(std::move(p));
        break;
      }
      case FT_COLR_PAINTFORMAT_RADIAL_GRADIENT: {
        const auto& g = paint.u.radial_gradient;
        RadialPaint p;
        p.stops = stops(g.colorline);
        p.cx0 = static_cast<float>(fixed(g.c0.x));
        p.cy0 = static_cast<float>(fixed(g.c0.y));
        p.r0 = fixed(g.r0);
        p.cx1 = fixed(g.c1.x);
        p.cy1 = fixed(g.c1.y);
        p.r1 = fixed(g.r1);
        p.extend = static_cast<std::uint8_t>(g.colorline.extend);
        rec_.fill(std::move(p));
        break;
      }
      case FT_COLR_PAINTFORMAT_SWEEP_GRADIENT: {
        const auto& g = paint.u.sweep_gradient;
        SweepPaint p;
        p.stops = stops(g.colorline);
        p.cx = static_cast<float>(fixed(g.center.x));
        p.cy = static_cast<float>(fixed(g.center.y));
        p.start_angle = fixed(g.start_angle);
        p.end_angle = fixed(g.end_angle);
        p.extend = static_cast<std::uint8_t>(g.colorline.extend);
        rec_.fill(std::move(p));
        break;
      }
      case FT_COLR_PAINTFORMAT_GLYPH:
        rec_.push_clip_glyph(paint.u.glyph.glyphID);
        walk(paint.u.glyph.paint, depth + 1);
        rec_.pop_clip();
        break;
      case FT_COLR_PAINTFORMAT_COLR_GLYPH: {
        FT_OpaquePaint inner{nullptr, 0};
        if (!FT_Get_Color_Glyph_Paint(face_, paint.u.colr_glyph.glyphID,
                                      FT_COLOR_NO_ROOT_TRANSFORM, &inner)) {
          rec_.mark_failed();
          break;
        }
        walk(inner, depth + 1);
        break;
      }
      case FT_COLR_PAINTFORMAT_TRANSFORM: {
        const auto& a = paint.u.transform.affine;
        transformed(paint.u.transform.paint, depth, fixed(a.xx), fixed(a.yx), fixed(a.xy),
                    fixed(a.yy), fixed(a.dx), fixed(a.dy));
        break;
      }
      case FT_COLR_PAINTFORMAT_TRANSLATE:
        transformed(paint.u.translate.paint, depth, 1, 0, 0, 1, fixed(paint.u.translate.dx),
                    fixed(paint.u.translate.dy));
        break;
      case FT_COLR_PAINTFORMAT_SCALE: {
        const auto& s = paint.u.scale;
        double sx = fixed(s.scale_x), sy = fixed(s.scale_y);
        double cx = fixed(s.center_x), cy = fixed(s.center_y);
        transformed(s.paint, depth, sx, 0, 0, sy, cx - sx * cx, cy - sy * cy);
        break;
      }
      case FT_COLR_PAINTFORMAT_ROTATE: {
        const auto& r = paint.u.rotate;
        double angle = fixed(r.angle) * std::numbers::pi;
        double c = std::cos(angle), s = std::sin(angle);
        double cx = fixed(r.center_x), cy = fixed(r.center_y);
        transformed(r.paint, depth, c, s, -s, c, cx - c * cx + s * cy, cy - s * cx - c * cy);
        break;
      }
      case FT_COLR_PAINTFORMAT_SKEW: {
        const auto& k = paint.u.skew;
        double tx = std::tan(-fixed(k.x_skew_angle) * std::numbers::pi);
        double ty = std::tan(fixed(k.y_skew_angle) * std::numbers::pi);
        double cx = fixed(k.center_x), cy = fixed(k.center_y);
        transformed(k.paint, depth, 1, ty, tx, 1, -tx * cy, -ty * cx);
        break;
      }
      case FT_COLR_PAINTFORMAT_COMPOSITE: {
        const auto& c = paint.u.composite;
        rec_.push_layer(3);  // source over
        walk(c.backdrop_paint, depth + 1);
        rec_.push_layer(static_cast<std::uint8_t>(c.composite_mode));
        walk(c.source_paint, depth + 1);
        rec_.pop_layer();
        rec_.pop_layer();
        break;
      }
      default:
        rec_.mark_failed();
        break;
    }
  }

 private:
  void transformed(FT_OpaquePaint inner, int depth, double xx, double yx, double xy, double yy,
                   double dx, double dy) {
    rec_.push_transform(static_cast<float>(xx), static_cast<float>(yx), static_cast<float>(xy),
                        static_cast<float>(yy), static_cast<float>(dx), static_cast<float>(dy));
    walk(inner, depth + 1);
    rec_.pop_transform();
  }

  std::vector<GradientStop> stops(FT_ColorLine line) {
    std::vector<ColorGlyphRecorder::RawStop> raw;
    FT_ColorStop stop{};
    while (raw.size() < kMaxColorCommands &&
           FT_Get_Colorline_Stops(face_, &stop, &line.color_stop_iterator)) {
      raw.push_back({f2dot14(stop.stop_offset), stop.color.palette_index, f2dot14(stop.color.alpha)});
    }
    return rec_.resolve_stops(raw);
  }

  FT_Face face_;
  ColorGlyphRecorder& rec_;
};

}  // namespace

std::optional<ColorGlyph> FontFace::colr_glyph(std::uint16_t glyph) const {
  auto font = SfntFont::open(data_.bytes(), index_);
  if (!font) return std::nullopt;
  auto colr = font->table(make_tag("COLR"));
  if (!colr || colr->size() < 14) return std::nullopt;

  ColorGlyphRecorder recorder(first_palette(*font), *this);
  bool found = false;
  {
    std::lock_guard lock(ft_mutex_);
    FT_Face ft = ft_face_;
    if (!ft) return std::nullopt;
    FT_OpaquePaint root{nullptr, 0};
    if (FT_Get_Color_Glyph_Paint(ft, glyph, FT_COLOR_NO_ROOT_TRANSFORM, &root)) {
      found = true;
      PaintWalker(ft, recorder).walk(root, 0);
    } else {
      FT_LayerIterator it{};
      FT_UInt layer_glyph = 0, color_index = 0;
      while (FT_Get_Color_Glyph_Layer(ft, glyph, &layer_glyph, &color_index, &it)) {
        found = true;
        recorder.fill_glyph(layer_glyph, nullptr,
                            SolidPaint{recorder.resolve_color(static_cast<std::uint16_t>(color_index), 1.0f)});
      }
    }
  }
  if (!found) return std::nullopt;
  auto commands = finish_color_recording(std::move(recorder));
  if (!commands) return std::nullopt;
  return ColorGlyph{PaintedLayers{std::move(*commands)}};
}

ColorGlyph FontFace::bitmap_glyph(std::uint16_t glyph, float size_px) const {
  float size = (std::isfinite(size_px) && size_px > 0) ? std::min(size_px, 4096.0f) : 64.0f;
  BitmapGlyphSource source;
  {
    std::lock_guard lock(ft_mutex_);
    FT_Face ft = ft_face_;
    if (!ft || ft->num_fixed_sizes <= 0 || !ft->available_sizes) return std::monostate{};
    // The smallest strike at least as large as the size, else the largest.
    int best = -1;
    for (int i = 0; i < ft->num_fixed_sizes; ++i) {
      double ppem = static_cast<double>(ft->available_sizes[i].y_ppem) / 64.0;
      if (best < 0) {
        best = i;
        continue;
      }
      double best_ppem = static_cast<double>(ft->available_sizes[best].y_ppem) / 64.0;
      bool fits = ppem >= size, best_fits = best_ppem >= size;
      if ((fits && (!best_fits || ppem < best_ppem)) || (!fits && !best_fits && ppem > best_ppem)) {
        best = i;
      }
    }
    bool ok = FT_Select_Size(ft, best) == 0 &&
              FT_Load_Glyph(ft, glyph, FT_LOAD_COLOR) == 0 &&
              ft->glyph->format == FT_GLYPH_FORMAT_BITMAP;
    if (ok) {
      const FT_Bitmap& bm = ft->glyph->bitmap;
      source.width = bm.width;
      source.height = bm.rows;
      source.ppem_x = static_cast<double>(ft->available_sizes[best].x_ppem) / 64.0;
      source.ppem_y = static_cast<double>(ft->available_sizes[best].y_ppem) / 64.0;
      source.inner_bearing_x = ft->glyph->bitmap_left;
      source.inner_bearing_y = ft->glyph->bitmap_top;
      if (bm.pixel_mode == FT_PIXEL_MODE_BGRA && bm.buffer) {
        source.kind = BitmapGlyphSource::Kind::Bgra;
        std::size_t row = static_cast<std::size_t>(bm.width) * 4;
        std::size_t pitch = static_cast<std::size_t>(bm.pitch < 0 ? -bm.pitch : bm.pitch);
        if (pitch >= row) {
          for (unsigned y = 0; y < bm.rows; ++y) {
            const unsigned char* src = bm.buffer + y * pitch;
            source.data.insert(source.data.end(), src, src + row);
          }
        }
      } else {
        source.kind = BitmapGlyphSource::Kind::Mask;
      }
    }
    // Put the face back at the size its outline interpreter works at.
    if (interpreter_) {
      auto upem = static_cast<FT_UInt>(std::max(1.0, units_per_em_));
      FT_Set_Pixel_Sizes(ft, upem, upem);
    }
    if (!ok) return std::monostate{};
  }
  auto placed = place_bitmap_glyph(source, units_per_em_);
  if (!placed) return std::monostate{};
  return std::move(*placed);
}

}  // namespace quiltavel::fonts
