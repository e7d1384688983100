#include "fonts/font_resolution.hpp"

#include <gtest/gtest.h>

#include "fonts/font_db.hpp"
#include "fonts/testing/test_fonts.hpp"
#include "fonts/user_fonts.hpp"

namespace quiltavel::fonts::font_resolution_test {
namespace {

using testing::TempDir;
using testing::TestFont;

// Families a document names, resolved against the installed Debian fonts
// (fonts-crosextra-carlito, fonts-crosextra-caladea, fonts-liberation2).
TEST(FallbackFamilyFor, DocumentFamiliesReachMetricCompatibleFaces) {
  struct Case {
    const char* requested;
    const char* family;
    bool substituted;
  };
  const Case cases[] = {
      {"Aptos", "Carlito", true},
      {"Calibri", "Carlito", true},
      {"Cambria", "Caladea", true},
      {"Times New Roman", "Liberation Serif", true},
      {"Arial", "Liberation Sans", true},
      {"Courier New", "Liberation Mono", true},
      {"Carlito", "Carlito", false},
      {"Liberation Serif CYR", "Liberation Serif", false},
  };
  for (const Case& c : cases) {
    ResolvedFace r = fallback_family_for(c.requested, false, false);
    ASSERT_NE(r.face, nullptr) << c.requested;
    EXPECT_EQ(r.face->family(), c.family) << c.requested;
    EXPECT_EQ(r.substituted, c.substituted) << c.requested;
    EXPECT_FALSE(r.synth_bold);
    EXPECT_FALSE(r.synth_italic);
    // Repeated calls give the cached, identical answer.
    EXPECT_EQ(fallback_family_for(c.requested, false, false), r);
  }
}

TEST(FallbackFamilyFor, StylesOfTheSubstituteFamily) {
  ResolvedFace bold = fallback_family_for("Calibri", true, false);
  EXPECT_EQ(bold.face->family(), "Carlito");
  EXPECT_GE(bold.face->weight(), 600.0f);
  EXPECT_FALSE(bold.synth_bold);
  ResolvedFace both = fallback_family_for("Cambria", true, true);
  EXPECT_EQ(both.face->family(), "Caladea");
  EXPECT_TRUE(both.face->italic());
  EXPECT_FALSE(both.synth_bold || both.synth_italic);
}

TEST(ClassifyFamily, RulesInOrder) {
  struct Case {
    const char* name;
    FallbackList list;
  };
  const Case cases[] = {
      {"Angsana New", FallbackList::ThaiSerif},  {"Noto Serif Thai", FallbackList::ThaiSerif},
      {"Cordia New", FallbackList::ThaiSans},    {"TH Niramit", FallbackList::ThaiSans},
      {"FreesiaUPC", FallbackList::ThaiSans},    {"Noto Sans Thai UI", FallbackList::ThaiSans},
      {"David", FallbackList::Hebrew},           {"Frank Hebrew X", FallbackList::Hebrew},
      {"B Nazanin", FallbackList::PersianNaskh}, {"Times New Roman (Arabic)", FallbackList::PersianNaskh},
      {"B Yekan", FallbackList::PersianSans},    {"IRANSansBold", FallbackList::PersianSans},
      {"iranyekan light", FallbackList::PersianSans}, {"iranyeka", FallbackList::Sans},
      {"Book Antiqua", FallbackList::PalatinoLike}, {"Lucida Console", FallbackList::Monospace},
      {"Wingdings 2", FallbackList::Symbol},     {"Cambria Math", FallbackList::Serif},
      {"Arial Nova", FallbackList::ArialLike},   {"TIMES", FallbackList::TimesLike},
      {"Arial Unicode MS", FallbackList::ArialUnicode}, {"Fira Code", FallbackList::Monospace},
      {"Noto Sans Serif", FallbackList::Sans},   {"PT Serif", FallbackList::Serif},
      {"My Font", FallbackList::Sans},           {"", FallbackList::Sans},
  };
  for (const Case& c : cases) EXPECT_EQ(classify_family(c.name), c.list) << c.name;
  // The Palatino list ends with the serif list, 14 families in all.
  auto palatino = fallback_list_families(FallbackList::PalatinoLike);
  ASSERT_EQ(palatino.size(), 14u);
  EXPECT_EQ(palatino[7], "Caladea");
  EXPECT_EQ(palatino[13], "Source Serif 4");
}

TEST(ClassifyFamily, ThaiTestAgreesWithTheThaiLists) {
  for (const char* name : {"Angsana New", "kinnari", "Cordia New", "TH Sarabun", "thx", "upc",
                           "FooUPC", "Thai Sans", "Arial", "Tahoma", "Leelawadee UI Semilight", "Mythai"}) {
    FallbackList list = classify_family(name);
    bool thai_list = list == FallbackList::ThaiSans || list == FallbackList::ThaiSerif;
    EXPECT_EQ(is_thai_family(name), thai_list) << name;
  }
}

TEST(StripCharsetSuffix, Suffixes) {
  EXPECT_EQ(strip_charset_suffix("Courier New Baltic"), "Courier New");
  EXPECT_EQ(strip_charset_suffix("Arial CYR"), "Arial");
  EXPECT_EQ(strip_charset_suffix("Times New Roman (Hebrew)"), "Times New Roman");
  EXPECT_EQ(strip_charset_suffix("Arial CE  "), "Arial");
  EXPECT_EQ(strip_charset_suffix("Arial   CE"), "Arial");
  EXPECT_EQ(strip_charset_suffix("Baltic"), "Baltic");
  EXPECT_EQ(strip_charset_suffix(" CE"), " CE");
  EXPECT_EQ(strip_charset_suffix("Arial "), "Arial ");
  EXPECT_EQ(strip_charset_suffix("ArialCE"), "ArialCE");
  EXPECT_EQ(strip_charset_suffix(""), "");
}

TEST(FamilyRankForChar, ChainsAndScriptNames) {
  const std::uint32_t bengali = 0x0995, gujarati = 0x0A95, arabic = 0x0628;
  EXPECT_EQ(family_rank_for_char(bengali, "nirmala ui"), 0u);
  EXPECT_EQ(family_rank_for_char(bengali, "Lohit Bengali"), 5u);
  EXPECT_EQ(family_rank_for_char(bengali, "Some Bengali Face"), 6u);
  EXPECT_EQ(family_rank_for_char(bengali, "Arial"), 7u);
  EXPECT_EQ(family_rank_for_char(gujarati, "Nirmala UI"), 0u);
  EXPECT_EQ(family_rank_for_char(gujarati, "Noto Sans Gujarati"), 1u);
  EXPECT_EQ(family_rank_for_char(gujarati, "Arial"), 2u);
  EXPECT_EQ(family_rank_for_char(arabic, "Noto Naskh Arabic"), 0u);
  EXPECT_EQ(family_rank_for_char(arabic, "Arial"), 1u);
  EXPECT_EQ(family_rank_for_char(0x1A20, "Noto Sans Tai Tham"), 0u);  // "Tai_Tham" with a space
  EXPECT_EQ(family_rank_for_char('a', "Nirmala UI"), 1u);
  EXPECT_EQ(family_rank_for_char('7', "Arial"), 1u);
  EXPECT_TRUE(is_complex_script_char(0x0E01));
  EXPECT_TRUE(is_complex_script_char(0x0F40));
  EXPECT_FALSE(is_complex_script_char(0x05D0));  // Hebrew is not one of them
  EXPECT_FALSE(is_complex_script_char('A'));
}

// A database over a folder of test fonts, with its own resolver cache.
class TestDb {
 public:
  void add(TestFont font, const std::string& file) {
    testing::write_file(dir_.path() / file, font.build());
  }
  FontDb& db() {
    if (!db_) db_ = FontDb::create({dir_.path()});
    return *db_;
  }

