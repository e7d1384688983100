#include "metafile/wmf_player.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "metafile/bitmap_records.hpp"
#include "metafile/internal/le_bytes.hpp"

namespace quiltavel::metafile {

using internal::Bytes;
using internal::fits;
using internal::i16_at;
using internal::u16_at;
using internal::u32_at;

namespace {

constexpr std::uint64_t kMaxPolyPolygonPoints = 2'000'000;

// The placeable header's box and its size in points.
struct Placeable {
  double left = 0, top = 0, right = 0, bottom = 0;
  Point size_points;
};

// A point stored as y then x, the order of WMF parameter lists.
Point param_point(Bytes r, std::size_t y_offset) { return {double(i16_at(r, y_offset + 2)), double(i16_at(r, y_offset))}; }

// Points stored as x, y pairs (4 bytes each) inside an array structure.
std::vector<Point> point_array(Bytes r, std::size_t offset, std::size_t count) {
  std::vector<Point> points;
  points.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    points.push_back({double(i16_at(r, offset + i * 4)), double(i16_at(r, offset + i * 4 + 2))});
  }
  return points;
}

void play_poly(PlaybackState& dc, Bytes r, bool closed) {
  const std::size_t count = u16_at(r, 6);
  if (!fits(r, 8, std::uint64_t{count} * 4)) return;
  const std::vector<Point> points = point_array(r, 8, count);
  if (closed) {
    dc.polygon(points);
  } else {
    dc.polyline(points);
  }
}

void play_poly_polygon(PlaybackState& dc, Bytes r) {
  const std::size_t n = u16_at(r, 6);
  if (!fits(r, 8, std::uint64_t{n} * 2)) return;
  std::vector<std::uint32_t> counts(n);
  std::uint64_t total = 0;
  for (std::size_t i = 0; i < n; ++i) {
    counts[i] = u16_at(r, 8 + i * 2);
    total += counts[i];
  }
  if (total > kMaxPolyPolygonPoints) return;
  const std::size_t points_offset = 8 + n * 2;
  if (!fits(r, points_offset, total * 4)) return;
  dc.poly_polygon(point_array(r, points_offset, static_cast<std::size_t>(total)), counts);
}

// The rectangle of a shape record stored as bottom, right, top, left from
// `bottom_offset`.
struct WmfBox {
  double left, top, right, bottom;
};
WmfBox param_box(Bytes r, std::size_t bottom_offset) {
  return {double(i16_at(r, bottom_offset + 6)), double(i16_at(r, bottom_offset + 4)),
          double(i16_at(r, bottom_offset + 2)), double(i16_at(r, bottom_offset))};
}

std::size_t minimum_words(std::uint16_t function) {
  switch (function) {
    case 0x001E: case 0x00F7: case 0x0142: case 0x01F9: case 0x02FB: case 0x06FF: case 0x0F43:
      return 3;
    case 0x0103: case 0x0104: case 0x0106: case 0x0127: case 0x012D: case 0x01F0: case 0x0324: case 0x0325:
    case 0x0538:
      return 4;
    case 0x020B: case 0x020C: case 0x020D: case 0x020E: case 0x0213: case 0x0214: case 0x0940: case 0x0B41:
      return 5;
    case 0x02FC:
      return 6;
    case 0x0418: case 0x041B:
      return 7;
    case 0x02FA:
      return 8;
    case 0x061C:
      return 9;
    case 0x0817: case 0x081A: case 0x0830:
      return 11;
    default:
      return 0;
  }
}

void play_record(PlaybackState& dc, std::uint16_t function, Bytes r) {
  if (r.size() / 2 < minimum_words(function)) return;
  switch (function) {
    case 0x001E:  // META_SAVEDC
      dc.save_state();
      break;
    case 0x00F7:  // META_CREATEPALETTE
    case 0x0142:  // META_DIBCREATEPATTERNBRUSH
    case 0x01F9:  // META_CREATEPATTERNBRUSH
    case 0x02FB:  // META_CREATEFONTINDIRECT
    case 0x06FF:  // META_CREATEREGION
      dc.create_object(Placeholder{});
      break;
    case 0x0103:  // META_SETMAPMODE
      dc.map_mode = u16_at(r, 6);
      break;
    case 0x0104:  // META_SETROP2
      dc.rop_nop = u16_at(r, 6) == 11;
      break;
    case 0x0106:  // META_SETPOLYFILLMODE
      dc.even_odd = u16_at(r, 6) != 2;
      break;
    case 0x0127:  // META_RESTOREDC
      dc.restore_state(i16_at(r, 6));
      break;
    case 0x012D: {  // META_SELECTOBJECT
      const std::uint16_t index = u16_at(r, 6);
      dc.select_object((index & 0x8000) ? 0x8000'0000u | (index & 0x7FFFu) : index);
      break;
    }
    case 0x01F0:  // META_DELETEOBJECT
      dc.delete_object(u16_at(r, 6));
      break;
    case 0x020B:  // META_SETWINDOWORG
      dc.window_org = param_point(r, 6);
      break;
    case 0x020C:  // META_SETWINDOWEXT
      dc.window_ext = param_point(r, 6);
      dc.window_ext_set = true;
      break;
    case 0x020D:  // META_SETVIEWPORTORG
      dc.viewport_org = param_point(r, 6);
      break;
    case 0x020E:  // META_SETVIEWPORTEXT
      dc.viewport_ext = param_point(r, 6);
      dc.viewport_ext_set = true;
      break;
    case 0x0213: {  // META_LINETO
      const Point p = param_point(r, 6);
      dc.line_to(std::span<const Point>(&p, 1));
      break;
    }
    case 0x0214:  // META_MOVETO
      dc.move_to(param_point(r, 6));
      break;
    case 0x02FA:  // META_CREATEPENINDIRECT
      dc.create_object(Pen{double(i16_at(r, 8)), u16_at(r, 6), colour_from_colorref(u32_at(r, 12))});
      break;
    case 0x02FC:  // META_CREATEBRUSHINDIRECT
      dc.create_object(Brush{u16_at(r, 6), colour_from_colorref(u32_at(r, 8))});
      break;
    case 0x0324:  // META_POLYGON
      play_poly(dc, r, true);
      break;
    case 0x0325:  // META_POLYLINE
      play_poly(dc, r, false);
      break;
    case 0x0418: {  // META_ELLIPSE
      const WmfBox b = param_box(r, 6);
      dc.ellipse(b.left, b.top, b.right, b.bottom);
      break;
    }
    case 0x041B: {  // META_RECTANGLE
      const WmfBox b = param_box(r, 6);
      dc.rectangle(b.left, b.top, b.right, b.bottom);
      break;
    }
    case 0x0538:  // META_POLYPOLYGON
      play_poly_polygon(dc, r);
      break;
    case 0x061C: {  // META_ROUNDRECT
      const WmfBox b = param_box(r, 10);
      dc.round_rect(b.left, b.top, b.right, b.bottom, i16_at(r, 8), i16_at(r, 6));
      break;
    }
    case 0x0817:    // META_ARC
    case 0x081A:    // META_PIE
    case 0x0830: {  // META_CHORD
      const WmfBox b = param_box(r, 14);
      const Point start = param_point(r, 10);
      const Point end = param_point(r, 6);
      if (function == 0x0817) {
        dc.arc(b.left, b.top, b.right, b.bottom, start, end);
      } else if (function == 0x081A) {
        dc.pie(b.left, b.top, b.right, b.bottom, start, end);
      } else {
        dc.chord(b.left, b.top, b.right, b.bottom, start, end);
      }
      break;
    }
    case kMetaDibBitBlt:
    case kMetaDibStretchBlt:
    case kMetaStretchDib:
      play_wmf_bitmap_record(dc, function, r);
      break;
    default:
      break;
  }
}

PictureFrame frame_from_corners(const PlaybackState& dc, Point a, Point b) {
  const Point pa = dc.map_point(a);
  const Point pb = dc.map_point(b);
  return Bounds{{std::min(pa.x, pb.x), std::min(pa.y, pb.y)}, {std::abs(pb.x - pa.x), std::abs(pb.y - pa.y)}};
}

}  // namespace

std::expected<RawPlayback, MetafileError> play_wmf_records(std::span<const std::uint8_t> bytes) {
  PlaybackState dc;
  std::optional<Placeable> placeable;
  std::size_t header = 0;

  // 1. The placeable header, which may set up a mapping to points.
  if (u32_at(bytes, 0) == kPlaceableKey) {
    if (bytes.size() < 14) return std::unexpected(MetafileError::BadHeader);
    std::uint16_t units_per_inch = bytes.size() < 16 ? 0 : u16_at(bytes, 14);
    if (units_per_inch == 0) units_per_inch = 1440;
    const double left = i16_at(bytes, 6), top = i16_at(bytes, 8);
    const double right = i16_at(bytes, 10), bottom = i16_at(bytes, 12);
    if (right - left > 0 && bottom - top > 0) {
      const Point size{(right - left) * 72 / units_per_inch, (bottom - top) * 72 / units_per_inch};
      placeable = Placeable{left, top, right, bottom, size};
      dc.map_mode = 8;
      dc.window_org = {left, top};
      dc.window_ext = {right - left, bottom - top};
      dc.viewport_org = {0, 0};
      dc.viewport_ext = size;
    }
    if (bytes.size() < 26) return std::unexpected(MetafileError::BadHeader);
    header = 22;
  } else if (bytes.size() < 4) {
    return std::unexpected(MetafileError::BadHeader);
  }

  // 2. The standard header gives where the records start.
  const std::uint16_t header_words = u16_at(bytes, header + 2);
  if (header_words < 9) return std::unexpected(MetafileError::BadHeader);
  std::uint64_t offset = header + std::uint64_t{header_words} * 2;

  // 3. The records.
  std::uint64_t played = 0;
  bool extent_adjusted = false;
  while (offset <= bytes.size() && bytes.size() - offset >= 6) {
    const std::uint64_t words = u32_at(bytes, offset);
    const std::uint16_t function = u16_at(bytes, offset + 4);
    if (words < 3 || !fits(bytes, offset, words * 2) || function == 0) break;
    play_record(dc, function, bytes.subspan(offset, words * 2));
    ++played;
    if (function == 0x020C && !placeable && dc.window_ext_set && !dc.viewport_ext_set && !extent_adjusted) {
      // A picture without a placeable frame that gives only a window extent
      // draws one logical unit to one device unit.
      dc.viewport_ext = {std::abs(dc.window_ext.x), std::abs(dc.window_ext.y)};
      extent_adjusted = true;
    }
    if (dc.stopped) break;
    offset += words * 2;
  }
  if (played == 0) return std::unexpected(MetafileError::NoRecords);

  // 4. The frame.
  PictureFrame frame = FromContent{};
  const bool scaling_mode = dc.map_mode == 7 || dc.map_mode == 8;
  if (placeable) {
    if (scaling_mode && !dc.viewport_ext_set) {
      frame = Frame{placeable->size_points, {0, 0}, placeable->size_points};
    } else {
      const Bounds b = std::get<Bounds>(frame_from_corners(dc, {placeable->left, placeable->top},
                                                           {placeable->right, placeable->bottom}));
      const auto degenerate = [](double d) { return d == 0 || std::isnan(d); };
      const bool empty = degenerate(b.device_size.x) || degenerate(b.device_size.y);
      if (!empty) frame = Frame{placeable->size_points, b.origin, b.device_size};
    }
  } else if (extent_adjusted && !dc.viewport_ext_set && scaling_mode) {
    frame = Bounds{{0, 0}, dc.viewport_ext};
  } else if (dc.window_ext_set) {
    frame = frame_from_corners(dc, dc.window_org,
                               {dc.window_org.x + dc.window_ext.x, dc.window_org.y + dc.window_ext.y});
  }
  return RawPlayback{std::move(dc.items), frame};
}

}  // namespace quiltavel::metafile
