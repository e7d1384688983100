#include <gtest/gtest.h>

#include <algorithm>

#include "doc/document.hpp"
#include "fonts/font_db.hpp"
#include "fonts/font_face.hpp"
#include "fonts/font_resolution.hpp"
#include "render/page_render.hpp"

namespace quiltavel::render::glyph_painter_test {
namespace {

using Item = layout::DrawItem;

std::size_t count_pixels(const Pixmap& p, doc::Rgb colour) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < p.data.size(); i += 4)
        n += p.data[i + 3] == 255 && p.data[i] == colour.r && p.data[i + 1] == colour.g && p.data[i + 2] == colour.b;
    return n;
}

std::size_t count_painted(const Pixmap& p) {
    std::size_t n = 0;
    for (std::size_t i = 3; i < p.data.size(); i += 4) n += p.data[i] != 0;
    return n;
}

Pixmap paint(const DisplayList& items, const RenderOptions& options = {}) {
    static const doc::Document document = doc::Document::create();
    return render_preview(document, items, 0, 0, 60, 30, 2, options);
}

Item::Glyphs run_of(const char* text, float opacity) {
    const fonts::FontFace* face = fonts::fallback_family_for("Liberation Sans", false, false).face;
    Item::Glyphs run;
    run.face = face;
    run.size = 20;
    run.opacity = opacity;
    run.color = {200, 0, 0};
    float x = 2;
    for (const char* c = text; *c; ++c) {
        const std::uint32_t gid = face->cmap_glyph(static_cast<unsigned char>(*c)).value_or(0);
        run.glyphs.push_back({gid, x, 22});
        x += static_cast<float>(face->glyph_advance(gid) * 20 / face->units_per_em());
    }
    return run;
}

TEST(GlyphRuns, FillsOutlinesInTheRunColour) {
    const Pixmap p = paint({Item(run_of("HI", 1))});
    EXPECT_GT(count_pixels(p, {200, 0, 0}), 50u);
    EXPECT_EQ(count_painted(paint({Item(run_of("HI", 0))})), 0u);  // alpha 0 draws nothing
}

// Darkening and synthetic bold stroke the outlines: more pixels are covered.
TEST(GlyphRuns, DarkenAndSyntheticBoldThicken) {
    const std::size_t plain = count_painted(paint({Item(run_of("il", 1))}));
    RenderOptions darken;
    darken.darken_text = true;
    EXPECT_GT(count_painted(paint({Item(run_of("il", 1))}, darken)), plain);
    Item::Glyphs bold = run_of("il", 1);
    bold.synth_bold = 1;
    EXPECT_GT(count_painted(paint({Item(bold)})), plain);
}

// Glyph origins far left of or above the visible region are culled.
TEST(GlyphRuns, CullsByOrigin) {
    Item::Glyphs run = run_of("H", 1);
    run.glyphs[0].x = -200;
    EXPECT_EQ(count_painted(paint({Item(run)})), 0u);
}

// Cached outlines are y up and flipped when painted: an 'H' drawn on the
// baseline at y = 22 inks the rows above it, up to its cap height, and none
// below. Glyph runs and interface labels alike.
TEST(GlyphOrientation, CapitalsStandOnTheBaseline) {
    struct Case {
        const char* what;
        Item item;
        double cap_height;  // of 'H', in ems
    } cases[] = {{"glyph run", Item(run_of("H", 1)), 1409.0 / 2048.0},
                 {"label", Item(Item::Label{"H", 2, 22, 20}), 0.0}};
    const fonts::FontFace& source_sans = *fonts::fallback_family_for("Source Sans 3", false, false).face;
    const auto h = fonts::font_db().glyph_cache_get(source_sans, source_sans.cmap_glyph('H').value());
    double top = 0;
    for (const auto& e : h->elements)
        if (const auto* l = std::get_if<fonts::LineTo>(&e)) top = std::max(top, l->p.y);
    cases[1].cap_height = top / source_sans.units_per_em();
    for (const Case& c : cases) {
        const Pixmap p = paint({c.item});  // 2 pixels per point
        long first = -1, last = -1;
        for (std::uint32_t y = 0; y < p.height; ++y)
            for (std::uint32_t x = 0; x < p.width; ++x)
                if (p.data[(std::size_t(y) * p.width + x) * 4 + 3] > 128) {
                    if (first < 0) first = y;
                    last = y;
                }
        ASSERT_GE(first, 0) << c.what;
        const double cap_top = 2 * (22 - 20 * c.cap_height);
        EXPECT_NEAR(first, cap_top, 1.5) << c.what;
        EXPECT_NEAR(last, 2 * 22 - 1, 1.5) << c.what;
    }
}

TEST(InterfaceText, LabelAndMarkUseTheMarkColour) {
    RenderOptions options;
    options.mark_color = {0, 120, 0};
    EXPECT_GT(count_pixels(paint({Item(Item::Label{"AB", 2, 22, 16})}, options), {0, 120, 0}), 20u);
    EXPECT_GT(count_pixels(paint({Item(Item::Mark{0xB6, std::nullopt, 2, 22, 16})}, options), {0, 120, 0}), 20u);
    EXPECT_GT(count_pixels(paint({Item(Item::Mark{0xB6, doc::Rgb{0, 0, 200}, 2, 22, 16})}, options), {0, 0, 200}), 20u);
}

}  // namespace
}  // namespace quiltavel::render::glyph_painter_test