 private:
  TempDir dir_;
  std::unique_ptr<FontDb> db_;
};

TestFont with_cmap(TestFont f, std::vector<std::uint32_t> cps) {
  f.cmap.clear();
  for (auto cp : cps) f.cmap.emplace_back(cp, 1);
  return f;
}

TEST(ResolveFamily, InstalledNameAndCharsetAlias) {
  TestDb t;
  t.add(TestFont::named("Arial"), "arial.ttf");
  FamilyResolver resolver;
  ResolvedFace direct = resolver.resolve(t.db(), "Arial", false, false);
  EXPECT_EQ(direct.face->family(), "Arial");
  EXPECT_FALSE(direct.substituted);
  ResolvedFace alias = resolver.resolve(t.db(), "Arial CYR", false, false);
  EXPECT_EQ(alias.face, direct.face);
  EXPECT_FALSE(alias.substituted);
  // Of the Times-like list only the compiled-in Source Serif 4 is installed.
  ResolvedFace times = resolver.resolve(t.db(), "Times New Roman", false, false);
  EXPECT_EQ(times.face->family(), "Source Serif 4");
  EXPECT_TRUE(times.substituted);
  // Arial asked for with a synthesised style.
  ResolvedFace bold = resolver.resolve(t.db(), "Arial", true, true);
  EXPECT_EQ(bold.face->family(), "Arial");
  EXPECT_TRUE(bold.synth_bold);
  EXPECT_TRUE(bold.synth_italic);
}

TEST(ResolveFamily, SymbolPcl6) {
  TestDb with;
  with.add(TestFont::named("Symbol"), "symbol.ttf");
  ResolvedFace r = resolve_family_uncached(with.db(), "  symbol (PCL6) ", false, false);
  EXPECT_EQ(r.face->family(), "Symbol");
  EXPECT_FALSE(r.substituted);
  TestDb without;
  without.add(TestFont::named("Segoe UI Symbol"), "segoe.ttf");
  r = resolve_family_uncached(without.db(), "Symbol (PCL6)", false, false);
  EXPECT_EQ(r.face->family(), "Segoe UI Symbol");
  EXPECT_TRUE(r.substituted);
}

TEST(ResolveFamily, BoldWeightThreshold) {
  TestDb t;
  TestFont w600 = TestFont::named("Six", "Bold");
  w600.os2->weight = 600;
  TestFont w590 = TestFont::named("Five", "Bold");
  w590.os2->weight = 590;
  t.add(w600, "six.ttf");
  t.add(w590, "five.ttf");
  EXPECT_FALSE(resolve_family_uncached(t.db(), "Six", true, false).synth_bold);
  EXPECT_TRUE(resolve_family_uncached(t.db(), "Five", true, false).synth_bold);
}

TEST(ResolveFamily, ThaiPasses) {
  const std::vector<std::uint32_t> thai_only = {0x0E19};
  const std::vector<std::uint32_t> thai_latin = {0x0E19, 'A', 'z', '0', '9'};
  {
    // Pass 1 prefers the later member that maps Thai and Latin.
    TestDb t;
    t.add(with_cmap(TestFont::named("AngsanaUPC"), thai_only), "a.ttf");
    t.add(with_cmap(TestFont::named("Noto Serif Thai"), thai_latin), "b.ttf");
    ResolvedFace r = resolve_family_uncached(t.db(), "Angsana New", false, false);
    EXPECT_EQ(r.face->family(), "Noto Serif Thai");
    EXPECT_TRUE(r.substituted);
  }
  {
    // Pass 2: the first member that maps Thai at all.
    TestDb t;
    t.add(with_cmap(TestFont::named("Noto Serif Thai"), {'A', 'z', '0', '9'}), "b.ttf");
    t.add(with_cmap(TestFont::named("Tahoma"), thai_only), "c.ttf");
    EXPECT_EQ(resolve_family_uncached(t.db(), "Angsana New", false, false).face->family(), "Tahoma");
  }
  {
    // No member maps Thai: the first installed member.
    TestDb t;
    t.add(with_cmap(TestFont::named("Cordia New"), {'A'}), "d.ttf");
    t.add(with_cmap(TestFont::named("Tahoma"), {'A'}), "c.ttf");
    EXPECT_EQ(resolve_family_uncached(t.db(), "Angsana New", false, false).face->family(), "Cordia New");
  }
  {
    TestDb t;
    EXPECT_EQ(resolve_family_uncached(t.db(), "Cordia New", false, false).face->family(), "Source Sans 3");
  }
}

TEST(FamilyResolverCache, LongNamesAndGenerations) {
  TestDb t;
  FamilyResolver resolver;
  const std::string long_name(257, 'x');
  resolver.resolve(t.db(), long_name, false, false);
  EXPECT_EQ(resolver.size(), 0u);
  resolver.resolve(t.db(), std::string(256, 'x'), false, false);
  EXPECT_EQ(resolver.size(), 1u);

  ResolvedFace before = resolver.resolve(t.db(), "Zed Sans", false, false);
  EXPECT_TRUE(before.substituted);
  // A user font of that family: the next call finds it.
  auto added = add_user_font(t.db(), "zed.ttf", TestFont::named("Zed Sans").build());
  ASSERT_TRUE(added.has_value());
  ResolvedFace after = resolver.resolve(t.db(), "Zed Sans", false, false);
  EXPECT_EQ(after.face->family(), "Zed Sans");
  EXPECT_FALSE(after.substituted);
  EXPECT_EQ(resolver.size(), 1u);  // the old generation's entries were dropped
}

}  // namespace
}  // namespace quiltavel::fonts::font_resolution_test
