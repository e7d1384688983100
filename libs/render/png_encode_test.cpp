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

TEST(EncodePng, FailuresGiveEmptyBytes) {
    EXPECT_TRUE(encode_png(Pixmap{0, 0, {}}).empty());
    EXPECT_TRUE(encode_png(Pixmap{0xFFFFFFFF, 0xFFFFFFFF, {}}).empty());
}

}  // namespace
}  // namespace quiltavel::render::png_encode_test
