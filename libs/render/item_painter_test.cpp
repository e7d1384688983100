#include "render/item_painter.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "doc/document.hpp"
#include "render/page_render.hpp"

namespace quiltavel::render::item_painter_test {
namespace {

using Item = layout::DrawItem;
using doc::Rgb;

TEST(WavePath, FiveArcsAlternatingSides) {
    const BezPath wave = wave_path(0, 0, 10, 0, 1);
    ASSERT_EQ(wave.size(), 6u);
    const double ends[] = {2, 4, 6, 8, 10};
    const double controls[][2] = {{1, -1}, {3, 1}, {5, -1}, {7, 1}, {9, -1}};
    for (int i = 0; i < 5; ++i) {
        const auto& q = std::get<fonts::QuadTo>(wave[i + 1]);
        EXPECT_DOUBLE_EQ(q.p.x, ends[i]);
        EXPECT_DOUBLE_EQ(q.c.x, controls[i][0]);
        EXPECT_DOUBLE_EQ(q.c.y, controls[i][1]);
    }
    EXPECT_TRUE(wave_path(0, 0, 0.0005, 0, 1).empty());
    EXPECT_EQ(wave_path(0, 0, 1e6, 0, 1).size(), 10'001u);  // cut at 20,000 units
}

TEST(EffectRamp, BlurSteps) {
    const auto one = effect_ramp(0, 0, 0.6f);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_FLOAT_EQ(one[0].second, 0.6f);
    const auto four = effect_ramp(-3, 3, 1);
    ASSERT_EQ(four.size(), 4u);
    const float insets[] = {2.25f, 0.75f, -0.75f, -2.25f};
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(four[i].first, insets[i]);
    EXPECT_TRUE(effect_ramp(0, 5, 0).empty());
    EXPECT_TRUE(effect_ramp(0, 5, NAN).empty());
}

TEST(QuantizeAlpha, WholeStepsOf255) {
    EXPECT_FLOAT_EQ(quantize_alpha(0.999f), 254.0f / 255.0f);
    EXPECT_EQ(quantize_alpha(2), 1.0f);
    EXPECT_EQ(quantize_alpha(-1), 0.0f);
    EXPECT_EQ(quantize_alpha(NAN), 0.0f);
}

struct Painted {
    Pixmap pixmap;
    std::array<std::uint8_t, 4> at(int x, int y) const {
        const auto* p = pixmap.data.data() + (std::size_t(y) * pixmap.width + x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }
};

Painted paint(const DisplayList& items, const RenderOptions& options = {}) {
    static const doc::Document document = doc::Document::create();
    return {render_preview(document, items, 0, 0, 40, 40, 1, options)};
}

TEST(DrawDisplayList, RectUsesShadingOrDarkMap) {
    RenderOptions dark;
    dark.dark = true;
    const auto shaded = paint({Item::Rect{{0, 0, 40, 40}, 1, Rgb{255, 255, 255}, 1}}, dark);
    EXPECT_EQ(shaded.at(20, 20), (std::array<std::uint8_t, 4>{74, 74, 74, 255}));
    const auto plain = paint({Item::Rect{{0, 0, 40, 40}, 1, Rgb{255, 255, 255}, 0}}, dark);
    EXPECT_EQ(plain.at(20, 20), (std::array<std::uint8_t, 4>{51, 51, 51, 255}));
}

TEST(DrawDisplayList, QuarterTurnPlacesChildrenFromOrigin) {
    Item::Turned turned{{Item::Rect{{0, 0, 4, 4}, 1, Rgb{255, 0, 0}, 0}}, {20, 20}, 1};
    const auto p = paint({Item(turned)});
    // Turn 1 (down) maps local (x, y) to (20 − y, 20 + x): the square covers x 16 … 20, y 20 … 24.
    EXPECT_EQ(p.at(18, 22)[3], 255);
    EXPECT_EQ(p.at(22, 18)[3], 0);
}

TEST(DrawDisplayList, RotateAndClip) {
    Item::Rotated rotated{{Item::Rect{{20, 18, 10, 4}, 1, Rgb{0, 0, 255}, 0}}, {90, 0, 0}, {20, 20}};
    const auto r = paint({Item(rotated)});
    EXPECT_EQ(r.at(20, 25)[3], 255);  // turned clockwise to point down the page
    EXPECT_EQ(r.at(25, 20)[3], 0);
    Item::Clip clip{{Item::Rect{{0, 0, 40, 40}, 1, Rgb{0, 255, 0}, 0}}, {10, 10, 5, 5}};
    const auto c = paint({Item(clip)});
    EXPECT_EQ(c.at(12, 12)[3], 255);
    EXPECT_EQ(c.at(20, 20)[3], 0);
}

TEST(DrawDisplayList, ShapeKindLineIsNeverFilled) {
    Item::Shape line;
    line.kind = doc::ShapeKind::Line;
    line.rect = {0, 0, 40, 40};
    line.fill = Rgb{255, 0, 0};
    EXPECT_EQ(paint({Item(line)}).at(30, 10)[3], 0);
    Item::Shape box = line;
    box.kind = doc::ShapeKind::Rectangle;
    box.stroke = Rgb{0, 0, 0};
    box.stroke_width = 2;
    const auto p = paint({Item(box)});
    EXPECT_EQ(p.at(20, 20), (std::array<std::uint8_t, 4>{255, 0, 0, 255}));
    EXPECT_EQ(p.at(20, 0), (std::array<std::uint8_t, 4>{0, 0, 0, 255}));
}

TEST(DrawDisplayList, InkDotAndUnusablePoints) {
    Item::Polyline dot{{{20, 20}}, 6, 1, Rgb{0, 0, 0}};
    EXPECT_EQ(paint({Item(dot)}).at(20, 20)[3], 255);
    Item::Polyline none{{{NAN, 1}, {2e6f, 3}}, 6, 1, Rgb{0, 0, 0}};
    const auto p = paint({Item(none)});
    EXPECT_TRUE(std::all_of(p.pixmap.data.begin(), p.pixmap.data.end(), [](std::uint8_t b) { return b == 0; }));
}

// A missing picture is a light grey rectangle.
TEST(DrawDisplayList, MissingPictureIsGrey) {
    Item::Image image;
    image.media = "nowhere.png";
    image.rect = {0, 0, 40, 40};
    EXPECT_EQ(paint({Item(image)}).at(10, 10), (std::array<std::uint8_t, 4>{0xD0, 0xD0, 0xD0, 255}));
}

TEST(DrawDisplayList, DashedLineLeavesGaps) {
    Item::Line line{std::nullopt, 0, 20, 40, 20, 2, 1, 2, Rgb{0, 0, 0}};  // 8 on, 4 off
    const auto p = paint({Item(line)});
    EXPECT_EQ(p.at(4, 20)[3], 255);
    EXPECT_EQ(p.at(10, 20)[3], 0);
    EXPECT_EQ(p.at(14, 20)[3], 255);
}

}  // namespace
}  // namespace quiltavel::render::item_painter_test
