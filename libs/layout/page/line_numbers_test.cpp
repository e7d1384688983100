#include "layout/page/line_numbers.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace quiltavel::layout::line_numbers_test {
namespace {

// A paragraph of `n` lines, 14 pt apart, baseline 11 pt below each top.
ParaLayout lines_of(std::size_t n) {
    ParaLayout p;
    for (std::size_t i = 0; i < n; ++i) {
        Line l;
        l.top = 14.0f * static_cast<float>(i);
        l.height = 14.0f;
        l.baseline = l.top + 11.0f;
        p.lines.push_back(l);
    }
    return p;
}

struct Fixture {
    doc::Document document = doc::Document::create();
    LayoutOptions options;
    LayoutContext ctx;
    FlowCursor cursor;

    explicit Fixture(doc::LineNumbering numbering) {
        ctx.doc = &document;
        ctx.options = &options;
        cursor.section = doc::default_last_section();
        cursor.section.line_numbers = numbering;
    }

    // The numbers shown for the lines, read back from the items' layouts.
    std::vector<std::string> shown(const PageItems& items) const {
        std::vector<std::string> out;
        for (const PageItem& item : items) {
            const auto* l = item.get_if<PageItem::Lines>();
            EXPECT_NE(l, nullptr);
            std::string digits;
            for (const auto& [number, layout] : ctx.line_numbers->layouts) {
                if (layout == l->para) digits = std::to_string(number);
            }
            out.push_back(digits);
        }
        return out;
    }
};

doc::LineNumbering every(std::uint32_t count_by, std::uint32_t start, float distance = 0.0f) {
    doc::LineNumbering n;
    n.count_by = count_by;
    n.start = start;
    n.distance = distance;
    return n;
}

TEST(LineNumbers, CountByFive) {
    Fixture f(every(5, 1));
    PageItems out;
    emit_line_numbers(f.ctx, f.cursor, lines_of(12), 0, 12, 100.0f, out);
    EXPECT_EQ(f.shown(out), (std::vector<std::string>{"5", "10"}));
    EXPECT_EQ(f.cursor.line_number, 12u);
}

// Start 0 counts from 1 like start 1; start 10 shifts the numbers.
TEST(LineNumbers, StartValues) {
    Fixture zero(every(1, 0));
    PageItems out;
    emit_line_numbers(zero.ctx, zero.cursor, lines_of(2), 0, 2, 100.0f, out);
    EXPECT_EQ(zero.shown(out), (std::vector<std::string>{"1", "2"}));

    Fixture ten(every(0, 10));
    out.clear();
    emit_line_numbers(ten.ctx, ten.cursor, lines_of(2), 0, 2, 100.0f, out);
    EXPECT_EQ(ten.shown(out), (std::vector<std::string>{"10", "11"}));
}

// The number's right edge stands `distance` (18 pt when automatic) left of the
// text edge and its baseline on the line's baseline, in every column.
TEST(LineNumbers, Placement) {
    for (float distance : {0.0f, 30.0f}) {
        SCOPED_TRACE(distance);
        Fixture f(every(1, 1, distance));
        f.cursor.columns = {{0.0f, 200.0f}, {250.0f, 200.0f}};
        f.cursor.column = 1;
        PageItems out;
        emit_line_numbers(f.ctx, f.cursor, lines_of(3), 1, 3, 300.0f, out);
        ASSERT_EQ(out.size(), 2u);
        const auto* l = out[1].get_if<PageItem::Lines>();
        const ParaLayout& number = *l->para;
        ASSERT_FALSE(number.lines.empty());
        const Line& first = number.lines.front();
        const float width = first.xs.at(first.c1 - first.c0 - 1) + number.clusters.at(first.c1 - 1).adv;
        const float d = distance > 0.0f ? distance : 18.0f;
        EXPECT_FLOAT_EQ(l->x + width, 72.0f - d);
        // Line 2's baseline lies 14 + 11 below the chunk start (line 1's top).
        EXPECT_FLOAT_EQ(l->y + first.baseline, 300.0f + 25.0f);
        EXPECT_TRUE(l->story == doc::StoryRef::part(kLineNumberStory));
        EXPECT_EQ(l->l0, 0u);
        EXPECT_EQ(l->l1, 1u);
    }
}

TEST(LineNumbers, ParagraphsAndLinesThatDoNotCount) {
    Fixture f(every(1, 1));
    PageItems out;
    ParaLayout header = lines_of(2);
    header.rp.style = "Header";
    emit_line_numbers(f.ctx, f.cursor, header, 0, 2, 0.0f, out);
    ParaLayout suppressed = lines_of(2);
    suppressed.rp.suppress_line_numbers = true;
    emit_line_numbers(f.ctx, f.cursor, suppressed, 0, 2, 0.0f, out);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(f.cursor.line_number, 0u);

    ParaLayout joined = lines_of(3);
    joined.lines[1].beside = true;
    emit_line_numbers(f.ctx, f.cursor, joined, 0, 3, 0.0f, out);
    EXPECT_EQ(f.shown(out), (std::vector<std::string>{"1", "2"}));

    f.cursor.unpaginated = true;
    emit_line_numbers(f.ctx, f.cursor, joined, 0, 3, 0.0f, out);
    EXPECT_EQ(out.size(), 2u);
}

TEST(LineNumbers, CounterSaturates) {
    Fixture f(every(0, 0));
    f.cursor.line_number = std::numeric_limits<std::uint32_t>::max();
    PageItems out;
    emit_line_numbers(f.ctx, f.cursor, lines_of(1), 0, 1, 0.0f, out);
    EXPECT_EQ(f.cursor.line_number, std::numeric_limits<std::uint32_t>::max());
    EXPECT_EQ(f.shown(out), (std::vector<std::string>{"4294967295"}));
    // The number's layout is made once and reused.
    emit_line_numbers(f.ctx, f.cursor, lines_of(1), 0, 1, 0.0f, out);
    EXPECT_EQ(f.ctx.line_numbers->layouts.size(), 1u);
}

}  // namespace
}  // namespace quiltavel::layout::line_numbers_test
