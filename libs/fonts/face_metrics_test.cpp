#include "fonts/face_metrics.hpp"

#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

#include "fonts/font_face.hpp"
#include "fonts/testing/test_fonts.hpp"

namespace quiltavel::fonts::face_metrics_test {
namespace {

using testing::TestFont;

// Writes a big-endian 16-bit value into a table of built font bytes.
void patch16(std::vector<std::uint8_t>& font, const char* tag, std::size_t at, std::uint16_t value) {
  const std::uint16_t tables = std::uint16_t((font[4] << 8) | font[5]);
  for (std::size_t r = 0; r < tables; ++r) {
    const std::size_t rec = 12 + 16 * r;
    if (std::memcmp(&font[rec], tag, 4) != 0) continue;
    const std::size_t offset = (std::size_t(font[rec + 8]) << 24) | (std::size_t(font[rec + 9]) << 16) |
                               (std::size_t(font[rec + 10]) << 8) | font[rec + 11];
    font[offset + at] = std::uint8_t(value >> 8);
    font[offset + at + 1] = std::uint8_t(value);
    return;
  }
  FAIL() << "no table " << tag;
}

struct MetricsFont {
  std::int16_t ascender = 800;
  std::int16_t descender = -200;
  std::int16_t line_gap = 0;
  std::optional<std::pair<std::uint16_t, std::uint16_t>> win;  // usWinAscent, usWinDescent
  std::size_t os2_size = 96;
};

FaceRef make(const MetricsFont& m) {
  TestFont f = TestFont::named("Metrics");
  f.ascender = m.ascender;
  f.descender = m.descender;
  f.os2->size = m.os2_size;
  auto bytes = f.build();
  patch16(bytes, "hhea", 8, std::uint16_t(m.line_gap));
  if (m.win && m.os2_size >= 78) {
    patch16(bytes, "OS/2", 74, m.win->first);
    patch16(bytes, "OS/2", 76, m.win->second);
  }
  auto shared = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
  return FontFace::create(FontData::from_shared(shared), 0, "Metrics", "Regular", "Metrics", {});
}

TEST(FaceLineMetrics, SourcesInOrder) {
  EXPECT_EQ(compute_face_line_metrics(*make({800, -200, 90, std::nullopt})), (LineMetrics{890, 200}));
  EXPECT_EQ(compute_face_line_metrics(*make({800, -200, -10, std::nullopt})), (LineMetrics{800, 200}));
  // hhea implausible (ascent + descent above two ems): the Windows metrics.
  EXPECT_EQ(compute_face_line_metrics(*make({1800, -400, 0, std::pair{900, 300}})), (LineMetrics{900, 300}));
  // Both implausible: the face's own values (here from hhea, unchecked).
  EXPECT_EQ(compute_face_line_metrics(*make({1800, -400, 0, std::pair{1900, 300}})), (LineMetrics{1800, 400}));
}

TEST(FaceLineMetrics, DefaultsWhenNothingIsPlausible) {
  // hhea ascender 0 and an OS/2 table too short for the Windows metrics: the
  // face's ascender (from the typographic values, 800) and descender.
  FaceRef face = make({0, -200, 0, std::nullopt, 70});
  LineMetrics m = compute_face_line_metrics(*face);
  EXPECT_EQ(m.ascent, std::max(face->ascent(), 1.0));
  EXPECT_EQ(m.descent, std::fabs(face->descent()));
  EXPECT_GE(m.ascent, 1.0);
}

TEST(FaceLineMetrics, CachedPerFaceId) {
  FaceRef a = make({800, -200, 90, std::nullopt});
  FaceRef b = make({700, -100, 0, std::nullopt});
  const std::size_t before = line_metrics_cache_size();
  EXPECT_EQ(face_line_metrics(*a), (LineMetrics{890, 200}));
  EXPECT_EQ(face_line_metrics(*a), (LineMetrics{890, 200}));
  EXPECT_EQ(line_metrics_cache_size(), before + 1);
  EXPECT_EQ(face_line_metrics(*b), (LineMetrics{700, 100}));  // same family, own entry
  EXPECT_EQ(line_metrics_cache_size(), before + 2);
}

TEST(ScriptRuns, Cases) {
  using Runs = std::vector<ScriptRun>;
  EXPECT_EQ(script_runs(""), (Runs{{0, 0}}));
  EXPECT_EQ(script_runs("abc"), (Runs{{0, 3}}));
  // Kanji, Hiragana and Katakana: one run.
  EXPECT_EQ(script_runs("日本語のカタカナ").size(), 1u);
  // Latin then Japanese; the space stays with the Latin run.
  const std::string mixed = "Hello 日本";
  EXPECT_EQ(script_runs(mixed), (Runs{{0, 6}, {6, mixed.size()}}));
  // "abc (" + Hebrew + ")": the parenthesis before stays with Latin, the one after with Hebrew.
  const std::string hebrew = "abc (\u05D0\u05D1)";
  EXPECT_EQ(script_runs(hebrew), (Runs{{0, 5}, {5, hebrew.size()}}));
  // A combining mark or a digit before Arabic letters: one run.
  EXPECT_EQ(script_runs("\u0301\u0628\u062A").size(), 1u);
  EXPECT_EQ(script_runs("7\u0628\u062A").size(), 1u);
  // Greek, Latin, Greek: three runs that tile the text.
  const std::string three = "\u03B1b\u03B2";
  EXPECT_EQ(script_runs(three), (Runs{{0, 2}, {2, 3}, {3, 5}}));
}

}  // namespace
}  // namespace quiltavel::fonts::face_metrics_test
