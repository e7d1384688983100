#include "render/color_glyphs.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "render/png_encode.hpp"

namespace quiltavel::render::color_glyphs_test {
namespace {

TEST(ColorGlyphBucket, PowersOfTwo) {
    struct Case {
        double size;
        std::uint32_t bucket;
    } cases[] = {{0.5, 1}, {1, 1}, {1.5, 2}, {17, 32}, {32, 32}, {4096, 4096}, {1e9, 4096}, {INFINITY, 64}, {NAN, 64}};
    for (const Case& c : cases) EXPECT_EQ(color_glyph_bucket(c.size), c.bucket) << c.size;
}

TEST(BuildColorGlyph, BgraBitmapBecomesRgbaWithColourCappedByAlpha) {
    fonts::PlacedBitmap bmp;
    bmp.format = fonts::BitmapFormat::Bgra;
    bmp.width = 2;
    bmp.height = 1;
    bmp.bytes = {10, 200, 30, 100, 255, 255, 255, 50};
    bmp.x1 = 10, bmp.y1 = 5;
    const auto glyph = color_glyph_from_data(bmp);
    ASSERT_TRUE(glyph);
    const auto& raster = std::get<RasterColorGlyph>(*glyph);
    EXPECT_EQ(raster.image->data, (std::vector<std::uint8_t>{30, 100, 10, 100, 50, 50, 50, 50}));
    EXPECT_EQ(raster.x1, 10);
    bmp.bytes.resize(7);
    EXPECT_FALSE(color_glyph_from_data(bmp));
}

TEST(BuildColorGlyph, PngSizeChecks) {
    fonts::PlacedBitmap bmp;
    bmp.format = fonts::BitmapFormat::Png;
    Pixmap pix = Pixmap::create(20, 16);
    bmp.bytes = encode_png(pix);
    struct Case {
        std::uint32_t w, h;
        bool ok;
    } cases[] = {{0, 16, false}, {4096, 16, false}, {16, 16, false}, {20, 16, true}, {32, 32, true}};
    for (const Case& c : cases) {
        bmp.width = c.w;
        bmp.height = c.h;
        EXPECT_EQ(color_glyph_from_data(bmp).has_value(), c.ok) << c.w << "x" << c.h;
    }
    EXPECT_FALSE(color_glyph_from_data(fonts::ColorGlyph{}));
}

TEST(MapGradientStops, OffsetsAlphaAndColours) {
    RenderOptions options;
    std::vector<GradientStop> out;
    map_gradient_stops({{-0.5f, 255, 0, 0, 0.999f}, {1.7f, 0, 0, 0, 2.0f}}, options, std::nullopt, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].offset, 0.0f);
    EXPECT_EQ(out[1].offset, 1.0f);
    EXPECT_FLOAT_EQ(out[0].a, 254.0f / 255.0f);
    EXPECT_EQ(out[1].a, 1.0f);
    EXPECT_EQ(out[0].r, 1.0f);
    options.dark = true;
    out.clear();
    map_gradient_stops({{0.5f, 255, 255, 255, 1}}, options, std::nullopt, out);
    EXPECT_FLOAT_EQ(out[0].r, 51.0f / 255.0f);
    out.clear();
    map_gradient_stops({{0.5f, 0, 0, 139, 1}}, options, doc::Rgb{255, 255, 0}, out);
    EXPECT_EQ(out[0].r, 1.0f);  // the text map turns it white for legibility
}

Pixmap draw(const ColorGlyph& glyph, const Affine& t, float opacity, double extent = 1000) {
    Canvas canvas(20, 20);
    draw_color_glyph(canvas, glyph, t, extent, {0, 0, 1, 1}, opacity);
    EXPECT_EQ(canvas.layer_depth(), 0u);
    return Pixmap{20, 20, canvas.rgba()};
}

std::uint8_t alpha_at(const Pixmap& p, int x, int y) { return p.data[(y * p.width + x) * 4 + 3]; }

// A fill without a clip covers (−M, −M)–(2M, 2M) around the origin; foreground stops take the text colour.
TEST(DrawColorGlyph, PaintedFillAndOpacity) {
    PaintedColorGlyph painted{{fonts::FillCommand{fonts::SolidPaint{fonts::Foreground{2.0f}}}}};
    // Scale 0.01 with y up: font x −1000 … 2000 covers pixels −5 … 25, font y −1000 … 2000 rows 15 … −15.
    const Affine t = Affine::translate(5, 5).then(Affine::scale(0.01, 0.01));
    const Pixmap full = draw(painted, t, 1.0f);
    EXPECT_EQ(alpha_at(full, 0, 0), 255);
    EXPECT_EQ(alpha_at(full, 19, 14), 255);
    EXPECT_EQ(alpha_at(full, 10, 16), 0);
    EXPECT_EQ(full.data[2], 255);  // blue foreground
    const Pixmap half = draw(painted, t, 0.5f);
    EXPECT_NEAR(alpha_at(half, 10, 10), 128, 1);
    const Pixmap none = draw(painted, Affine{0, 0, 0, 0, 0, 0}, 1.0f);
    EXPECT_EQ(alpha_at(none, 10, 10), 0);
    PaintedColorGlyph transparent{{fonts::FillCommand{fonts::SolidPaint{fonts::Foreground{-1.0f}}}}};
    EXPECT_EQ(alpha_at(draw(transparent, t, 1.0f), 10, 10), 0);
}

// Unbalanced programs are tolerated and leave no layer open.
TEST(DrawColorGlyph, UnbalancedProgram) {
    PaintedColorGlyph painted{{fonts::PopClip{}, fonts::PushLayer{23}, fonts::PushClip{{}},
                               fonts::FillCommand{fonts::SolidPaint{fonts::Rgba{255, 0, 0, 255}}}, fonts::PopLayer{},
                               fonts::PopLayer{}, fonts::PushLayer{3}}};
    const Pixmap p = draw(painted, Affine::scale(0.01, 0.01), 1.0f);
    EXPECT_EQ(alpha_at(p, 5, 5), 0);  // the empty clip hid the fill
}

// A sweep turns from the first stop's colour to the last around the centre.
TEST(DrawColorGlyph, SweepGradientVariesWithAngle) {
    fonts::SweepPaint sweep;
    sweep.cx = 1000, sweep.cy = 1000;
    sweep.start_angle = 0, sweep.end_angle = 360;
    sweep.stops = {{fonts::Rgba{255, 0, 0, 255}, 0}, {fonts::Rgba{0, 0, 255, 255}, 1}};
    PaintedColorGlyph painted{{fonts::FillCommand{sweep}}};
    const Pixmap p = draw(painted, Affine::translate(0, 20).then(Affine::scale(0.01, 0.01)), 1.0f);
    // Centre at pixel (10, 10); y up in font units, so angle 0 points right and 90 degrees points up.
    const auto red = [&](int x, int y) { return p.data[(y * 20 + x) * 4]; };
    EXPECT_GT(red(18, 9), 200);   // just past 0 degrees (above the centre line): red
    EXPECT_LT(red(18, 10), 60);   // just before 360 degrees (below the centre line): blue
    EXPECT_EQ(alpha_at(p, 10, 2), 255);
}

TEST(DrawColorGlyph, RasterStretchedOntoBox) {
    auto image = std::make_shared<const Pixmap>(Pixmap{1, 1, {0, 255, 0, 255}});
    const ColorGlyph glyph = RasterColorGlyph{image, 0, 0, 10, 10};
    const Pixmap p = draw(glyph, Affine{}, 1.0f);
    EXPECT_EQ(p.data[(5 * 20 + 5) * 4 + 1], 255);
    EXPECT_EQ(alpha_at(p, 15, 15), 0);
}

}  // namespace
}  // namespace quiltavel::render::color_glyphs_test
