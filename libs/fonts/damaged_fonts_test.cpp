// Damaged and hostile font data must be refused or read partially, never
// crash or hang. Each case corrupts real font bytes deterministically and
// runs every reader over them, checking the invariants of their results.

#include <cmath>
#include <random>

#include <gtest/gtest.h>

#include "fonts/font_db.hpp"
#include "fonts/internal/web_fonts.hpp"
#include "fonts/testing/test_fonts.hpp"

namespace quiltavel::fonts::damaged_fonts_test {
namespace {

void exercise(FontDb& db, std::vector<std::uint8_t> bytes) {
  auto shared = std::make_shared<const std::vector<std::uint8_t>>(bytes);
  for (auto& [info, face] : build_faces(FontData::from_shared(shared))) {
    auto mapped = face->mapped_chars();
    for (std::size_t i = 1; i < mapped.size(); ++i) ASSERT_LT(mapped[i - 1].first, mapped[i].first);
    for (std::uint32_t cp : {0x41u, 0x4E2Du, 0x1F600u}) {
      auto glyph = face->cmap_glyph(cp);
      ASSERT_NE(glyph, 0u);
      face->glyph_for_char(cp);
      face->glyph_outline(glyph.value_or(1));
      ASSERT_TRUE(std::isfinite(face->glyph_advance(glyph.value_or(1))));
    }
    face->color_glyph(1, 32);
    face->is_cjk();
  }
  std::size_t before = db.face_count();
  std::size_t added = db.add_font_data({{std::move(bytes), std::nullopt}});
  ASSERT_EQ(db.face_count(), before + added);
}

TEST(DamagedFonts, CorruptedBytesNeverCrash) {
  auto db = FontDb::create({});
  const std::vector<std::vector<std::uint8_t>> sources = {
      testing::read_file(testing::kCarlitoDir / "Carlito-Regular.ttf"),
      testing::TestFont::named("Small").build(),
      testing::read_file("/usr/share/fonts/opentype/inter/Inter-Regular.otf"),
  };
  std::mt19937 rng(1234);
  for (const auto& source : sources) {
    ASSERT_FALSE(source.empty());
    for (int round = 0; round < 40; ++round) {
      std::vector<std::uint8_t> bytes = source;
      // Damage the table directory and the start of the tables most.
      std::size_t span = std::min<std::size_t>(bytes.size(), round % 2 ? 4096 : bytes.size());
      for (int k = 0; k < 1 + round % 8; ++k) {
        bytes[std::uniform_int_distribution<std::size_t>(0, span - 1)(rng)] =
            static_cast<std::uint8_t>(rng());
      }
      if (round % 5 == 0) bytes.resize(std::uniform_int_distribution<std::size_t>(0, bytes.size())(rng));
      SCOPED_TRACE(round);
      exercise(*db, std::move(bytes));
    }
  }
}

TEST(DamagedFonts, HostileCollectionsAndWebFonts) {
  auto db = FontDb::create({});
  // A collection declaring 2^32 − 1 fonts in 12 bytes has no faces.
  std::vector<std::uint8_t> ttc = {'t', 't', 'c', 'f', 0, 1, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(count_faces(ttc), 0u);
  EXPECT_EQ(db->add_font_data({{ttc, std::nullopt}}), 0u);
  // A collection of 300 fonts contributes 256 faces.
  std::vector<std::vector<std::uint8_t>> members;
  for (int i = 0; i < 300; ++i) members.push_back(testing::TestFont::named("Many " + std::to_string(i)).build());
  auto shared = std::make_shared<const std::vector<std::uint8_t>>(testing::make_collection(members, 300));
  EXPECT_EQ(build_faces(FontData::from_shared(shared)).size(), 256u);
  // Truncated web fonts give the decoder's message.
  std::vector<std::uint8_t> woff = {'w', 'O', 'F', 'F', 0, 1, 0, 0, 0, 0, 0, 60, 0, 1};
  auto decoded = internal::decode_web_font(woff);
  ASSERT_FALSE(decoded.has_value());
  EXPECT_EQ(decoded.error(), "the WOFF header is damaged");
  std::vector<std::uint8_t> woff2(64, 0);
  woff2[0] = 'w'; woff2[1] = 'O'; woff2[2] = 'F'; woff2[3] = '2';
  EXPECT_EQ(internal::decode_web_font(woff2).error(), "damaged file");
}

}  // namespace
}  // namespace quiltavel::fonts::damaged_fonts_test
