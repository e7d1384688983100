#include "layout/image/raster_decode.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "layout/image/raster_test_support.hpp"

namespace quiltavel::layout::raster_decode_test {
namespace {

using testing::encode_png_for_test;
using testing::encode_webp_for_test;

// A 3x2 picture whose every byte differs, so a swapped channel or row shows.
RgbaPixels sample_pixels() {
    RgbaPixels p{3, 2, {}};
    for (std::size_t i = 0; i < 3 * 2; ++i) {
        const auto v = static_cast<std::uint8_t>(i * 40);
        p.rgba.insert(p.rgba.end(), {v, static_cast<std::uint8_t>(v + 1), static_cast<std::uint8_t>(v + 2),
                                     static_cast<std::uint8_t>(255 - i * 30)});
    }
    return p;
}

struct RasterFormat {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::function<std::optional<RasterHeader>(std::span<const std::uint8_t>)> header;
    std::function<std::optional<RgbaPixels>(std::span<const std::uint8_t>, const RasterLimits&)> decode;
};

std::vector<RasterFormat> raster_formats() {
    const RgbaPixels p = sample_pixels();
    return {{"png", encode_png_for_test(p, true), read_png_header, decode_png},
            {"webp", encode_webp_for_test(p), read_webp_header, decode_webp}};
}

// Both formats come back pixel for pixel, and each limit refuses exactly at its edge.
TEST(RasterDecode, RoundTripsAndHonoursTheLimits) {
    const RgbaPixels p = sample_pixels();
    for (const RasterFormat& f : raster_formats()) {
        SCOPED_TRACE(f.name);
        const auto header = f.header(f.bytes);
        ASSERT_TRUE(header);
        EXPECT_EQ(header->width, 3u);
        EXPECT_EQ(header->height, 2u);
        EXPECT_TRUE(header->has_alpha);

        const auto decoded = f.decode(f.bytes, RasterLimits{3, 2, 24, true});
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->width, 3u);
        EXPECT_EQ(decoded->height, 2u);
        EXPECT_EQ(decoded->rgba, p.rgba);

        EXPECT_FALSE(f.decode(f.bytes, RasterLimits{2, 2, 24, false}));
        EXPECT_FALSE(f.decode(f.bytes, RasterLimits{3, 1, 24, false}));
        EXPECT_FALSE(f.decode(f.bytes, RasterLimits{3, 2, 23, false}));
    }
}

// Cut-off or foreign bytes give none rather than a partial picture or an abort.
TEST(RasterDecode, TruncatedAndForeignBytesGiveNone) {
    const auto formats = raster_formats();
    for (const RasterFormat& f : formats) {
        SCOPED_TRACE(f.name);
        const std::span<const std::uint8_t> bytes(f.bytes);
        EXPECT_FALSE(f.decode(bytes.first(bytes.size() / 2), RasterLimits{}));
        EXPECT_FALSE(f.header(bytes.first(10)));
        EXPECT_FALSE(f.decode({}, RasterLimits{}));
    }
    EXPECT_FALSE(decode_png(formats[1].bytes, RasterLimits{}));
    EXPECT_FALSE(decode_webp(formats[0].bytes, RasterLimits{}));
}

// A picture without alpha is refused only where alpha is asked for, and
// then reads as opaque.
TEST(RasterDecode, OpaquePngAndTheAlphaOnlyLimit) {
    const RgbaPixels p = sample_pixels();
    const auto opaque = encode_png_for_test(p, false);
    EXPECT_FALSE(read_png_header(opaque)->has_alpha);
    EXPECT_FALSE(decode_png(opaque, RasterLimits{.alpha_only = true}));
    const auto filled = decode_png(opaque, RasterLimits{});
    ASSERT_TRUE(filled);
    EXPECT_EQ(filled->rgba[3], 255);
    EXPECT_EQ(filled->rgba[4], p.rgba[4]);
}

}  // namespace
}  // namespace quiltavel::layout::raster_decode_test
