// The glyph cache keeps outlines the font's way up (y up), the mirror image
// of what the face draws, and the colour recorder's clip paths agree with it.

#include "fonts/glyph_cache.hpp"

#include <algorithm>
#include <limits>

#include <gtest/gtest.h>

#include "fonts/color_glyph.hpp"
#include "fonts/font_db.hpp"
#include "fonts/font_face.hpp"
#include "fonts/font_resolution.hpp"
#include "fonts/testing/test_fonts.hpp"

namespace quiltavel::fonts::glyph_cache_test {
namespace {

std::shared_ptr<FontFace> square_face() {
  auto bytes = std::make_shared<const std::vector<std::uint8_t>>(testing::TestFont::named("Foo").build());
  return FontFace::create(FontData::from_shared(bytes), 0, "Foo", "Regular", "Foo", {});
}

// Lowest and highest y of the end points of a path.
std::pair<double, double> y_range(const std::vector<PathElement>& path) {
  double lo = std::numeric_limits<double>::infinity(), hi = -lo;
  auto add = [&](PathPoint p) {
    lo = std::min(lo, p.y);
    hi = std::max(hi, p.y);
  };
  for (const PathElement& e : path) {
    if (const auto* m = std::get_if<MoveTo>(&e)) add(m->p);
    else if (const auto* l = std::get_if<LineTo>(&e)) add(l->p);
    else if (const auto* q = std::get_if<QuadTo>(&e)) add(q->p);
    else if (const auto* c = std::get_if<CurveTo>(&e)) add(c->p);
  }
  return {lo, hi};
}

TEST(GlyphCacheOrientation, CachedOutlineIsTheFaceOutlineMirroredUp) {
  auto face = square_face();
  GlyphCache cache;
  const auto cached = cache.get(*face, 1);
  const GlyphOutline drawn = face->glyph_outline(1);
  // The test square stands on the baseline, 700 units tall.
  ASSERT_EQ(cached->elements.size(), 5u);
  EXPECT_EQ(cached->elements[0], PathElement(MoveTo{{100, 0}}));
  EXPECT_EQ(cached->elements[2], PathElement(LineTo{{500, 700}}));
  EXPECT_EQ(cached->elements[4], PathElement(Close{}));
  EXPECT_EQ(cached->elements, flip_y(drawn.elements));
  EXPECT_EQ(flip_y(cached->elements), drawn.elements);
  EXPECT_TRUE(cache.get(*face, 2)->empty());
}

// A real capital: its top is above the baseline (positive y), its foot on it.
TEST(GlyphCacheOrientation, CapitalHOfARealFaceRisesAboveTheBaseline) {
  const FontFace* face = fallback_family_for("Liberation Sans", false, false).face;
  ASSERT_NE(face, nullptr);
  const auto outline = font_db().glyph_cache_get(*face, face->cmap_glyph('H').value());
  ASSERT_FALSE(outline->empty());
  const auto [lo, hi] = y_range(outline->elements);
  EXPECT_NEAR(lo, 0, 1);
  EXPECT_NEAR(hi, 1409, 2);  // cap height of Liberation Sans, 2048 units per em
}

// Colour glyph clips are recorded y up too: the same path as the cache's.
TEST(GlyphCacheOrientation, ColourClipPathsMatchTheCache) {
  auto face = square_face();
  ColorGlyphRecorder rec({{1, 2, 3, 255}}, *face);
  rec.fill_glyph(1, nullptr, SolidPaint{rec.resolve_color(0, 1)});
  const auto commands = finish_color_recording(std::move(rec));
  ASSERT_TRUE(commands.has_value());
  const auto& clip = std::get<PushClip>(commands->front());
  GlyphCache cache;
  EXPECT_EQ(clip.path, cache.get(*face, 1)->elements);
}

}  // namespace
}  // namespace quiltavel::fonts::glyph_cache_test
