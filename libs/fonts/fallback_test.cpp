#include <thread>

#include <gtest/gtest.h>

#include "fonts/fallback_rank.hpp"
#include "fonts/font_db.hpp"
#include "fonts/script_fallback.hpp"
#include "fonts/testing/test_fonts.hpp"

namespace quiltavel::fonts::fallback_test {
namespace {

using testing::TempDir;
using testing::TestFont;

FaceRef synthetic(const std::string& family, std::uint16_t weight = 400, bool italic = false,
                  bool gsub = true) {
  TestFont f = TestFont::named(family, italic ? "Italic" : "Regular");
  f.os2->weight = weight;
  if (gsub) f.extra[testing::tag("GSUB")] = std::vector<std::uint8_t>(10, 0);
  auto bytes = std::make_shared<const std::vector<std::uint8_t>>(f.build());
  return FontFace::create(FontData::from_shared(bytes), 0, family, italic ? "Italic" : "Regular",
                          family, {});
}

std::vector<std::string> ranked(const std::vector<FaceRef>& faces, std::vector<std::uint32_t> text) {
  std::vector<const FontFace*> list;
  for (const auto& f : faces) list.push_back(f.get());
  sort_fallback_candidates(list, fallback_context(text));
  std::vector<std::string> out;
  for (const FontFace* f : list) {
    out.push_back(f->family() + (f->italic() ? " i" : "") + " " + std::to_string(int(f->weight())) +
                  (f->has_gsub() ? "" : " nogsub"));
  }
  return out;
}

TEST(ScriptLists, CharactersAndRanks) {
  EXPECT_EQ(script_fallback_families(0x0915).size(), 6u);
  EXPECT_EQ(script_fallback_families(0x0B95).front(), "Nirmala UI");  // Tamil
  EXPECT_TRUE(script_fallback_families(0x0D85).empty());              // Sinhala
  EXPECT_TRUE(script_fallback_families(0x0628).empty());
  EXPECT_EQ(rtl_fallback_families().size(), 14u);
  EXPECT_EQ(general_fallback_families().size(), 25u);
  EXPECT_TRUE(is_rtl_char(0x0628));
  EXPECT_TRUE(is_rtl_char(0x05D0));
  EXPECT_TRUE(is_rtl_char(0x0660));  // Arabic-Indic digit, bidi class AN, Arabic block
  EXPECT_FALSE(is_rtl_char('A'));
  EXPECT_TRUE(needs_complex_shaping(0x1A20));  // Tai Tham
  EXPECT_TRUE(needs_complex_shaping(0x0D85));
  EXPECT_FALSE(needs_complex_shaping(0x05D0));
  EXPECT_EQ(script_family_rank(0x0915, "mangal"), 1u);
  EXPECT_EQ(script_family_rank(0x0915, "Foo Devanagari UI"), 6u);
  EXPECT_EQ(script_family_rank(0x0915, "Arial"), 7u);
  EXPECT_EQ(script_family_rank(0x1A20, "Noto Sans Tai Tham"), 0u);
  EXPECT_EQ(script_family_rank(0x1A20, "Other"), 1u);
  EXPECT_EQ(script_family_rank('A', "Latin Sans"), 1u);
}

TEST(FallbackRanking, RightToLeftFamiliesFirst) {
  std::vector<FaceRef> faces = {synthetic("Arial"), synthetic("Tahoma"), synthetic("Times New Roman"),
                                synthetic("Noto Naskh Arabic", 700, true), synthetic("Segoe UI")};
  EXPECT_EQ(ranked(faces, {0x0628}),
            (std::vector<std::string>{"Noto Naskh Arabic i 700", "Segoe UI 400", "Tahoma 400",
                                      "Arial 400", "Times New Roman 400"}));
  // One Hebrew letter makes the whole text right-to-left.
  auto context = fallback_context(std::vector<std::uint32_t>{'a', 'b', 0x05D0});
  EXPECT_TRUE(context.rtl);
  EXPECT_FALSE(context.shaping_char.has_value());
}

TEST(FallbackRanking, ComplexScriptsPreferGsubAndTheScriptList) {
  std::vector<FaceRef> faces = {synthetic("Other"), synthetic("Foo Devanagari"), synthetic("Mangal"),
                                synthetic("Nirmala UI", 400, false, false), synthetic("Nirmala UI")};
  EXPECT_EQ(ranked(faces, {0x0915}),
            (std::vector<std::string>{"Nirmala UI 400", "Mangal 400", "Foo Devanagari 400",
                                      "Other 400", "Nirmala UI 400 nogsub"}));
  auto context = fallback_context(std::vector<std::uint32_t>{'a', 0x0E01, 0x0915});
  EXPECT_EQ(context.shaping_char, 0x0E01u);
}

TEST(FallbackRanking, LatinPrefersInterfaceFontUprightAndRegularWeight) {
  std::vector<FaceRef> faces = {synthetic("Zed", 400, true), synthetic("Zed", 700), synthetic("Zed", 500),
                                synthetic("Zed", 300), synthetic("Zed", 400), synthetic("Source Sans 3", 700)};
  EXPECT_EQ(ranked(faces, {'A'}),
            (std::vector<std::string>{"Source Sans 3 700", "Zed 400", "Zed 500", "Zed 300", "Zed 700",
                                      "Zed i 400"}));
}

class FallbackDbTest : public ::testing::Test {
 protected:
  std::unique_ptr<FontDb> db_with(std::initializer_list<const char*> dejavu_files) {
    auto dir = tmp_.path() / std::to_string(counter_++);
    std::filesystem::create_directories(dir);
    for (const char* name : dejavu_files) {
      testing::write_file(dir / name, testing::read_file(testing::kDejaVuDir / name));
    }
    return FontDb::create({dir});
  }
  TempDir tmp_;
  int counter_ = 0;
};

// Armenian is in no compiled-in face; DejaVu Sans is on the general list.
TEST_F(FallbackDbTest, LoadsACandidateFamily) {
  auto db = db_with({"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSansMono.ttf"});
  auto face = db->face_for(0x0531, kNoExcludedFace, false, false);
  ASSERT_TRUE(face);
  EXPECT_EQ(face->family(), "DejaVu Sans");
  EXPECT_EQ(face->style(), "Book");
  EXPECT_EQ(db->face_count(), 15u);  // the family only, not the monospaced file
  auto bold = db->face_for(0x0531, kNoExcludedFace, true, false);
  EXPECT_EQ(bold->style(), "Bold");
  EXPECT_EQ(db->face_lookup_cache_size(), 1u);  // bold is not part of the key
  // Excluding the found face gives another face that maps it.
  auto other = db->face_for(0x0531, face->id(), false, false);
  ASSERT_TRUE(other);
  EXPECT_NE(other->id(), face->id());
}

TEST_F(FallbackDbTest, ScansCatalogueFilesByCoverage) {
  auto db = db_with({"DejaVuSansMono.ttf"});
  auto face = db->face_for(0x10D0, kNoExcludedFace, false, false);
  ASSERT_TRUE(face);
  EXPECT_EQ(face->family(), "DejaVu Sans Mono");
  EXPECT_EQ(db->face_count(), 14u);
  EXPECT_EQ(db->face_for(0x0531, kNoExcludedFace, false, false), face);
}

TEST_F(FallbackDbTest, MissesAreCachedPerExcludedFace) {
  auto db = db_with({});
  EXPECT_EQ(db->face_for(0x0531, kNoExcludedFace, false, false), nullptr);
  EXPECT_EQ(db->no_face_code_point_count(), 1u);
  EXPECT_EQ(db->face_for(0x0531, kNoExcludedFace, false, false), nullptr);
  EXPECT_EQ(db->face_for(0x0531, 1, false, false), nullptr);
  EXPECT_EQ(db->face_lookup_cache_size(), 2u);
  // Controls and white space never search.
  for (std::uint32_t cp : {0xA0u, 0x3000u, 0x85u, 0x20u, 0x7u}) EXPECT_FALSE(db->load_fallback_for_char(cp));
  EXPECT_EQ(db->no_face_code_point_count(), 1u);
  EXPECT_FALSE(db->load_fallback_for_char(0x200B));
  EXPECT_EQ(db->no_face_code_point_count(), 2u);
  db->set_fallback_loading(false);
  EXPECT_FALSE(db->load_fallback_for_char(0x0532));
  EXPECT_EQ(db->no_face_code_point_count(), 2u);
}

TEST_F(FallbackDbTest, NoFaceSetEmptiesAtItsLimit) {
  auto db = db_with({});
  std::uint32_t cp = 0xF0000;  // private use: nothing maps it
  while (db->no_face_code_point_count() < 65'536) ASSERT_FALSE(db->load_fallback_for_char(cp++));
  EXPECT_FALSE(db->load_fallback_for_char(cp));
  EXPECT_EQ(db->no_face_code_point_count(), 1u);
}

TEST_F(FallbackDbTest, BlackCirclePrefersTimesNewRoman) {
  auto db = db_with({});
  auto tnr_bytes = testing::read_file(testing::kDejaVuDir / "DejaVuSans.ttf");
  ASSERT_EQ(db->add_font_data({{tnr_bytes, "Times New Roman"}}), 1u);
  auto tnr = db->face_for(0x25CF, kNoExcludedFace, false, false);
  ASSERT_TRUE(tnr);
  EXPECT_EQ(tnr->family(), "Times New Roman");
  auto other = db->face_for(0x25CF, tnr->id(), false, false);
  EXPECT_EQ(other->family(), "Source Sans 3");  // first in fallback order otherwise
}

TEST_F(FallbackDbTest, RunFallbackSharesOneCacheEntryAndKeepsRegularWhenBoldLacks) {
  auto db = db_with({});
  TestFont regular = TestFont::named("Thai Test");
  regular.cmap = {{0x0E01, 1}, {0x0E02, 2}};
  TestFont bold = TestFont::named("Thai Test", "Bold");
  bold.cmap = {{0x0E01, 1}};
  db->add_font_data({{regular.build(), std::nullopt}, {bold.build(), std::nullopt}});
  const std::uint32_t a[] = {0x0E01, 0x0E01, 0x0E02};
  const std::uint32_t b[] = {0x0E02, 0x0E01};
  auto face = db->fallback_face_for_run(a, kNoExcludedFace, true, false);
  ASSERT_TRUE(face);
  EXPECT_EQ(face->style(), "Regular");
  EXPECT_EQ(db->fallback_face_for_run(a, kNoExcludedFace, false, false), face);
  EXPECT_EQ(db->run_cache_size(), 2u);
  EXPECT_EQ(db->fallback_face_for_run(b, kNoExcludedFace, false, false), face);
  EXPECT_EQ(db->run_cache_size(), 2u);
  const std::uint32_t only_first[] = {0x0E01};
  EXPECT_EQ(db->fallback_face_for_run(only_first, kNoExcludedFace, true, false)->style(), "Bold");
  EXPECT_EQ(db->fallback_face_for_run(std::span<const std::uint32_t>{}, kNoExcludedFace, false, false), nullptr);
  EXPECT_EQ(db->fallback_face_for_chars(std::span<const std::uint32_t>{}, kNoExcludedFace)->family(),
            "Source Sans 3");
}

// Lookups from many threads at once load each family once and agree.
TEST_F(FallbackDbTest, ConcurrentLookupsAgree) {
  auto db = db_with({"DejaVuSans.ttf", "DejaVuSansMono.ttf", "DejaVuSerif.ttf"});
  std::vector<FaceRef> armenian(8);
  std::vector<std::jthread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      armenian[t] = db->face_for(0x0531, kNoExcludedFace, t % 2 == 0, false);
      db->face("DejaVu Serif", "Book");
      const std::uint32_t run[] = {0x10D0, 0x0532};
      db->fallback_face_for_run(run, kNoExcludedFace, false, false);
      db->family_names();
    });
  }
  threads.clear();
  for (const auto& face : armenian) {
    ASSERT_TRUE(face);
    EXPECT_EQ(face->family(), "DejaVu Sans");
  }
  std::size_t serif = 0;
  for (const auto& f : db->faces()) serif += f->family() == "DejaVu Serif";
  EXPECT_EQ(serif, 1u);
}

}  // namespace
}  // namespace quiltavel::fonts::fallback_test
