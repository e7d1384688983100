#include "metafile/emf_player.hpp"

#include <gtest/gtest.h>

#include "metafile/play_metafile.hpp"
#include "metafile/test_support/metafile_builder.hpp"

namespace quiltavel::metafile::emf_player_test {
namespace {

using testing::EmfBuilder;
using testing::EmfHeader;

constexpr std::uint32_t kPolyline16 = 87;
constexpr std::uint32_t kPolygon = 3;
constexpr std::uint32_t kPolyPolyline = 7;
constexpr std::uint32_t kSetMapMode = 17;
constexpr std::uint32_t kRectangle = 43;
constexpr std::uint32_t kSelectObject = 37;
constexpr std::uint32_t kExtCreatePen = 95;
constexpr std::uint32_t kCreateBrush = 39;
constexpr std::uint32_t kExtTextOutW = 84;
constexpr std::uint32_t kBeginPath = 59;
constexpr std::uint32_t kEndPath = 60;
constexpr std::uint32_t kFillPath = 62;
constexpr std::uint32_t kMoveToEx = 27;
constexpr std::uint32_t kLineTo = 54;
constexpr std::uint32_t kModifyWorldTransform = 36;

std::int32_t pack16(std::int16_t x, std::int16_t y) {
  return static_cast<std::int32_t>(static_cast<std::uint16_t>(x) | (static_cast<std::uint32_t>(static_cast<std::uint16_t>(y)) << 16));
}

const RawPath& path_at(const RawPlayback& raw, std::size_t i) { return std::get<RawPath>(raw.items.at(i)); }

TEST(EmfPlayer, HeaderFrameGivesNaturalSize) {
  EmfHeader h;
  h.frame = {0, 0, 5080, 2540};
  h.px_w = 1920, h.px_h = 1080, h.mm_w = 480, h.mm_h = 270;
  EmfBuilder b(h);
  b.record(kRectangle, {0, 0, 100, 50});
  const auto raw = play_emf_records(b.finish());
  ASSERT_TRUE(raw);
  const auto* frame = std::get_if<Frame>(&raw->frame);
  ASSERT_TRUE(frame);
  EXPECT_DOUBLE_EQ(frame->natural_size.x, 144);
  EXPECT_DOUBLE_EQ(frame->natural_size.y, 72);
  EXPECT_DOUBLE_EQ(frame->device_size.x, 203.2);  // 4 pixels a millimetre
  EXPECT_EQ(normalise_playback(*raw).size, (PictureSize{144, 72}));
}

TEST(EmfPlayer, FrameFallbacks) {
  EmfHeader h;
  h.frame = {0, 0, 5080, 2540};
  h.px_w = 1920, h.px_h = 1080;  // millimetre sizes 0
  h.bounds = {10, 20, 110, 70};
  const auto with_bounds = play_emf_records(EmfBuilder(h).record(kRectangle, {0, 0, 1, 1}).finish());
  ASSERT_TRUE(with_bounds);
  const auto* bounds = std::get_if<Bounds>(&with_bounds->frame);
  ASSERT_TRUE(bounds);
  EXPECT_EQ(bounds->origin, (Point{10, 20}));
  EXPECT_EQ(bounds->device_size, (Point{100, 50}));

  h.bounds = {10, 20, 10, 70};
  const auto from_content = play_emf_records(EmfBuilder(h).record(kRectangle, {0, 0, 1, 1}).finish());
  ASSERT_TRUE(from_content);
  EXPECT_TRUE(std::holds_alternative<FromContent>(from_content->frame));
}

// A header size below 88 still starts the records at byte 88.
TEST(EmfPlayer, RecordsStartNoEarlierThan88) {
  EmfHeader h;
  h.header_size = 40;
  const auto raw = play_emf_records(EmfBuilder(h).record(kRectangle, {0, 0, 10, 10}).finish());
  ASSERT_TRUE(raw);
  EXPECT_EQ(raw->items.size(), 1u);
}

TEST(EmfPlayer, Failures) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    MetafileError error;
  } cases[] = {
      {"header and end of file", EmfBuilder().finish(), MetafileError::NoRecords},
      {"header alone", EmfBuilder().finish(false), MetafileError::NoRecords},
      {"43 bytes", std::vector<std::uint8_t>(43, 0), MetafileError::BadHeader},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto raw = play_emf_records(c.bytes);
    ASSERT_FALSE(raw);
    EXPECT_EQ(raw.error(), c.error);
  }
}

