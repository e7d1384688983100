#include "metafile/rasterize.hpp"

#include <gtest/gtest.h>

#include "metafile/test_support/metafile_builder.hpp"

namespace quiltavel::metafile::rasterize_test {
namespace {

using testing::ByteWriter;
using testing::EmfBuilder;
using testing::EmfHeader;
using Px = std::vector<std::uint8_t>;

Px pixel(const RgbaPixmap& p, std::uint32_t x, std::uint32_t y) {
  const std::size_t at = (std::size_t{y} * p.width + x) * 4;
  return {p.pixels.begin() + at, p.pixels.begin() + at + 4};
}

// A 100 × 50 picture: a red rectangle on the left half, a blue 1 × 1 bitmap
// stretched over the right half.
std::vector<std::uint8_t> two_halves() {
  EmfHeader h;
  h.bounds = {0, 0, 100, 50};
  EmfBuilder b(h);
  b.record(39, {1, 0, 0x0000FF, 0}).record(37, {1}).record(37, {static_cast<std::int32_t>(0x8000'0008u)});
  b.record(43, {0, 0, 50, 50});
  const auto dib = testing::make_dib(1, 1, 24, {255, 0, 0, 0});
  ByteWriter w;
  const std::uint32_t info_at = 80, bits_at = 80 + static_cast<std::uint32_t>(dib.info.size());
  w.zeros(16).i32(50).i32(0).i32(0).i32(0).i32(1).i32(1);
  w.u32(info_at).u32(static_cast<std::uint32_t>(dib.info.size())).u32(bits_at).u32(4).u32(0).u32(0xCC0020);
  w.i32(50).i32(50).bytes(dib.info).bytes(dib.bits);
  b.raw(81, w.data());
  return b.finish();
}

// The output is RGBA in memory order, whatever Cairo's native word order.
TEST(RasterizeMetafile, DrawsPathsAndImagesInRgbaOrder) {
  const auto pixmap = rasterize_metafile(two_halves(), 20, 10);
  ASSERT_TRUE(pixmap);
  EXPECT_EQ(pixmap->width, 20u);
  EXPECT_EQ(pixmap->pixels.size(), 20u * 10 * 4);
  EXPECT_EQ(pixel(*pixmap, 4, 5), (Px{255, 0, 0, 255}));
  EXPECT_EQ(pixel(*pixmap, 15, 5), (Px{0, 0, 255, 255}));
}

TEST(RasterizeMetafile, Errors) {
  EXPECT_EQ(rasterize_metafile(two_halves(), 0, 10).error(), RasterizeError::BadTargetSize);
  EXPECT_EQ(rasterize_metafile(two_halves(), 40'000, 10).error(), RasterizeError::BadTargetSize);
  EXPECT_EQ(rasterize_metafile(two_halves(), 30'000, 30'000).error(), RasterizeError::BadTargetSize);
  EXPECT_EQ(rasterize_metafile(std::vector<std::uint8_t>(10, 0), 10, 10).error(), RasterizeError::UnknownFormat);
  EXPECT_EQ(rasterize_metafile(EmfBuilder().finish(), 10, 10).error(), RasterizeError::NoRecords);
  // A picture that draws nothing has no size to scale from.
  EXPECT_EQ(rasterize_metafile(EmfBuilder().record(84, {0}).finish(), 10, 10).error(),
            RasterizeError::EmptyPicture);
}

}  // namespace
}  // namespace quiltavel::metafile::rasterize_test
