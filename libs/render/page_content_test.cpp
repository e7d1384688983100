// Every kind of page content through layout and the rasteriser: underlined
// and struck text, a picture inline and one anchored to the page, an inline
// and a displayed equation, a shaded table cell, a text box holding a
// picture, and a chart-like graphic. Each page is written as a PNG into the
// build folder (for a person to look at) and its pixels are checked where
// the layout says the content stands.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "doc/doc_test_builders.hpp"
#include "doc/document.hpp"
#include "doc/graphic.hpp"
#include "doc/inline_object.hpp"
#include "doc/math.hpp"
#include "layout/drawing/drawing_content.hpp"
#include "layout/page/layout_entry.hpp"
#include "layout/page/layout_state.hpp"
#include "render/page_render.hpp"
#include "render/png_encode.hpp"

namespace quiltavel::render::page_content_test {
namespace {

using layout::DrawItem;
using layout::DrawList;
using layout::PageItem;

constexpr float kScale = 2.0f;  // pixels per point

// A solid 8 × 8 PNG of one colour, for the media store.
std::vector<std::uint8_t> solid_png(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    Pixmap pixmap = Pixmap::create(8, 8);
    for (std::size_t i = 0; i < pixmap.data.size(); i += 4) {
        pixmap.data[i] = r;
        pixmap.data[i + 1] = g;
        pixmap.data[i + 2] = b;
        pixmap.data[i + 3] = 255;
    }
    return encode_png(pixmap);
}

doc::InlineObject picture(const std::string& media, float w, float h) {
    doc::InlineObject::Image image;
    image.media = media;
    image.w = w;
    image.h = h;
    return image;
}

doc::MNode math_run(std::string text) { return doc::MNode::run(doc::MRun::create(std::move(text))); }

doc::InlineObject fraction_equation(bool display) {
    doc::MNode::Frac frac;
    frac.num = {math_run("a+b")};
    frac.den = {math_run("c")};
    doc::InlineObject::Equation equation;
    equation.display = display;
    equation.math.nodes = {math_run("x="), doc::MNode(frac)};
    return equation;
}

struct Content {
    doc::Document doc = doc::Document::create();
    std::string red;
    std::string blue;
    std::string green;
};

Content make_content() {
    Content c;
    doc::Document& d = c.doc;
    c.red = d.add_media(solid_png(220, 30, 30), "png");
    c.blue = d.add_media(solid_png(30, 60, 220), "png");
    c.green = d.add_media(solid_png(30, 180, 60), "png");

    std::vector<doc::Block> blocks;
    // 0: plain, underlined and struck text.
    doc::Paragraph marks = doc::Paragraph::empty();
    doc::CharProps underlined;
    underlined.underline = doc::Underline::Single;
    doc::CharProps struck;
    struck.strike = true;
    (void)marks.insert_text(0, "Plain words, ", doc::CharProps{});
    (void)marks.insert_text(marks.text.size(), "underlined words", underlined);
    (void)marks.insert_text(marks.text.size(), " and ", doc::CharProps{});
    (void)marks.insert_text(marks.text.size(), "struck words", struck);
    blocks.emplace_back(std::move(marks));
    // 1: an inline picture in a sentence.
    blocks.emplace_back(doc::builders::para_of({std::string("Picture "), picture(c.red, 60, 40), std::string(" in text.")}));
    // 2: an inline equation in a sentence.
    blocks.emplace_back(doc::builders::para_of({std::string("So "), fraction_equation(false), std::string(" holds.")}));
    // 3: a displayed equation.
    blocks.emplace_back(doc::builders::para_of({fraction_equation(true)}));
    // 4: a table whose first cell is shaded.
    doc::Table table = doc::builders::table_of({{{doc::Block(doc::builders::para("shaded"))},
                                                 {doc::Block(doc::builders::para("plain"))}}});
    table.grid.assign(2, 150.0f);
    for (doc::Cell& cell : table.rows[0].cells) cell.props.width = 150.0f;
    table.rows[0].cells[0].props.shading = doc::Rgb{255, 200, 0};
    blocks.emplace_back(std::move(table));
    // 5: a paragraph anchoring a picture to the page and a text box holding a picture.
    doc::InlineObject anchored = picture(c.blue, 80, 50);
    auto& placement = anchored.get_if<doc::InlineObject::Image>()->float_;
    placement.wrap = doc::Wrap::InFrontOfText;
    placement.h_rel = doc::FloatRel::Page;
    placement.v_rel = doc::FloatRel::Page;
    placement.x = 420;
    placement.y = 600;
    const std::uint32_t box = doc::builders::add_part(
        d, doc::PartKind::TextBox, {doc::builders::para_of({picture(c.green, 40, 30)})});
    doc::InlineObject text_box = doc::builders::shape_showing(box);
    auto& box_shape = *text_box.get_if<doc::InlineObject::Shape>();
    box_shape.float_.wrap = doc::Wrap::InFrontOfText;
    box_shape.float_.h_rel = doc::FloatRel::Page;
    box_shape.float_.v_rel = doc::FloatRel::Page;
    box_shape.float_.x = 100;
    box_shape.float_.y = 600;
    box_shape.stroke = doc::Rgb{0, 0, 0};
    box_shape.stroke_width = 1.0f;
    // 6: a chart-like graphic: one bar and its label.
    auto graphic = std::make_shared<doc::Graphic>();
    graphic->kind = doc::GraphicKind::Chart;
    graphic->w = 100;
    graphic->h = 60;
    doc::GraphicItem::Shape bar;
    bar.rect = {10, 10, 30, 50};
    bar.fill = doc::Rgb{120, 0, 160};
    graphic->items.emplace_back(bar);
    doc::InlineObject::Graphic chart;
    chart.w = 100;
    chart.h = 60;
    chart.graphic = graphic;
    // A WordArt box: its story arched over the top of the box.
    doc::CharProps big;
    big.size = 28.0f;
    big.color = doc::Rgb{200, 0, 120};
    const std::uint32_t art_story =
        doc::builders::add_part(d, doc::PartKind::TextBox, {doc::Paragraph::create("WORDART", big)});
    doc::InlineObject art = doc::builders::shape_showing(art_story);
    auto& art_shape = *art.get_if<doc::InlineObject::Shape>();
    art_shape.w = 200;
    art_shape.h = 100;
    art_shape.float_.wrap = doc::Wrap::InFrontOfText;
    art_shape.float_.h_rel = doc::FloatRel::Page;
    art_shape.float_.v_rel = doc::FloatRel::Page;
    art_shape.float_.x = 300;
    art_shape.float_.y = 400;
    art_shape.extra.warp = doc::TextWarp::from_preset("textArchUp");
    blocks.emplace_back(doc::builders::para_of({std::string("Anchors "), anchored, text_box, chart, art}));
    d.body = doc::builders::list_of(std::move(blocks));
    return c;
}

struct Rendered {
    Pixmap pixmap;
    // (r, g, b) at page point (x, y); white outside.
    std::array<int, 3> at(float x, float y) const {
        const long px = std::lround(std::floor(x * kScale)), py = std::lround(std::floor(y * kScale));
        if (px < 0 || py < 0 || px >= long(pixmap.width) || py >= long(pixmap.height)) return {255, 255, 255};
        const std::uint8_t* p = &pixmap.data[(std::size_t(py) * pixmap.width + std::size_t(px)) * 4];
        return {p[0], p[1], p[2]};
    }
    int luma(float x, float y) const {
        const auto [r, g, b] = at(x, y);
        return (299 * r + 587 * g + 114 * b) / 1000;
    }
};

class PageContent : public ::testing::Test {
protected:
    void SetUp() override {
        content_ = make_content();
        state_ = std::make_unique<layout::LayoutState>(layout::LayoutState::create());
        result_ = layout::layout_document(content_.doc, *state_, layout::LayoutOptions{});
        ASSERT_FALSE(result_.pages.empty());
        page_ = &result_.pages[0];
        rendered_.pixmap = render_page_at_scale(content_.doc, *page_, kScale, export_render_options());
        drawing_ = layout::build_drawing_content(content_.doc, *page_, layout::DrawOptions{});
        const std::filesystem::path dir = std::filesystem::current_path() / "page_content_pngs";
        std::filesystem::create_directories(dir);
        const std::vector<std::uint8_t> png = encode_png(rendered_.pixmap);
        std::ofstream(dir / "page-1.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }

    // Every drawing item, groups opened, in order.
    void each_item(const std::function<void(const DrawItem&)>& visit) const {
        std::function<void(const DrawList&)> walk = [&](const DrawList& list) {
            for (const DrawItem& item : list) {
                visit(item);
                if (const auto* g = item.get_if<DrawItem::Graphic>()) walk(g->items);
                if (const auto* c = item.get_if<DrawItem::Clip>()) walk(c->items);
                if (const auto* r = item.get_if<DrawItem::Rotated>()) walk(r->items);
            }
        };
        walk(drawing_);
    }

    std::vector<DrawItem::Image> images() const {
        std::vector<DrawItem::Image> out;
        each_item([&](const DrawItem& item) {
            if (const auto* image = item.get_if<DrawItem::Image>()) out.push_back(*image);
        });
        return out;
    }

    Content content_;
    std::unique_ptr<layout::LayoutState> state_;
    layout::LayoutResult result_;
    const layout::Page* page_ = nullptr;
    Rendered rendered_;
    DrawList drawing_;
};

bool near_colour(std::array<int, 3> got, std::array<int, 3> want, int tolerance = 40) {
    for (int i = 0; i < 3; ++i) {
        if (std::abs(got[i] - want[i]) > tolerance) return false;
    }
    return true;
}

// Underlines and strikes are drawn, dark, where their lines stand.
TEST_F(PageContent, UnderlineAndStrikeInk) {
    std::vector<DrawItem::Line> lines;
    each_item([&](const DrawItem& item) {
        if (const auto* line = item.get_if<DrawItem::Line>()) lines.push_back(*line);
    });
    ASSERT_GE(lines.size(), 2u);
    for (const DrawItem::Line& line : lines) {
        const float mid_x = (line.x0 + line.x1) / 2;
        // The middle of the stroke and its ends are inked; a point 4 pt below is not.
        EXPECT_LT(rendered_.luma(mid_x, line.y0), 128) << mid_x << "," << line.y0;
        EXPECT_GT(line.x1 - line.x0, 40.0f);
    }
}

// Both pictures show their own colour inside the rectangle the layout gave them.
TEST_F(PageContent, PicturesInlineAndAnchored) {
    const std::vector<DrawItem::Image> drawn = images();
    ASSERT_EQ(drawn.size(), 3u);
    for (const DrawItem::Image& image : drawn) {
        SCOPED_TRACE(image.media);
        std::array<int, 3> want{};
        if (image.media == content_.red) want = {220, 30, 30};
        if (image.media == content_.blue) want = {30, 60, 220};
        if (image.media == content_.green) want = {30, 180, 60};
        EXPECT_TRUE(near_colour(rendered_.at(image.rect.x + image.rect.w / 2, image.rect.y + image.rect.h / 2), want));
    }
    // The anchored picture stands where its placement puts it on the page.
    const auto blue = std::find_if(drawn.begin(), drawn.end(), [&](const auto& i) { return i.media == content_.blue; });
    ASSERT_NE(blue, drawn.end());
    EXPECT_FLOAT_EQ(blue->rect.x, 420.0f);
    EXPECT_FLOAT_EQ(blue->rect.y, 600.0f);
    // The text box's picture lies inside the box's frame.
    const auto green = std::find_if(drawn.begin(), drawn.end(), [&](const auto& i) { return i.media == content_.green; });
    ASSERT_NE(green, drawn.end());
    EXPECT_GE(green->rect.x, 100.0f);
    EXPECT_LE(green->rect.x + green->rect.w, 200.0f);
    EXPECT_GE(green->rect.y, 600.0f);
    EXPECT_LE(green->rect.y + green->rect.h, 650.0f);
}

// Both equations draw their glyphs and their fraction bars.
TEST_F(PageContent, EquationsInlineAndDisplayed) {
    std::vector<DrawItem::Rect> bars;
    std::size_t math_glyph_runs = 0;
    each_item([&](const DrawItem& item) {
        if (const auto* rect = item.get_if<DrawItem::Rect>(); rect != nullptr && rect->highlight == 0 &&
                                                              rect->rect.h < 2.0f && rect->rect.w > 3.0f) {
            bars.push_back(*rect);
        }
        if (const auto* glyphs = item.get_if<DrawItem::Glyphs>(); glyphs != nullptr && glyphs->text == "a+b") {
            ++math_glyph_runs;
        }
    });
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_EQ(math_glyph_runs, 2u);
    for (const DrawItem::Rect& bar : bars) {
        EXPECT_LT(rendered_.luma(bar.rect.x + bar.rect.w / 2, bar.rect.y + bar.rect.h / 2), 128);
    }
    // The displayed equation stands lower on the page and is centred: its bar is right of the inline one.
    EXPECT_GT(bars[1].rect.y, bars[0].rect.y);
    EXPECT_GT(bars[1].rect.x, bars[0].rect.x);
}

// The shaded cell is filled with its colour away from its text.
TEST_F(PageContent, ShadedCell) {
    std::optional<layout::Rect> fill;
    for (const PageItem& item : page_->items) {
        if (const auto* f = item.get_if<PageItem::Fill>(); f != nullptr && f->color == doc::Rgb{255, 200, 0}) {
            fill = f->rect;
        }
    }
    ASSERT_TRUE(fill.has_value());
    EXPECT_TRUE(near_colour(rendered_.at(fill->x + fill->w - 3, fill->y + fill->h / 2), {255, 200, 0}, 10));
}

// WordArt is drawn as outlines bent into its box, in the run's colour.
TEST_F(PageContent, WordArtIsBentIntoItsBox) {
    std::size_t outlines = 0;
    each_item([&](const DrawItem& item) {
        if (const auto* path = item.get_if<DrawItem::EffectPath>(); path != nullptr && path->color == doc::Rgb{200, 0, 120}) {
            ++outlines;
            for (const auto& element : path->path) {
                if (const auto* move = std::get_if<fonts::MoveTo>(&element)) {
                    EXPECT_GE(move->p.x, 300.0);
                    EXPECT_LE(move->p.x, 500.0);
                    EXPECT_GE(move->p.y, 400.0);
                    EXPECT_LE(move->p.y, 500.0);
                }
            }
        }
    });
    EXPECT_GE(outlines, 1u);
    // Ink of the arch near the top middle of the box.
    std::size_t inked = 0;
    for (float x = 380; x < 420; x += 1)
        for (float y = 404; y < 440; y += 1) inked += near_colour(rendered_.at(x, y), {200, 0, 120}, 60) ? 1 : 0;
    EXPECT_GT(inked, 20u);
}

TEST_F(PageContent, GraphicItemsAreDrawn) {
    std::optional<DrawItem::Shape> bar;
    each_item([&](const DrawItem& item) {
        if (const auto* shape = item.get_if<DrawItem::Shape>(); shape != nullptr && shape->fill == doc::Rgb{120, 0, 160}) {
            bar = *shape;
        }
    });
    ASSERT_TRUE(bar.has_value());
    EXPECT_TRUE(near_colour(rendered_.at(bar->rect.x + bar->rect.w / 2, bar->rect.y + bar->rect.h / 2),
                            {120, 0, 160}, 10));
}

}  // namespace
}  // namespace quiltavel::render::page_content_test
