#include "render/dark_colors.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace quiltavel::render::dark_colors_test {
namespace {

using doc::Rgb;
using Item = layout::DrawItem;

RenderOptions dark(std::uint8_t level = 51) {
    RenderOptions o;
    o.dark = true;
    o.dark_level = level;
    return o;
}

TEST(DarkColors, IdentityWhenOff) {
    const RenderOptions off;
    for (Rgb c : {Rgb{0, 0, 0}, Rgb{255, 255, 255}, Rgb{12, 200, 99}}) {
        EXPECT_EQ(dark_map_color(off, c), c);
        EXPECT_EQ(dark_shading_color(off, c), c);
        EXPECT_EQ(dark_text_color(off, c, Rgb{255, 255, 0}), c);
    }
}

TEST(DarkColors, MapExamples) {
    EXPECT_EQ(dark_map_color(dark(), {255, 255, 255}), (Rgb{51, 51, 51}));
    EXPECT_EQ(dark_map_color(dark(), {0, 0, 0}), (Rgb{255, 255, 255}));
    EXPECT_EQ(dark_map_color(dark(), {255, 0, 0}), (Rgb{255, 51, 51}));
    EXPECT_EQ(dark_map_color(dark(0), {200, 100, 50}), (Rgb{205, 105, 55}));
    EXPECT_EQ(dark_shading_color(dark(), {255, 255, 255}), (Rgb{74, 74, 74}));
    EXPECT_EQ(dark_shading_color(dark(), {0, 0, 0}), (Rgb{16, 16, 16}));
}

TEST(DarkColors, TextLegibilityGuard) {
    // Black on white shading: mapped white against (74, 74, 74) passes 4.5:1.
    EXPECT_EQ(dark_text_color(dark(), {0, 0, 0}, Rgb{255, 255, 255}), (Rgb{255, 255, 255}));
    // Dark blue on yellow: (143, 143, 255) against (74, 74, 16) is about 3.31:1, so white.
    EXPECT_EQ(dark_map_color(dark(), {0, 0, 139}), (Rgb{143, 143, 255}));
    EXPECT_EQ(dark_text_color(dark(), {0, 0, 139}, Rgb{255, 255, 0}), (Rgb{255, 255, 255}));
    // Without a background the mapped colour is used as it is.
    EXPECT_EQ(dark_text_color(dark(), {0, 0, 139}, std::nullopt), (Rgb{143, 143, 255}));
    // Red on black shading keeps the lighter of input and mapped colour.
    EXPECT_EQ(dark_text_color(dark(), {255, 0, 0}, Rgb{0, 0, 0}), (Rgb{255, 51, 51}));
}

Item rect(float x, float y, float w, float h, Rgb c, float alpha = 1) { return Item::Rect{{x, y, w, h}, alpha, c, 0}; }

std::array<float, 3> sample(const DisplayList& items, float x, float y) {
    std::array<float, 3> acc{255, 255, 255};
    sample_items_color(items, x, y, false, 51, acc, 0);
    return acc;
}

TEST(SampleItemsColor, RectEdgesCountAndAlphaBlends) {
    const DisplayList items{rect(10, 10, 20, 20, {0, 0, 0}, 0.5f)};
    EXPECT_EQ(sample(items, 30, 30), (std::array<float, 3>{127.5f, 127.5f, 127.5f}));
    EXPECT_EQ(sample(items, 10, 10)[0], 127.5f);
    EXPECT_EQ(sample(items, 30.01f, 20)[0], 255.0f);
}

TEST(SampleItemsColor, ShapeUsesOutlineAndIgnoresLines) {
    Item::Shape ellipse;
    ellipse.kind = doc::ShapeKind::Ellipse;
    ellipse.rect = {0, 0, 100, 100};
    ellipse.fill = Rgb{0, 0, 255};
    Item::Shape line = ellipse;
    line.kind = doc::ShapeKind::Line;
    const DisplayList items{Item(ellipse), Item(line)};
    EXPECT_EQ(sample(items, 50, 50), (std::array<float, 3>{0, 0, 255}));
    EXPECT_EQ(sample(items, 2, 2), (std::array<float, 3>{255, 255, 255}));  // corner outside the ellipse
}

// Items 17 levels deep are not visited; 16 still are.
TEST(SampleItemsColor, DepthLimit) {
    auto nest = [](int depth) {
        DisplayList items{rect(0, 0, 10, 10, {0, 0, 0})};
        for (int i = 0; i < depth; ++i) items = DisplayList{Item(Item::Graphic{"", std::move(items), 0})};
        return items;
    };
    EXPECT_EQ(sample(nest(16), 5, 5)[0], 0.0f);
    EXPECT_EQ(sample(nest(17), 5, 5)[0], 255.0f);
}

TEST(SampleItemsColor, ClipNeedsThePointInside) {
    const DisplayList items{Item(Item::Clip{{rect(0, 0, 100, 100, {0, 0, 0})}, {0, 0, 10, 10}})};
    EXPECT_EQ(sample(items, 5, 5)[0], 0.0f);
    EXPECT_EQ(sample(items, 50, 50)[0], 255.0f);
}

TEST(PageColorAt, EmptyPageShowsPaperOrPageColour) {
    doc::Document document = doc::Document::create();
    layout::Page page;
    page.width = 612;
    page.height = 792;
    RenderOptions o;
    o.paper = {250, 240, 230};
    EXPECT_EQ(page_color_at(document, page, o, 10, 10), (Rgb{250, 240, 230}));
    document.settings.page_color = Rgb{255, 255, 255};
    EXPECT_EQ(page_color_at(document, page, o, 10, 10), (Rgb{255, 255, 255}));
    EXPECT_EQ(page_color_at(document, page, dark(), NAN, 10), (Rgb{51, 51, 51}));
}

}  // namespace
}  // namespace quiltavel::render::dark_colors_test