TEST(EmfPlayer, BadRecordSizeEndsPlayback) {
  for (std::uint32_t bad_size : {10u, 4u, 0x7FFF'FFF0u}) {
    SCOPED_TRACE(bad_size);
    EmfBuilder b;
    b.record(kRectangle, {0, 0, 10, 10});
    std::vector<std::uint8_t> bytes = b.finish(false);
    testing::ByteWriter w;
    w.u32(kRectangle).u32(bad_size).i32(0).i32(0);
    bytes.insert(bytes.end(), w.data().begin(), w.data().end());
    const auto tail = EmfBuilder().record(kRectangle, {0, 0, 20, 20}).finish();
    bytes.insert(bytes.end(), tail.begin() + 88, tail.end());
    const auto raw = play_emf_records(bytes);
    ASSERT_TRUE(raw);
    EXPECT_EQ(raw->items.size(), 1u);
  }
}

TEST(EmfPlayer, Polyline16) {
  EmfBuilder b;
  b.record(kPolyline16, {0, 0, 0, 0, 3, pack16(1, 2), pack16(-3, 4), pack16(5, -6)});
  b.record(kPolyline16, {0, 0, 0, 0, 2'000'001, pack16(1, 2), pack16(3, 4)});
  b.record(kPolyline16, {0, 0, 0, 0, 3, pack16(1, 2), pack16(3, 4)});  // points do not fit
  const auto raw = play_emf_records(b.finish());
  ASSERT_TRUE(raw);
  ASSERT_EQ(raw->items.size(), 1u);
  EXPECT_EQ(path_at(*raw, 0).elements,
            (Path64{MoveTo<double>{1, 2}, LineTo<double>{-3, 4}, LineTo<double>{5, -6}}));
}

TEST(EmfPlayer, PolyPolylineCountsMustFit) {
  EmfBuilder b;
  // Two figures of 2 points each, 32-bit points.
  b.record(kPolyPolyline, {0, 0, 0, 0, 2, 4, 2, 2, 0, 0, 1, 1, 5, 5, 6, 6});
  b.record(kPolyPolyline, {0, 0, 0, 0, 2, 4, 2, 3, 0, 0, 1, 1, 5, 5, 6, 6});  // 5 points claimed, 4 given
  b.record(kPolyPolyline, {0, 0, 0, 0, 5, 4, 2, 2});                          // counts do not fit
  const auto raw = play_emf_records(b.finish());
  ASSERT_TRUE(raw);
  ASSERT_EQ(raw->items.size(), 1u);
  EXPECT_EQ(path_at(*raw, 0).elements, (Path64{MoveTo<double>{0, 0}, LineTo<double>{1, 1}, MoveTo<double>{5, 5},
                                               LineTo<double>{6, 6}}));
}

// In map mode 2 a logical unit is 0.1 mm and y points up.
TEST(EmfPlayer, LowMetricMapMode) {
  EmfBuilder b;
  b.record(kSetMapMode, {2}).record(kRectangle, {0, 0, 100, 100});
  const auto raw = play_emf_records(b.finish());
  ASSERT_TRUE(raw);
  const auto& corner = std::get<LineTo<double>>(path_at(*raw, 0).elements[2]);
  EXPECT_NEAR(corner.x, 37.795275590551185, 1e-9);
  EXPECT_NEAR(corner.y, -37.795275590551185, 1e-9);
}

TEST(EmfPlayer, ExtCreatePenWidths) {
  struct Case {
    const char* name;
    std::uint32_t pen_style;
    std::uint32_t brush_style;
    std::optional<double> width;
  } cases[] = {
      {"cosmetic", 0x0000'0000, 0, 0.0},
      {"geometric", 0x0001'0000, 0, 10.0},
      {"null brush", 0x0001'0000, 1, std::nullopt},
      {"null style", 0x0001'0005, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EmfBuilder b;
    b.record(kExtCreatePen, {1, 0, 0, 0, 0, static_cast<std::int32_t>(c.pen_style), 10,
                             static_cast<std::int32_t>(c.brush_style), 0x0000FF, 0, 0});
    b.record(kSelectObject, {1}).record(kSelectObject, {static_cast<std::int32_t>(0x8000'0005u)});
    b.record(kRectangle, {0, 0, 10, 10});
    const auto raw = play_emf_records(b.finish());
    ASSERT_TRUE(raw);
    if (!c.width) {
      EXPECT_TRUE(raw->items.empty());
      continue;
    }
    ASSERT_EQ(raw->items.size(), 1u);
    EXPECT_EQ(path_at(*raw, 0).stroke, (Stroke{Rgba{255, 0, 0, 255}, *c.width}));
  }
}

TEST(EmfPlayer, TextRecordsAreSkipped) {
  EmfBuilder b;
  b.record(kExtTextOutW, {0, 0, 10, 10, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  b.record(kRectangle, {0, 0, 10, 10});
  const auto raw = play_emf_records(b.finish());
  ASSERT_TRUE(raw);
  EXPECT_EQ(raw->items.size(), 1u);
}

TEST(EmfPlayer, PathBracketAndWorldTransform) {
  EmfBuilder b;
  b.record(kCreateBrush, {2, 0, 0x00FF00, 0}).record(kSelectObject, {2});
  // Scale by 2 with a right multiply on the identity.
  testing::ByteWriter xf;
  xf.f32(2).f32(0).f32(0).f32(2).f32(1).f32(0).u32(3);
  b.raw(kModifyWorldTransform, xf.data());
  b.record(kBeginPath, {}).record(kMoveToEx, {0, 0}).record(kLineTo, {10, 0}).record(kLineTo, {10, 10});
  b.record(kEndPath, {}).record(kFillPath, {0, 0, 0, 0});
  const auto raw = play_emf_records(b.finish());
  ASSERT_TRUE(raw);
  ASSERT_EQ(raw->items.size(), 1u);
  const RawPath& path = path_at(*raw, 0);
  EXPECT_EQ(path.fill, (Rgba{0, 255, 0, 255}));
  EXPECT_FALSE(path.stroke);
  EXPECT_EQ(path.elements, (Path64{MoveTo<double>{1, 0}, LineTo<double>{21, 0}, LineTo<double>{21, 20}}));
}

TEST(EmfPlayer, PolygonWithShortRecordIsIgnored) {
  EmfBuilder b;
  b.record(kPolygon, {0, 0, 0, 0});  // below the 28-byte minimum
  b.record(kPolygon, {0, 0, 0, 0, 3, 0, 0, 5, 0, 0, 5});
  const auto raw = play_emf_records(b.finish());
  ASSERT_TRUE(raw);
  ASSERT_EQ(raw->items.size(), 1u);
  EXPECT_TRUE(path_at(*raw, 0).fill);
}

}  // namespace
}  // namespace quiltavel::metafile::emf_player_test
