#include "render/png_encode.hpp"

#include <gtest/gtest.h>

#include "layout/image/raster_decode.hpp"

namespace quiltavel::render::png_encode_test {
namespace {

std::vector<std::uint8_t> read_back(const std::vector<std::uint8_t>& png, std::uint32_t& w, std::uint32_t& h) {
    auto pixels = layout::decode_png(png, layout::RasterLimits{});
    if (!pixels) return {};
    w = pixels->width;
    h = pixels->height;
    return std::move(pixels->rgba);
}

TEST(EncodePng, UnpremultipliesWithRounding) {
    const Pixmap pix{3, 1, {64, 32, 0, 128, 10, 10, 10, 0, 200, 0, 0, 100}};
    std::uint32_t w = 0, h = 0;
    const auto rgba = read_back(encode_png(pix), w, h);
    EXPECT_EQ(w, 3u);
    EXPECT_EQ(h, 1u);
    EXPECT_EQ(rgba, (std::vector<std::uint8_t>{128, 64, 0, 128, 10, 10, 10, 0, 255, 0, 0, 100}));
}

TEST(EncodePng, ShortBufferIsPaddedTransparent) {
    const Pixmap pix{2, 2, {1, 2, 3, 255, 4, 5, 6, 255}};
    std::uint32_t w = 0, h = 0;
    const auto rgba = read_back(encode_png(pix), w, h);
    ASSERT_EQ(rgba.size(), 16u);
    EXPECT_EQ(std::vector<std::uint8_t>(rgba.begin() + 8, rgba.end()), std::vector<std::uint8_t>(8, 0));
    EXPECT_EQ(rgba[4], 4);
}

// An opaque page is written without an alpha channel (colour type 2), a
// translucent one with it (6); noise that does not compress to the first
// guessed size still round-trips.
TEST(EncodePng, OpaquePagesAreRgbAndNoiseRoundTrips) {
    Pixmap noise = Pixmap::create(64, 64);
    std::uint32_t state = 12345;
    for (std::size_t i = 0; i < noise.data.size(); ++i) {
        state = state * 1664525u + 1013904223u;
        noise.data[i] = (i % 4 == 3) ? 255 : static_cast<std::uint8_t>(state >> 24);
    }
    const std::vector<std::uint8_t> png = encode_png(noise);
    ASSERT_GT(png.size(), 26u);
    EXPECT_EQ(png[25], 2);  // IHDR colour type: RGB
    std::uint32_t w = 0, h = 0;
    EXPECT_EQ(read_back(png, w, h), noise.data);
    EXPECT_GT(png.size(), 64u * 64u * 3u / 2u + 4096u);  // the second, larger buffer was needed

    Pixmap translucent = Pixmap::create(4, 4);
    translucent.data[3] = 255;
    const std::vector<std::uint8_t> rgba = encode_png(translucent);
    ASSERT_GT(rgba.size(), 26u);
    EXPECT_EQ(rgba[25], 6);  // RGBA
}

TEST(EncodePng, FailuresGiveEmptyBytes) {
    EXPECT_TRUE(encode_png(Pixmap{0, 0, {}}).empty());
    EXPECT_TRUE(encode_png(Pixmap{0xFFFFFFFF, 0xFFFFFFFF, {}}).empty());
}

}  // namespace
}  // namespace quiltavel::render::png_encode_test
