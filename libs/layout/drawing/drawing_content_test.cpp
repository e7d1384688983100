// Drawing content of pages: list order and opacities, rules, turned text,
// clipped cells, shadows under rotation, change bars, and the glyph runs of
// real laid-out lines.

#include "layout/drawing/drawing_content.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "doc/document.hpp"
#include "layout/drawing/glyph_runs.hpp"
#include "layout/drawing/item_painting.hpp"

namespace quiltavel::layout::drawing_content_test {
namespace {

class Drawing : public ::testing::Test {
protected:
    Drawing() {
        doc_ = doc::Document::from_text("Hello world, this wraps onto lines.\nSecond");
        ParaContext ctx;
        ctx.doc = &doc_;
        ctx.width = 90.0f;
        para_ = std::make_shared<const ParaLayout>(
            layout_paragraph(*doc_.paragraph(doc::StoryRef::body(), {0}), ctx));
    }
    PageItem lines(float y, doc::BlockPath path = {0}, Turn turn = Turn::Horizontal) const {
        PageItem::Lines l;
        l.path = std::move(path);
        l.para = para_;
        l.l1 = para_->lines.size();
        l.x = 72;
        l.y = y;
        l.turn = turn;
        return l;
    }
    doc::Document doc_;
    std::shared_ptr<const ParaLayout> para_;
};

TEST_F(Drawing, EmptyPageGivesNothing) { EXPECT_TRUE(build_drawing_content(doc_, Page{}, DrawOptions{}).empty()); }

// The glyph runs carry the paragraph's text line by line, one range per glyph.
TEST_F(Drawing, GlyphRunsCarryTheirText) {
    Page page;
    page.items.push_back(lines(100));
    const DrawList out = build_drawing_content(doc_, page, DrawOptions{});
    std::string text;
    for (const DrawItem& item : out) {
        const auto* g = item.get_if<DrawItem::Glyphs>();
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->glyph_text.size(), g->glyphs.size());
        for (const auto& [a, b] : g->glyph_text) {
            EXPECT_LE(a, b);
            EXPECT_LE(b, g->text.size());
        }
        EXPECT_EQ(g->color, (doc::Rgb{0, 0, 0}));
        EXPECT_EQ(g->opacity, 1.0f);
        text += g->text;
    }
    EXPECT_EQ(text, "Hello world, this wraps onto lines.");
    ASSERT_GT(para_->lines.size(), 1u);
    EXPECT_GE(out.size(), para_->lines.size());
}

// Header and footer are painted first; dimming the body reaches every body item.
TEST_F(Drawing, ListOrderAndFadedBody) {
    Page page;
    page.items.emplace_back(PageItem::Fill{Rect{0, 0, 1, 1}, doc::Rgb{1, 1, 1}});
    page.header_items.emplace_back(PageItem::Fill{Rect{0, 0, 2, 2}, doc::Rgb{2, 2, 2}});
    DrawOptions options;
    options.dim_body = 1;
    const DrawList out = build_drawing_content(doc_, page, options);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(std::get<DrawItem::Rect>(out[0].value).color, (doc::Rgb{2, 2, 2}));
    EXPECT_EQ(std::get<DrawItem::Rect>(out[0].value).opacity, 1.0f);
    EXPECT_EQ(std::get<DrawItem::Rect>(out[1].value).opacity, 0.45f);
}

TEST_F(Drawing, RulesTakeTheirMinimumWidthsAndStyles) {
    struct Case {
        doc::BorderStyle style;
        float width;
        float expected_width;
        std::uint8_t expected_style;
    };
    for (const Case c : {Case{doc::BorderStyle::Thick, 0.5f, 1.5f, 0}, Case{doc::BorderStyle::Dotted, 0.1f, 0.25f, 1},
                         Case{doc::BorderStyle::Triple, 2.0f, 2.0f, 3}, Case{doc::BorderStyle::Wave, std::numeric_limits<float>::quiet_NaN(), 0.25f, 4}}) {
        DrawList out;
        draw_page_item(doc_, PageItem::Rule{0, 0, 10, 0, doc::Border{c.style, c.width, std::nullopt, 0}}, {}, 1.0f, {},
                       out);
        ASSERT_EQ(out.size(), 1u);
        const auto& line = std::get<DrawItem::Line>(out[0].value);
        EXPECT_EQ(line.width, c.expected_width);
        EXPECT_EQ(line.style, c.expected_style);
        EXPECT_EQ(line.color, (doc::Rgb{0, 0, 0}));
    }
}

TEST_F(Drawing, TurnedLinesLoseTheirLinksAndCellsAndObjectsDrawNothing) {
    DrawList out;
    draw_page_item(doc_, lines(0, {0}, Turn::Up), {}, 1.0f, {}, out);
    ASSERT_EQ(out.size(), 1u);
    const auto& turned = std::get<DrawItem::Turned>(out[0].value);
    EXPECT_EQ(turned.turn, 2);
    EXPECT_EQ(turned.origin, (Point{72, 0}));
    for (const DrawItem& item : turned.items) {
        EXPECT_FALSE(std::get<DrawItem::Glyphs>(item.value).link);
    }
    DrawList none;
    draw_page_item(doc_, PageItem::Cell{}, {}, 1.0f, {}, none);
    draw_page_item(doc_, PageItem::Object{}, {}, 1.0f, {}, none);
    EXPECT_TRUE(none.empty());
}

// Each line item inside a clipping cell gets a clip of its own.
TEST_F(Drawing, ClippedCellsClipEachLineItem) {
    Page page;
    PageItem::Cell cell;
    cell.rect = Rect{70, 90, 50, 20};
    cell.table = {0};
    cell.clip = true;
    page.items.emplace_back(cell);
    page.items.push_back(lines(100, {0, 0, 0, 0}));
    page.items.push_back(lines(140, {0, 0, 0, 1}));
    page.items.push_back(lines(180, {1}));
    const DrawList out = build_drawing_content(doc_, page, DrawOptions{});
    ASSERT_GE(out.size(), 3u);
    EXPECT_EQ(std::get<DrawItem::Clip>(out[0].value).rect, cell.rect);
    EXPECT_TRUE(out[1].is<DrawItem::Clip>());
    EXPECT_FALSE(out[2].is<DrawItem::Clip>());
}

TEST_F(Drawing, ShadowsKeepTheirPageDirection) {
    auto shadow_angle = [&](Spin parent, Spin own) {
        PageItem::Shape shape;
        shape.rect = Rect{0, 0, 10, 10};
        shape.spin = own;
        doc::Shadow shadow;
        shadow.angle = 45;
        shape.effects.shadow = shadow;
        DrawList out;
        draw_page_item(doc_, shape, {}, 1.0f, parent, out);
        const DrawItem& first = out.at(0);
        const auto* rotated = first.get_if<DrawItem::Rotated>();
        const DrawItem& inner = rotated != nullptr ? rotated->items.at(0) : first;
        return std::get<DrawItem::Shape>(inner.value).effects.shadow->angle;
    };
    EXPECT_NEAR(shadow_angle({}, Spin{90, false, false}), 315.0f, 1e-3);
    EXPECT_NEAR(shadow_angle({}, Spin{0, true, false}), 135.0f, 1e-3);
    EXPECT_EQ(compose_orientation(Spin{30, false, false}, Spin{10, false, false}).deg, 40.0f);
    EXPECT_EQ(compose_orientation(Spin{30, true, false}, Spin{10, false, false}).deg, 20.0f);
}

TEST_F(Drawing, PushRotatedWrapsOnlyRealTurns) {
    DrawList out;
    push_rotated(Spin{360, false, false}, Rect{0, 0, 10, 20}, {DrawItem::Label{}}, out);
    EXPECT_TRUE(out.back().is<DrawItem::Label>());
    push_rotated(Spin{-90, false, false}, Rect{0, 0, 10, 20}, {DrawItem::Label{}}, out);
    const auto& rotated = std::get<DrawItem::Rotated>(out.back().value);
    EXPECT_EQ(rotated.center, (Point{5, 10}));
    EXPECT_EQ(rotated.spin.deg, -90.0f);
    const auto bez = segs_to_bez(std::vector<doc::PathSeg>{doc::PathSeg::Move{1, 2}, doc::PathSeg::Close{}});
    ASSERT_EQ(bez.size(), 2u);
    EXPECT_EQ(std::get<fonts::MoveTo>(bez[0]).p, (fonts::PathPoint{1, 2}));
}

// A paragraph whose properties changed gets a bar beside every line, on the
// left unless bars go right.
TEST_F(Drawing, ChangeBarsMarkChangedParagraphs) {
    auto changed = doc_.paragraph_for_edit(doc::StoryRef::body(), {0});
    ASSERT_TRUE(changed);
    (*changed)->props.fmt_change = doc::PropChange<doc::ParaProps>{};
    Page page;
    page.body = Rect{72, 72, 400, 600};
    page.items.push_back(lines(100));
    DrawOptions options;
    options.show_markup = 1;
    DrawList out = build_drawing_content(doc_, page, options);
    std::size_t bars = 0;
    for (const DrawItem& item : out) {
        if (const auto* line = item.get_if<DrawItem::Line>()) {
            EXPECT_EQ(line->x0, 63.0f);
            EXPECT_EQ(line->width, 0.75f);
            ++bars;
        }
    }
    EXPECT_EQ(bars, para_->lines.size());
    options.markup.changed_lines = ChangeBar::Right;
    out = build_drawing_content(doc_, page, options);
    EXPECT_EQ(std::get<DrawItem::Line>(out.back().value).x0, 481.0f);
    options.show_markup = 0;
    out = build_drawing_content(doc_, page, options);
    EXPECT_FALSE(out.back().is<DrawItem::Line>());
}

TEST(GlyphRuns, AutomaticColourContrastsWithShading) {
    doc::ResolvedChar rc;
    rc.highlight = doc::Rgb{0xFF, 0xFF, 0x00};
    rc.shading = doc::Rgb{0x10, 0x10, 0x10};
    EXPECT_EQ(run_color(rc, std::nullopt), (doc::Rgb{0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(run_background(rc), rc.highlight);
    EXPECT_EQ(run_color(rc, doc::Rgb{1, 2, 3}), (doc::Rgb{1, 2, 3}));
    rc.shading = doc::Rgb{0xF0, 0xF0, 0xF0};
    EXPECT_EQ(run_color(rc, std::nullopt), (doc::Rgb{0, 0, 0}));
}

// Text with effects is drawn as one outline path in page points: the glyph
// cache's y-up outlines are flipped onto the page, so capitals rise above the
// baseline of their glyphs, and synthetic italic leans their tops right.
TEST(GlyphRuns, EffectOutlinesStandOnTheBaseline) {
    for (const bool italic : {false, true}) {
        doc::CharProps props;
        props.outline = true;
        props.italic = italic;
        props.font = "DejaVu Math TeX Gyre";  // one upright face only: italic is synthetic
        doc::Document d = doc::Document::create();
        d.body.clear();
        d.body.push_back(doc::make_block(doc::Paragraph::create("HH", props)));
        ParaContext ctx;
        ctx.doc = &d;
        ctx.width = 300.0f;
        auto para = std::make_shared<const ParaLayout>(layout_paragraph(*d.paragraph(doc::StoryRef::body(), {0}), ctx));
        Page page;
        PageItem::Lines l;
        l.path = {0};
        l.para = para;
        l.l1 = para->lines.size();
        l.x = 72;
        l.y = 100;
        page.items.push_back(l);
        const DrawList out = build_drawing_content(d, page, DrawOptions{});
        const DrawItem::EffectPath* path = nullptr;
        const DrawItem::Glyphs* glyphs = nullptr;
        for (const DrawItem& item : out) {
            if (!path) path = item.get_if<DrawItem::EffectPath>();
            if (!glyphs) glyphs = item.get_if<DrawItem::Glyphs>();
        }
        ASSERT_NE(path, nullptr);
        ASSERT_NE(glyphs, nullptr);
        ASSERT_FALSE(glyphs->glyphs.empty());
        const float baseline = glyphs->glyphs[0].y;
        double top = baseline, top_x = 0, bottom = -1e9, left = 1e9;
        for (const fonts::PathElement& e : path->path) {
            const auto* p = std::get_if<fonts::MoveTo>(&e) ? &std::get<fonts::MoveTo>(e).p
                            : std::get_if<fonts::LineTo>(&e) ? &std::get<fonts::LineTo>(e).p
                                                             : nullptr;
            if (!p) continue;
            if (p->y < top) top = p->y, top_x = p->x;
            bottom = std::max(bottom, p->y);
            left = std::min(left, p->x);
        }
        SCOPED_TRACE(italic ? "synthetic italic" : "upright");
        EXPECT_NEAR(bottom, baseline, 0.05);
        EXPECT_LT(top, baseline - 0.5 * glyphs->size);
        ASSERT_EQ(glyphs->synth_italic, italic ? 1 : 0);
        if (italic) {
            EXPECT_GT(top_x, left + 0.1 * glyphs->size);  // the top corner leans right of the foot
        }
    }
}

TEST(GlyphRuns, GlyphRangesOfLigaturesAndOverrides) {
    using Ranges = std::vector<std::pair<std::uint64_t, std::uint64_t>>;
    EXPECT_EQ(cluster_glyph_ranges("fi", 1, nullptr), (Ranges{{0, 2}}));
    const Ranges none;
    EXPECT_EQ(cluster_glyph_ranges("ab\xC3\xA9", 3, &none), (Ranges{{0, 1}, {1, 2}, {2, 4}}));
    const Ranges per_glyph{{0, 1}, {1, 9}};
    EXPECT_EQ(cluster_glyph_ranges("abc", 2, &per_glyph), (Ranges{{0, 1}, {1, 3}}));
    EXPECT_TRUE(is_upright_east_asian(U'\u4E00'));
    EXPECT_FALSE(is_upright_east_asian(U'A'));
}

}  // namespace
}  // namespace quiltavel::layout::drawing_content_test
