#include "metafile/wmf_player.hpp"

#include <gtest/gtest.h>

#include "metafile/play_metafile.hpp"
#include "metafile/test_support/metafile_builder.hpp"

namespace quiltavel::metafile::wmf_player_test {
namespace {

using testing::PlaceableBox;
using testing::WmfBuilder;

constexpr std::uint16_t kSetMapMode = 0x0103;
constexpr std::uint16_t kSetWindowOrg = 0x020B;
constexpr std::uint16_t kSetWindowExt = 0x020C;
constexpr std::uint16_t kSetViewportExt = 0x020E;
constexpr std::uint16_t kRectangle = 0x041B;
constexpr std::uint16_t kSelectObject = 0x012D;
constexpr std::uint16_t kDeleteObject = 0x01F0;
constexpr std::uint16_t kCreatePen = 0x02FA;
constexpr std::uint16_t kCreateBrush = 0x02FC;
constexpr std::uint16_t kCreateFont = 0x02FB;
constexpr std::uint16_t kPolygon = 0x0324;
constexpr std::uint16_t kPolyPolygon = 0x0538;
constexpr std::uint16_t kLineTo = 0x0213;
constexpr std::uint16_t kMoveTo = 0x0214;

// META_RECTANGLE stores bottom, right, top, left.
WmfBuilder& rect(WmfBuilder& b, int left, int top, int right, int bottom) {
  return b.record(kRectangle, {bottom, right, top, left});
}

std::vector<PathCommand> path_commands(const PlayedPicture& p, std::size_t i) {
  return std::get<PicturePath>(p.items.at(i)).commands;
}

TEST(WmfPlayer, PlaceableHeaderMapsToPoints) {
  for (std::uint16_t upi : {1440, 0}) {
    SCOPED_TRACE(upi);
    WmfBuilder b(PlaceableBox{0, 0, 1440, 720, upi});
    rect(b, 0, 0, 1440, 720);
    const auto picture = play_metafile(b.finish());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->size, (PictureSize{72, 36}));
    ASSERT_EQ(picture->items.size(), 1u);
    EXPECT_EQ(path_commands(*picture, 0),
              (std::vector<PathCommand>{MoveTo<float>{0, 0}, LineTo<float>{72, 0}, LineTo<float>{72, 36},
                                        LineTo<float>{0, 36}, Close{}}));
  }
}

// An empty placeable box gives no frame: the picture is sized by its content.
TEST(WmfPlayer, EmptyPlaceableBoxFallsBackToContent) {
  WmfBuilder b(PlaceableBox{100, 0, 100, 720, 1440});
  rect(b, 10, 20, 110, 70);
  const auto raw = play_wmf_records(b.finish());
  ASSERT_TRUE(raw);
  EXPECT_TRUE(std::holds_alternative<FromContent>(raw->frame));
  const auto picture = normalise_playback(*raw);
  EXPECT_EQ(picture.size, (PictureSize{100, 50}));
}

TEST(WmfPlayer, WindowExtentWithoutViewportIsOneToOne) {
  WmfBuilder b;
  b.record(kSetMapMode, {8}).record(kSetWindowOrg, {0, 0}).record(kSetWindowExt, {1000, 2000});
  rect(b, 0, 0, 2000, 1000);
  const auto raw = play_wmf_records(b.finish());
  ASSERT_TRUE(raw);
  const auto* bounds = std::get_if<Bounds>(&raw->frame);
  ASSERT_TRUE(bounds);
  EXPECT_EQ(bounds->device_size, (Point{2000, 1000}));
  const auto& path = std::get<RawPath>(raw->items.at(0));
  EXPECT_EQ(path.elements[2], (PathElement{LineTo<double>{2000, 1000}}));
  EXPECT_EQ(normalise_playback(*raw).size, (PictureSize{2000, 1000}));
}

TEST(WmfPlayer, ViewportExtentBeforeWindowExtentIsKept) {
  WmfBuilder b;
  b.record(kSetMapMode, {8}).record(kSetViewportExt, {100, 200}).record(kSetWindowExt, {1000, 2000});
  rect(b, 0, 0, 2000, 1000);
  const auto raw = play_wmf_records(b.finish());
  ASSERT_TRUE(raw);
  const auto* bounds = std::get_if<Bounds>(&raw->frame);
  ASSERT_TRUE(bounds);
  EXPECT_EQ(bounds->device_size, (Point{200, 100}));
  EXPECT_EQ(normalise_playback(*raw).size, (PictureSize{200, 100}));
}

TEST(WmfPlayer, StockNullBrushByHighBit) {
  WmfBuilder b;
  b.record(kSelectObject, {0x8005});
  rect(b, 0, 0, 10, 10);
  const auto raw = play_wmf_records(b.finish());
  ASSERT_TRUE(raw);
  const auto& path = std::get<RawPath>(raw->items.at(0));
  EXPECT_FALSE(path.fill);
  EXPECT_TRUE(path.stroke);
}

// Objects the player cannot use still hold their slot.
TEST(WmfPlayer, PlaceholdersKeepObjectIndexes) {
  WmfBuilder b;
  b.record(kCreatePen, {0, 5, 0, 0x00FF, 0});  // red pen, width 5
  b.record(kCreatePen, {0, 7, 0, 0xFF00, 0});  // green pen, width 7
  b.record(kDeleteObject, {0});
  b.record(kCreateFont, {0, 0, 0});
  b.record(kSelectObject, {0});
  rect(b, 0, 0, 10, 10);
  b.record(kSelectObject, {1});
  rect(b, 0, 0, 10, 10);
  const auto raw = play_wmf_records(b.finish());
  ASSERT_TRUE(raw);
  ASSERT_EQ(raw->items.size(), 2u);
  const auto& first = std::get<RawPath>(raw->items[0]);
  EXPECT_EQ(first.stroke, (Stroke{Rgba{0, 0, 0, 255}, 0}));
  EXPECT_EQ(first.fill, (Rgba{255, 255, 255, 255}));
  const auto& second = std::get<RawPath>(raw->items[1]);
  EXPECT_EQ(second.stroke, (Stroke{Rgba{0, 255, 0, 255}, 7}));
}

TEST(WmfPlayer, BrushAndPolygons) {
  WmfBuilder b;
  b.record(kCreateBrush, {0, 0x3412, 0x56, 0}).record(kSelectObject, {0});
  b.record(kPolygon, {3, 0, 0, 10, 0, 0, 10});
  b.record(kPolygon, {4, 0, 0, 10, 0, 0, 10});  // count beyond the record: ignored
  b.record(kPolyPolygon, {2, 3, 2, 0, 0, 4, 0, 0, 4, 20, 20, 30, 30});
  b.record(kMoveTo, {5, 6}).record(kLineTo, {8, 7});
  const auto raw = play_wmf_records(b.finish());
  ASSERT_TRUE(raw);
  ASSERT_EQ(raw->items.size(), 3u);
  const auto& tri = std::get<RawPath>(raw->items[0]);
  EXPECT_EQ(tri.fill, (Rgba{0x12, 0x34, 0x56, 255}));
  EXPECT_EQ(tri.elements, (Path64{MoveTo<double>{0, 0}, LineTo<double>{10, 0}, LineTo<double>{0, 10}, Close{}}));
  const auto& pp = std::get<RawPath>(raw->items[1]);
  EXPECT_EQ(pp.elements, (Path64{MoveTo<double>{0, 0}, LineTo<double>{4, 0}, LineTo<double>{0, 4}, Close{},
                                 MoveTo<double>{20, 20}, LineTo<double>{30, 30}, Close{}}));
  const auto& line = std::get<RawPath>(raw->items[2]);
  EXPECT_EQ(line.elements, (Path64{MoveTo<double>{6, 5}, LineTo<double>{7, 8}}));
}

TEST(WmfPlayer, DamagedRecordEndsPlaybackKeepingWhatWasDrawn) {
  WmfBuilder b;
  rect(b, 0, 0, 10, 10);
  std::vector<std::uint8_t> bytes = b.finish(false);
  testing::ByteWriter tail;
  tail.u32(2).u16(kRectangle);  // a record of 2 words
  bytes.insert(bytes.end(), tail.data().begin(), tail.data().end());
  WmfBuilder after;
  rect(after, 0, 0, 20, 20);
  const auto more = after.finish();
  bytes.insert(bytes.end(), more.begin() + 18, more.end());
  const auto raw = play_wmf_records(bytes);
  ASSERT_TRUE(raw);
  EXPECT_EQ(raw->items.size(), 1u);

  // A record that claims more words than remain also ends playback.
  WmfBuilder c;
  rect(c, 0, 0, 10, 10);
  auto overlong = c.finish(false);
  testing::ByteWriter big;
  big.u32(1000).u16(kRectangle).u16(0);
  overlong.insert(overlong.end(), big.data().begin(), big.data().end());
  const auto raw2 = play_wmf_records(overlong);
  ASSERT_TRUE(raw2);
  EXPECT_EQ(raw2->items.size(), 1u);
}

TEST(WmfPlayer, HeaderErrors) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    MetafileError error;
  } cases[] = {
      {"placeable key alone", {0xD7, 0xCD, 0xC6, 0x9A, 0, 0, 0, 0}, MetafileError::BadHeader},
      {"placeable without standard header", {0xD7, 0xCD, 0xC6, 0x9A, 0, 0, 0, 0, 0, 0, 16, 0, 16, 0, 0, 0},
       MetafileError::BadHeader},
      {"short standard header", {1, 0, 8, 0}, MetafileError::BadHeader},
      {"end of file first", WmfBuilder().finish(), MetafileError::NoRecords},
      {"no records at all", WmfBuilder().finish(false), MetafileError::NoRecords},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto raw = play_wmf_records(c.bytes);
    ASSERT_FALSE(raw);
    EXPECT_EQ(raw.error(), c.error);
  }
}

// Records of other kinds (text, clipping, palettes) are counted but draw nothing.
TEST(WmfPlayer, UnplayedRecordsCount) {
  WmfBuilder b;
  b.record(0x0521, {3, 0x6261, 0x63, 10, 10});  // META_TEXTOUT
  const auto raw = play_wmf_records(b.finish());
  ASSERT_TRUE(raw);
  EXPECT_TRUE(raw->items.empty());
}

}  // namespace
}  // namespace quiltavel::metafile::wmf_player_test
