#include "render/internal/band_rasterizer.hpp"

#include <gtest/gtest.h>

#include <atomic>

#include "render/shape_outline.hpp"

namespace quiltavel::render::internal::band_rasterizer_test {
namespace {

// Shapes that cross band boundaries come out the same whether drawn in bands or on one canvas.
TEST(RasterizeInBands, BandsEqualOneCanvas) {
    auto paint = [](Canvas& canvas) {
        canvas.set_transform(Affine::scale(3, 3));
        canvas.set_solid(0.2f, 0.4f, 0.9f, 0.7f);
        canvas.fill_path(shape_outline(doc::ShapeKind::Ellipse, {10, 10, 390, 390}, std::nullopt));
        canvas.set_solid(0, 0, 0, 1);
        canvas.set_stroke(StrokeStyle::round(3));
        canvas.stroke_path(shape_outline(doc::ShapeKind::Line, {0, 0, 400, 400}, std::nullopt));
    };
    const Pixmap one = rasterize_in_bands(1200, 1200, 1, paint);
    const Pixmap banded = rasterize_in_bands(1200, 1200, 7, paint);
    ASSERT_EQ(one.data.size(), 1200u * 1200u * 4u);
    EXPECT_EQ(banded, one);
    EXPECT_EQ(one.data[(600 * 1200 + 600) * 4 + 3], 255);  // on the stroked diagonal
}

// Each band is painted exactly once, also when the height does not divide
// evenly and the last band is short, and the pool's scheduling changes no pixel.
TEST(RasterizeInBands, EveryBandPaintedOnceWithAShortLastBand) {
    std::atomic<int> calls{0};
    auto paint = [&calls](Canvas& canvas) {
        ++calls;
        canvas.set_transform(Affine::scale(2.5, 2.5));
        canvas.set_solid(0.9f, 0.1f, 0.3f, 0.6f);
        canvas.fill_path(shape_outline(doc::ShapeKind::Ellipse, {5, 5, 395, 395}, std::nullopt));
    };
    const Pixmap one = rasterize_in_bands(1000, 1001, 1, paint);
    EXPECT_EQ(calls.load(), 1);
    calls = 0;
    const Pixmap banded = rasterize_in_bands(1000, 1001, 6, paint);
    EXPECT_EQ(calls.load(), 6);
    EXPECT_EQ(banded, one);
    for (int run = 0; run < 3; ++run) EXPECT_EQ(rasterize_in_bands(1000, 1001, 6, paint), one);
}

}  // namespace
}  // namespace quiltavel::render::internal::band_rasterizer_test
