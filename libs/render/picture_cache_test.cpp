#include "render/picture_cache.hpp"

#include <gtest/gtest.h>

#include "metafile/test_support/metafile_builder.hpp"
#include "render/png_encode.hpp"

namespace quiltavel::render::picture_cache_test {
namespace {

std::uint32_t crc32(const std::uint8_t* data, std::size_t n) {
    std::uint32_t crc = 0xFFFFFFFF;
    for (std::size_t i = 0; i < n; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

// A valid PNG of the given size whose IHDR is then rewritten to claim another size.
std::vector<std::uint8_t> png_claiming(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> png = encode_png(Pixmap::create(1, 1));
    auto put = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) png[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
    };
    put(16, width);
    put(20, height);
    put(29, crc32(png.data() + 12, 17));
    return png;
}

TEST(PixmapFromRgba, PremultipliesRoundedToNearest) {
    const std::vector<std::uint8_t> rgba{255, 128, 0, 128, 10, 20, 30, 255};
    const auto pix = pixmap_from_rgba(2, 1, rgba);
    ASSERT_TRUE(pix);
    EXPECT_EQ(pix->data, (std::vector<std::uint8_t>{128, 64, 0, 128, 10, 20, 30, 255}));
}

TEST(PixmapFromRgba, RefusesBadSizes) {
    EXPECT_FALSE(pixmap_from_rgba(0, 1, {}));
    EXPECT_FALSE(pixmap_from_rgba(1, 1, std::vector<std::uint8_t>(3)));
    EXPECT_FALSE(pixmap_from_rgba(1, 1, std::vector<std::uint8_t>(5)));
    EXPECT_FALSE(pixmap_from_rgba(65'536, 1, std::vector<std::uint8_t>(65'536 * 4)));
}

TEST(DecodePicture, PngRoundTrip) {
    Pixmap source = Pixmap::create(3, 2);
    for (std::size_t i = 0; i < source.data.size(); i += 4) source.data[i] = source.data[i + 3] = 255;
    source.data[4] = 64, source.data[7] = 128;  // a half-transparent premultiplied pixel
    const auto decoded = decode_picture(encode_png(source));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 3u);
    EXPECT_EQ(decoded->height, 2u);
    EXPECT_EQ(decoded->data, source.data);
}

// A header over 64 Mi pixels is refused before decoding; garbage and truncated data decode to nothing.
TEST(DecodePicture, LimitsAndHostileBytes) {
    EXPECT_FALSE(decode_picture(png_claiming(10'000, 7'000)));
    EXPECT_FALSE(decode_picture(png_claiming(0, 10)));
    EXPECT_FALSE(decode_picture(std::vector<std::uint8_t>{1, 2, 3, 4, 5}));
    std::vector<std::uint8_t> truncated = encode_png(Pixmap::create(64, 64));
    truncated.resize(truncated.size() / 2);
    EXPECT_FALSE(decode_picture(truncated));
    for (std::vector<std::uint8_t> header : {std::vector<std::uint8_t>{0xFF, 0xD8, 0xFF, 0xE0, 0, 0},
                                             std::vector<std::uint8_t>{'G', 'I', 'F', '8', '9', 'a', 1},
                                             std::vector<std::uint8_t>{'I', 'I', 42, 0, 8, 0, 0, 0},
                                             std::vector<std::uint8_t>{'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0},
                                             std::vector<std::uint8_t>{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'E', 'B', 'P'}}) {
        EXPECT_FALSE(decode_picture(header));
    }
}

TEST(DecodePicture, Bmp) {
    // A 2 × 1 bottom-up 24-bit BMP: blue then red, rows padded to 4 bytes.
    std::vector<std::uint8_t> bmp{'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0};
    const std::uint8_t info[40] = {40, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0};
    bmp.insert(bmp.end(), info, info + 40);
    bmp.insert(bmp.end(), {255, 0, 0, 0, 0, 255, 0, 0});
    const auto pix = decode_picture(bmp);
    ASSERT_TRUE(pix);
    EXPECT_EQ(pix->data, (std::vector<std::uint8_t>{0, 0, 255, 255, 255, 0, 0, 255}));
}

TEST(PictureCache, DecodesOncePerSharedBytes) {
    doc::PartMap media;
    media["cache-a.png"] = std::make_shared<const std::vector<std::uint8_t>>(encode_png(Pixmap::create(2, 2)));
    const SharedPixmap first = picture_cache_get(media, "cache-a.png");
    ASSERT_TRUE(first);
    EXPECT_EQ(picture_cache_get(media, "cache-a.png"), first);  // same decoded object
    media["cache-a.png"] = std::make_shared<const std::vector<std::uint8_t>>(encode_png(Pixmap::create(2, 2)));
    const SharedPixmap second = picture_cache_get(media, "cache-a.png");
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);  // equal bytes in a new buffer decode again
    EXPECT_FALSE(picture_cache_get(media, "missing.png"));
    media["broken.png"] = std::make_shared<const std::vector<std::uint8_t>>(std::vector<std::uint8_t>{1, 2, 3});
    EXPECT_FALSE(picture_cache_get(media, "broken.png"));
}

TEST(PictureCache, The257thPictureEmptiesTheCache) {
    doc::PartMap media;
    const auto bytes = std::make_shared<const std::vector<std::uint8_t>>(encode_png(Pixmap::create(1, 1)));
    // Fill the cache to exactly 256 entries (a clear may happen on the way, from earlier tests' entries).
    for (int i = 0; picture_cache_len() < 256; ++i) {
        ASSERT_LT(i, 1000);
        media["fill-" + std::to_string(i)] = bytes;
        ASSERT_TRUE(picture_cache_get(media, "fill-" + std::to_string(i)));
    }
    media["fill-last"] = bytes;
    ASSERT_TRUE(picture_cache_get(media, "fill-last"));
    EXPECT_EQ(picture_cache_len(), 1u);
}

TEST(ProbeMetafile, KindsAndSizes) {
    using metafile::testing::PlaceableBox;
    using metafile::testing::WmfBuilder;
    WmfBuilder small(PlaceableBox{0, 0, 2880, 1440, 1440});
    small.record(0x041B, {1440, 2880, 0, 0});
    EXPECT_EQ(probe_metafile(small.finish()), (MetafileProbe{144, 72, "wmf"}));
    // 3,168 × 1,584 points is shrunk to fit 1,584 points.
    WmfBuilder large(PlaceableBox{0, 0, 31'680, 15'840, 720});
    large.record(0x041B, {15'840, 31'680, 0, 0});
    EXPECT_EQ(probe_metafile(large.finish()), (MetafileProbe{1584, 792, "wmf"}));
}

TEST(ProbeMetafile, NotMetafiles) {
    EXPECT_FALSE(probe_metafile(std::vector<std::uint8_t>{1, 0, 0}));
    std::vector<std::uint8_t> no_signature(48, 0);
    no_signature[0] = 1;
    EXPECT_FALSE(probe_metafile(no_signature));
    EXPECT_FALSE(probe_metafile(encode_png(Pixmap::create(1, 1))));
}

}  // namespace
}  // namespace quiltavel::render::picture_cache_test

