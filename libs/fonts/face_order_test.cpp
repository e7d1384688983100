#include "fonts/face_order.hpp"

#include <cmath>

#include <gtest/gtest.h>

#include "fonts/testing/test_fonts.hpp"

namespace quiltavel::fonts::face_order_test {
namespace {

using testing::TestFont;

FaceRef face_of(const std::string& family, std::uint16_t weight = 400, bool italic = false, bool gsub = false) {
  TestFont f = TestFont::named(family, italic ? "Italic" : "Regular");
  f.os2->weight = weight;
  if (italic) f.os2->fs_selection = 0x01;
  if (gsub) f.extra[testing::tag("GSUB")] = std::vector<std::uint8_t>(10, 0);
  auto shared = std::make_shared<const std::vector<std::uint8_t>>(f.build());
  return FontFace::create(FontData::from_shared(shared), 0, family, italic ? "Italic" : "Regular", family, {});
}

std::vector<std::string> families(const std::vector<FaceRef>& faces) {
  std::vector<std::string> out;
  for (const auto& f : faces) out.push_back(f->family() + "/" + std::to_string(int(f->weight())));
  return out;
}

TEST(FaceOrder, RightToLeftPreference) {
  std::vector<FaceRef> faces = {face_of("Other"), face_of("Arial"), face_of("Tahoma"), face_of("Vazirmatn")};
  auto sorted = sort_fallback_candidates_for_text(faces, true, std::nullopt);
  EXPECT_EQ(families(sorted), (std::vector<std::string>{"Vazirmatn/400", "Tahoma/400", "Arial/400", "Other/400"}));
  EXPECT_EQ(fallback_rank_for_char(*faces[0], 0x0628, true).rtl_preference, 14u);
  EXPECT_EQ(fallback_rank_for_char(*faces[3], 0x0628, true).rtl_preference, 0u);
}

TEST(FaceOrder, LatinByInterfaceFamilySlantAndWeight) {
  std::vector<FaceRef> faces = {face_of("Italic", 400, true), face_of("Heavy", 700), face_of("W450", 450),
                                face_of("W350", 350), face_of("Plain", 400), face_of("source sans 3", 700),
                                face_of("Source Sans 3 Semibold", 600)};
  auto sorted = sort_fallback_candidates_for_text(faces, false, std::nullopt);
  EXPECT_EQ(families(sorted),
            (std::vector<std::string>{"source sans 3/700", "Plain/400", "W450/450", "W350/350",
                                      "Source Sans 3 Semibold/600", "Heavy/700", "Italic/400"}));
}

TEST(FaceOrder, ComplexScriptPrefersGsubThenChainRank) {
  std::vector<FaceRef> faces = {face_of("Nirmala UI"), face_of("Plain", 400, false, true),
                                face_of("Noto Sans Devanagari", 400, false, true)};
  auto sorted = sort_fallback_candidates_for_char(faces, 0x0915, true);
  EXPECT_EQ(families(sorted),
            (std::vector<std::string>{"Noto Sans Devanagari/400", "Plain/400", "Nirmala UI/400"}));
}

TEST(FaceOrder, NamesFilesAndStops) {
  EXPECT_EQ(sort_family_names({"b", "A", "a"}), (std::vector<std::string>{"A", "a", "b"}));
  auto names = sort_family_names({"émile", "Zed", "Émile"});
  EXPECT_EQ(names, (std::vector<std::string>{"Zed", "émile", "Émile"}));

  std::vector<std::pair<std::filesystem::path, int>> files = {{"/fonts/b.ttf", 1}, {"/fonts/a/z.ttf", 2}};
  auto sorted = sort_font_files_by_path(files);
  EXPECT_EQ(sorted[0].second, 2);

  std::vector<GradientStop> stops = {{Rgba{1, 0, 0, 0}, 0.0f}, {Rgba{2, 0, 0, 0}, -0.0f},
                                     {Rgba{3, 0, 0, 0}, 0.5f}, {Rgba{4, 0, 0, 0}, 0.5f}};
  auto ordered = sort_colour_stops(stops);
  EXPECT_TRUE(std::signbit(ordered[0].offset));
  EXPECT_EQ(std::get<Rgba>(ordered[2].color).r, 3);
  EXPECT_EQ(std::get<Rgba>(ordered[3].color).r, 4);
}

}  // namespace
}  // namespace quiltavel::fonts::face_order_test
