#include "layout/page/chunk_items.hpp"

#include <gtest/gtest.h>

namespace quiltavel::layout::chunk_items_test {
namespace {

// A paragraph of `n` lines, each 12 pt high, with indents 10 / 20.
std::shared_ptr<ParaLayout> lines_of(std::size_t n) {
    auto p = std::make_shared<ParaLayout>();
    for (std::size_t i = 0; i < n; ++i) {
        Line l;
        l.top = 12.0f * static_cast<float>(i);
        l.height = 12.0f;
        p->lines.push_back(l);
    }
    p->rp.indent_left = 10.0f;
    p->rp.indent_right = 20.0f;
    return p;
}

doc::Border side(float space) {
    doc::Border b;
    b.style = doc::BorderStyle::Single;
    b.width = 1.0f;
    b.space = space;
    return b;
}

PageItems chunk(const std::shared_ptr<ParaLayout>& p, std::size_t first, std::size_t end, float x = 100.0f,
                float y = 50.0f) {
    PageItems out;
    paragraph_chunk_items(out, doc::StoryRef::body(), {3}, p, first, end, x, y, 300.0f);
    return out;
}

TEST(ParagraphChunkItems, PlainParagraphGivesOneLinesItem) {
    const auto p = lines_of(2);
    const PageItems items = chunk(p, 0, 2);
    ASSERT_EQ(items.size(), 1u);
    const auto* lines = items[0].get_if<PageItem::Lines>();
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(lines->path, doc::BlockPath{3});
    EXPECT_EQ(lines->para.get(), p.get());
    EXPECT_EQ(lines->l0, 0u);
    EXPECT_EQ(lines->l1, 2u);
    EXPECT_EQ(lines->x, 100.0f);
    EXPECT_EQ(lines->y, 50.0f);
}

TEST(ParagraphChunkItems, InvalidRangesAppendNothing) {
    const auto p = lines_of(2);
    EXPECT_TRUE(chunk(p, 0, 0).empty());
    EXPECT_TRUE(chunk(p, 0, 3).empty());
    EXPECT_TRUE(chunk(p, 2, 2).empty());
}

TEST(ParagraphChunkItems, ShadingWidthFollowsIndentsAndBorders) {
    struct Case {
        const char* name;
        std::optional<doc::Borders> borders;
        float indent_first;
        bool bidi;
        Rect expected;
    };
    doc::Borders box;
    box.top = box.bottom = box.left = box.right = side(4.0f);
    doc::Borders top_only;
    top_only.top = side(1.0f);
    const Case cases[] = {
        // Text area: x 110 to 380, lines 24 pt.
        {"no borders", std::nullopt, 0.0f, false, {110, 50, 270, 24}},
        {"box border with space 4 grows sideways only", box, 0.0f, false, {106, 50, 278, 24}},
        {"borders without a left side pad 4", top_only, 0.0f, false, {106, 50, 278, 24}},
        {"hanging indent moves the left edge", std::nullopt, -15.0f, false, {95, 50, 285, 24}},
        {"bidi swaps the indents", std::nullopt, 0.0f, true, {120, 50, 270, 24}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = lines_of(2);
        p->rp.shading = doc::Rgb{1, 2, 3};
        p->rp.borders = c.borders;
        p->rp.indent_first = c.indent_first;
        p->rp.bidi = c.bidi;
        const PageItems items = chunk(p, 0, 2);
        ASSERT_FALSE(items.empty());
        const auto* fill = items[0].get_if<PageItem::Fill>();
        ASSERT_NE(fill, nullptr);
        EXPECT_EQ(fill->rect, c.expected);
        EXPECT_EQ(fill->color, (doc::Rgb{1, 2, 3}));
        EXPECT_TRUE(items[1].is<PageItem::Lines>());
    }
}

struct Seg {
    float x0, y0, x1, y1;
    bool operator==(const Seg&) const = default;
};

std::vector<Seg> rules(const PageItems& items) {
    std::vector<Seg> out;
    for (const PageItem& item : items) {
        if (const auto* r = item.get_if<PageItem::Rule>()) out.push_back({r->x0, r->y0, r->x1, r->y1});
    }
    return out;
}

// A bordered paragraph split in two: top rule only on the first piece, bottom
// rule only on the last, side rules on both reaching `space` past the chunk.
TEST(ParagraphChunkItems, BordersOfASplitParagraph) {
    auto p = lines_of(3);
    doc::Borders box;
    box.top = side(2.0f);
    box.bottom = side(3.0f);
    box.left = side(4.0f);
    box.right = side(5.0f);
    p->rp.borders = box;

    // Left edge 110 - 4 = 106, right edge 380 + 5 = 385.
    const PageItems first = chunk(p, 0, 2, 100.0f, 50.0f);
    EXPECT_EQ(rules(first), (std::vector<Seg>{{106, 48, 385, 48}, {106, 48, 106, 77}, {385, 48, 385, 77}}));
    const PageItems second = chunk(p, 2, 3, 400.0f, 60.0f);
    EXPECT_EQ(rules(second), (std::vector<Seg>{{406, 75, 685, 75}, {406, 58, 406, 75}, {685, 58, 685, 75}}));
}

// A side with style none or width 0 is not drawn.
TEST(ParagraphChunkItems, UndrawnSides) {
    auto p = lines_of(1);
    doc::Borders b;
    b.top = side(1.0f);
    b.top->style = doc::BorderStyle::None;
    b.left = side(1.0f);
    b.left->width = 0.0f;
    p->rp.borders = b;
    EXPECT_TRUE(rules(chunk(p, 0, 1)).empty());
}

}  // namespace
}  // namespace quiltavel::layout::chunk_items_test
