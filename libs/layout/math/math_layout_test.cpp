// Equation layout: runs, fractions, scripts, radicals, operators and
// delimiters placed in the math face, checked by where their items stand.

#include "layout/math/math_layout.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "doc/math.hpp"

namespace quiltavel::layout::math_layout_test {
namespace {

doc::MNode run(std::string text) { return doc::MNode::run(doc::MRun::create(std::move(text))); }

MathLayout lay_out(doc::MathList nodes, bool display = false, float size = 12.0f) {
    doc::objects::Equation equation;
    equation.math.nodes = std::move(nodes);
    equation.display = display;
    doc::ResolvedChar rc;
    rc.size = size;
    std::int32_t state = 0;
    return layout_equation(equation, rc, display, 400.0f, doc::MathProps{}, state);
}

std::vector<const MathItem::Glyphs*> glyph_items(const MathLayout& layout) {
    std::vector<const MathItem::Glyphs*> out;
    for (const MathItem& item : layout.items) {
        if (const auto* g = item.get_if<MathItem::Glyphs>()) out.push_back(g);
    }
    return out;
}

TEST(MathLayout, RunsAreShapedInTheMathFace) {
    const MathLayout layout = lay_out({run("x+1")});
    const auto glyphs = glyph_items(layout);
    ASSERT_EQ(glyphs.size(), 1u);
    ASSERT_NE(glyphs[0]->face, nullptr);
    ASSERT_EQ(glyphs[0]->glyphs.size(), 3u);
    EXPECT_EQ(glyphs[0]->text, "x+1");
    EXPECT_EQ(glyphs[0]->size, 12.0f);
    // The binary plus gets room on both sides: the gaps exceed the glyphs' own spacing.
    EXPECT_GT(glyphs[0]->glyphs[1].x - glyphs[0]->glyphs[0].x, 12.0f * 4 / 18);
    EXPECT_GT(layout.width, glyphs[0]->glyphs[2].x);
    EXPECT_GT(layout.ascent, 0.0f);
}

TEST(MathLayout, FractionStacksAroundItsRule) {
    doc::MNode::Frac frac;
    frac.num = {run("a")};
    frac.den = {run("b")};
    const MathLayout layout = lay_out({doc::MNode(frac)}, true);
    const auto glyphs = glyph_items(layout);
    ASSERT_EQ(glyphs.size(), 2u);
    const MathItem::Rect* bar = nullptr;
    for (const MathItem& item : layout.items) {
        if (const auto* r = item.get_if<MathItem::Rect>()) bar = r;
    }
    ASSERT_NE(bar, nullptr);
    EXPECT_GE(bar->h, 0.4f);
    EXPECT_GT(glyphs[0]->glyphs[0].y, bar->y + bar->h);  // numerator above
    EXPECT_LT(glyphs[1]->glyphs[0].y, bar->y);           // denominator below
    EXPECT_GT(layout.ascent, 12.0f * 0.7f);
    EXPECT_GT(layout.descent, 12.0f * 0.3f);
    // A fraction without a bar draws no rule.
    frac.kind = doc::FracKind::NoBar;
    const MathLayout bare = lay_out({doc::MNode(frac)}, true);
    EXPECT_TRUE(std::none_of(bare.items.begin(), bare.items.end(),
                             [](const MathItem& i) { return i.get_if<MathItem::Rect>() != nullptr; }));
}

TEST(MathLayout, SuperscriptIsRaisedAndSmaller) {
    doc::MNode::Script script;
    script.kind = doc::ScriptKind::SubSup;
    script.base = {run("x")};
    script.sup = {run("2")};
    script.sub = {run("i")};
    const MathLayout layout = lay_out({doc::MNode(script)});
    const auto glyphs = glyph_items(layout);
    ASSERT_EQ(glyphs.size(), 3u);
    EXPECT_EQ(glyphs[0]->glyphs[0].y, 0.0f);
    EXPECT_LT(glyphs[1]->size, 12.0f);
    EXPECT_GT(glyphs[1]->glyphs[0].y, 0.0f);
    EXPECT_LT(glyphs[2]->glyphs[0].y, 0.0f);
    EXPECT_GT(glyphs[1]->glyphs[0].x, glyphs[0]->glyphs[0].x);
}

TEST(MathLayout, RadicalDrawsItsSignAndBar) {
    doc::MNode::Rad rad;
    rad.deg_hide = true;
    rad.e = {run("x")};
    const MathLayout layout = lay_out({doc::MNode(rad)});
    const auto glyphs = glyph_items(layout);
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_EQ(glyphs[0]->text, "\u221A");
    const MathItem::Rect* bar = nullptr;
    for (const MathItem& item : layout.items) {
        if (const auto* r = item.get_if<MathItem::Rect>()) bar = r;
    }
    ASSERT_NE(bar, nullptr);
    // The bar stands over the radicand.
    EXPECT_GT(bar->y, 0.0f);
    EXPECT_LE(bar->x, glyphs[1]->glyphs[0].x);
}

// A display sum is taller than an inline one and carries its limits over and under it.
TEST(MathLayout, DisplayOperatorAndLimits) {
    doc::MNode::Nary nary;
    nary.sub = {run("i=1")};
    nary.sup = {run("n")};
    nary.e = {run("i")};
    const MathLayout inline_sum = lay_out({doc::MNode(nary)}, false);
    const MathLayout display_sum = lay_out({doc::MNode(nary)}, true);
    EXPECT_GT(display_sum.ascent + display_sum.descent, inline_sum.ascent + inline_sum.descent);
    const auto glyphs = glyph_items(display_sum);
    ASSERT_GE(glyphs.size(), 3u);
    // The upper limit is above the operator, the lower below it.
    EXPECT_GT(glyphs[1]->glyphs[0].y, 0.0f);
    EXPECT_LT(glyphs[2]->glyphs[0].y, 0.0f);
}

TEST(MathLayout, GrowingDelimitersCoverTheirContent) {
    doc::MNode::Frac frac;
    frac.num = {run("1")};
    frac.den = {run("2")};
    doc::MNode::Delim delim;
    delim.grow = true;
    delim.elems = {{doc::MNode(frac)}};
    const MathLayout layout = lay_out({doc::MNode(delim)}, true);
    const auto glyphs = glyph_items(layout);
    ASSERT_EQ(glyphs.size(), 4u);  // (, 1, 2, )
    EXPECT_EQ(glyphs.front()->text, "(");
    EXPECT_EQ(glyphs.back()->text, ")");
    EXPECT_GT(layout.ascent, 12.0f * 0.8f);
}

TEST(MathLayout, EmptyEquationKeepsRoom) {
    const MathLayout layout = lay_out({});
    EXPECT_TRUE(layout.items.empty());
    EXPECT_GT(layout.width, 0.0f);
    ASSERT_EQ(layout.slots.size(), 1u);
}

}  // namespace
}  // namespace quiltavel::layout::math_layout_test
