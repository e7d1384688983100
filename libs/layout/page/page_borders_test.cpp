#include "layout/page/page_borders.hpp"

#include <gtest/gtest.h>

#include "doc/sections.hpp"

namespace quiltavel::layout::page_borders_test {
namespace {

doc::Border line(float width, float space, doc::BorderStyle style = doc::BorderStyle::Single) {
    doc::Border b;
    b.style = style;
    b.width = width;
    b.space = space;
    return b;
}

struct Seg {
    float x0, y0, x1, y1;
    bool operator==(const Seg&) const = default;
};

std::vector<Seg> segments(const PageItems& items) {
    std::vector<Seg> out;
    for (const PageItem& item : items) {
        const auto* r = item.get_if<PageItem::Rule>();
        EXPECT_NE(r, nullptr);
        if (r) out.push_back({r->x0, r->y0, r->x1, r->y1});
    }
    return out;
}

TEST(PageBorderItems, NoBordersNoItems) {
    EXPECT_TRUE(page_border_items(doc::default_last_section()).empty());
}

// Four sides come out in the order top, bottom, left, right.
TEST(PageBorderItems, BoxBorderOnLetterPage) {
    doc::SectionProps s = doc::default_last_section();
    doc::Borders b;
    b.top = b.left = b.bottom = b.right = line(1.0f, 24.0f);
    s.page_borders = b;
    const PageItems items = page_border_items(s);
    const std::vector<Seg> expected = {
        {24, 24, 588, 24}, {24, 768, 588, 768}, {24, 24, 24, 768}, {588, 24, 588, 768}};
    EXPECT_EQ(segments(items), expected);
    EXPECT_EQ(items[0].get_if<PageItem::Rule>()->border, line(1.0f, 24.0f));
}

// A missing side counts 24 pt; an undrawn side still places the others' ends.
TEST(PageBorderItems, MissingAndUndrawnSides) {
    doc::SectionProps s = doc::default_last_section();
    doc::Borders b;
    b.bottom = line(2.0f, 30.0f);
    s.page_borders = b;
    EXPECT_EQ(segments(page_border_items(s)), (std::vector<Seg>{{24, 762, 588, 762}}));

    b.left = line(1.0f, 50.0f, doc::BorderStyle::None);
    b.right = line(0.0f, 40.0f);
    s.page_borders = b;
    EXPECT_EQ(segments(page_border_items(s)), (std::vector<Seg>{{50, 762, 572, 762}}));
}

}  // namespace
}  // namespace quiltavel::layout::page_borders_test
