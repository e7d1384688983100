// Damaged and hostile pictures: playback must end cleanly, within its limits,
// whatever the bytes say.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "metafile/emf_player.hpp"
#include "metafile/place_metafile.hpp"
#include "metafile/play_metafile.hpp"
#include "metafile/test_support/metafile_builder.hpp"
#include "metafile/wmf_player.hpp"

namespace quiltavel::metafile::hostile_input_test {
namespace {

using testing::ByteWriter;
using testing::EmfBuilder;
using testing::EmfHeader;
using testing::WmfBuilder;

// `params` are the words from byte 10 up to the DIB.
std::vector<std::uint8_t> wmf_dib_record(std::uint16_t function, std::initializer_list<std::int16_t> params,
                                         const testing::Dib& dib) {
  ByteWriter w;
  const std::vector<std::uint8_t> packed = dib.packed();
  w.u32(static_cast<std::uint32_t>((10 + params.size() * 2 + packed.size()) / 2)).u16(function).u32(0xCC0020);
  for (std::int16_t v : params) w.i16(v);
  w.bytes(packed);
  return w.take();
}

// A WMF that touches every kind of record the player knows.
std::vector<std::uint8_t> rich_wmf() {
  WmfBuilder b(testing::PlaceableBox{0, 0, 1000, 800, 1440});
  b.record(0x001E, {});                                                  // SAVEDC
  b.record(0x0103, {8}).record(0x020B, {0, 0}).record(0x020C, {800, 1000});
  b.record(0x02FA, {0, 20, 0, 0x00FF, 0}).record(0x012D, {0});          // pen
  b.record(0x02FC, {0, 0x7F00, 0, 0}).record(0x012D, {1});              // brush
  b.record(0x00F7, {}).record(0x02FB, {}).record(0x06FF, {});           // placeholders
  b.record(0x0418, {500, 600, 100, 50});                                 // ellipse
  b.record(0x061C, {30, 40, 700, 900, 300, 200});                        // round rect
  b.record(0x0817, {10, 20, 30, 40, 500, 600, 100, 50});                 // arc
  b.record(0x081A, {10, 20, 30, 40, 500, 600, 100, 50});                 // pie
  b.record(0x0830, {10, 20, 30, 40, 500, 600, 100, 50});                 // chord
  b.record(0x0324, {3, 0, 0, 100, 0, 0, 100});                           // polygon
  b.record(0x0538, {2, 3, 2, 0, 0, 4, 0, 0, 4, 20, 20, 30, 30});         // polypolygon
  b.record(0x0214, {5, 6}).record(0x0213, {80, 70});                     // move, line
  b.record(0x0104, {11}).record(0x041B, {10, 10, 0, 0}).record(0x0104, {13});
  b.record(0x0106, {2}).record(0x01F0, {0}).record(0x0127, {-1});
  const auto dib = testing::make_dib(2, 2, 8, {0, 1, 0, 0, 1, 0, 0, 0}, {0xFF0000, 0x00FF00}, 2);
  std::vector<std::uint8_t> bytes = b.finish(false);
  for (const auto& rec : {wmf_dib_record(0x0940, {0, 0, 2, 2, 10, 10}, dib),
                          wmf_dib_record(0x0B41, {2, 2, 0, 0, 50, 60, 10, 10}, dib),
                          wmf_dib_record(0x0F43, {0, 2, 2, 0, 0, 50, 60, 10, 10}, dib)}) {
    bytes.insert(bytes.end(), rec.begin(), rec.end());
  }
  ByteWriter eof;
  eof.u32(3).u16(0);
  bytes.insert(bytes.end(), eof.data().begin(), eof.data().end());
  return bytes;
}

// An EMF that touches every kind of record the player knows.
std::vector<std::uint8_t> rich_emf() {
  EmfHeader h;
  h.bounds = {0, 0, 500, 400};
  h.frame = {0, 0, 13229, 10583};
  h.px_w = 1920, h.px_h = 1080, h.mm_w = 508, h.mm_h = 286;
  EmfBuilder b(h);
  b.record(33, {}).record(17, {8}).record(9, {1000, 800}).record(11, {500, 400}).record(10, {0, 0}).record(12, {0, 0});
  b.record(38, {1, 0, 3, 0, 0x0000FF}).record(37, {1});
  b.record(39, {2, 0, 0x00FF00, 0}).record(37, {2});
  b.record(95, {3, 0, 0, 0, 0, 0x10000, 5, 0, 0xFF00FF, 0, 0}).record(37, {3});
  b.record(2, {0, 0, 0, 0, 4, 0, 0, 10, 10, 20, 0, 30, 10});
  b.record(3, {0, 0, 0, 0, 3, 0, 0, 50, 0, 0, 50});
  b.record(4, {0, 0, 0, 0, 2, 0, 0, 50, 50});
  b.record(5, {0, 0, 0, 0, 3, 1, 1, 2, 2, 3, 3});
  b.record(6, {0, 0, 0, 0, 2, 9, 9, 8, 8});
  b.record(8, {0, 0, 0, 0, 2, 5, 3, 2, 0, 0, 9, 0, 9, 9, 20, 20, 30, 30});
  b.record(42, {0, 0, 100, 50}).record(43, {0, 0, 100, 50}).record(44, {0, 0, 100, 50, 20, 10});
  b.record(45, {0, 0, 100, 50, 100, 25, 50, 0}).record(46, {0, 0, 100, 50, 100, 25, 50, 0});
  b.record(47, {0, 0, 100, 50, 100, 25, 50, 0});
  b.record(59, {}).record(27, {0, 0}).record(54, {10, 10}).record(61, {}).record(60, {}).record(63, {0, 0, 0, 0});
  b.record(59, {}).record(27, {0, 0}).record(54, {10, 10}).record(60, {}).record(64, {0, 0, 0, 0});
  b.record(19, {2}).record(20, {11}).record(43, {0, 0, 1, 1}).record(20, {13});
  ByteWriter xf;
  xf.f32(1).f32(0.5f).f32(0).f32(1).f32(3).f32(4);
  b.raw(35, xf.data());
  xf.u32(2);
  b.raw(36, xf.data());
  const auto dib = testing::make_dib(2, 2, 32, std::vector<std::uint8_t>(16, 0x80));
  ByteWriter sd;
  const std::uint32_t info_at = 80, bits_at = 80 + static_cast<std::uint32_t>(dib.info.size());
  sd.zeros(16).i32(0).i32(0).i32(0).i32(0).i32(2).i32(2);
  sd.u32(info_at).u32(static_cast<std::uint32_t>(dib.info.size())).u32(bits_at).u32(16).u32(0).u32(0xCC0020);
  sd.i32(40).i32(40).bytes(dib.info).bytes(dib.bits);
  b.raw(81, sd.data());
  ByteWriter ab;
  const std::uint32_t ab_info = 108, ab_bits = 108 + static_cast<std::uint32_t>(dib.info.size());
  ab.zeros(16).i32(0).i32(0).i32(20).i32(20).u32((1u << 24) | (200u << 16)).i32(0).i32(0).zeros(32);
  ab.u32(ab_info).u32(static_cast<std::uint32_t>(dib.info.size())).u32(ab_bits).u32(16).i32(2).i32(2);
  ab.bytes(dib.info).bytes(dib.bits);
  b.raw(114, ab.data());
  b.record(34, {-1}).record(40, {1}).record(84, {0, 0, 0});
  return b.finish();
}

void expect_bounded(std::span<const std::uint8_t> bytes) {
  const auto picture = play_metafile(bytes);
  if (!picture) return;
  EXPECT_LE(picture->items.size(), kMaxRawItems);
  EXPECT_TRUE(std::isfinite(picture->size.width));
  EXPECT_TRUE(std::isfinite(picture->size.height));
  (void)place_metafile(*picture, {0, 0, 100, 100}, {});
}

TEST(HostileInput, RichFixturesPlay) {
  const auto wmf = play_metafile(rich_wmf());
  ASSERT_TRUE(wmf);
  EXPECT_EQ(wmf->items.size(), 11u);
  EXPECT_EQ(std::count_if(wmf->items.begin(), wmf->items.end(),
                          [](const PictureItem& i) { return std::holds_alternative<PictureImage>(i); }),
            3);
  const auto emf = play_metafile(rich_emf());
  ASSERT_TRUE(emf);
  EXPECT_GE(emf->items.size(), 14u);
  EXPECT_EQ(std::count_if(emf->items.begin(), emf->items.end(),
                          [](const PictureItem& i) { return std::holds_alternative<PictureImage>(i); }),
            2);
}

TEST(HostileInput, EveryTruncationEndsCleanly) {
  for (const auto& bytes : {rich_wmf(), rich_emf()}) {
    for (std::size_t n = 0; n <= bytes.size(); ++n) expect_bounded(std::span(bytes).first(n));
  }
}

// Byte flips in every part of the file, reproducibly seeded.
TEST(HostileInput, RandomCorruptionEndsCleanly) {
  std::uint64_t state = 0x9E3779B97F4A7C15ull;
  const auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  for (const auto& original : {rich_wmf(), rich_emf()}) {
    for (int round = 0; round < 1500; ++round) {
      std::vector<std::uint8_t> bytes = original;
      const int flips = 1 + static_cast<int>(next() % 8);
      for (int i = 0; i < flips; ++i) {
        const std::size_t at = next() % bytes.size();
        bytes[at] = static_cast<std::uint8_t>(next());
      }
      expect_bounded(bytes);
    }
  }
}

TEST(HostileInput, HostileFields) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<Case> cases;
  {
    EmfBuilder b;
    b.record(4, {0, 0, 0, 0, -1, 0, 0});  // point count 0xFFFFFFFF
    b.record(8, {0, 0, 0, 0, 2'000'000, 0, 5});
    b.record(8, {0, 0, 0, 0, 2, 0, -1, -1});  // counts summing past 32 bits
    cases.push_back({"emf counts", b.finish()});
  }
  {
    EmfBuilder b;
    b.record(38, {-1, 0, 5, 0, 0}).record(39, {4096, 0, 0, 0}).record(37, {-1}).record(40, {-1});
    b.record(34, {std::numeric_limits<std::int32_t>::min()}).record(34, {std::numeric_limits<std::int32_t>::max()});
    b.record(17, {7}).record(9, {0, 0}).record(11, {0, 0}).record(43, {0, 0, 10, 10});
    cases.push_back({"emf indexes and degenerate mapping", b.finish()});
  }
  {
    EmfBuilder b;
    ByteWriter xf;
    const float inf = std::numeric_limits<float>::infinity();
    xf.f32(inf).f32(0).f32(0).f32(std::numeric_limits<float>::quiet_NaN()).f32(0).f32(0);
    b.raw(35, xf.data());
    b.record(43, {0, 0, 10, 10}).record(42, {0, 0, 10, 10});
    cases.push_back({"emf non-finite transform", b.finish()});
  }
  {
    // A DIB that claims 40,000,000 pixels but carries one row.
    const auto dib = testing::make_dib(40'000'000, 1, 1, std::vector<std::uint8_t>(16), {0, 0xFFFFFF});
    EmfBuilder b;
    ByteWriter sd;
    const std::uint32_t info_at = 80, bits_at = 80 + static_cast<std::uint32_t>(dib.info.size());
    sd.zeros(16).i32(0).i32(0).i32(0).i32(0).i32(0).i32(0);
    sd.u32(info_at).u32(static_cast<std::uint32_t>(dib.info.size())).u32(bits_at).u32(16).u32(0).u32(0xCC0020);
    sd.i32(40).i32(40).bytes(dib.info).bytes(dib.bits);
    b.raw(81, sd.data());
    cases.push_back({"emf dib with short bits", b.finish()});
  }
  {
    WmfBuilder b;
    b.record(0x0538, {0xFFFF, 1, 2});             // polygon counts past the record
    b.record(0x0324, {0xFFFF, 0, 0});              // points past the record
    b.record(0x0127, {-32768}).record(0x012D, {0xFFFF}).record(0x01F0, {0xFFFF});
    std::vector<std::uint8_t> bytes = b.finish(false);
    ByteWriter huge;
    huge.u32(0xFFFF'FFFFu).u16(0x041B).u16(0);
    bytes.insert(bytes.end(), huge.data().begin(), huge.data().end());
    cases.push_back({"wmf counts and sizes", bytes});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expect_bounded(c.bytes);
  }
}

// A picture of many saves stops at the stack limit instead of running on.
TEST(HostileInput, ManySavesStopPlayback) {
  EmfBuilder b;
  for (int i = 0; i < 1100; ++i) b.record(33, {});
  b.record(43, {0, 0, 10, 10});
  const auto raw = play_emf_records(b.finish());
  ASSERT_TRUE(raw);
  EXPECT_TRUE(raw->items.empty());
}

}  // namespace
}  // namespace quiltavel::metafile::hostile_input_test
