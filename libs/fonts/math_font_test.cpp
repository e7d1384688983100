#include "fonts/math_font.hpp"

#include <gtest/gtest.h>

#include "fonts/font_db.hpp"
#include "fonts/font_resolution.hpp"

namespace quiltavel::fonts::math_font_test {
namespace {

// A byte buffer written big-endian at chosen offsets.
struct Bytes16 {
  std::vector<std::uint8_t> b;
  explicit Bytes16(std::size_t size) : b(size, 0) {}
  void put(std::size_t at, std::uint16_t v) {
    if (b.size() < at + 2) b.resize(at + 2, 0);
    b[at] = std::uint8_t(v >> 8);
    b[at + 1] = std::uint8_t(v);
  }
};

// Header with MathConstants at 10 (of `constants_size` bytes) and nothing else.
Bytes16 header(std::size_t constants_size) {
  Bytes16 t(10 + constants_size);
  t.put(0, 1);
  t.put(4, 10);
  return t;
}

TEST(ParseMathTable, HeaderAndConstants) {
  Bytes16 t = header(214);
  t.put(10, 70);                   // scriptPercentScaleDown
  t.put(12, 50);                   // scriptScriptPercentScaleDown
  t.put(14, 1500);                 // delimitedSubFormulaMinHeight
  t.put(16, 1300);                 // displayOperatorMinHeight
  t.put(10 + 8, std::uint16_t(-5));  // mathLeading
  t.put(10 + 8 + 4 * 50, 77);      // radicalKernAfterDegree... the 51st record
  t.put(10 + 212, 55);             // radicalDegreeBottomRaisePercent
  auto m = parse_math_table(t.b);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->script_percent_scale_down, 70);
  EXPECT_EQ(m->script_script_percent_scale_down, 50);
  EXPECT_EQ(m->delimited_sub_formula_min_height, 1500);
  EXPECT_EQ(m->display_operator_min_height, 1300);
  EXPECT_EQ(m->constants[0], -5);
  EXPECT_EQ(m->constants[50], 77);
  EXPECT_EQ(m->radical_degree_bottom_raise_percent, 55);
  EXPECT_TRUE(m->vert_constructions.empty());
  EXPECT_TRUE(m->italics_correction.empty());

  // MathConstants cut at 200 bytes: later records read 0, the raise 60.
  Bytes16 short_table = header(200);
  short_table.put(10 + 8 + 4 * 47, 9);  // lies at 196..197: still inside
  short_table.put(10 + 8 + 4 * 48, 0);
  short_table.b.resize(210);
  m = parse_math_table(short_table.b);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->constants[47], 9);
  EXPECT_EQ(m->constants[49], 0);
  EXPECT_EQ(m->radical_degree_bottom_raise_percent, 60);

  Bytes16 v2 = header(214);
  v2.put(0, 2);
  EXPECT_FALSE(parse_math_table(v2.b));
  Bytes16 no_constants = header(214);
  no_constants.put(4, 0);
  EXPECT_FALSE(parse_math_table(no_constants.b));
  EXPECT_FALSE(parse_math_table(std::vector<std::uint8_t>{0, 1, 0, 0}));
  EXPECT_FALSE(parse_math_table({}));
}

TEST(ParseMathTable, CoverageFormats) {
  Bytes16 f1(0);
  f1.put(0, 1);
  f1.put(2, 3);
  f1.put(4, 7);
  f1.put(6, 9);
  f1.put(8, 11);
  EXPECT_EQ(parse_coverage(f1.b, 0), (std::vector<std::uint32_t>{7, 9, 11}));
  f1.b.resize(9);  // the last glyph no longer fits
  EXPECT_EQ(parse_coverage(f1.b, 0), (std::vector<std::uint32_t>{7, 9}));

  Bytes16 f2(0);
  f2.put(0, 2);
  f2.put(2, 3);
  f2.put(4, 20), f2.put(6, 21), f2.put(8, 2);       // glyphs 20, 21 at 2, 3
  f2.put(10, 30), f2.put(12, 29), f2.put(14, 0);    // reversed: skipped
  f2.put(16, 5), f2.put(18, 5), f2.put(20, 70000 - 65536);  // index 4464: kept
  auto list = parse_coverage(f2.b, 0);
  ASSERT_EQ(list.size(), 4465u);
  EXPECT_EQ(list[0], kNoCoverageGlyph);
  EXPECT_EQ(list[2], 20u);
  EXPECT_EQ(list[3], 21u);
  EXPECT_EQ(list[4464], 5u);
  Bytes16 other(0);
  other.put(0, 3);
  other.put(2, 1);
  EXPECT_TRUE(parse_coverage(other.b, 0).empty());
  EXPECT_TRUE(parse_coverage(other.b, 100).empty());
}

