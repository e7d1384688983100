#include "metafile/emf_player.hpp"

#include <cmath>
#include <optional>
#include <vector>

#include "metafile/bitmap_records.hpp"
#include "metafile/internal/le_bytes.hpp"

namespace quiltavel::metafile {

using internal::Bytes;
using internal::f32_at;
using internal::fits;
using internal::i16_at;
using internal::i32_at;
using internal::u32_at;

namespace {

constexpr std::uint64_t kMaxPolyPoints = 2'000'000;
constexpr std::uint32_t kEmrHeader = 1;
constexpr std::uint32_t kEmrEof = 14;

Point point_at(Bytes r, std::uint64_t offset) { return {double(i32_at(r, offset)), double(i32_at(r, offset + 4))}; }

// Points from `offset`: pairs of signed 32-bit values, or 16-bit ones.
std::vector<Point> read_points(Bytes r, std::uint64_t offset, std::size_t count, bool small) {
  std::vector<Point> points;
  points.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    if (small) {
      points.push_back({double(i16_at(r, offset + i * 4)), double(i16_at(r, offset + i * 4 + 2))});
    } else {
      points.push_back(point_at(r, offset + i * 8));
    }
  }
  return points;
}

enum class PolyKind { Bezier, Polygon, Polyline, BezierTo, LineTo };

void play_poly(PlaybackState& dc, Bytes r, PolyKind kind, bool small) {
  const std::uint64_t count = u32_at(r, 24);
  const std::uint64_t point_size = small ? 4 : 8;
  if (count > kMaxPolyPoints || !fits(r, 28, count * point_size)) return;
  const std::vector<Point> points = read_points(r, 28, static_cast<std::size_t>(count), small);
  switch (kind) {
    case PolyKind::Bezier:
      dc.poly_bezier(points);
      break;
    case PolyKind::Polygon:
      dc.polygon(points);
      break;
    case PolyKind::Polyline:
      dc.polyline(points);
      break;
    case PolyKind::BezierTo:
      dc.poly_bezier_to(points);
      break;
    case PolyKind::LineTo:
      dc.line_to(points);
      break;
  }
}

void play_poly_poly(PlaybackState& dc, Bytes r, bool closed, bool small) {
  const std::uint64_t figures = u32_at(r, 24);
  if (figures > kMaxPolyPoints || !fits(r, 32, figures * 4)) return;
  std::vector<std::uint32_t> counts(static_cast<std::size_t>(figures));
  std::uint64_t total = 0;
  for (std::size_t i = 0; i < counts.size(); ++i) {
    counts[i] = u32_at(r, 32 + i * 4);
    total += counts[i];  // at most 2,000,000 × (2^32 − 1): no overflow
  }
  if (total > kMaxPolyPoints) return;
  const std::uint64_t points_offset = 32 + figures * 4;
  if (!fits(r, points_offset, total * (small ? 4 : 8))) return;
  const std::vector<Point> points = read_points(r, points_offset, static_cast<std::size_t>(total), small);
  if (closed) {
    dc.poly_polygon(points, counts);
  } else {
    dc.poly_polyline(points, counts);
  }
}

Transform transform_at(Bytes r, std::uint64_t offset) {
  return {f32_at(r, offset),      f32_at(r, offset + 4),  f32_at(r, offset + 8),
          f32_at(r, offset + 12), f32_at(r, offset + 16), f32_at(r, offset + 20)};
}

std::uint64_t minimum_size(std::uint32_t type) {
  switch (type) {
    case 2: case 3: case 4: case 5: case 6: case 7: case 8:
    case 85: case 86: case 87: case 88: case 89: case 90: case 91:
      return 28;
    case 9: case 10: case 11: case 12: case 27: case 54:
      return 16;
    case 17: case 19: case 20: case 34: case 37: case 40:
      return 12;
    case 35:
      return 32;
    case 36:
      return 36;
    case 38:
      return 28;
    case 39:
      return 20;
    case 42: case 43:
      return 24;
    case 44:
      return 32;
    case 45: case 46: case 47:
      return 40;
    case 76: case 77: case 95: case 114:
      return 44;
    case 80: case 81:
      return 72;
    default:
      return 8;
  }
}

void play_record(PlaybackState& dc, std::uint32_t type, Bytes r) {
  if (r.size() < minimum_size(type)) return;
  switch (type) {
    case 2: case 85:
      play_poly(dc, r, PolyKind::Bezier, type == 85);
      break;
    case 3: case 86:
      play_poly(dc, r, PolyKind::Polygon, type == 86);
      break;
    case 4: case 87:
      play_poly(dc, r, PolyKind::Polyline, type == 87);
      break;
    case 5: case 88:
      play_poly(dc, r, PolyKind::BezierTo, type == 88);
      break;
    case 6: case 89:
      play_poly(dc, r, PolyKind::LineTo, type == 89);
      break;
    case 7: case 90:
      play_poly_poly(dc, r, false, type == 90);
      break;
    case 8: case 91:
      play_poly_poly(dc, r, true, type == 91);
      break;
    case 9:  // EMR_SETWINDOWEXTEX
      dc.window_ext = point_at(r, 8);
      dc.window_ext_set = true;
      break;
    case 10:  // EMR_SETWINDOWORGEX
      dc.window_org = point_at(r, 8);
      break;
    case 11:  // EMR_SETVIEWPORTEXTEX
      dc.viewport_ext = point_at(r, 8);
      dc.viewport_ext_set = true;
      break;
    case 12:  // EMR_SETVIEWPORTORGEX
      dc.viewport_org = point_at(r, 8);
      break;
    case 17:  // EMR_SETMAPMODE
      dc.map_mode = u32_at(r, 8);
      break;
    case 19:  // EMR_SETPOLYFILLMODE
      dc.even_odd = u32_at(r, 8) != 2;
      break;
    case 20:  // EMR_SETROP2
      dc.rop_nop = u32_at(r, 8) == 11;
      break;
    case 27:  // EMR_MOVETOEX
      dc.move_to(point_at(r, 8));
      break;
    case 33:  // EMR_SAVEDC
      dc.save_state();
      break;
    case 34:  // EMR_RESTOREDC
      dc.restore_state(i32_at(r, 8));
      break;
    case 35:  // EMR_SETWORLDTRANSFORM
      dc.set_world_transform(transform_at(r, 8));
      break;
    case 36:  // EMR_MODIFYWORLDTRANSFORM
      dc.modify_world_transform(transform_at(r, 8), u32_at(r, 32));
      break;
    case 37:  // EMR_SELECTOBJECT
      dc.select_object(u32_at(r, 8));
      break;
    case 38:  // EMR_CREATEPEN
      dc.create_object_at(u32_at(r, 8), Pen{double(i32_at(r, 16)), u32_at(r, 12), colour_from_colorref(u32_at(r, 24))});
      break;
    case 39:  // EMR_CREATEBRUSHINDIRECT
      dc.create_object_at(u32_at(r, 8), Brush{u32_at(r, 12), colour_from_colorref(u32_at(r, 16))});
      break;
    case 40:  // EMR_DELETEOBJECT
      dc.delete_object(u32_at(r, 8));
      break;
    case 42:  // EMR_ELLIPSE
      dc.ellipse(i32_at(r, 8), i32_at(r, 12), i32_at(r, 16), i32_at(r, 20));
      break;
    case 43:  // EMR_RECTANGLE
      dc.rectangle(i32_at(r, 8), i32_at(r, 12), i32_at(r, 16), i32_at(r, 20));
      break;
    case 44:  // EMR_ROUNDRECT
      dc.round_rect(i32_at(r, 8), i32_at(r, 12), i32_at(r, 16), i32_at(r, 20), i32_at(r, 24), i32_at(r, 28));
      break;
    case 45:  // EMR_ARC
      dc.arc(i32_at(r, 8), i32_at(r, 12), i32_at(r, 16), i32_at(r, 20), point_at(r, 24), point_at(r, 32));
      break;
    case 46:  // EMR_CHORD
      dc.chord(i32_at(r, 8), i32_at(r, 12), i32_at(r, 16), i32_at(r, 20), point_at(r, 24), point_at(r, 32));
      break;
    case 47:  // EMR_PIE
      dc.pie(i32_at(r, 8), i32_at(r, 12), i32_at(r, 16), i32_at(r, 20), point_at(r, 24), point_at(r, 32));
      break;
    case 54: {  // EMR_LINETO
      const Point p = point_at(r, 8);
      dc.line_to(std::span<const Point>(&p, 1));
      break;
    }
    case 59:  // EMR_BEGINPATH
      dc.begin_path();
      break;
    case 60:  // EMR_ENDPATH
      dc.end_path();
      break;
    case 61:  // EMR_CLOSEFIGURE
      dc.close_figure();
      break;
    case 62:  // EMR_FILLPATH
      dc.fill_path();
      break;
    case 63:  // EMR_STROKEANDFILLPATH
      dc.stroke_and_fill_path();
      break;
    case 64:  // EMR_STROKEPATH
      dc.stroke_path();
      break;
    case kEmrBitBlt:
    case kEmrStretchBlt:
    case kEmrSetDiBitsToDevice:
    case kEmrStretchDiBits:
    case kEmrAlphaBlend:
      play_emf_bitmap_record(dc, type, r);
      break;
    case 95: {  // EMR_EXTCREATEPEN
      const std::uint32_t pen_style = u32_at(r, 28);
      const std::uint32_t style = u32_at(r, 36) == 1 ? 5 : (pen_style & 0xF);
      // Only geometric pens carry a width; cosmetic ones are hairlines.
      const double width = (pen_style & 0xF0000) != 0 ? double(u32_at(r, 32)) : 0.0;
      dc.create_object_at(u32_at(r, 8), Pen{width, style, colour_from_colorref(u32_at(r, 40))});
      break;
    }
    default:
      break;
  }
}

struct HeaderBox {
  std::int32_t left, top, right, bottom;
  bool non_empty() const { return left < right && top < bottom; }
};

HeaderBox box_at(Bytes b, std::uint64_t offset) {
  return {i32_at(b, offset), i32_at(b, offset + 4), i32_at(b, offset + 8), i32_at(b, offset + 12)};
}

}  // namespace