namespace quiltavel::render::picture_cache_test {
namespace {

// Corrupted and truncated pictures of every signature decode to nothing or to a
// picture of sane size, and never crash.
TEST(DecodePicture, MutatedBytesNeverCrash) {
    std::vector<std::vector<std::uint8_t>> seeds{encode_png(Pixmap::create(9, 7))};
    const std::vector<std::vector<std::uint8_t>> heads{
        {0xFF, 0xD8, 0xFF, 0xC0, 0, 17, 8, 0, 16, 0, 16, 3},
        {'G', 'I', 'F', '8', '9', 'a', 16, 0, 16, 0, 0x80, 0, 0},
        {'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0, 0, 1, 3, 0, 1, 0, 0, 0, 16, 0},
        {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 16, 0, 0, 0, 16, 0, 0, 0, 1, 0, 24, 0},
        {'R', 'I', 'F', 'F', 40, 0, 0, 0, 'W', 'E', 'B', 'P', 'V', 'P', '8', ' '}};
    for (auto head : heads) {
        head.resize(300, 0x41);
        seeds.push_back(head);
    }
    std::uint32_t rng = 12345;
    auto next = [&] { return rng = rng * 1664525u + 1013904223u; };
    for (const auto& seed : seeds) {
        for (int round = 0; round < 200; ++round) {
            std::vector<std::uint8_t> bytes = seed;
            for (int k = 0; k < 4; ++k) bytes[8 + next() % (bytes.size() - 8)] = static_cast<std::uint8_t>(next());
            bytes.resize(8 + next() % (bytes.size() - 7));
            if (const auto pix = decode_picture(bytes)) {
                EXPECT_EQ(pix->data.size(), std::size_t{pix->width} * pix->height * 4);
            }
        }
    }
}

}  // namespace
}  // namespace quiltavel::render::picture_cache_test
