#include "metafile/play_metafile.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "metafile/test_support/metafile_builder.hpp"

namespace quiltavel::metafile::play_metafile_test {
namespace {

using testing::EmfBuilder;
using testing::WmfBuilder;

RawPath rect_path(double x0, double y0, double x1, double y1) {
  RawPath p;
  p.elements = {MoveTo<double>{x0, y0}, LineTo<double>{x1, y0}, LineTo<double>{x1, y1}, LineTo<double>{x0, y1},
                Close{}};
  p.fill = Rgba{1, 2, 3, 255};
  return p;
}

TEST(DetectMetafileKind, Headers) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::optional<MetafileKind> kind;
  } cases[] = {
      {"three bytes", {0xD7, 0xCD, 0xC6}, std::nullopt},
      {"placeable key", {0xD7, 0xCD, 0xC6, 0x9A}, MetafileKind::Wmf},
      {"standard header 0x0300", {1, 0, 9, 0, 0, 3}, MetafileKind::Wmf},
      {"standard header 0x0100", {2, 0, 9, 0, 0, 1}, MetafileKind::Wmf},
      {"standard header, other version", {1, 0, 9, 0, 0, 2}, std::nullopt},
      {"standard header, header size 8", {1, 0, 8, 0, 0, 3}, std::nullopt},
      {"emf", EmfBuilder().finish(), MetafileKind::Emf},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(detect_metafile_kind(c.bytes), c.kind);
  }
  // Only the first word 1 with at least 44 bytes makes the signature decide.
  std::vector<std::uint8_t> word_one(44, 0);
  word_one[0] = 1;
  EXPECT_EQ(detect_metafile_kind(word_one), std::nullopt);
  word_one[40] = 0x20, word_one[41] = 'E', word_one[42] = 'M', word_one[43] = 'F';
  EXPECT_EQ(detect_metafile_kind(word_one), MetafileKind::Emf);
  word_one.pop_back();
  EXPECT_EQ(detect_metafile_kind(word_one), std::nullopt);
  // A standard WMF header of 44 bytes does not start with the word 1.
  std::vector<std::uint8_t> wmf(44, 0);
  wmf[0] = 1, wmf[2] = 9, wmf[5] = 3;
  EXPECT_EQ(detect_metafile_kind(wmf), MetafileKind::Wmf);
}

TEST(PlayMetafile, Errors) {
  EXPECT_EQ(play_metafile(std::vector<std::uint8_t>(44, 0)).error(), MetafileError::UnknownFormat);
  EXPECT_EQ(play_metafile(std::vector<std::uint8_t>{1, 0, 0}).error(), MetafileError::UnknownFormat);
  std::vector<std::uint8_t> wmf_like(43, 0);
  wmf_like[0] = 1;
  EXPECT_EQ(play_metafile(wmf_like).error(), MetafileError::UnknownFormat);
  EXPECT_EQ(play_metafile(EmfBuilder().finish()).error(), MetafileError::NoRecords);
}

TEST(NormalisePlayback, FrameFromContent) {
  RawPlayback raw{{rect_path(10, 20, 110, 70)}, FromContent{}};
  const PlayedPicture picture = normalise_playback(std::move(raw));
  EXPECT_EQ(picture.size, (PictureSize{100, 50}));
  ASSERT_EQ(picture.items.size(), 1u);
  EXPECT_EQ(std::get<PicturePath>(picture.items[0]).commands,
            (std::vector<PathCommand>{MoveTo<float>{0, 0}, LineTo<float>{100, 0}, LineTo<float>{100, 50},
                                      LineTo<float>{0, 50}, Close{}}));
}

// A frame with no positive size is not usable; with nothing drawn the picture is empty.
TEST(NormalisePlayback, NothingDrawnIsEmpty) {
  const PlayedPicture picture = normalise_playback(RawPlayback{{}, Bounds{{0, 0}, {0, 10}}});
  EXPECT_TRUE(picture.items.empty());
  EXPECT_EQ(picture.size, (PictureSize{0, 0}));
}

TEST(NormalisePlayback, ScalesToNaturalSize) {
  RawPath path = rect_path(100, 100, 300, 200);
  path.stroke = Stroke{Rgba{}, 4};
  RawImage image;
  image.pixel_width = image.pixel_height = 1;
  image.pixels = {1, 2, 3, 4};
  image.x = 100, image.y = 100, image.width = 200, image.height = 100;
  const PlayedPicture picture =
      normalise_playback(RawPlayback{{path, image}, Frame{{50, 100}, {100, 100}, {200, 100}}});
  EXPECT_EQ(picture.size, (PictureSize{50, 100}));
  ASSERT_EQ(picture.items.size(), 2u);
  const auto& p = std::get<PicturePath>(picture.items[0]);
  EXPECT_EQ(p.commands[2], (PathCommand{LineTo<float>{50, 100}}));
  EXPECT_FLOAT_EQ(p.stroke->width, 4 * (0.25 + 1) / 2);
  const auto& i = std::get<PictureImage>(picture.items[1]);
  EXPECT_EQ((std::vector<float>{i.x, i.y, i.width, i.height}), (std::vector<float>{0, 0, 50, 100}));
  EXPECT_EQ(i.pixels, (std::vector<std::uint8_t>{1, 2, 3, 4}));
}

TEST(NormalisePlayback, WidePenIsClampedToDiagonal) {
  RawPath path = rect_path(0, 0, 30, 40);
  path.stroke = Stroke{Rgba{}, 1000};
  const PlayedPicture picture = normalise_playback(RawPlayback{{path}, Bounds{{0, 0}, {30, 40}}});
  EXPECT_FLOAT_EQ(std::get<PicturePath>(picture.items[0]).stroke->width, 50);
}

// Coordinates past 32-bit floats drop the item, never the picture.
TEST(NormalisePlayback, OverflowDropsItemOnly) {
  RawPath huge = rect_path(0, 0, 1e300, 10);
  RawPath lone;
  lone.elements = {MoveTo<double>{1, 1}};
  lone.fill = Rgba{};
  const PlayedPicture picture =
      normalise_playback(RawPlayback{{huge, rect_path(0, 0, 10, 10), lone}, Bounds{{0, 0}, {10, 10}}});
  ASSERT_EQ(picture.items.size(), 1u);
  EXPECT_EQ(std::get<PicturePath>(picture.items[0]).commands.size(), 5u);
}

// A placeable WMF of 2,880 × 1,440 units at 1,440 an inch measures 144 × 72 points.
TEST(PlayMetafile, PlaceableWmfSize) {
  WmfBuilder b(testing::PlaceableBox{0, 0, 2880, 1440, 1440});
  b.record(0x041B, {1440, 2880, 0, 0});
  const auto picture = play_metafile(b.finish());
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->size, (PictureSize{144, 72}));
}

}  // namespace
}  // namespace quiltavel::metafile::play_metafile_test
