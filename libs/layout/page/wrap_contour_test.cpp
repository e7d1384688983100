#include "layout/page/wrap_contour.hpp"

#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

#include "layout/image/raster_test_support.hpp"

namespace quiltavel::layout::wrap_contour_test {
namespace {

RgbaPixels transparent(std::uint32_t w, std::uint32_t h) {
    RgbaPixels p;
    p.width = w;
    p.height = h;
    p.rgba.assign(std::size_t{w} * h * 4, 0);
    return p;
}

void paint(RgbaPixels& p, std::uint32_t x0, std::uint32_t y0, std::uint32_t x1, std::uint32_t y1) {
    for (std::uint32_t y = y0; y < y1; ++y) {
        for (std::uint32_t x = x0; x < x1; ++x) p.rgba[(std::size_t{y} * p.width + x) * 4 + 3] = 255;
    }
}

using testing::encode_png_for_test;

TEST(PictureOutline, OpaqueBlockOnAFortyEightCellGrid) {
    // 480 x 240 pixels: 10-pixel cells sampled at every pixel, a 48 x 24 grid.
    RgbaPixels p = transparent(480, 240);
    paint(p, 100, 50, 200, 150);
    const auto outline = picture_outline(p, {0, 0, 0, 0});
    ASSERT_TRUE(outline);
    ASSERT_EQ(outline->size(), 4u);
    for (const auto& [x, y] : *outline) {
        EXPECT_TRUE(std::fabs(x - 100.0f / 480) < 1e-5 || std::fabs(x - 200.0f / 480) < 1e-5) << x;
        EXPECT_TRUE(std::fabs(y - 50.0f / 240) < 1e-5 || std::fabs(y - 150.0f / 240) < 1e-5) << y;
    }
}

TEST(PictureOutline, WideCellsAreSampledSparsely) {
    // 4800 x 100 pixels: 100-pixel cells sampled every 12th pixel, a 48 x 1 grid.
    RgbaPixels missed = transparent(4800, 100);
    paint(missed, 2405, 0, 2410, 100);  // between two samples of cell 24
    EXPECT_FALSE(picture_outline(missed, {0, 0, 0, 0}));
    RgbaPixels hit = transparent(4800, 100);
    paint(hit, 2412, 0, 2413, 1);  // on a sample
    const auto outline = picture_outline(hit, {0, 0, 0, 0});
    ASSERT_TRUE(outline);
    float min_x = 1, max_x = 0;
    for (const auto& [x, y] : *outline) {
        min_x = std::min(min_x, x);
        max_x = std::max(max_x, x);
    }
    EXPECT_FLOAT_EQ(min_x, 2400.0f / 4800);
    EXPECT_FLOAT_EQ(max_x, 2500.0f / 4800);
}

TEST(PictureOutline, DiscGivesABoundedPolygon) {
    RgbaPixels p = transparent(200, 200);
    for (std::uint32_t y = 0; y < 200; ++y) {
        for (std::uint32_t x = 0; x < 200; ++x) {
            const double dx = x - 99.5, dy = y - 99.5;
            if (dx * dx + dy * dy <= 80.0 * 80.0) p.rgba[(y * 200 + x) * 4 + 3] = 200;
        }
    }
    const auto outline = picture_outline(p, {0, 0, 0, 0});
    ASSERT_TRUE(outline);
    EXPECT_GE(outline->size(), 8u);
    EXPECT_LE(outline->size(), 64u);
    for (const auto& [x, y] : *outline) {
        const double r = std::hypot(x - 0.5, y - 0.5);
        EXPECT_GT(r, 0.35);
        EXPECT_LT(r, 0.48);
    }
}

TEST(PictureOutline, NoOutlineForOpaqueTransparentOrEmptyCrop) {
    RgbaPixels full = transparent(64, 64);
    paint(full, 0, 0, 64, 64);
    EXPECT_FALSE(picture_outline(full, {0, 0, 0, 0}));
    EXPECT_FALSE(picture_outline(transparent(64, 64), {0, 0, 0, 0}));
    RgbaPixels block = transparent(96, 96);
    paint(block, 36, 36, 60, 60);
    EXPECT_TRUE(picture_outline(block, {0, 0, 0, 0}));
    EXPECT_FALSE(picture_outline(block, {0.6f, 0, 0.6f, 0}));
    // Fractions refer to the cropped area: the block fills the middle half
    // of the picture cropped to x 24..72.
    const auto cropped = picture_outline(block, {0.25f, 0, 0.25f, 0});
    ASSERT_TRUE(cropped);
    for (const auto& [x, y] : *cropped) EXPECT_TRUE(std::fabs(x - 0.25f) < 1e-5 || std::fabs(x - 0.75f) < 1e-5) << x;
}

TEST(WrapPolygonPoints, FirstThousandTwentyFourScaled) {
    doc::WrapPolygon polygon;
    for (int i = 0; i < 2000; ++i) polygon.points.emplace_back(i, 21600);
    const ContourPoints pts = wrap_polygon_points(polygon);
    ASSERT_EQ(pts.size(), 1024u);
    EXPECT_FLOAT_EQ(pts[1023].first, 1023.0f / 21600);
    EXPECT_FLOAT_EQ(pts[0].second, 1.0f);
}

TEST(ShapeWrapOutline, Kinds) {
    EXPECT_EQ(shape_wrap_outline(doc::ShapeKind::Ellipse, 100, 50, std::nullopt)->size(), 48u);
    EXPECT_EQ(shape_wrap_outline(doc::ShapeKind::Diamond, 100, 50, std::nullopt)->size(), 4u);
    EXPECT_FALSE(shape_wrap_outline(doc::ShapeKind::Rectangle, 100, 50, std::nullopt));
    // Rounded corners: radius min(w, h) x 50000 / 100000 = 25 on a 100 x 50 shape.
    const auto rounded = shape_wrap_outline(doc::ShapeKind::RoundedRectangle, 100, 50, 90000);
    ASSERT_TRUE(rounded);
    EXPECT_EQ(rounded->size(), 28u);
    float min_x = 1;
    for (const auto& [x, y] : *rounded) {
        if (std::fabs(y) < 1e-6f) min_x = std::min(min_x, x);
    }
    EXPECT_NEAR(min_x, 0.25f, 1e-5);
}

TEST(ObjectContour, SourcesAndCache) {
    doc::Document document;
    RgbaPixels p = transparent(100, 100);
    paint(p, 40, 40, 60, 60);
    document.media["a.png"] = std::make_shared<const std::vector<std::uint8_t>>(encode_png_for_test(p, true));
    document.media["rgb.png"] = std::make_shared<const std::vector<std::uint8_t>>(encode_png_for_test(p, false));
    PictureContourCache cache;

    doc::InlineObject::Image image;
    image.media = "a.png";
    image.float_.wrap = doc::Wrap::Square;
    EXPECT_FALSE(object_contour(image, document, cache));  // square wrapping has no outline
    EXPECT_TRUE(cache.empty());
    image.float_.wrap = doc::Wrap::Tight;
    const auto traced = object_contour(image, document, cache);
    ASSERT_TRUE(traced);
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(object_contour(image, document, cache).get(), traced.get());  // answered from the cache

    image.media = "rgb.png";  // no alpha channel
    EXPECT_FALSE(object_contour(image, document, cache));
    EXPECT_EQ(cache.size(), 2u);  // absent answers are kept too
    image.media = "missing.png";
    EXPECT_FALSE(object_contour(image, document, cache));
    EXPECT_EQ(cache.size(), 2u);

    auto polygon = std::make_shared<doc::WrapPolygon>();
    polygon->points = {{0, 0}, {21600, 0}, {0, 21600}};
    image.float_.wrap_polygon = polygon;
    const auto from_polygon = object_contour(image, document, cache);
    ASSERT_TRUE(from_polygon);
    EXPECT_EQ(from_polygon->size(), 3u);

    doc::InlineObject::Shape shape;
    shape.kind = doc::ShapeKind::Ellipse;
    shape.float_.wrap = doc::Wrap::Through;
    EXPECT_EQ(object_contour(shape, document, cache)->size(), 48u);
    doc::InlineObject::Graphic graphic;
    graphic.float_.wrap = doc::Wrap::Tight;
    EXPECT_FALSE(object_contour(graphic, document, cache));
}

TEST(ObjectContour, ShapesAndPolygonsNeedNoDecoder) {
    doc::Document document;
    PictureContourCache cache;
    doc::InlineObject::Shape shape;
    shape.kind = doc::ShapeKind::Ellipse;
    shape.float_.wrap = doc::Wrap::Square;
    EXPECT_FALSE(object_contour(shape, document, cache));
    shape.float_.wrap = doc::Wrap::Through;
    EXPECT_EQ(object_contour(shape, document, cache)->size(), 48u);
    auto polygon = std::make_shared<doc::WrapPolygon>();
    polygon->points = {{0, 0}, {21600, 0}, {0, 21600}};
    shape.float_.wrap_polygon = polygon;
    EXPECT_EQ(object_contour(shape, document, cache)->size(), 3u);
    doc::InlineObject::Graphic graphic;
    graphic.float_.wrap = doc::Wrap::Tight;
    EXPECT_FALSE(object_contour(graphic, document, cache));
    EXPECT_TRUE(cache.empty());
}

TEST(ObjectContour, CacheIsEmptiedPastItsLimit) {
    doc::Document document;
    PictureContourCache cache;
    doc::InlineObject::Image image;
    image.float_.wrap = doc::Wrap::Tight;
    const auto bytes = std::make_shared<const std::vector<std::uint8_t>>(std::vector<std::uint8_t>{1, 2, 3});
    for (int i = 0; i < 257; ++i) {
        image.media = "m" + std::to_string(i);
        document.media[image.media] = bytes;
        object_contour(image, document, cache);
    }
    // 256 entries were stored; the 257th miss emptied the cache first.
    EXPECT_EQ(cache.size(), 1u);
}

TEST(WrapContourFromPoints, RelativeToTheWidenedBox) {
    EXPECT_FALSE(wrap_contour_from_points({{0, 0}, {1, 1}}, 0, 0, 0, false));
    const auto c = wrap_contour_from_points({{10, 20}, {30, 20}, {20, 40}}, 2, 3, 4, true);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->points.front(), (std::pair<float, float>{2, 3}));
    EXPECT_FLOAT_EQ(c->below, 3);
    EXPECT_FLOAT_EQ(c->above, 4);
    EXPECT_TRUE(c->keep_gaps);
    EXPECT_EQ(c->hash, contour_hash(*c));
    EXPECT_EQ(contour_bounds({{10, 20}, {30, 20}, {20, 40}}, 2, 3, 4), (Rect{8, 17, 24, 27}));
}

}  // namespace
}  // namespace quiltavel::layout::wrap_contour_test
