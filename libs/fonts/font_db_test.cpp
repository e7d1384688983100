#include "fonts/font_db.hpp"

#include <gtest/gtest.h>

#include "fonts/face_lookup.hpp"
#include "fonts/names.hpp"
#include "fonts/testing/test_fonts.hpp"

namespace quiltavel::fonts::font_db_test {
namespace {

using testing::TestFont;
using testing::TempDir;

std::vector<std::string> family_style(const std::vector<FaceRef>& faces) {
  std::vector<std::string> out;
  for (const auto& f : faces) out.push_back(f->family() + "/" + f->style() + "/" + f->key_name());
  return out;
}

const std::filesystem::path kVariableFont = (std::filesystem::path(QUILTAVEL_TESTDATA_DIR) /
                                            "../../../fonts/node_modules/source-sans/VF/SourceSans3VF-Upright.ttf")
                                               .lexically_normal();

TEST(FontDbCreate, CompiledInFacesOnly) {
  auto db = FontDb::create({});
  EXPECT_EQ(family_style(db->faces()),
            (std::vector<std::string>{
                "Source Sans 3/Regular/Source Sans 3",
                "Source Sans 3/Semibold/Source Sans 3 Semibold",
                "Source Sans 3/Bold/Source Sans 3",
                "Source Sans 3/Italic/Source Sans 3",
                "Source Serif 4/Regular/Source Serif 4",
                "Source Serif 4/Italic/Source Serif 4",
                "Source Serif 4/Semibold/Source Serif 4 Semibold",
                "Source Serif 4/Bold/Source Serif 4",
                "Source Serif 4/Bold Italic/Source Serif 4",
                "Inter/Regular/Inter",
                "Inter/Medium/Inter Medium",
                // Debian's Inter names this face "Semi Bold".
                "Inter/Semi Bold/Inter Semi Bold",
                "JetBrains Mono/Regular/JetBrains Mono",
            }));
  EXPECT_EQ(db->catalogue_change_count(), 0u);
  EXPECT_EQ(db->build_font_catalogue(), 0u);
  EXPECT_EQ(db->catalogue_change_count(), 1u);
  auto ui = ui_face();
  EXPECT_EQ(ui->family(), "Source Sans 3");
  EXPECT_EQ(ui->units_per_em(), 1000);
  EXPECT_EQ(ui.get(), ui_face().get());
  EXPECT_EQ(db->faces()[2]->weight(), 700);
  EXPECT_TRUE(db->faces()[3]->italic());
}

TEST(FaceLookup, StyleMatching) {
  auto db = FontDb::create({});
  auto faces = db->faces();
  EXPECT_EQ(db->find_loaded_face("source sans 3", "semi-bold"), faces[1]);
  EXPECT_EQ(db->find_loaded_face("Source Sans 3", "Medium"), faces[0]);  // Regular and Semibold tie
  EXPECT_EQ(db->find_loaded_face("Source Sans 3", "Bold Italic"), faces[3]);
  EXPECT_EQ(db->find_loaded_face("Inter Medium", "Regular"), faces[10]);
  EXPECT_EQ(db->find_loaded_face("Source Serif 4 Semibold", "Bold"), faces[6]);
  EXPECT_EQ(db->find_loaded_face("JetBrains Mono Regular", "Italic"), faces[12]);  // full name
  EXPECT_EQ(db->find_loaded_face("Nope", "Regular"), nullptr);
  // A font without axes ignores the setting block, however malformed.
  EXPECT_EQ(db->find_loaded_face("Source Sans 3", "Bold {wght:900"), faces[2]);
  EXPECT_EQ(db->find_loaded_face("Source Sans 3", "Bold {nonsense}"), faces[2]);
  EXPECT_EQ(style_score("Regular"), -1);
  EXPECT_EQ(style_score("Light Italic"), 1100);
}

TEST(FaceLookup, FaceNeverFails) {
  auto db = FontDb::create({});
  auto bold = db->face("No Such Family", "Bold");
  EXPECT_EQ(bold->family(), "Source Sans 3");
  EXPECT_EQ(bold->style(), "Bold");
  EXPECT_EQ(db->face("No Such Family", "Black")->style(), "Bold");  // the nearest weight
}

TEST(FaceLookup, KnownFamilyWithoutCatalogue) {
  auto db = FontDb::create({"/nonexistent"});
  EXPECT_TRUE(db->has_family("source sans 3 semibold"));
  EXPECT_EQ(db->catalogue_change_count(), 0u);
  EXPECT_FALSE(db->has_family("Carlito"));
  EXPECT_EQ(db->catalogue_change_count(), 1u);
}

TEST(FaceLookup, VariableFontInstances) {
  auto db = FontDb::create({});
  const std::uint64_t generation = db->generation();
  EXPECT_EQ(db->add_font_data({{testing::read_file(kVariableFont), std::nullopt}}), 7u);
  EXPECT_GT(db->generation(), generation) << "caches keyed by the generation must see added faces";
  const std::uint64_t after_add = db->generation();
  EXPECT_EQ(db->add_font_data({{testing::read_file(kVariableFont), std::nullopt}}), 0u);
  EXPECT_EQ(db->generation(), after_add) << "nothing new was added";
  const std::size_t loaded = db->face_count();
  auto base = db->find_loaded_face("SourceSans3VF", "Regular");
  ASSERT_TRUE(base);
  auto inst = db->find_loaded_face("SourceSans3VF", "Regular {wght:650}");
  ASSERT_TRUE(inst);
  EXPECT_EQ(inst->style(), "Regular {wght:650}");
  EXPECT_EQ(inst->weight(), 650);
  EXPECT_EQ(db->face_count(), loaded + 1);
  EXPECT_EQ(db->find_loaded_face("sourcesans3vf", "Regular {wght:650}"), inst);
  EXPECT_EQ(db->face_count(), loaded + 1);
  EXPECT_GT(db->faces()[13]->glyph_advance(*inst->cmap_glyph('m')), 0);
  EXPECT_EQ(db->find_loaded_face("SourceSans3VF", "Regular {wght:500, wght: 700}")->weight(), 700);
  EXPECT_EQ(db->find_loaded_face("SourceSans3VF", "Regular {}"), nullptr);
  EXPECT_EQ(db->find_loaded_face("SourceSans3VF", "Regular {wght:650,}"), nullptr);
  EXPECT_EQ(db->find_loaded_face("SourceSans3VF", "Regular {wgh:650}"), nullptr);
  EXPECT_EQ(db->find_loaded_face("SourceSans3VF", "Regular {wght:heavy}"), nullptr);
  // The failed request falls back to Source Sans 3.
  EXPECT_EQ(db->face("SourceSans3VF", "Regular {}")->family(), "Source Sans 3");
}

TEST(FontData, RegistrationNamesAndDuplicates) {
  auto db = FontDb::create({});
  const std::size_t before = db->face_count();
  auto bytes = TestFont::named("Embedded Face", "Bold").build();
  EXPECT_EQ(db->add_font_data({{bytes, "  Document Font  "}}), 1u);
  auto face = db->faces().back();
  EXPECT_EQ(face->family(), "Document Font");
  EXPECT_EQ(face->key_name(), "Document Font");
  EXPECT_EQ(db->add_font_data({{bytes, "Document Font"}}), 0u);  // same family and style

  auto own = TestFont::named("Own Name").build();
  EXPECT_EQ(db->add_font_data({{own, "OWN NAME"}}), 1u);
  EXPECT_EQ(db->faces().back()->family(), "Own Name");
  EXPECT_EQ(db->add_font_data({{own, std::nullopt}}), 0u);
  EXPECT_EQ(db->add_font_data({{std::vector<std::uint8_t>(10, 0), "x"}}), 0u);
  // A collection that declares more fonts than it holds yields nothing.
  auto collection = testing::make_collection({TestFont::named("In Collection").build()}, 1000);
  EXPECT_EQ(db->add_font_data({{collection, std::nullopt}}), 0u);
  auto good = testing::make_collection(
      {TestFont::named("Coll A").build(), TestFont::named("Coll B").build()}, 2);
  EXPECT_EQ(db->add_font_data({{good, std::nullopt}}), 2u);
  EXPECT_EQ(db->faces().back()->index(), 1u);
  EXPECT_EQ(db->face_count(), before + 4);
}

class CatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = tmp_.path() / "fonts";
    auto carlito = testing::read_file(testing::kCarlitoDir / "Carlito-Regular.ttf");
    testing::write_file(root_ / "Carlito-Regular.ttf", carlito);
    testing::write_file(root_ / "sub" / "CARLITO-BOLD.TTF",
                        testing::read_file(testing::kCarlitoDir / "Carlito-Bold.ttf"));
    testing::write_file(root_ / "sub" / "Caladea-Regular.ttf",
                        testing::read_file(testing::kCarlitoDir / "Caladea-Regular.ttf"));
    testing::write_file(root_ / "sub" / "Caladea-Italic.ttf",
                        testing::read_file(testing::kCarlitoDir / "Caladea-Italic.ttf"));
    testing::write_file(root_ / "skip.ttf.bak", carlito);
    testing::write_file(root_ / ".ttf", carlito);
    testing::write_file(root_ / "nodot", carlito);
    std::filesystem::create_directory_symlink(root_, root_ / "sub" / "loop");
    // A localized family and a CJK family, both synthetic.
    TestFont local = TestFont::named("Gothic Test");
    local.names.push_back({3, 1, 0x411, 1, "ゴシック"});
    testing::write_file(root_ / "gothic.otf", local.build());
    TestFont han = TestFont::named("Han Test");
    han.os2->code_pages1 = 1u << 17;
    testing::write_file(root_ / "han.ttf", han.build());
    // A face without outline tables and a collection whose offsets are cut.
    TestFont no_outlines = TestFont::named("No Outlines");
    no_outlines.outlines = false;
    testing::write_file(root_ / "no-outlines.ttf", no_outlines.build());
    testing::write_file(root_ / "broken-collection.ttc", {'t', 't', 'c', 'f', 0, 1, 0, 0, 0, 0, 3, 0xE8});
    db_ = FontDb::create({root_, root_ / "sub", root_});
  }

