#include "metafile/place_metafile.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace quiltavel::metafile::place_metafile_test {
namespace {

PlayedPicture picture_with(std::vector<PictureItem> items, float w = 100, float h = 50) {
  return PlayedPicture{std::move(items), {w, h}};
}

PictureImage image_at(float x, float y, float w, float h) {
  return PictureImage{1, 1, x, y, w, h, {0, 0, 0, 255}};
}

PicturePath rect(float x0, float y0, float x1, float y1) {
  PicturePath p;
  p.commands = {MoveTo<float>{x0, y0}, LineTo<float>{x1, y0}, LineTo<float>{x1, y1}, Close{}};
  p.fill = Rgba{};
  return p;
}

TEST(PlaceMetafile, ScalesIntoDestination) {
  PicturePath path = rect(0, 0, 100, 50);
  path.stroke = PictureStroke{Rgba{}, 2};
  const auto placed = place_metafile(picture_with({path, image_at(50, 0, 50, 50)}), {10, 20, 210, 70}, {});
  ASSERT_EQ(placed.size(), 2u);
  const auto& p = std::get<PlacedPath>(placed[0]);
  EXPECT_EQ(p.path[2], (PathElement{LineTo<double>{210, 70}}));
  EXPECT_DOUBLE_EQ(p.stroke->width, 2 * (2 + 1) / 2.0);
  const auto& i = std::get<PlacedImage>(placed[1]);
  EXPECT_EQ(i.index, 1u);
  EXPECT_EQ(i.min, (Point{110, 20}));
  EXPECT_EQ(i.max, (Point{210, 70}));
}

TEST(PlaceMetafile, CropFractions) {
  struct Case {
    const char* name;
    PictureCrop crop;
    double scale_x;   // page units per picture unit
    double offset_x;  // where the picture's x = 0 lands
  } cases[] = {
      {"no crop", {0, 0, 0, 0}, 1, 0},
      {"left half", {0.5f, 0, 0, 0}, 2, -100},
      {"both halves leave 0.05", {0.5f, 0, 0.5f, 0}, 20, -1000},
      {"2.0 acts as 0.95", {2.0f, 0, 0, 0}, 20, -1900},
      {"NaN acts as 0", {std::numeric_limits<float>::quiet_NaN(), 0, 0, 0}, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto placed = place_metafile(picture_with({image_at(0, 0, 1, 1)}), {0, 0, 100, 50}, c.crop);
    ASSERT_EQ(placed.size(), 1u);
    const auto& i = std::get<PlacedImage>(placed[0]);
    EXPECT_NEAR(i.min.x, c.offset_x, 1e-9);
    EXPECT_NEAR(i.max.x - i.min.x, c.scale_x, 1e-9);
  }
}

TEST(PlaceMetafile, UnusableDestinationOrSize) {
  const PlayedPicture picture = picture_with({rect(0, 0, 1, 1)});
  EXPECT_TRUE(place_metafile(picture, {0, 0, 0, 50}, {}).empty());
  EXPECT_TRUE(place_metafile(picture, {10, 0, 0, 50}, {}).empty());
  EXPECT_TRUE(place_metafile(picture_with({rect(0, 0, 1, 1)}, 0, 50), {0, 0, 10, 50}, {}).empty());
}

TEST(PlaceMetafile, ItemsOutsideReasonableBoundsAreLeftOut) {
  // 0.0000005 wide once placed: too thin.
  const auto thin = place_metafile(picture_with({image_at(0, 0, 0.0000005f, 1)}), {0, 0, 100, 50}, {});
  EXPECT_TRUE(thin.empty());
  // A path whose box reaches 1,000,000 is left out; just inside it is kept.
  EXPECT_TRUE(place_metafile(picture_with({rect(0, 0, 1'000'000, 1)}), {0, 0, 100, 50}, {}).empty());
  EXPECT_EQ(place_metafile(picture_with({rect(0, 0, 999'999, 1)}), {0, 0, 100, 50}, {}).size(), 1u);
  // The extreme of a cubic counts, not only its end points.
  PicturePath bulge;
  bulge.commands = {MoveTo<float>{0, 0}, CubicTo<float>{0, 2'000'000, 10, 2'000'000, 10, 0}};
  EXPECT_TRUE(place_metafile(picture_with({bulge}), {0, 0, 100, 50}, {}).empty());
}

// Segments without a subpath start from the last MoveTo; stray Closes go.
TEST(PlaceMetafile, RebuildsSubpaths) {
  PicturePath path;
  path.commands = {Close{}, LineTo<float>{10, 0}, Close{}, LineTo<float>{0, 10}, MoveTo<float>{5, 5},
                   LineTo<float>{6, 6}};
  const auto placed = place_metafile(picture_with({path}), {0, 0, 100, 50}, {});
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(std::get<PlacedPath>(placed[0]).path,
            (Path64{MoveTo<double>{0, 0}, LineTo<double>{10, 0}, Close{}, MoveTo<double>{0, 0},
                    LineTo<double>{0, 10}, MoveTo<double>{5, 5}, LineTo<double>{6, 6}}));
}

}  // namespace
}  // namespace quiltavel::metafile::place_metafile_test
