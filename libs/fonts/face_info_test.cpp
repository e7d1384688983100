#include "fonts/face_info.hpp"

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "fonts/testing/test_fonts.hpp"

namespace quiltavel::fonts::face_info_test {
namespace {

using testing::NameEntry;
using testing::TestFont;

std::vector<FaceInfo> describe(const std::vector<std::uint8_t>& bytes) {
  auto font = SfntFont::open(bytes, 0);
  EXPECT_TRUE(font.has_value());
  return font ? describe_faces(*font, 0) : std::vector<FaceInfo>{};
}

TEST(StyleWords, WeightAndSlant) {
  struct Case {
    const char* style;
    float weight;
    bool italic;
  };
  const Case cases[] = {
      {"Bold Italic", 700, true}, {"SemiBold", 600, false},   {"ExtraBold", 800, false},
      {"Semi Bold", 700, false},  {"Extra Light", 300, false}, {"ExtraLight", 200, false},
      {"Book", 400, false},       {"Regular", 400, false},    {"", 400, false},
      {"Thin", 100, false},       {"Hairline", 100, false},   {"Oblique", 400, true},
      {"Black", 900, false},      {"Medium", 500, false},     {"DemiBold", 600, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    EXPECT_EQ(weight_from_style(c.style), c.weight);
    EXPECT_EQ(style_is_italic(c.style), c.italic);
  }
}

TEST(KeyName, DropsRegularWordsAndBraceGroups) {
  EXPECT_EQ(face_key_name("Foo", "Bold"), "Foo");
  EXPECT_EQ(face_key_name("Foo", "Condensed Bold Italic"), "Foo Condensed");
  EXPECT_EQ(face_key_name("Foo", "Light {wght:300}"), "Foo Light");
  EXPECT_EQ(face_key_name("Arial", "Black Italic"), "Arial Black");
  EXPECT_EQ(face_key_name("Segoe UI", "Semibold"), "Segoe UI Semibold");
  EXPECT_EQ(face_key_name("Foo", "REGULAR\u3000oblique"), "Foo");
}

TEST(FaceNames, FamilyStyleFallbacks) {
  TestFont f;
  f.names = {{3, 1, 0x409, 1, "Foo"}};
  auto infos = describe(f.build());
  ASSERT_EQ(infos.size(), 1u);
  EXPECT_EQ(infos[0].family, "Foo");
  EXPECT_EQ(infos[0].style, "Regular");
  EXPECT_EQ(infos[0].key_name, "Foo");

  TestFont nameless;
  nameless.names = {{3, 1, 0x409, 2, "Bold"}};
  EXPECT_TRUE(describe(nameless.build()).empty());
}

// en-US wins over other records; "en" over untagged; untagged over the rest.
TEST(FaceNames, RecordChoiceByLanguage) {
  TestFont f;
  f.names = {{3, 1, 0x411, 1, "Japanese"}, {0, 3, 0, 1, "Untagged"}, {1, 0, 0, 1, "MacEnglish"},
             {3, 1, 0x409, 1, "American"}};
  const std::uint16_t ids[] = {1};
  auto first_family = [&] {
    auto bytes = f.build();  // the view reads these bytes, so they must outlive it
    return first_name_string(*SfntFont::open(bytes, 0), ids);
  };
  EXPECT_EQ(first_family(), "American");
  f.names.pop_back();
  EXPECT_EQ(first_family(), "MacEnglish");
  f.names.pop_back();
  EXPECT_EQ(first_family(), "Untagged");
}

TEST(FaceNames, LegacyFamilyBecomesKeyName) {
  TestFont f;
  f.names = {{3, 1, 0x409, 16, "Foo"}, {3, 1, 0x409, 17, "Black"}, {3, 1, 0x409, 1, "Foo Black"},
             {3, 1, 0x409, 2, "Regular"}, {3, 1, 0x409, 4, "Foo Black Full"}};
  auto infos = describe(f.build());
  ASSERT_EQ(infos.size(), 1u);
  EXPECT_EQ(infos[0].family, "Foo");
  EXPECT_EQ(infos[0].style, "Black");
  EXPECT_EQ(infos[0].key_name, "Foo Black");
  EXPECT_EQ(infos[0].full_name, "Foo Black Full");

  f.names[2].text = "FOO";  // legacy equal to the family: composed key name
  infos = describe(f.build());
  EXPECT_EQ(infos[0].key_name, "Foo Black");
  f.names[1].text = "Bold";
  infos = describe(f.build());
  EXPECT_EQ(infos[0].key_name, "Foo");
}

TEST(FaceNames, LocalizedFamilies) {
  TestFont f;
  f.names = {{3, 1, 0x409, 1, "Gothic"},   {3, 1, 0x809, 1, "British"},
             {3, 1, 0x411, 1, "ゴシック"},  {3, 1, 0x412, 1, "Gothic"},
             {3, 1, 0x411, 1, "ゴシック"},  {3, 1, 0x804, 1, "黑体"}};
  auto infos = describe(f.build());
  ASSERT_EQ(infos.size(), 1u);
  const auto& l = infos[0].localized;
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(l[0], (LocalizedFamily{"ja-jp", "ゴシック", "Gothic"}));
  EXPECT_EQ(l[1].name, "黑体");
  EXPECT_TRUE(same_language("zh-CN", l[1].lang));
  EXPECT_FALSE(same_language("zh-TW", l[1].lang));

  // The 65th distinct name stops the collection.
  TestFont many;
  many.names = {{3, 1, 0x409, 1, "Gothic"}};
  for (int i = 0; i < 70; ++i) many.names.push_back({3, 1, 0x411, 1, "名前" + std::to_string(i)});
  infos = describe(many.build());
  EXPECT_EQ(infos[0].localized.size(), 64u);
}

TEST(FaceNames, VariableInstancesSkipRepeatedStyles) {
  TestFont f = TestFont::named("Var");
  f.names.push_back({3, 1, 0x409, 256, "Regular"});
  f.names.push_back({3, 1, 0x409, 257, "Bold"});
  f.names.push_back({3, 1, 0x409, 258, "regular"});
  f.axes = {{testing::tag("wght"), 100, 400, 900}};
  f.instances = {{256, {400}}, {257, {700}}, {258, {400}}, {999, {300}}};
  auto infos = describe(f.build());
  ASSERT_EQ(infos.size(), 2u);
  EXPECT_EQ(infos[0].style, "Regular");
  EXPECT_EQ(infos[1].style, "Bold");
  EXPECT_EQ(infos[1].key_name, "Var");
  ASSERT_EQ(infos[1].coords.size(), 1u);
  EXPECT_EQ(infos[1].coords[0].first, testing::tag("wght"));
  EXPECT_EQ(infos[1].coords[0].second, 700.0f);
  EXPECT_FALSE(infos[1].full_name.has_value());
}

TEST(CjkTest, CodePagesDecideBeforeTheCharacterMap) {
  TestFont f = TestFont::named("Han");
  f.cmap = {{0x4E2D, 1}, {0x56FD, 2}, {0x65E5, 3}};
  f.os2->code_pages1 = 1;  // Latin only
  EXPECT_FALSE(describe(f.build())[0].cjk);
  f.os2->code_pages1 = 1u << 18;
  EXPECT_TRUE(describe(f.build())[0].cjk);
  f.os2->code_pages1 = 0;  // no code pages: the character map decides
  EXPECT_TRUE(describe(f.build())[0].cjk);
  f.cmap.pop_back();
  EXPECT_FALSE(describe(f.build())[0].cjk);
}

TEST(LanguageTags, Matching) {
  struct Case {
    const char* wanted;
    const char* record;
    bool match;
  };
  const Case cases[] = {{"zh", "zh-cn", true},   {"zh", "zh-tw", false}, {"zh-hk", "zh-tw", true},
                        {"zh", "zh", false},     {"ja", "ja-jp", true},  {"", "ja-jp", false},
                        {"ja", "", false},       {"zh_Hant", "zh-hk", true}, {"de-AT", "de-de", true},
                        {"fr", "de", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.wanted) + " / " + c.record);
    EXPECT_EQ(same_language(c.wanted, c.record), c.match);
  }
}

TEST(SystemFontDirs, LinuxFolders) {
  const char* old_home = std::getenv("HOME");
  std::string saved = old_home ? old_home : "";
  ::setenv("HOME", "/home/u", 1);
  ::setenv("XDG_DATA_HOME", "/data", 1);
  auto dirs = system_font_dirs();
  ASSERT_EQ(dirs.size(), 4u);
  EXPECT_EQ(dirs[0], "/usr/share/fonts");
  EXPECT_EQ(dirs[2], "/data/fonts");
  EXPECT_EQ(dirs[3], "/home/u/.fonts");
  ::unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(system_font_dirs()[2], "/home/u/.local/share/fonts");
  if (old_home) ::setenv("HOME", saved.c_str(), 1);
}

TEST(FileHelpers, FortyMebibyteCap) {
  testing::TempDir dir;
  auto path = dir.path() / "big.ttf";
  testing::write_file(path, {1, 2, 3});
  ASSERT_EQ(::truncate(path.c_str(), 41'943'040), 0);
  auto bytes = read_font_file(path);
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(bytes->size(), 41'943'040u);
  ASSERT_EQ(::truncate(path.c_str(), 41'943'041), 0);
  EXPECT_FALSE(read_font_file(path).has_value());
  EXPECT_FALSE(read_font_file(dir.path() / "missing.ttf").has_value());

  auto file = ReadOnlyFile::open(path);
  ASSERT_TRUE(file.has_value());
  auto head = read_at(*file, 1, 2);
  ASSERT_TRUE(head.has_value());
  EXPECT_EQ(*head, (std::vector<std::uint8_t>{2, 3}));
  EXPECT_FALSE(read_at(*file, 41'943'040, 2).has_value());  // short read
}

TEST(Ranges, NormalizeMergesOverlapsAndNeighbours) {
  std::vector<CodeRange> r = {{5, 9}, {1, 3}, {4, 4}, {20, 30}, {25, 26}};
  normalize_ranges(r);
  EXPECT_EQ(r, (std::vector<CodeRange>{{1, 9}, {20, 30}}));
  std::vector<CodeRange> top = {{0xFFFFFFFFu, 0xFFFFFFFFu}, {10, 0xFFFFFFFFu}, {1, 2}};
  normalize_ranges(top);
  EXPECT_EQ(top, (std::vector<CodeRange>{{1, 2}, {10, 0xFFFFFFFFu}}));
}

}  // namespace
}  // namespace quiltavel::fonts::face_info_test