  TempDir tmp_;
  std::filesystem::path root_;
  std::unique_ptr<FontDb> db_;
};

TEST_F(CatalogueTest, ScansEachFileOnce) {
  EXPECT_EQ(db_->build_font_catalogue(), 6u);
  std::vector<std::string> entries;
  for (const auto& e : db_->catalogue()) entries.push_back(e.family + "/" + e.style);
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (std::vector<std::string>{"Caladea/Italic", "Caladea/Regular", "Carlito/Bold",
                                               "Carlito/Regular", "Gothic Test/Regular",
                                               "Han Test/Regular"}));
  EXPECT_EQ(db_->cjk_family_names(), (std::vector<std::string>{"Han Test"}));
}

TEST_F(CatalogueTest, FamilyListsAndLocalizedNames) {
  auto names = db_->family_names();
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end(), [](auto& a, auto& b) { return cmp_names_ci(a, b); }));
  EXPECT_EQ(std::count(names.begin(), names.end(), "Carlito"), 1);
  EXPECT_EQ(std::count(names.begin(), names.end(), "Inter Medium"), 1);
  EXPECT_EQ(db_->english_family_name("ゴシック"), "Gothic Test");
  EXPECT_TRUE(db_->has_family("ゴシック"));
  auto picker = db_->picker_family_names("ja");
  EXPECT_EQ(std::count(picker.begin(), picker.end(), "ゴシック"), 1);
  EXPECT_EQ(std::count(picker.begin(), picker.end(), "Gothic Test"), 0);
  EXPECT_EQ(db_->localized_family_pairs("ja-JP"),
            (std::vector<std::pair<std::string, std::string>>{{"Gothic Test", "ゴシック"}}));
  EXPECT_TRUE(db_->localized_family_pairs("zh").empty());
}