std::expected<RawPlayback, MetafileError> play_emf_records(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 44 || u32_at(bytes, 0) != kEmrHeader || u32_at(bytes, 40) != kEmfSignature) {
    return std::unexpected(MetafileError::BadHeader);
  }
  PlaybackState dc;

  // 1. The frame: the header frame in hundredths of a millimetre with the
  // reference device's resolution, else the bounds, else the content.
  const HeaderBox bounds = box_at(bytes, 8);
  const HeaderBox frame_box = box_at(bytes, 24);
  const bool long_header = bytes.size() >= 88;
  const double px_w = i32_at(bytes, 72), px_h = i32_at(bytes, 76);
  const double mm_w = i32_at(bytes, 80), mm_h = i32_at(bytes, 84);
  const bool sizes_positive = long_header && px_w > 0 && px_h > 0 && mm_w > 0 && mm_h > 0;
  PictureFrame frame = FromContent{};
  if (sizes_positive && frame_box.non_empty()) {
    const Point u{px_w / mm_w / 100, px_h / mm_h / 100};
    const double w = double(frame_box.right) - frame_box.left, h = double(frame_box.bottom) - frame_box.top;
    frame = Frame{{w * 0.028346456692913385, h * 0.028346456692913385},
                  {u.x * frame_box.left, u.y * frame_box.top},
                  {u.x * w, u.y * h}};
  } else if (bounds.non_empty()) {
    frame = Bounds{{double(bounds.left), double(bounds.top)},
                   {double(bounds.right) - bounds.left, double(bounds.bottom) - bounds.top}};
  }
  if (sizes_positive) {
    const Point ppm{px_w / mm_w, px_h / mm_h};
    if (std::isfinite(ppm.x) && std::isfinite(ppm.y) && ppm.x > 0 && ppm.y > 0) dc.pixels_per_mm = ppm;
  }

  // 2. The records, from the end of the header (never before byte 88).
  std::uint64_t offset = std::max<std::uint64_t>(u32_at(bytes, 4), 88);
  std::uint64_t played = 0;
  while (offset <= bytes.size() && bytes.size() - offset >= 8) {
    const std::uint32_t type = u32_at(bytes, offset);
    const std::uint64_t size = u32_at(bytes, offset + 4);
    if (size < 8 || size % 4 != 0 || !fits(bytes, offset, size) || type == kEmrEof) break;
    play_record(dc, type, bytes.subspan(offset, size));
    ++played;
    if (dc.stopped) break;
    offset += size;
  }
  if (played == 0) return std::unexpected(MetafileError::NoRecords);
  return RawPlayback{std::move(dc.items), frame};
}

}  // namespace quiltavel::metafile
