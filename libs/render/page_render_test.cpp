#include "render/page_render.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "doc/document.hpp"
#include "fonts/font_face.hpp"
#include "fonts/font_resolution.hpp"
#include "render/png_encode.hpp"

namespace quiltavel::render::page_render_test {
namespace {

TEST(FitPixmapSize, LimitsKeepAspect) {
    struct Case {
        std::uint32_t w, h, fw, fh;
    } cases[] = {{0, 0, 1, 1},           {20'000, 20'000, 10'000, 10'000}, {16'000, 16'000, 10'000, 10'000},
                 {16'000, 12'000, 11'547, 8'660}, {20'000, 100, 16'000, 100},  {16'000, 6'251, 15'998, 6'250},
                 {612, 792, 612, 792}};
    for (const Case& c : cases) {
        EXPECT_EQ(fit_pixmap_size(c.w, c.h), (std::pair{c.fw, c.fh})) << c.w << "x" << c.h;
    }
}

TEST(RenderWorkerCount, BetweenOneAndEight) {
    const std::uint32_t n = render_worker_count();
    EXPECT_GE(n, 1u);
    EXPECT_LE(n, 8u);
}

struct PageFixture : ::testing::Test {
    doc::Document document = doc::Document::create();
    layout::Page page;
    PageFixture() {
        page.width = 612;
        page.height = 792;
    }
    static std::array<std::uint8_t, 4> at(const Pixmap& p, std::uint32_t x, std::uint32_t y) {
        const auto* q = p.data.data() + (std::size_t(y) * p.width + x) * 4;
        return {q[0], q[1], q[2], q[3]};
    }
};

TEST_F(PageFixture, ScaleGivesSizeAndBadScalesBecomeOne) {
    const Pixmap twice = render_page_at_scale(document, page, 2, RenderOptions{});
    EXPECT_EQ(twice.width, 1224u);
    EXPECT_EQ(twice.height, 1584u);
    EXPECT_EQ(twice.data.size(), 1224u * 1584u * 4u);
    for (float bad : {0.0f, -2.0f, INFINITY, NAN}) {
        const Pixmap p = render_page_at_scale(document, page, bad, RenderOptions{});
        EXPECT_EQ(p.width, 612u) << bad;
        EXPECT_EQ(p.height, 792u) << bad;
    }
}

TEST_F(PageFixture, PageColourPaperAndDarkPages) {
    RenderOptions options;
    options.paper = {200, 210, 220};
    EXPECT_EQ(at(render_page_at_scale(document, page, 0.1f, options), 3, 3),
              (std::array<std::uint8_t, 4>{200, 210, 220, 255}));
    document.settings.page_color = doc::Rgb{255, 255, 255};
    EXPECT_EQ(at(render_page_at_scale(document, page, 0.1f, options), 3, 3),
              (std::array<std::uint8_t, 4>{255, 255, 255, 255}));
    options.dark = true;
    EXPECT_EQ(at(render_page_at_scale(document, page, 0.1f, options), 3, 3),
              (std::array<std::uint8_t, 4>{51, 51, 51, 255}));
}

TEST_F(PageFixture, DiagonalWatermarkIsPainted) {
    document.settings.watermark = doc::Watermark{"DRAFT", "Liberation Sans", {255, 0, 0}, true, false};
    const Pixmap p = render_page_at_scale(document, page, 1, RenderOptions{});
    std::size_t red = 0;
    for (std::size_t i = 0; i < p.data.size(); i += 4) red += p.data[i] > 200 && p.data[i + 1] < 150;
    EXPECT_GT(red, 1000u);
    document.settings.watermark->text = "";
    const Pixmap blank = render_page_at_scale(document, page, 1, RenderOptions{});
    EXPECT_TRUE(std::all_of(blank.data.begin(), blank.data.end(), [](std::uint8_t b) { return b == 255; }));
}

// A horizontal watermark stands on its baseline 0.35 F below the page centre:
// its capitals ink the band from the cap height down to that baseline.
TEST_F(PageFixture, HorizontalWatermarkStandsOnItsBaseline) {
    document.settings.watermark = doc::Watermark{"HH", "Liberation Sans", {255, 0, 0}, false, false};
    const fonts::FontFace& face = *fonts::fallback_family_for("Liberation Sans", false, false).face;
    const double u = face.units_per_em();
    const double em = 2 * face.glyph_advance(face.cmap_glyph('H').value()) / u;
    const double size = std::min(0.5 * 612 / em, 200.0);
    const double baseline = 396 + 0.35 * size, cap_top = baseline - size * 1409 / 2048;
    const Pixmap p = render_page_at_scale(document, page, 1, RenderOptions{});
    long first = -1, last = -1;
    for (std::uint32_t y = 0; y < p.height; ++y)
        for (std::uint32_t x = 0; x < p.width; ++x)
            if (at(p, x, y)[1] < 128) {
                if (first < 0) first = y;
                last = y;
            }
    ASSERT_GE(first, 0);
    EXPECT_NEAR(first, cap_top, 2);
    EXPECT_NEAR(last, baseline, 2);
}

// The watermark centres on the paper left of the review-markup strip, not on
// the whole page width with the strip included.
TEST_F(PageFixture, WatermarkCentresLeftOfTheMarkupStrip) {
    document.settings.watermark = doc::Watermark{"HH", "Liberation Sans", {255, 0, 0}, false, false};
    auto ink_centre = [&] {
        const Pixmap p = render_page_at_scale(document, page, 1, RenderOptions{});
        long left = -1, right = -1;
        for (std::uint32_t y = 0; y < p.height; ++y)
            for (std::uint32_t x = 0; x < p.width; ++x)
                if (at(p, x, y)[1] < 128) {
                    if (left < 0 || long(x) < left) left = x;
                    right = std::max(right, long(x));
                }
        return (left + right) / 2.0;
    };
    EXPECT_NEAR(ink_centre(), 306, 3);
    page.markup_width = 200;
    EXPECT_NEAR(ink_centre(), (612 - 200) / 2.0, 3);
}

TEST_F(PageFixture, PageTooLargeIsFitted) {
    page.height = 2e6f;
    const Pixmap p = render_page_at_scale(document, page, 0.01f, RenderOptions{});
    EXPECT_EQ(p.height, 10'000u);  // 1,000,000 points at 0.01
}

TEST(RenderPreview, EmptyListIsTransparent) {
    const doc::Document document = doc::Document::create();
    const Pixmap p = render_preview(document, {}, 10, 10, 30, 20, 1, RenderOptions{});
    EXPECT_EQ(p.width, 30u);
    EXPECT_EQ(p.height, 20u);
    EXPECT_TRUE(std::all_of(p.data.begin(), p.data.end(), [](std::uint8_t b) { return b == 0; }));
}

TEST(RenderTextSample, WhiteBoxWithBlackText) {
    const fonts::FontFace& face = *fonts::fallback_family_for("Liberation Sans", false, false).face;
    const Pixmap empty = render_text_sample(face, "", 13, 244, 22, 2, 1);
    EXPECT_EQ(empty.width, 244u);
    EXPECT_TRUE(std::all_of(empty.data.begin(), empty.data.end(), [](std::uint8_t b) { return b == 255; }));
    const Pixmap text = render_text_sample(face, "Sample", -5, 244, 22, 2, 1);
    std::size_t dark = 0;
    for (std::size_t i = 0; i < text.data.size(); i += 4) dark += text.data[i] < 128;
    EXPECT_GT(dark, 20u);
}

}  // namespace
}  // namespace quiltavel::render::page_render_test