TEST_F(CatalogueTest, LoadsFamiliesOnRequest) {
  const std::size_t before = db_->face_count();
  auto regular = db_->regular_face("caladea");
  ASSERT_TRUE(regular);
  EXPECT_EQ(regular->style(), "Regular");
  EXPECT_EQ(db_->face_count(), before);  // previews load nothing

  auto bold = db_->face("Carlito", "Bold");
  EXPECT_EQ(bold->family(), "Carlito");
  EXPECT_EQ(bold->style(), "Bold");
  EXPECT_EQ(db_->face_count(), before + 2);
  db_->load_family("Carlito");
  EXPECT_EQ(db_->face_count(), before + 2);
  // A localized name finds its English family.
  EXPECT_EQ(db_->face("ゴシック", "Regular")->family(), "Gothic Test");
}

TEST(Catalogue, CollectionsContributeAtMost256Faces) {
  TempDir tmp;
  auto member = TestFont::named("Crowd").build();
  // 1000 declared members, every offset pointing at the one real font.
  std::vector<std::uint8_t> ttc;
  testing::put32(ttc, testing::tag("ttcf"));
  testing::put32(ttc, 0x00010000);
  testing::put32(ttc, 1000);
  auto collection = testing::make_collection({member}, 1);
  std::uint32_t member_offset = 12 + 4;
  for (int i = 0; i < 1000; ++i) testing::put32(ttc, 12 + 4 * 1000);
  // Shift the member's table offsets to where it now lands.
  std::vector<std::uint8_t> shifted(collection.begin() + member_offset, collection.end());
  std::uint16_t tables = std::uint16_t((shifted[4] << 8) | shifted[5]);
  for (std::size_t r = 0; r < tables; ++r) {
    std::size_t p = 12 + 16 * r + 8;
    std::uint32_t off = (std::uint32_t(shifted[p]) << 24) | (std::uint32_t(shifted[p + 1]) << 16) |
                        (std::uint32_t(shifted[p + 2]) << 8) | shifted[p + 3];
    off += 4 * 999;
    shifted[p] = std::uint8_t(off >> 24); shifted[p + 1] = std::uint8_t(off >> 16);
    shifted[p + 2] = std::uint8_t(off >> 8); shifted[p + 3] = std::uint8_t(off);
  }
  ttc.insert(ttc.end(), shifted.begin(), shifted.end());
  ttc.resize(ttc.size() + 32'768, 0);  // FreeType wants 32 bytes of file per declared member
  testing::write_file(tmp.path() / "crowd.ttc", ttc);
  auto db = FontDb::create({tmp.path()});
  EXPECT_EQ(db->build_font_catalogue(), 256u);
  db->load_family("Crowd");
  EXPECT_EQ(db->face_count(), 14u);  // the 256 faces repeat one family and style
}

}  // namespace
}  // namespace quiltavel::fonts::font_db_test
