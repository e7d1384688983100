#include "fonts/names.hpp"

#include <gtest/gtest.h>

namespace quiltavel::fonts::names_test {
namespace {

using Names = std::vector<std::string>;

// Equal lower-case forms must keep their gathered order, and only the first
// spelling survives de-duplication.
TEST(FamilyNameOrder, SortIsStableAndDedupKeepsFirstSpelling) {
  Names names = {"b", "A", "a", "B"};
  sort_names_ci(names);
  EXPECT_EQ(names, (Names{"A", "a", "b", "B"}));
  dedup_names_ci(names);
  EXPECT_EQ(names, (Names{"A", "b"}));

  Names arial = {"Arial", "ARIAL", "arial"};
  sort_names_ci(arial);
  dedup_names_ci(arial);
  EXPECT_EQ(arial, (Names{"Arial"}));
}

TEST(FamilyNameOrder, ByteOrderOfLowerCasedNames) {
  Names names = {"Source Sans Pro", "Noto Sans Arabic", "Ébrima", "Zapfino", "Source Sans 3",
                 "Noto Sans"};
  sort_names_ci(names);
  EXPECT_EQ(names, (Names{"Noto Sans", "Noto Sans Arabic", "Source Sans 3", "Source Sans Pro",
                          "Zapfino", "Ébrima"}));
  EXPECT_TRUE(cmp_names_ci("Source Sans 3", "Source Sans Pro"));
  EXPECT_FALSE(cmp_names_ci("ARIAL", "arial"));
  EXPECT_FALSE(cmp_names_ci("arial", "ARIAL"));
}

// Non-ASCII case variants differ under the ASCII folding of dedup.
TEST(FamilyNameOrder, NonAsciiCaseVariantsBothStay) {
  Names names = {"Édition", "édition"};
  sort_names_ci(names);
  dedup_names_ci(names);
  EXPECT_EQ(names, (Names{"Édition", "édition"}));
  EXPECT_EQ(unicode_lower("ΟΔΟΣ"), "οδος");  // final sigma at the end of a word
}

TEST(AsciiFolding, OnlyLettersAToZFold) {
  EXPECT_TRUE(eq_ascii_ci("Source Sans 3", "SOURCE SANS 3"));
  EXPECT_FALSE(eq_ascii_ci("Édition", "édition"));
  EXPECT_FALSE(eq_ascii_ci("Arial", "Arial "));
  EXPECT_EQ(trim_white("\u3000 Foo Bar \t"), "Foo Bar");
}

TEST(FontPathOrder, ComparesComponents) {
  using P = std::filesystem::path;
  EXPECT_TRUE(font_path_less(P("C:\\Fonts\\a\\b.ttf"), P("C:\\Fonts\\a-b.ttf")));
  EXPECT_TRUE(font_path_less(P("/fonts/a/b.ttf"), P("/fonts/a-b.ttf")));
  EXPECT_TRUE(font_path_less(P("C:\\Fonts\\B.ttf"), P("C:\\Fonts\\a.ttf")));
  EXPECT_TRUE(font_path_equal(P("C:\\Fonts\\a.ttf"), P("C:/Fonts//a.ttf")));
  EXPECT_TRUE(font_path_equal(P("/usr/./share//fonts"), P("/usr/share/fonts")));
  EXPECT_FALSE(font_path_equal(P("/usr/share/../fonts"), P("/usr/fonts")));
  EXPECT_TRUE(font_path_less(P("/a"), P("/a/b")));

  std::vector<P> paths = {"/f/z.ttf", "C:/Fonts//a.ttf", "/f/a.ttf", "C:\\Fonts\\a.ttf", "/f/a.ttf"};
  sort_font_paths(paths);
  dedup_font_paths(paths);
  ASSERT_EQ(paths.size(), 3u);
  EXPECT_EQ(paths[0], P("C:/Fonts//a.ttf"));  // the first of two equal paths stays
  EXPECT_EQ(paths[1], P("/f/a.ttf"));
  EXPECT_EQ(paths[2], P("/f/z.ttf"));
}

}  // namespace
}  // namespace quiltavel::fonts::names_test
