#include "metafile/playback_state.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace quiltavel::metafile::playback_state_test {
namespace {

int count_cubics(const Path64& path) {
  int n = 0;
  for (const PathElement& e : path) n += std::holds_alternative<CubicTo<double>>(e) ? 1 : 0;
  return n;
}

const RawPath& only_path(const PlaybackState& dc) {
  EXPECT_EQ(dc.items.size(), 1u);
  return std::get<RawPath>(dc.items.at(0));
}

// Null pen and null brush leave nothing to draw.
TEST(PlaybackState, NullPenAndBrushDrawNothing) {
  PlaybackState dc;
  dc.select_object(0x8000'0000u | 5);
  dc.select_object(0x8000'0000u | 8);
  dc.rectangle(0, 0, 10, 10);
  const Point p{5, 5};
  dc.line_to(std::span<const Point>(&p, 1));
  EXPECT_TRUE(dc.items.empty());
}

// A lone MoveTo is not drawn; a two-point polyline is.
TEST(PlaybackState, OnePointPolylineDrawsNothing) {
  PlaybackState dc;
  const Point one[] = {{1, 1}};
  dc.polyline(one);
  EXPECT_TRUE(dc.items.empty());
  const Point two[] = {{1, 1}, {4, 5}};
  dc.polyline(two);
  const RawPath& path = only_path(dc);
  EXPECT_FALSE(path.fill);  // stroke only
  ASSERT_TRUE(path.stroke);
  EXPECT_EQ(path.stroke->colour, (Rgba{0, 0, 0, 255}));
  EXPECT_EQ(path.elements, (Path64{MoveTo<double>{1, 1}, LineTo<double>{4, 5}}));
}

// R2_NOP suppresses drawing, but not the growth of an open path.
TEST(PlaybackState, RopNopStillFeedsOpenPath) {
  PlaybackState dc;
  dc.rop_nop = true;
  const Point tri[] = {{0, 0}, {10, 0}, {0, 10}};
  dc.polygon(tri);
  EXPECT_TRUE(dc.items.empty());
  dc.begin_path();
  dc.polygon(tri);
  EXPECT_EQ(dc.path.size(), 4u);
  dc.end_path();
  dc.rop_nop = false;
  dc.fill_path();
  EXPECT_TRUE(dc.path.empty());
  const RawPath& path = only_path(dc);
  EXPECT_TRUE(path.fill);
  EXPECT_FALSE(path.stroke);
}

// Fill and stroke of a path bracket are taken at the time of the fill call.
TEST(PlaybackState, PathBracketUsesPenAtStrokeTime) {
  PlaybackState dc;
  dc.begin_path();
  dc.move_to({0, 0});
  const Point pts[] = {{10, 0}, {10, 10}};
  dc.line_to(pts);
  dc.close_figure();
  dc.end_path();
  EXPECT_EQ(dc.path, (Path64{MoveTo<double>{0, 0}, LineTo<double>{10, 0}, LineTo<double>{10, 10}, Close{}}));
  dc.create_object(Pen{3, 0, Rgba{255, 0, 0, 255}});
  dc.select_object(0);
  dc.stroke_path();
  const RawPath& path = only_path(dc);
  ASSERT_TRUE(path.stroke);
  EXPECT_EQ(path.stroke->colour, (Rgba{255, 0, 0, 255}));
  EXPECT_DOUBLE_EQ(path.stroke->width, 3);
  // The path was taken: a second stroke draws nothing.
  dc.stroke_path();
  EXPECT_EQ(dc.items.size(), 1u);
}

// Free slots are reused lowest first, even with higher free slots present.
TEST(PlaybackState, ObjectTableReusesLowestFreeSlot) {
  PlaybackState dc;
  for (int i = 0; i < 6; ++i) dc.create_object(Placeholder{});
  dc.delete_object(5);
  dc.delete_object(3);
  dc.create_object(Brush{0, Rgba{1, 2, 3, 255}});
  EXPECT_TRUE(std::holds_alternative<Brush>(dc.objects[3]));
  EXPECT_TRUE(std::holds_alternative<Empty>(dc.objects[5]));

  PlaybackState sparse;
  sparse.create_object_at(10, Placeholder{});
  EXPECT_EQ(sparse.objects.size(), 11u);
  EXPECT_EQ(sparse.free_slots.size(), 10u);
  sparse.create_object(Brush{});
  sparse.create_object(Brush{});
  EXPECT_TRUE(std::holds_alternative<Brush>(sparse.objects[0]));
  EXPECT_TRUE(std::holds_alternative<Brush>(sparse.objects[1]));
  EXPECT_TRUE(std::holds_alternative<Empty>(sparse.objects[2]));
}

// The table stops at 4,096 slots; higher indexes and extra creations are dropped.
TEST(PlaybackState, ObjectTableIsBounded) {
  PlaybackState dc;
  dc.create_object_at(4096, Placeholder{});
  EXPECT_TRUE(dc.objects.empty());
  dc.create_object_at(4095, Placeholder{});
  EXPECT_EQ(dc.objects.size(), 4096u);
  for (std::uint32_t i = 0; i < 4095; ++i) dc.create_object(Placeholder{});
  EXPECT_TRUE(dc.free_slots.empty());
  dc.create_object(Placeholder{});
  EXPECT_EQ(dc.objects.size(), 4096u);
  dc.select_object(100'000);  // beyond the table: ignored
}

TEST(PlaybackState, StockObjects) {
  struct Case {
    std::uint32_t index;
    std::uint32_t brush_style;
    std::uint8_t brush_grey;
  } cases[] = {{0, 0, 255}, {1, 0, 192}, {2, 0, 128}, {3, 0, 64}, {4, 0, 0}, {5, 1, 0}, {18, 0, 255}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    PlaybackState dc;
    dc.brush_style = 7;
    dc.select_object(0x8000'0000u | c.index);
    EXPECT_EQ(dc.brush_style, c.brush_style);
    EXPECT_EQ(dc.brush_colour, (Rgba{c.brush_grey, c.brush_grey, c.brush_grey, 255}));
  }
  PlaybackState dc;
  dc.pen_width = 9;
  dc.select_object(0x8000'0006u);
  EXPECT_EQ(dc.pen_colour, (Rgba{255, 255, 255, 255}));
  EXPECT_EQ(dc.pen_width, 0);
  dc.select_object(0x8000'0008u);
  EXPECT_FALSE(dc.pen_stroke());
  dc.select_object(0x8000'0013u);  // device-context pen
  EXPECT_EQ(dc.pen_style, 0u);
  EXPECT_EQ(dc.pen_colour, (Rgba{0, 0, 0, 255}));
  dc.select_object(0x8000'0010u);  // a font: nothing changes
  EXPECT_EQ(dc.pen_colour, (Rgba{0, 0, 0, 255}));
}

TEST(PlaybackState, SaveAndRestore) {
  PlaybackState dc;
  dc.map_mode = 2;
  dc.save_state();
  dc.map_mode = 3;
  dc.save_state();
  dc.map_mode = 4;
  dc.restore_state(0);
  dc.restore_state(5);
  EXPECT_EQ(dc.map_mode, 4u);
  EXPECT_EQ(dc.saved_states.size(), 2u);
  dc.restore_state(-1);
  EXPECT_EQ(dc.map_mode, 3u);
  EXPECT_EQ(dc.saved_states.size(), 1u);
  dc.restore_state(1);
  EXPECT_EQ(dc.map_mode, 2u);
  EXPECT_TRUE(dc.saved_states.empty());
  dc.restore_state(-1);
  EXPECT_EQ(dc.map_mode, 2u);
}

// The 1,025th save stops playback instead of growing the stack.
TEST(PlaybackState, SaveStackLimitStopsPlayback) {
  PlaybackState dc;
  for (int i = 0; i < 1024; ++i) dc.save_state();
  EXPECT_FALSE(dc.stopped);
  dc.save_state();
  EXPECT_TRUE(dc.stopped);
  EXPECT_EQ(dc.saved_states.size(), 1024u);
}

TEST(PlaybackState, MappingModes) {
  PlaybackState dc;
  dc.map_mode = 7;
  dc.window_ext = {100, 50};
  dc.viewport_ext = {200, -200};
  EXPECT_EQ(dc.mapping_scale(), (Point{2, -2}));
  dc.map_mode = 8;
  EXPECT_EQ(dc.mapping_scale(), (Point{2, -4}));
  dc.window_ext = {0, 50};
  EXPECT_EQ(dc.mapping_scale(), (Point{1, -4}));

  PlaybackState metric;
  metric.map_mode = 2;
  metric.window_org = {10, 10};
  metric.viewport_org = {5, 5};
  const Point p = metric.map_point({20, 20});
  EXPECT_DOUBLE_EQ(p.x, 5 + 10 * 0.1 * kDefaultPixelsPerMm);
  EXPECT_DOUBLE_EQ(p.y, 5 - 10 * 0.1 * kDefaultPixelsPerMm);

  // Map mode 1 ignores the extents but keeps the origins.
  PlaybackState text;
  text.window_ext = {3, 3};
  text.viewport_ext = {9, 9};
  text.window_org = {1, 2};
  EXPECT_EQ(text.map_point({4, 4}), (Point{3, 2}));
}

TEST(PlaybackState, PenWidthFollowsWorldScale) {
  PlaybackState dc;
  dc.create_object(Pen{4, 0, Rgba{}});
  dc.select_object(0);
  dc.set_world_transform(Transform{2, 0, 0, 2, 0, 0});
  EXPECT_DOUBLE_EQ(dc.pen_stroke()->width, 8);
  dc.set_world_transform(Transform{2, 0, 0, 0.5, 0, 0});
  EXPECT_DOUBLE_EQ(dc.pen_stroke()->width, 4);
}

TEST(PlaybackState, ModifyWorldTransformOrder) {
  const Transform scale{2, 0, 0, 2, 0, 0};
  const Transform shift{1, 0, 0, 1, 10, 0};
  PlaybackState left;
  left.set_world_transform(scale);
  left.modify_world_transform(shift, 2);  // shift first, then scale
  EXPECT_EQ(left.world.apply({1, 1}), (Point{22, 2}));
  PlaybackState right;
  right.set_world_transform(scale);
  right.modify_world_transform(shift, 3);  // scale first, then shift
  EXPECT_EQ(right.world.apply({1, 1}), (Point{12, 2}));
  right.modify_world_transform(shift, 9);
  EXPECT_EQ(right.world.apply({1, 1}), (Point{12, 2}));
  right.modify_world_transform(shift, 1);
  EXPECT_EQ(right.world, Transform{});
}

TEST(PlaybackState, ArcOnOneRadialIsFullEllipse) {
  PlaybackState dc;
  dc.arc(0, 0, 100, 50, {100, 25}, {90, 25});
  const RawPath& path = only_path(dc);
  EXPECT_EQ(count_cubics(path.elements), 4);
  // Open arc: starts on the radial, ends where it began.
  const auto& start = std::get<MoveTo<double>>(path.elements.front());
  const auto& end = std::get<CubicTo<double>>(path.elements.back());
  EXPECT_NEAR(start.x, 100, 1e-9);
  EXPECT_NEAR(end.x, 100, 1e-9);
  EXPECT_NEAR(end.y, 25, 1e-9);
}

TEST(PlaybackState, PieAndChordShapes) {
  PlaybackState dc;
  // A quarter: from the right (angle 0) to the bottom (angle π/2); the sweep is
  // negative, so it runs the long way round through the top.
  dc.pie(-10, -10, 10, 10, {10, 0}, {0, 10});
  const Path64& pie = only_path(dc).elements;
  EXPECT_EQ(pie.front(), (PathElement{MoveTo<double>{0, 0}}));
  EXPECT_EQ(count_cubics(pie), 3);
  EXPECT_TRUE(std::holds_alternative<Close>(pie.back()));
  const auto& last_line = std::get<LineTo<double>>(pie[pie.size() - 2]);
  EXPECT_EQ(last_line, (LineTo<double>{0, 0}));
  const auto& first_cubic = std::get<CubicTo<double>>(pie[2]);
  EXPECT_LT(first_cubic.y, 0);  // heads upwards (negative y) first
}

TEST(PlaybackState, RoundRectClampsCorners) {
  PlaybackState dc;
  dc.round_rect(10, 10, 0, 0, 100, 4);  // corners unsorted, radius x too large
  const Path64& path = only_path(dc).elements;
  EXPECT_EQ(path.front(), (PathElement{MoveTo<double>{5, 0}}));
  EXPECT_EQ(count_cubics(path), 4);
  EXPECT_TRUE(std::holds_alternative<Close>(path.back()));
}

TEST(PlaybackState, PolyPolygonTakesWhatPointsAreLeft) {
  PlaybackState dc;
  const Point pts[] = {{0, 0}, {1, 0}, {1, 1}, {5, 5}, {6, 5}};
  const std::uint32_t counts[] = {3, 0, 0xFFFF'FFFFu};
  dc.poly_polygon(pts, counts);
  const Path64& path = only_path(dc).elements;
  EXPECT_EQ(path, (Path64{MoveTo<double>{0, 0}, LineTo<double>{1, 0}, LineTo<double>{1, 1}, Close{},
                          MoveTo<double>{5, 5}, LineTo<double>{6, 5}, Close{}}));
}

TEST(PlaybackState, PolyBezierToKeepsLastGivenPoint) {
  PlaybackState dc;
  dc.move_to({0, 0});
  const Point pts[] = {{1, 1}, {2, 2}, {3, 0}, {7, 7}};
  dc.poly_bezier_to(pts);
  EXPECT_EQ(dc.position, (Point{7, 7}));
  EXPECT_EQ(count_cubics(only_path(dc).elements), 1);
}

TEST(PlaybackState, PathBracketElementLimit) {
  PlaybackState dc;
  dc.begin_path();
  std::vector<Point> pts(kMaxPathElements + 10, Point{1, 1});
  dc.polyline(pts);
  EXPECT_EQ(dc.path.size(), kMaxPathElements);
  dc.close_figure();
  EXPECT_EQ(dc.path.size(), kMaxPathElements);
  EXPECT_FALSE(dc.stopped);
}

// The item count and the byte budget both stop playback at the first item past them.
TEST(PlaybackState, OutputLimitsStopPlayback) {
  PlaybackState dc;
  const Point two[] = {{0, 0}, {1, 1}};
  for (std::size_t i = 0; i < kMaxRawItems; ++i) dc.polyline(two);
  EXPECT_FALSE(dc.stopped);
  dc.polyline(two);
  EXPECT_TRUE(dc.stopped);
  EXPECT_EQ(dc.items.size(), kMaxRawItems);

  PlaybackState bytes;
  bytes.budget = kMaxOutputBytes - 2 * kPathElementCost;
  bytes.polyline(two);
  EXPECT_FALSE(bytes.stopped);
  EXPECT_EQ(bytes.budget, kMaxOutputBytes);
  bytes.polyline(two);
  EXPECT_TRUE(bytes.stopped);
  EXPECT_EQ(bytes.items.size(), 1u);
}

}  // namespace
}  // namespace quiltavel::metafile::playback_state_test
