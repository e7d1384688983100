#include "metafile/dib.hpp"

#include <gtest/gtest.h>

#include "metafile/test_support/metafile_builder.hpp"

namespace quiltavel::metafile::dib_test {
namespace {

using testing::make_dib;

std::vector<std::uint8_t> pixel(const DibImage& image, std::uint32_t x, std::uint32_t y) {
  const std::size_t at = (std::size_t{y} * image.pixel_width + x) * 4;
  return {image.pixels.begin() + at, image.pixels.begin() + at + 4};
}

using Px = std::vector<std::uint8_t>;

std::optional<DibImage> decode(const testing::Dib& dib, bool use_alpha = false, SourceRect source = {},
                               DestRect dest = {0, 0, 1, 1}) {
  return decode_dib(dib.info, dib.bits, use_alpha, source, dest);
}

// Bottom-up rows: the first stored row is the bottom of the picture.
TEST(DecodeDib, BottomUp24Bit) {
  // Rows of 2 × 3 bytes padded to 8; blue, green, red order.
  const auto dib = make_dib(2, 2, 24, {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 0});
  const auto image = decode(dib);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->pixel_width, 2u);
  EXPECT_EQ(pixel(*image, 0, 0), (Px{0, 0, 255, 255}));
  EXPECT_EQ(pixel(*image, 1, 0), (Px{0, 0, 255, 255}));
  EXPECT_EQ(pixel(*image, 0, 1), (Px{255, 0, 0, 255}));
  // The same rows top-down keep their stored order.
  const auto top_down = decode(make_dib(2, -2, 24, dib.bits));
  ASSERT_TRUE(top_down);
  EXPECT_EQ(pixel(*top_down, 0, 0), (Px{255, 0, 0, 255}));
}

TEST(DecodeDib, ColourTableSizes) {
  // 1 bit, colours used 0 or 5: a two-entry table either way.
  for (std::uint32_t used : {0u, 5u}) {
    SCOPED_TRACE(used);
    const auto dib = make_dib(2, 1, 1, {0b0100'0000, 0, 0, 0}, {0x112233, 0xAABBCC}, used);
    const auto image = decode(dib);
    ASSERT_TRUE(image);
    EXPECT_EQ(pixel(*image, 0, 0), (Px{0x11, 0x22, 0x33, 255}));
    EXPECT_EQ(pixel(*image, 1, 0), (Px{0xAA, 0xBB, 0xCC, 255}));
  }
  // An 8-bit index past a 16-entry table is opaque black.
  std::vector<std::uint32_t> table(16, 0xFFFFFF);
  const auto image = decode(make_dib(2, 1, 8, {200, 3, 0, 0}, table, 16));
  ASSERT_TRUE(image);
  EXPECT_EQ(pixel(*image, 0, 0), (Px{0, 0, 0, 255}));
  EXPECT_EQ(pixel(*image, 1, 0), (Px{255, 255, 255, 255}));
  // A table the info bytes do not hold fails.
  auto short_table = make_dib(2, 1, 8, {0, 0, 0, 0}, {0x1, 0x2}, 3);
  EXPECT_FALSE(decode(short_table));
}

TEST(DecodeDib, FourBitNibbles) {
  const auto image = decode(make_dib(3, 1, 4, {0x10, 0x20, 0, 0}, {0x000000, 0xFF0000, 0x00FF00}, 3));
  ASSERT_TRUE(image);
  EXPECT_EQ(pixel(*image, 0, 0), (Px{255, 0, 0, 255}));
  EXPECT_EQ(pixel(*image, 1, 0), (Px{0, 0, 0, 255}));
  EXPECT_EQ(pixel(*image, 2, 0), (Px{0, 255, 0, 255}));
}

TEST(DecodeDib, SixteenBitMasks) {
  // 0x7FFF is white and 0x0010 a blue of (16 × 255 + 15) / 31 = 132 under the 5-5-5 default.
  const auto image = decode(make_dib(2, 1, 16, {0xFF, 0x7F, 0x10, 0x00}));
  ASSERT_TRUE(image);
  EXPECT_EQ(pixel(*image, 0, 0), (Px{255, 255, 255, 255}));
  EXPECT_EQ(pixel(*image, 1, 0), (Px{0, 0, 132, 255}));
  // 5-6-5 masks given with compression 3.
  const auto masked = decode(make_dib(1, 1, 16, {0xE0, 0x07, 0, 0}, {}, 0, 3, {0xF800, 0x07E0, 0x001F}));
  ASSERT_TRUE(masked);
  EXPECT_EQ(pixel(*masked, 0, 0), (Px{0, 255, 0, 255}));
}

TEST(DecodeDib, ThirtyTwoBitAlpha) {
  const testing::Dib dib = make_dib(1, 1, 32, {10, 20, 30, 40});
  EXPECT_EQ(pixel(*decode(dib, true), 0, 0), (Px{30, 20, 10, 40}));
  EXPECT_EQ(pixel(*decode(dib, false), 0, 0), (Px{30, 20, 10, 255}));
}

TEST(DecodeDib, RefusesWhatItCannotRead) {
  struct Case {
    const char* name;
    testing::Dib dib;
  } cases[] = {
      {"zero width", make_dib(0, 1, 24, std::vector<std::uint8_t>(4))},
      {"negative width", make_dib(-1, 1, 24, std::vector<std::uint8_t>(4))},
      {"zero height", make_dib(1, 0, 24, std::vector<std::uint8_t>(4))},
      {"2 bits per pixel", make_dib(1, 1, 2, std::vector<std::uint8_t>(4), {0, 0, 0, 0})},
      {"run-length", make_dib(1, 1, 8, std::vector<std::uint8_t>(4), {0}, 1, 1)},
      {"compression 3 without masks", make_dib(1, 1, 16, std::vector<std::uint8_t>(4), {}, 0, 3)},
      {"short bits", make_dib(2, 2, 24, std::vector<std::uint8_t>(15))},
      {"too many pixels", make_dib(8000, 5001, 1, {}, {0, 0})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(decode(c.dib));
  }
  // The 12-byte core header is not read; neither are short info bytes.
  auto core = make_dib(1, 1, 24, std::vector<std::uint8_t>(4));
  core.info[0] = 12;
  EXPECT_FALSE(decode(core));
  auto truncated = make_dib(1, 1, 24, std::vector<std::uint8_t>(4));
  truncated.info.resize(35);
  EXPECT_FALSE(decode(truncated));
}

// Clipping the source moves and narrows the destination accordingly.
TEST(DecodeDib, SourceRectClipsAndShiftsDestination) {
  const auto dib = make_dib(4, -2, 32, std::vector<std::uint8_t>(32, 0x80));
  const auto image = decode(dib, false, SourceRect{-10, 0, 12, 2}, DestRect{100, 50, 120, 20});
  ASSERT_TRUE(image);
  EXPECT_EQ(image->pixel_width, 2u);
  EXPECT_EQ(image->pixel_height, 2u);
  EXPECT_DOUBLE_EQ(image->x, 200);
  EXPECT_DOUBLE_EQ(image->width, 20);
  EXPECT_DOUBLE_EQ(image->height, 20);
  // Entirely outside the bitmap: nothing.
  EXPECT_FALSE(decode(dib, false, SourceRect{4, 0, 2, 2}, DestRect{0, 0, 2, 2}));
}

// For bottom-up bitmaps the source y counts from the bottom row.
TEST(DecodeDib, BottomUpSourceYCountsFromBottom) {
  // Stored rows, bottom first: red, green, blue.
  const auto dib = make_dib(1, 3, 24, {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0});
  const auto image = decode(dib, false, SourceRect{0, 0, 1, 1}, DestRect{0, 0, 1, 1});
  ASSERT_TRUE(image);
  EXPECT_EQ(image->pixel_height, 1u);
  EXPECT_EQ(pixel(*image, 0, 0), (Px{255, 0, 0, 255}));
}

TEST(ApplyBlend, AlphaBlend) {
  DibImage image;
  image.pixels = {64, 64, 64, 128, 10, 20, 30, 255};
  apply_blend(image, AlphaBlend{128, true});
  EXPECT_EQ(image.pixels, (Px{128, 128, 128, 64, 10, 20, 30, 128}));
  DibImage opaque;
  opaque.pixels = {1, 2, 3, 255};
  apply_blend(opaque, AlphaBlend{128, false});
  EXPECT_EQ(opaque.pixels, (Px{1, 2, 3, 128}));
}

TEST(ApplyBlend, RasterOperationsMakeTransparent) {
  const Px source = {0, 0, 0, 255, 255, 255, 255, 255, 9, 9, 9, 255};
  struct Case {
    std::uint32_t rop;
    Px alphas;
  } cases[] = {{kRopSrcPaint, {0, 255, 255}},
               {kRopSrcInvert, {0, 255, 255}},
               {kRopSrcAnd, {255, 0, 255}},
               {kRopSrcCopy, {255, 255, 255}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rop);
    DibImage image;
    image.pixels = source;
    apply_blend(image, RasterOp{c.rop});
    EXPECT_EQ((Px{image.pixels[3], image.pixels[7], image.pixels[11]}), c.alphas);
  }
}

}  // namespace
}  // namespace quiltavel::metafile::dib_test