// MathVariants at `mv` with one vertical construction for glyph 40.
Bytes16 variants_table(std::uint16_t variant_count, std::uint16_t part_count, std::uint16_t coverage_index) {
  Bytes16 t = header(214);
  const std::size_t mv = 300;
  t.put(8, mv);
  t.put(mv + 0, 12);  // minConnectorOverlap
  t.put(mv + 2, 20);  // vertical coverage at mv + 20
  t.put(mv + 6, 1);   // one vertical construction
  t.put(mv + 10, 40); // its offset
  // Coverage format 2: glyph 40 at coverage_index.
  t.put(mv + 20, 2), t.put(mv + 22, 1), t.put(mv + 24, 40), t.put(mv + 26, 40), t.put(mv + 28, coverage_index);
  // Construction at mv + 40: assembly at +2000 from it, variants.
  const std::size_t c = mv + 40;
  t.put(c, 2000);
  t.put(c + 2, variant_count);
  for (std::size_t v = 0; v < variant_count; ++v) {
    t.put(c + 4 + 4 * v, std::uint16_t(100 + v));
    t.put(c + 6 + 4 * v, std::uint16_t(1000 + v));
  }
  const std::size_t a = c + 2000;
  t.put(a + 4, part_count);
  for (std::size_t p = 0; p < part_count; ++p) {
    const std::size_t rec = a + 6 + 10 * p;
    t.put(rec, std::uint16_t(500 + p));
    t.put(rec + 2, 10), t.put(rec + 4, 20), t.put(rec + 6, 300), t.put(rec + 8, p % 2);
  }
  return t;
}

TEST(ParseMathTable, GlyphConstructionsAndLimits) {
  auto m = parse_math_table(variants_table(3, 2, 0).b);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->min_connector_overlap, 12);
  ASSERT_EQ(m->vert_constructions.count(40), 1u);
  const GlyphConstruction& g = m->vert_constructions.at(40);
  EXPECT_EQ(g.variants, (std::vector<std::pair<std::uint32_t, float>>{{100, 1000}, {101, 1001}, {102, 1002}}));
  ASSERT_EQ(g.parts.size(), 2u);
  EXPECT_EQ(g.parts[1], (GlyphPart{501, 10, 20, 300, true}));
  EXPECT_TRUE(m->horiz_constructions.empty());

  m = parse_math_table(variants_table(300, 100, 0).b);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->vert_constructions.at(40).variants.size(), kMaxMathVariants);
  EXPECT_EQ(m->vert_constructions.at(40).parts.size(), kMaxMathParts);

  // Coverage indices stop at 69,999: a range starting at index 65,535 over
  // glyphs 1 to 10,000 fills indices up to 69,999 and drops the rest.
  Bytes16 big(0);
  big.put(0, 2), big.put(2, 1), big.put(4, 1), big.put(6, 10000), big.put(8, 65535);
  auto list = parse_coverage(big.b, 0);
  ASSERT_EQ(list.size(), 70000u);
  EXPECT_EQ(list[65535], 1u);
  EXPECT_EQ(list[69999], 4465u);
}

TEST(MathFont, InstalledMathFamilies) {
  // fonts-dejavu-core installs "DejaVu Math TeX Gyre", the only math family here.
  MathFont own = math_font("DejaVu Math TeX Gyre");
  ASSERT_NE(own.face, nullptr);
  EXPECT_EQ(own.face->family(), "DejaVu Math TeX Gyre");
  ASSERT_TRUE(own.table);
  EXPECT_GT(own.table->script_percent_scale_down, 0);
  EXPECT_FALSE(own.table->vert_constructions.empty());
  // A text family has no MATH table: the first installed math family.
  MathFont text = math_font("Liberation Serif");
  EXPECT_EQ(text.face, own.face);
  EXPECT_EQ(text.table, own.table);  // the per-face table is shared
  // A face without MATH data.
  const FontFace* carlito = fallback_family_for("Carlito", false, false).face;
  EXPECT_EQ(math_table_for(*carlito), nullptr);
  EXPECT_EQ(math_table_for(*carlito), nullptr);
}

TEST(MathFont, NoMathFamilyFallsBackToTheTextFace) {
  auto db = FontDb::create({});  // compiled-in faces only: no math family
  MathFont chosen = choose_math_font(*db, "Source Serif 4");
  ASSERT_NE(chosen.face, nullptr);
  EXPECT_EQ(chosen.face->family(), "Source Serif 4");
  EXPECT_EQ(chosen.table, nullptr);
  // "Cambria Math" is answered with a substitute face: skipped, and the
  // requested name's ordinary fallback (the serif list) is used.
  chosen = choose_math_font(*db, "Cambria Math");
  EXPECT_EQ(chosen.face->family(), "Source Serif 4");
  EXPECT_EQ(chosen.table, nullptr);
}

TEST(MathGlyphInk, BoxesWithYDown) {
  const FontFace* face = fallback_family_for("Liberation Sans", false, false).face;
  auto glyph_of = [&](char32_t c) { return face->cmap_glyph(c).value(); };
  EXPECT_FALSE(math_glyph_cache_get(*face, glyph_of(' ')));
  auto box = math_glyph_cache_get(*face, glyph_of('H'));
  ASSERT_TRUE(box);
  const auto [left, top, right, bottom] = *box;
  EXPECT_LT(left, right);
  EXPECT_LT(top, 0);  // above the baseline
  EXPECT_NEAR(bottom, 0, 1);
  EXPECT_NEAR(-top, 1409, 2);  // Liberation Sans cap height, 2048 units per em
}

}  // namespace
}  // namespace quiltavel::fonts::math_font_test
