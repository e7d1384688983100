#include "fonts/font_face.hpp"

#include <cmath>
#include <thread>

#include <gtest/gtest.h>

#include "fonts/face_registry.hpp"
#include "fonts/glyph_cache.hpp"
#include "fonts/testing/test_fonts.hpp"

namespace quiltavel::fonts::font_face_test {
namespace {

using testing::TestFont;

std::shared_ptr<FontFace> make_face(const TestFont& f, std::string key = "Foo",
                                    VariationSettings variations = {}, std::string style = "Regular") {
  auto bytes = std::make_shared<const std::vector<std::uint8_t>>(f.build());
  return FontFace::create(FontData::from_shared(bytes), 0, "Foo", std::move(style), std::move(key),
                          std::move(variations));
}

TEST(FontFaceCreate, MetricsAndIdentity) {
  TestFont f = TestFont::named("Foo");
  auto face = make_face(f);
  ASSERT_TRUE(face);
  EXPECT_EQ(face->units_per_em(), 1000);
  EXPECT_EQ(face->ascent(), 900);
  EXPECT_EQ(face->descent(), 250);
  EXPECT_EQ(face->cap_height(), 700);
  EXPECT_EQ(face->x_height(), 500);
  EXPECT_EQ(face->full_name(), "Foo Regular");
  EXPECT_EQ(face->debug_text(), "FontFace(Foo Regular)");
  EXPECT_NE(face->shaper_face(), nullptr);
  auto other = make_face(f);
  EXPECT_GT(other->id(), face->id());

  // Without a cap height or x height the ascent decides.
  f.os2->version = 1;
  f.os2->cap_height = 0;
  f.os2->x_height = 0;
  face = make_face(f);
  EXPECT_DOUBLE_EQ(face->cap_height(), 900 * 0.72);
  EXPECT_DOUBLE_EQ(face->x_height(), 450);

  // The typographic metrics win when the font asks for them.
  f.os2->fs_selection = 0x80;
  EXPECT_EQ(make_face(f)->ascent(), 800);

  EXPECT_EQ(FontFace::create(FontData::from_shared(std::make_shared<const std::vector<std::uint8_t>>(
                                 std::vector<std::uint8_t>(10, 0))),
                             0, "x", "y", "z", {}),
            nullptr);
  EXPECT_EQ(FontFace::create(FontData::from_shared(std::make_shared<const std::vector<std::uint8_t>>(
                                 f.build())),
                             1, "x", "y", "z", {}),
            nullptr);
}

TEST(FontFaceCreate, WeightAndSlantRules) {
  TestFont f = TestFont::named("Foo");
  EXPECT_EQ(make_face(f, "Foo black")->weight(), 900);
  EXPECT_EQ(make_face(f, "Foo ExtraBold")->weight(), 800);
  f.os2->weight = 600;
  EXPECT_EQ(make_face(f, "Foo Black")->weight(), 600);
  // Settings without wght: the style name gives the weight.
  f.axes = {{testing::tag("wght"), 100, 400, 900}, {testing::tag("wdth"), 50, 100, 200}};
  EXPECT_EQ(make_face(f, "Foo", {{testing::tag("wdth"), 80}}, "Bold")->weight(), 700);
  EXPECT_EQ(make_face(f, "Foo", {{testing::tag("wght"), 650}}, "Bold")->weight(), 650);
  EXPECT_FALSE(make_face(f)->italic());
  EXPECT_TRUE(make_face(f, "Foo", {}, "Oblique")->italic());
  EXPECT_TRUE(make_face(f, "Foo", {{testing::tag("slnt"), -12}})->italic());
  EXPECT_FALSE(make_face(f, "Foo", {{testing::tag("ital"), 0.4f}}, "Italic")->italic());
  f.os2->fs_selection = 0x01;
  EXPECT_TRUE(make_face(f)->italic());
  auto instance = make_face(f, "Foo", {{testing::tag("wght"), 700}});
  EXPECT_FALSE(instance->full_name().has_value());
  ASSERT_EQ(instance->normalized_location().size(), 2u);
  EXPECT_EQ(instance->normalized_location()[0], 9830);  // (700 − 400) / (900 − 400) in 2.14
}

TEST(GlyphQueries, CoverageUsesTheBitsetForTheBmpOnly) {
  TestFont f = TestFont::named("Foo");
  f.cmap = {{'A', 1}, {'Z', 0}, {0xFFFF, 2}, {0x10000, 3}};
  auto face = make_face(f);
  EXPECT_TRUE(face->glyph_for_char('A'));
  EXPECT_FALSE(face->glyph_for_char('Z'));  // mapped to glyph 0
  EXPECT_FALSE(face->glyph_for_char('B'));
  EXPECT_TRUE(face->glyph_for_char(0xFFFF));
  EXPECT_TRUE(face->glyph_for_char(0x10000));
  EXPECT_EQ(face->cmap_glyph(0x10000), 3u);
  EXPECT_EQ(face->cmap_glyph('Z'), std::nullopt);
  auto mapped = face->mapped_chars();
  EXPECT_EQ(mapped, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{
                        {'A', 1}, {0xFFFF, 2}, {0x10000, 3}}));
}

TEST(GlyphQueries, BrokenCharacterMaps) {
  TestFont f = TestFont::named("Foo");
  f.raw_cmap = std::vector<std::uint8_t>{0, 0, 1};
  auto face = make_face(f);
  ASSERT_TRUE(face);
  EXPECT_TRUE(face->mapped_chars().empty());
  EXPECT_FALSE(face->glyph_for_char('A'));

  // A format 12 table whose groups map 'A' twice.
  std::vector<std::uint8_t> cm;
  using testing::put16;
  using testing::put32;
  put16(cm, 0); put16(cm, 1); put16(cm, 3); put16(cm, 10); put32(cm, 12);
  put16(cm, 12); put16(cm, 0); put32(cm, 16 + 24); put32(cm, 0); put32(cm, 2);
  put32(cm, 'A'); put32(cm, 'B'); put32(cm, 1);
  put32(cm, 'A'); put32(cm, 'A'); put32(cm, 3);
  f.raw_cmap = cm;
  face = make_face(f);
  auto mapped = face->mapped_chars();
  ASSERT_EQ(mapped.size(), 2u);
  EXPECT_EQ(mapped[0].first, std::uint32_t('A'));
  EXPECT_EQ(mapped[1], (std::pair<std::uint32_t, std::uint32_t>{'B', 2}));
}

TEST(GlyphQueries, AdvancesOutlinesAndTables) {
  TestFont f = TestFont::named("Foo");
  auto face = make_face(f);
  EXPECT_EQ(face->glyph_advance(1), 510);
  EXPECT_EQ(face->glyph_advance(99), 500);  // beyond the glyph count: half the em
  GlyphOutline square = face->glyph_outline(1);
  ASSERT_EQ(square.elements.size(), 5u);
  EXPECT_EQ(square.elements[0], PathElement(MoveTo{{100, 0}}));
  EXPECT_EQ(square.elements[2], PathElement(LineTo{{500, -700}}));  // y points down
  EXPECT_EQ(square.elements[4], PathElement(Close{}));
  EXPECT_TRUE(face->glyph_outline(2).empty());
  EXPECT_TRUE(face->glyph_outline(500).empty());
  EXPECT_FALSE(face->has_gsub());
  EXPECT_FALSE(face->has_color_glyphs());
  EXPECT_FALSE(face->has_outline_interpreter());
  f.extra[testing::tag("GSUB")] = std::vector<std::uint8_t>(10, 0);
  EXPECT_TRUE(make_face(f)->has_gsub());
  f.extra[testing::tag("GSUB")] = std::vector<std::uint8_t>(9, 0);
  EXPECT_FALSE(make_face(f)->has_gsub());
}

TEST(GlyphQueries, MatchesFamilyKeyOrFullName) {
  auto bytes = std::make_shared<const std::vector<std::uint8_t>>(TestFont::named("Arial").build());
  auto face = FontFace::create(FontData::from_shared(bytes), 0, "Arial", "Black", "Arial Black", {});
  EXPECT_TRUE(face->matches_family("ARIAL"));
  EXPECT_TRUE(face->matches_family("arial black"));
  EXPECT_TRUE(face->matches_family("Arial Regular"));  // the full name
  EXPECT_FALSE(face->matches_family("Arial "));
  EXPECT_FALSE(face->matches_family("ÀRIAL"));
}

TEST(FaceRegistry, SameReferenceForTheLifeOfTheProcess) {
  FaceRef face = make_face(TestFont::named("Foo"));
  const FontFace* first = &face_registry_get(face);
  EXPECT_EQ(first, face.get());
  std::weak_ptr<const FontFace> weak = face;
  face.reset();
  EXPECT_FALSE(weak.expired());  // the registry keeps it
  EXPECT_EQ(&face_registry_get(weak.lock()), first);
  EXPECT_GE(face_registry_len(), first->id() + 1u);
}

TEST(GlyphCache, SharesOutlinesAndEmptiesAtCapacity) {
  FaceRef face = make_face(TestFont::named("Foo"));
  GlyphCache cache;
  auto a = cache.get(*face, 1);
  auto b = cache.get(*face, 1);
  EXPECT_EQ(a.get(), b.get());
  EXPECT_EQ(a->elements.size(), 5u);
  auto empty = std::make_shared<const GlyphOutline>();
  for (std::uint32_t g = 0; cache.size() < GlyphCache::kCapacity; ++g) cache.insert(0, g, empty);
  EXPECT_EQ(cache.size(), GlyphCache::kCapacity);
  cache.get(*face, 2);
  EXPECT_EQ(cache.size(), 1u);
}

TEST(GlyphQueries, ConcurrentFirstCoverageQueries) {
  FaceRef face = make_face(TestFont::named("Foo"));
  std::vector<std::jthread> threads;
  std::atomic<int> hits{0};
  for (int i = 0; i < 8; ++i) {
    threads.emplace_back([&] {
      if (face->glyph_for_char('B') && !face->glyph_for_char('Q') && !face->glyph_outline(1).empty()) ++hits;
    });
  }
  threads.clear();
  EXPECT_EQ(hits.load(), 8);
}

TEST(ColorRecording, LayersAndLimits) {
  FaceRef face = make_face(TestFont::named("Foo"));
  ColorGlyphRecorder rec({{10, 20, 30, 255}}, *face);
  for (int layer = 0; layer < 3; ++layer) rec.fill_glyph(1, nullptr, SolidPaint{rec.resolve_color(0, 1)});
  auto commands = finish_color_recording(std::move(rec));
  ASSERT_TRUE(commands.has_value());
  ASSERT_EQ(commands->size(), 9u);
  const auto& clip = std::get<PushClip>((*commands)[0]);
  ASSERT_EQ(clip.path.size(), 5u);
  EXPECT_EQ(clip.path[2], PathElement(LineTo{{500, 700}}));  // back to y up
  EXPECT_EQ(std::get<FillCommand>((*commands)[1]).paint, ColorPaint(SolidPaint{Rgba{10, 20, 30, 255}}));

  ColorGlyphRecorder with_transform({}, *face);
  PushTransform t{2, 0, 0, 2, 0, 0};
  with_transform.fill_glyph(1, &t, SolidPaint{});
  commands = finish_color_recording(std::move(with_transform));
  ASSERT_EQ(commands->size(), 5u);
  EXPECT_TRUE(std::holds_alternative<PushTransform>((*commands)[1]));
  EXPECT_TRUE(std::holds_alternative<PopTransform>((*commands)[3]));

  ColorGlyphRecorder unbalanced({}, *face);
  unbalanced.push_clip_box(0, 0, 1, 1);
  unbalanced.pop_clip();
  unbalanced.pop_clip();
  unbalanced.push_clip_box(0, 0, 1, 1);
  EXPECT_FALSE(finish_color_recording(std::move(unbalanced)).has_value());

  ColorGlyphRecorder full({}, *face);
  for (int i = 0; i < 20'001; ++i) full.fill_solid(0, 1);
  EXPECT_EQ(full.commands().size(), kMaxColorCommands);
  EXPECT_TRUE(full.overflow());
  EXPECT_FALSE(finish_color_recording(std::move(full)).has_value());
}

TEST(ColorRecording, ColoursAndStops) {
  FaceRef face = make_face(TestFont::named("Foo"));
  ColorGlyphRecorder rec({{1, 2, 3, 255}}, *face);
  EXPECT_EQ(rec.resolve_color(0xFFFF, 0.5f), ColorValue(Foreground{0.5f}));
  EXPECT_EQ(rec.resolve_color(1, 1), ColorValue(Rgba{0, 0, 0, 0}));
  EXPECT_EQ(rec.resolve_color(0, 0.5f), ColorValue(Rgba{1, 2, 3, 128}));
  EXPECT_EQ(rec.resolve_color(0, 1.7f), ColorValue(Rgba{1, 2, 3, 255}));
  EXPECT_EQ(rec.resolve_color(0, NAN), ColorValue(Rgba{1, 2, 3, 255}));
  EXPECT_EQ(rec.resolve_color(0, -0.2f), ColorValue(Rgba{1, 2, 3, 0}));
  const ColorGlyphRecorder::RawStop raw[] = {
      {1.0f, 0, 1}, {0.0f, 0, 1}, {0.5f, 0xFFFF, 1}, {0.5f, 1, 1}, {INFINITY, 0, 1}};
  auto stops = rec.resolve_stops(raw);
  ASSERT_EQ(stops.size(), 4u);
  EXPECT_EQ(stops[0].offset, 0.0f);
  EXPECT_EQ(stops[1].color, ColorValue(Foreground{1}));  // equal offsets keep their order
  EXPECT_EQ(stops[2].color, ColorValue(Rgba{0, 0, 0, 0}));
  EXPECT_EQ(stops[3].offset, 1.0f);
}

TEST(BitmapPlacement, SizesAndRectangles) {
  BitmapGlyphSource g;
  g.kind = BitmapGlyphSource::Kind::Bgra;
  g.width = g.height = 16;
  g.ppem_x = g.ppem_y = 100;
  g.data.assign(1100, 7);
  auto placed = place_bitmap_glyph(g, 1000);
  ASSERT_TRUE(placed);
  EXPECT_EQ(placed->bytes.size(), 1024u);
  g.data.resize(1000);
  EXPECT_FALSE(place_bitmap_glyph(g, 1000));

  BitmapGlyphSource p;
  p.kind = BitmapGlyphSource::Kind::Png;
  p.data = {1, 2, 3};
  p.width = 20;
  p.height = 30;
  p.ppem_x = p.ppem_y = 100;
  p.bearing_x = 50;
  p.bearing_y = 800;
  placed = place_bitmap_glyph(p, 1000);
  ASSERT_TRUE(placed);
  EXPECT_EQ(placed->format, BitmapFormat::Png);
  EXPECT_EQ(std::tuple(placed->x0, placed->y0, placed->x1, placed->y1), std::tuple(50.0, -800.0, 250.0, -500.0));
  p.bottom_left = true;
  placed = place_bitmap_glyph(p, 1000);
  EXPECT_EQ(std::tuple(placed->x0, placed->y0, placed->x1, placed->y1), std::tuple(50.0, -1100.0, 250.0, -800.0));
  p.width = 2048;
  EXPECT_TRUE(place_bitmap_glyph(p, 1000));
  p.width = 2049;
  EXPECT_FALSE(place_bitmap_glyph(p, 1000));
  p.width = 0;
  EXPECT_FALSE(place_bitmap_glyph(p, 1000));
  p.width = 20;
  p.kind = BitmapGlyphSource::Kind::Mask;
  EXPECT_FALSE(place_bitmap_glyph(p, 1000));
  p.kind = BitmapGlyphSource::Kind::Png;
  p.ppem_y = 0;
  EXPECT_FALSE(place_bitmap_glyph(p, 1000));
}

TEST(ColorGlyphs, PlainFaceHasNone) {
  FaceRef face = make_face(TestFont::named("Foo"));
  for (float size : {0.0f, -1.0f, NAN, 10'000.0f}) {
    EXPECT_TRUE(std::holds_alternative<std::monostate>(face->color_glyph(1, size)));
  }
}

}  // namespace
}  // namespace quiltavel::fonts::font_face_test
