// Itemisation tests use the installed Debian faces (Carlito for the default
// "Aptos", DejaVu Sans for characters Carlito lacks).

#include "layout/itemize.hpp"

#include <gtest/gtest.h>

#include "fonts/font_face.hpp"
#include "fonts/font_resolution.hpp"
#include "layout/shaping.hpp"

namespace quiltavel::layout::itemize_test {
namespace {

TEST(RomanFontSubstitute, OnlyListedUninstalledFamilies) {
  const std::vector<std::string> roman = {"Foo Roman", "carlito", "Wingdings", "Angsana New"};
  EXPECT_EQ(roman_font_substitute(roman, "FOO ROMAN"), "Cambria");
  EXPECT_EQ(roman_font_substitute(roman, "Carlito"), "Carlito");    // installed
  EXPECT_EQ(roman_font_substitute(roman, "Wingdings"), "Wingdings");  // a symbol font
  EXPECT_EQ(roman_font_substitute(roman, "Angsana New"), "Angsana New");  // Thai
  EXPECT_EQ(roman_font_substitute(roman, "Bar Roman"), "Bar Roman");  // not listed
  const std::vector<std::string> charset = {"Carlito CE"};
  EXPECT_EQ(roman_font_substitute(charset, "Carlito CE"), "Carlito CE");  // installed without the suffix
}

// A Windows family the document lists as roman keeps its metrics through its
// installed stand-in instead of turning into the roman substitute.
TEST(RomanFontSubstitute, MetricCompatibleFamilyComesFirst) {
  const std::vector<std::string> roman = {"Times New Roman", "Arial", "Courier New", "Calibri", "Cambria"};
  EXPECT_EQ(roman_font_substitute(roman, "Times New Roman"), "Liberation Serif");
  EXPECT_EQ(roman_font_substitute(roman, "Arial"), "Liberation Sans");
  EXPECT_EQ(roman_font_substitute(roman, "Courier New"), "Liberation Mono");
  EXPECT_EQ(roman_font_substitute(roman, "Calibri"), "Carlito");
  EXPECT_EQ(roman_font_substitute(roman, "Cambria"), "Caladea");
  EXPECT_EQ(roman_font_substitute({}, "Times New Roman"), "Liberation Serif");  // not listed either
}

TEST(SymbolFonts, TableCharactersWhenTheFontIsMissing) {
  const fonts::FontFace* face = fonts::fallback_family_for("Wingdings", false, false).face;
  auto symbol = symbol_font_for("Wingdings", face, false);
  ASSERT_TRUE(symbol);
  auto table = *doc::is_symbol_font("Wingdings");
  EXPECT_EQ(symbol->map_char(0xFC), table[0xFC - 0x20]);
  EXPECT_EQ(symbol->map_char(0xF0FC), table[0xFC - 0x20]);
  EXPECT_EQ(symbol->map_char(0xAD), 0xADu);
  EXPECT_EQ(symbol->map_char(0x4E00), 0x4E00u);
  EXPECT_FALSE(symbol_font_for("Carlito", face, true));
}

TEST(CharacterClasses, Ranges) {
  EXPECT_TRUE(is_cjk_char(0x3001));
  EXPECT_FALSE(is_cjk_char(0x3000));
  EXPECT_FALSE(is_cjk_char(0x3099));
  EXPECT_TRUE(is_cjk_char(0x20000));
  EXPECT_TRUE(is_hangul_char(0xAC00));
  EXPECT_TRUE(is_east_asian_char(0xAC00));
  EXPECT_TRUE(is_rtl_block_char(0x05D0));
  EXPECT_FALSE(is_rtl_block_char(0x0915));
  EXPECT_TRUE(is_complex_range_char(0x0915));
  const fonts::FontFace* carlito = fonts::fallback_family_for("Carlito", false, false).face;
  EXPECT_TRUE(needs_east_asian_fallback(*carlito, 0x65E5));
  EXPECT_FALSE(needs_east_asian_fallback(*carlito, 'A'));
  EXPECT_FALSE(needs_east_asian_fallback(*carlito, 0x3000));
  EXPECT_FALSE(needs_east_asian_fallback(*carlito, 0x0915));  // missing, but not CJK
}

TEST(Numerals, ConversionAndContext) {
  EXPECT_EQ(convert_numeral('3', kNumeralsArabic, true), U'3');
  EXPECT_EQ(convert_numeral(0x0663, kNumeralsArabic, true), U'3');
  EXPECT_EQ(convert_numeral('3', kNumeralsHindi, false), 0x0663u);
  EXPECT_EQ(convert_numeral('3', kNumeralsContext, true), 0x0663u);
  EXPECT_EQ(convert_numeral(0x0663, kNumeralsContext, false), U'3');
  EXPECT_EQ(convert_numeral('3', 3, true), U'3');  // "system" behaves as arabic

  // Arabic letter (level 1), space, digits (level 2): after Arabic -> flagged.
  const std::string after = "\u0628 12";
  const std::uint8_t after_levels[] = {1, 1, 1, 2, 2};
  auto flags = digit_context_flags(after, after_levels);
  EXPECT_EQ(flags, (std::vector<std::uint8_t>{0, 0, 0, 1, 1}));
  // Digits before Arabic with a space between: flagged by the backward pass.
  const std::string before = "12 \u0628";
  const std::uint8_t before_levels[] = {0, 0, 0, 1, 1};
  EXPECT_EQ(digit_context_flags(before, before_levels), (std::vector<std::uint8_t>{1, 1, 0, 0, 0}));
  // Between left-to-right letters: not flagged.
  const std::uint8_t ltr_levels[] = {0, 0, 0, 0};
  EXPECT_EQ(digit_context_flags("a12b", ltr_levels), (std::vector<std::uint8_t>(4, 0)));
}

class Itemize : public ::testing::Test {
 protected:
  ParaContext ctx;
  SharedChar rc(auto&& edit) {
    doc::ResolvedChar r;
    edit(r);
    return std::make_shared<const doc::ResolvedChar>(r);
  }
};

TEST_F(Itemize, FallbackFacesAndCombiningMarks) {
  ShapeBuilder b(ctx, {});
  // U+2654 (white chess king) is not in Carlito; DejaVu Sans has it.
  b.add_text("a\u2654b", 0, rc([](doc::ResolvedChar&) {}), LevelSource::paragraph());
  ASSERT_EQ(b.clusters.size(), 3u);
  EXPECT_EQ(b.styles[b.clusters[0].style].face->family(), "Carlito");
  EXPECT_NE(b.styles[b.clusters[1].style].face->family(), "Carlito");
  EXPECT_EQ(b.clusters[2].style, b.clusters[0].style);
  // A combining mark stays with its letter's item.
  ShapeBuilder m(ctx, {});
  m.add_text("e\u0301x", 0, rc([](doc::ResolvedChar&) {}), LevelSource::paragraph());
  ASSERT_EQ(m.clusters.size(), 2u);
  EXPECT_EQ(m.clusters[0].end, 3u);
  EXPECT_EQ(m.clusters[0].style, m.clusters[1].style);
  // A character no face maps stays in the base face.
  ShapeBuilder none(ctx, {});
  none.add_text("\U0010FFFD", 0, rc([](doc::ResolvedChar&) {}), LevelSource::paragraph());
  ASSERT_EQ(none.clusters.size(), 1u);
  EXPECT_EQ(none.styles[none.clusters[0].style].face->family(), "Carlito");
}

TEST_F(Itemize, SmallCapsItems) {
  ShapeBuilder b(ctx, {});
  b.add_text("Ab", 0, rc([](doc::ResolvedChar& r) { r.small_caps = true; }), LevelSource::paragraph());
  ASSERT_EQ(b.clusters.size(), 2u);
  EXPECT_NE(b.clusters[0].style, b.clusters[1].style);
  ShapeBuilder both(ctx, {});
  both.add_text("Ab", 0, rc([](doc::ResolvedChar& r) {
                  r.small_caps = true;
                  r.caps = true;
                }),
                LevelSource::paragraph());
  EXPECT_EQ(both.clusters[0].style, both.clusters[1].style);
  EXPECT_EQ(both.styles.size(), 1u);
}

TEST_F(Itemize, EastAsianFallbackForCjk) {
  ShapeBuilder b(ctx, {});
  b.add_text("a\u65E5", 0, rc([](doc::ResolvedChar&) {}), LevelSource::paragraph());
  ASSERT_EQ(b.clusters.size(), 2u);
  const fonts::FontFace* cjk = b.styles[b.clusters[1].style].face;
  if (cjk->glyph_for_char(0x65E5)) {
    EXPECT_NE(cjk->family(), "Carlito");
  } else {
    // No installed face maps the character: it stays in the base face.
    EXPECT_EQ(cjk->family(), "Carlito");
  }
}

TEST_F(Itemize, RomanFontsOfTheDocument) {
  doc::Document document = doc::Document::create();
  document.settings.roman_fonts = {"Old Roman"};
  ctx.doc = &document;
  ShapeBuilder b(ctx, {});
  b.add_text("x", 0, rc([](doc::ResolvedChar& r) { r.font = "Old Roman"; }), LevelSource::paragraph());
  EXPECT_EQ(b.styles[0].face->family(), "Caladea");  // "Cambria" resolves to Caladea
  ctx.doc = nullptr;
  ShapeBuilder plain(ctx, {});
  plain.add_text("x", 0, rc([](doc::ResolvedChar& r) { r.font = "Old Roman"; }), LevelSource::paragraph());
  EXPECT_EQ(plain.styles[0].face->family(), "Carlito");  // the sans list
}

}  // namespace
}  // namespace quiltavel::layout::itemize_test
