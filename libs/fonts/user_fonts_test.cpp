#include "fonts/user_fonts.hpp"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "fonts/testing/test_fonts.hpp"

namespace quiltavel::fonts::user_fonts_test {
namespace {

using testing::TempDir;
using testing::TestFont;

std::vector<std::uint8_t> font_bytes(const std::string& family, const std::string& style = "Regular") {
  return TestFont::named(family, style).build();
}

// A WOFF 1 file around plain sfnt bytes, with every table stored uncompressed.
std::vector<std::uint8_t> wrap_woff(const std::vector<std::uint8_t>& sfnt) {
  using testing::put16;
  using testing::put32;
  std::uint16_t n = std::uint16_t((sfnt[4] << 8) | sfnt[5]);
  std::vector<std::uint8_t> out;
  put32(out, testing::tag("wOFF")); put32(out, 0x00010000); put32(out, 0); put16(out, n); put16(out, 0);
  put32(out, std::uint32_t(sfnt.size())); put16(out, 1); put16(out, 0);
  for (int i = 0; i < 5; ++i) put32(out, 0);
  std::uint32_t offset = 44 + 20u * n;
  std::vector<std::uint8_t> data;
  for (std::size_t i = 0; i < n; ++i) {
    auto rd = [&](std::size_t at) {
      return (std::uint32_t(sfnt[at]) << 24) | (std::uint32_t(sfnt[at + 1]) << 16) |
             (std::uint32_t(sfnt[at + 2]) << 8) | sfnt[at + 3];
    };
    std::size_t rec = 12 + 16 * i;
    std::uint32_t t = rd(rec), off = rd(rec + 8), len = rd(rec + 12);
    put32(out, t); put32(out, offset + std::uint32_t(data.size())); put32(out, len); put32(out, len); put32(out, 0);
    data.insert(data.end(), sfnt.begin() + off, sfnt.begin() + off + len);
    while (data.size() % 4) data.push_back(0);
  }
  out.insert(out.end(), data.begin(), data.end());
  std::uint32_t total = std::uint32_t(out.size());
  out[8] = std::uint8_t(total >> 24); out[9] = std::uint8_t(total >> 16); out[10] = std::uint8_t(total >> 8); out[11] = std::uint8_t(total);
  return out;
}

TEST(FontFiles, KindsNamesAndExtensions) {
  EXPECT_EQ(font_kind(std::vector<std::uint8_t>{'O', 'T', 'T', 'O'}), FontKind::OpenTypeCff);
  EXPECT_EQ(font_kind(std::vector<std::uint8_t>{0, 1, 0, 0}), FontKind::TrueType);
  EXPECT_EQ(font_kind(std::vector<std::uint8_t>{'w', 'O', 'F', '2'}), FontKind::Woff2);
  EXPECT_EQ(font_kind(std::vector<std::uint8_t>{'t', 't', 'c'}), FontKind::NotAFont);
  const std::vector<std::uint8_t> otf = {'O', 'T', 'T', 'O'}, ttc = {'t', 't', 'c', 'f'}, ttf = {0, 1, 0, 0};
  EXPECT_EQ(storage_file_name("C:\\Users\\me/My Font (v2).OTF", otf), "My Font _v2_.otf");
  EXPECT_EQ(storage_file_name("fonts/Ünïcødé.ttc", ttc), "Ünïcødé.ttc");
  EXPECT_EQ(storage_file_name(".ttf", ttf), "font.ttf");
  EXPECT_EQ(storage_file_name("-dash.ttf", ttf), "font-dash.ttf");
  EXPECT_EQ(storage_file_name(std::string(100, 'a') + ".woff2", ttf), std::string(64, 'a') + ".ttf");
  std::vector<UserFont> fonts = {{"a.ttf", {}, {}, {}}, {"A-2.TTF", {}, {}, {}}};
  EXPECT_EQ(unique_user_font_name("b.ttf", fonts), "b.ttf");
  EXPECT_EQ(unique_user_font_name("A.ttf", fonts), "A-3.ttf");
  EXPECT_TRUE(has_font_extension("x/a.TTF"));
  EXPECT_TRUE(has_font_extension("b.otc"));
  for (const char* name : {"c.woff", ".ttf", "..", "noext", "x.ttf.bak", "x."}) {
    EXPECT_FALSE(has_font_extension(name)) << name;
  }
}

TEST(FontFiles, CheckedBytesAndMessages) {
  EXPECT_EQ(check_font_bytes({}).error().message(), "the font file is empty");
  auto big = check_font_bytes(std::vector<std::uint8_t>(60 * 1'048'576, 0));
  EXPECT_EQ(big.error().message(), "the font file is too large (60 MB; at most 50 MB)");
  EXPECT_EQ(check_font_bytes({1, 2, 3, 4, 5}).error().message(),
            "not a font file (TrueType, OpenType, TTC, WOFF or WOFF2)");
  auto woff2 = check_font_bytes({'w', 'O', 'F', '2', 0, 0, 0, 0});
  EXPECT_EQ(woff2.error().message(), "the web font couldn't be read: damaged file");
  auto plain = font_bytes("Woff Test");
  auto decoded = check_font_bytes(wrap_woff(plain));
  ASSERT_TRUE(decoded.has_value());
  auto font = SfntFont::open(*decoded, 0);
  ASSERT_TRUE(font);
  EXPECT_EQ(describe_faces(*font, 0)[0].family, "Woff Test");
  UserFontError available{UserFontError::AlreadyAvailable{{"A", "B"}}};
  EXPECT_EQ(available.message(), "already available: A, B");
  EXPECT_EQ(UserFontError{UserFontError::TooMany{}}.message(),
            "too many added fonts (at most 1000); remove some first");
  EXPECT_EQ(UserFontError{UserFontError::NotAdded{"Foo"}}.message(), "Foo isn't a font you added");
}

TEST(UserFonts, AddStoreAndRemove) {
  TempDir tmp;
  auto db = FontDb::create({});
  auto folder = tmp.path() / "profile" / "fonts";
  EXPECT_TRUE(load_user_fonts(*db, folder).loaded.empty());  // the folder does not exist yet
  EXPECT_EQ(user_fonts_dir(*db), folder);
  const std::uint64_t generation = db->generation();

  auto added = add_user_font(*db, "downloads/My Font.ttf", font_bytes("Mine"));
  ASSERT_TRUE(added.has_value()) << added.error().message();
  EXPECT_FALSE(added->note.has_value());
  EXPECT_EQ(added->font.name, "My Font.ttf");
  EXPECT_EQ(added->font.path, folder / "My Font.ttf");
  EXPECT_TRUE(std::filesystem::exists(folder / "My Font.ttf"));
  EXPECT_EQ(added->font.faces, (std::vector<std::pair<std::string, std::string>>{{"Mine", "Regular"}}));
  EXPECT_GT(db->generation(), generation);
  EXPECT_EQ(db->face("Mine", "Regular")->family(), "Mine");

  auto again = add_user_font(*db, "My Font.ttf", font_bytes("Mine"));
  EXPECT_EQ(again.error().message(), "already available: Mine");

  // The same given name for another font gets a numbered stored name.
  auto second = add_user_font(*db, "My Font.ttf", font_bytes("Mine Too"));
  ASSERT_TRUE(second.has_value());
  EXPECT_EQ(second->font.name, "My Font-2.ttf");
  EXPECT_EQ(user_font_list(*db).size(), 2u);

  // A font loaded from the folder at the next start comes back.
  auto fresh = FontDb::create({});
  auto loaded = load_user_fonts(*fresh, folder);
  ASSERT_EQ(loaded.loaded.size(), 2u);
  EXPECT_EQ(loaded.loaded[0].name, "My Font-2.ttf");
  EXPECT_TRUE(fresh->find_loaded_face("Mine Too", "Regular"));

  auto removed = remove_user_font(*db, "mine");
  ASSERT_TRUE(removed.has_value());
  ASSERT_EQ(removed->size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(folder / "My Font.ttf"));
  EXPECT_EQ(db->find_loaded_face("Mine", "Regular"), nullptr);
  EXPECT_EQ(remove_user_font(*db, "Mine").error().message(), "Mine isn't a font you added");
  EXPECT_EQ(remove_user_font(*db, "Source Sans 3").error().message(),
            "Source Sans 3 isn't a font you added");
  // A stored file deleted by hand is no reason to complain.
  std::filesystem::remove(folder / "My Font-2.ttf");
  EXPECT_TRUE(remove_user_font(*db, "Mine Too").has_value());
}

TEST(UserFonts, RefusedFiles) {
  auto db = FontDb::create({});
  auto bytes = font_bytes("Refused");
  auto short_header = add_user_font(*db, "x.ttf", std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 11));
  EXPECT_EQ(short_header.error().message(), "the font couldn't be read: not a valid OpenType file");
  auto collection = testing::make_collection({bytes}, 1000);
  EXPECT_EQ(add_user_font(*db, "x.ttc", collection).error().message(),
            "the font couldn't be read: no face with a family name");
  TestFont blank = TestFont::named("Blank");
  blank.cmap = {{'A', 0}};
  EXPECT_EQ(add_user_font(*db, "x.ttf", blank.build()).error().message(),
            "the font couldn't be read: Blank Regular maps no characters");
  std::vector<std::vector<std::uint8_t>> members(257, bytes);
  EXPECT_EQ(add_user_font(*db, "x.ttc", testing::make_collection(members, 257)).error().message(),
            "the font couldn't be read: more than 256 faces");
  EXPECT_EQ(user_font_list(*db).size(), 0u);
  EXPECT_EQ(db->face_count(), 13u);
}

// A folder that cannot be written (here a file stands in its place, which
// stops root as well) keeps the font for the session with a note.
TEST(UserFonts, SessionOnlyWhenTheFolderCannotBeWritten) {
  TempDir tmp;
  auto folder = tmp.path() / "fonts";
  testing::write_file(folder, {1});
  auto db = FontDb::create({});
  load_user_fonts(*db, folder);
  auto added = add_user_font(*db, "a.ttf", font_bytes("Session"));
  ASSERT_TRUE(added.has_value());
  ASSERT_TRUE(added->note.has_value());
  EXPECT_TRUE(added->note->starts_with("added for this session only: couldn't store it in " + folder.string() + ": "))
      << *added->note;
  EXPECT_FALSE(added->font.path.has_value());
  EXPECT_TRUE(db->find_loaded_face("Session", "Regular"));
}

TEST(UserFonts, LoadsOnlyFontFilesOfTheFolder) {
  TempDir tmp;
  testing::write_file(tmp.path() / "a.TTF", font_bytes("Alpha"));
  testing::write_file(tmp.path() / "b.otc",
                      testing::make_collection({font_bytes("Beta"), font_bytes("Beta", "Bold")}, 2));
  testing::write_file(tmp.path() / "c.woff", wrap_woff(font_bytes("Gamma")));
  testing::write_file(tmp.path() / "d" / "d.ttf", font_bytes("Delta"));
  testing::write_file(tmp.path() / "e.ttf", {1, 2, 3});
  auto db = FontDb::create({});
  auto result = load_user_fonts(*db, tmp.path());
  ASSERT_EQ(result.loaded.size(), 2u);
  EXPECT_EQ(result.loaded[0].name, "a.TTF");
  EXPECT_EQ(result.loaded[1].faces.size(), 2u);
  ASSERT_EQ(result.skipped.size(), 1u);
  EXPECT_EQ(result.skipped[0].first, "e.ttf");
  EXPECT_EQ(result.skipped[0].second, "not a font file (TrueType, OpenType, TTC, WOFF or WOFF2)");
}

TEST(UserFonts, AtMostOneThousand) {
  auto db = FontDb::create({});
  for (int i = 0; i < 999; ++i) {
    auto name = "f" + std::to_string(i);
    ASSERT_TRUE(register_font_data(*db, name + ".ttf", font_bytes(name), std::nullopt));
  }
  EXPECT_EQ(add_user_font(*db, "f5.ttf", font_bytes("Last"))->font.name, "f5-2.ttf");
  EXPECT_EQ(add_user_font(*db, "g.ttf", font_bytes("One Too Many")).error().message(),
            "too many added fonts (at most 1000); remove some first");
}

}  // namespace
}  // namespace quiltavel::fonts::user_fonts_test
