#include "metafile/bitmap_records.hpp"

#include <gtest/gtest.h>

#include "metafile/test_support/metafile_builder.hpp"

namespace quiltavel::metafile::bitmap_records_test {
namespace {

using testing::ByteWriter;
using testing::Dib;
using testing::make_dib;
using Px = std::vector<std::uint8_t>;

struct Rect4 {
  std::int32_t x, y, w, h;
};

// EMR_BITBLT, EMR_STRETCHBLT and EMR_ALPHABLEND share their layout up to byte 108.
std::vector<std::uint8_t> emf_blt(std::uint32_t type, Rect4 dest, std::uint32_t rop, Rect4 src, const Dib& dib) {
  ByteWriter w;
  const std::uint32_t info_at = 108, bits_at = info_at + static_cast<std::uint32_t>(dib.info.size());
  const std::uint32_t size = bits_at + static_cast<std::uint32_t>(dib.bits.size());
  w.u32(type).u32(size).zeros(16).i32(dest.x).i32(dest.y).i32(dest.w).i32(dest.h).u32(rop).i32(src.x).i32(src.y);
  w.f32(1).f32(0).f32(0).f32(1).f32(0).f32(0).u32(0).u32(0);
  w.u32(dib.bits.empty() && dib.info.empty() ? 0 : info_at).u32(static_cast<std::uint32_t>(dib.info.size()));
  w.u32(dib.bits.empty() ? 0 : bits_at).u32(static_cast<std::uint32_t>(dib.bits.size()));
  w.i32(src.w).i32(src.h).bytes(dib.info).bytes(dib.bits);
  return w.take();
}

// Two opaque white pixels and one black pixel, top-down, in 32 bits.
Dib white_white_black() { return make_dib(3, -1, 32, {255, 255, 255, 0, 255, 255, 255, 0, 0, 0, 0, 0}); }

const RawImage& only_image(const PlaybackState& dc) {
  EXPECT_EQ(dc.items.size(), 1u);
  return std::get<RawImage>(dc.items.at(0));
}

Px alphas(const RawImage& image) {
  Px out;
  for (std::size_t i = 3; i < image.pixels.size(); i += 4) out.push_back(image.pixels[i]);
  return out;
}

TEST(EmfBitmapRecords, StretchBltRasterOperation) {
  PlaybackState copy;
  play_emf_bitmap_record(copy, kEmrStretchBlt, emf_blt(kEmrStretchBlt, {0, 0, 30, 10}, kRopSrcCopy, {0, 0, 3, 1},
                                                       white_white_black()));
  EXPECT_EQ(alphas(only_image(copy)), (Px{255, 255, 255}));
  EXPECT_EQ(only_image(copy).width, 30);

  PlaybackState and_op;
  play_emf_bitmap_record(and_op, kEmrStretchBlt, emf_blt(kEmrStretchBlt, {0, 0, 30, 10}, kRopSrcAnd, {0, 0, 3, 1},
                                                         white_white_black()));
  EXPECT_EQ(alphas(only_image(and_op)), (Px{0, 0, 255}));
}

TEST(EmfBitmapRecords, BitBltWhitenessNeedsNoBitmap) {
  PlaybackState dc;
  play_emf_bitmap_record(dc, kEmrBitBlt, emf_blt(kEmrBitBlt, {1, 2, 3, 4}, kRopWhiteness, {}, Dib{}));
  ASSERT_EQ(dc.items.size(), 1u);
  const RawPath& path = std::get<RawPath>(dc.items[0]);
  EXPECT_EQ(path.fill, (Rgba{255, 255, 255, 255}));
  EXPECT_FALSE(path.stroke);
  EXPECT_EQ(path.elements, (Path64{MoveTo<double>{1, 2}, LineTo<double>{4, 2}, LineTo<double>{4, 6},
                                   LineTo<double>{1, 6}, Close{}}));
  // PATCOPY paints with a solid brush only; SRCCOPY without a bitmap paints nothing.
  dc.brush_style = 1;
  play_emf_bitmap_record(dc, kEmrBitBlt, emf_blt(kEmrBitBlt, {1, 2, 3, 4}, kRopPatCopy, {}, Dib{}));
  play_emf_bitmap_record(dc, kEmrBitBlt, emf_blt(kEmrBitBlt, {1, 2, 3, 4}, kRopSrcCopy, {}, Dib{}));
  EXPECT_EQ(dc.items.size(), 1u);
}

// A flipped destination mirrors the pixels and keeps a positive size.
TEST(EmfBitmapRecords, NegativeWidthMirrors) {
  PlaybackState dc;
  play_emf_bitmap_record(dc, kEmrStretchBlt, emf_blt(kEmrStretchBlt, {30, 0, -30, 10}, kRopSrcCopy, {0, 0, 3, 1},
                                                     white_white_black()));
  const RawImage& image = only_image(dc);
  EXPECT_EQ(image.x, 0);
  EXPECT_EQ(image.width, 30);
  EXPECT_EQ((Px{image.pixels[0], image.pixels[3]}), (Px{0, 255}));
  EXPECT_EQ((Px{image.pixels[8], image.pixels[11]}), (Px{255, 255}));
}

TEST(EmfBitmapRecords, AlphaBlendConstantAlpha) {
  PlaybackState dc;
  const std::uint32_t blend = 128u << 16;  // constant alpha 128, no per-pixel alpha
  play_emf_bitmap_record(dc, kEmrAlphaBlend,
                         emf_blt(kEmrAlphaBlend, {0, 0, 3, 1}, blend, {0, 0, 3, 1}, white_white_black()));
  EXPECT_EQ(alphas(only_image(dc)), (Px{128, 128, 128}));

  // Per-pixel alpha: the stored (premultiplied) colour 64 at alpha 128.
  PlaybackState per_pixel;
  const std::uint32_t with_alpha = (1u << 24) | (128u << 16);
  play_emf_bitmap_record(per_pixel, kEmrAlphaBlend,
                         emf_blt(kEmrAlphaBlend, {0, 0, 1, 1}, with_alpha, {0, 0, 1, 1},
                                 make_dib(1, 1, 32, {64, 64, 64, 128})));
  EXPECT_EQ(only_image(per_pixel).pixels, (Px{128, 128, 128, 64}));
}

TEST(EmfBitmapRecords, BitmapOutsideRecordIsIgnored) {
  struct Case {
    const char* name;
    std::size_t field;  // byte offset of the field to spoil
    std::uint32_t value;
  } cases[] = {{"info offset", 84, 0xFFFF'FFF0u}, {"info size", 88, 10'000}, {"bits offset", 92, 0xFFFF'FFFFu},
               {"bits size", 96, 10'000},         {"no bits", 96, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ByteWriter w;
    w.bytes(emf_blt(kEmrStretchBlt, {0, 0, 3, 1}, kRopSrcCopy, {0, 0, 3, 1}, white_white_black()));
    w.patch_u32(c.field, c.value);
    PlaybackState dc;
    play_emf_bitmap_record(dc, kEmrStretchBlt, w.data());
    EXPECT_TRUE(dc.items.empty());
  }
  // A record too short for the bitmap fields.
  PlaybackState dc;
  auto record = emf_blt(kEmrBitBlt, {0, 0, 3, 1}, kRopSrcCopy, {}, white_white_black());
  record.resize(96);
  play_emf_bitmap_record(dc, kEmrBitBlt, record);
  EXPECT_TRUE(dc.items.empty());
}

TEST(EmfBitmapRecords, StretchDiBitsAndSetDiBitsToDevice) {
  const Dib dib = make_dib(2, 2, 24, {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0});
  ByteWriter w;
  const std::uint32_t info_at = 80, bits_at = 80 + static_cast<std::uint32_t>(dib.info.size());
  w.u32(kEmrStretchDiBits).u32(bits_at + 16).zeros(16).i32(10).i32(20).i32(0).i32(0).i32(2).i32(2);
  w.u32(info_at).u32(static_cast<std::uint32_t>(dib.info.size())).u32(bits_at).u32(16).u32(0).u32(kRopSrcCopy);
  w.i32(40).i32(40).bytes(dib.info).bytes(dib.bits);
  PlaybackState dc;
  play_emf_bitmap_record(dc, kEmrStretchDiBits, w.data());
  const RawImage& image = only_image(dc);
  EXPECT_EQ((std::vector<double>{image.x, image.y, image.width, image.height}), (std::vector<double>{10, 20, 40, 40}));

  // SETDIBITSTODEVICE: the start scan moves the source up; the size is the source's.
  ByteWriter s;
  const std::uint32_t s_info = 76, s_bits = s_info + static_cast<std::uint32_t>(dib.info.size());
  s.u32(kEmrSetDiBitsToDevice).u32(s_bits + 16).zeros(16).i32(5).i32(6).i32(0).i32(1).i32(2).i32(1);
  s.u32(s_info).u32(static_cast<std::uint32_t>(dib.info.size())).u32(s_bits).u32(16).u32(0).u32(1).u32(2);
  s.bytes(dib.info).bytes(dib.bits);
  PlaybackState sd;
  play_emf_bitmap_record(sd, kEmrSetDiBitsToDevice, s.data());
  const RawImage& row = only_image(sd);
  EXPECT_EQ(row.pixel_height, 1u);
  EXPECT_EQ(row.width, 2);
  // Source y 1 − start scan 1 = 0 counts from the bottom: the bottom (red) row.
  EXPECT_EQ((Px{row.pixels[0], row.pixels[1], row.pixels[2]}), (Px{255, 0, 0}));
}

// WMF DIB records hold the bitmap inside the record after the parameters.
TEST(WmfBitmapRecords, StretchBltWithAndWithoutBitmap) {
  const Dib dib = white_white_black();
  ByteWriter w;
  // Source height, width, y, x, then destination height, width, y, x.
  w.u32(static_cast<std::uint32_t>((26 + dib.packed().size()) / 2)).u16(kMetaDibStretchBlt).u32(kRopSrcInvert);
  w.i16(1).i16(3).i16(0).i16(0).i16(10).i16(30).i16(0).i16(0).bytes(dib.packed());
  const std::vector<std::uint8_t> r = w.take();
  PlaybackState dc;
  play_wmf_bitmap_record(dc, kMetaDibStretchBlt, r);
  const RawImage& image = only_image(dc);
  EXPECT_EQ(image.width, 30);
  EXPECT_EQ(image.height, 10);
  EXPECT_EQ(alphas(image), (Px{255, 255, 0}));  // SRCINVERT: black is transparent

  // Without a bitmap (fewer than 15 words): a PATCOPY rectangle with the brush.
  ByteWriter p;
  p.u32(14).u16(kMetaDibStretchBlt).u32(kRopPatCopy).i16(0).i16(0).i16(0).i16(0).i16(0).i16(5).i16(6).i16(7).i16(8);
  PlaybackState fill;
  fill.brush_colour = Rgba{1, 2, 3, 255};
  play_wmf_bitmap_record(fill, kMetaDibStretchBlt, p.data());
  ASSERT_EQ(fill.items.size(), 1u);
  const RawPath& rect = std::get<RawPath>(fill.items[0]);
  EXPECT_EQ(rect.fill, (Rgba{1, 2, 3, 255}));
  EXPECT_EQ(rect.elements.front(), (PathElement{MoveTo<double>{8, 7}}));
  EXPECT_EQ(rect.elements[2], (PathElement{LineTo<double>{14, 12}}));
}

std::vector<std::uint8_t> stretch_dib(std::span<const std::uint8_t> packed) {
  ByteWriter w;
  w.u32(static_cast<std::uint32_t>((28 + packed.size()) / 2)).u16(kMetaStretchDib).u32(kRopSrcCopy);
  w.u16(0).i16(1).i16(3).i16(0).i16(0).i16(10).i16(30).i16(0).i16(0).bytes(packed);
  return w.take();
}

TEST(WmfBitmapRecords, StretchDibTruncatedDibIsIgnored) {
  const std::vector<std::uint8_t> packed = white_white_black().packed();
  PlaybackState whole;
  play_wmf_bitmap_record(whole, kMetaStretchDib, stretch_dib(packed));
  EXPECT_EQ(only_image(whole).width, 30);
  // Each shorter DIB, down to nothing, is ignored without harm.
  for (std::size_t n = 0; n < packed.size(); ++n) {
    PlaybackState dc;
    play_wmf_bitmap_record(dc, kMetaStretchDib, stretch_dib(std::span(packed).first(n)));
    EXPECT_TRUE(dc.items.empty()) << n;
  }
}

}  // namespace
}  // namespace quiltavel::metafile::bitmap_records_test
