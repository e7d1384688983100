// Caret, hit-test and selection queries over hand-made lines.

#include <gtest/gtest.h>

#include "layout/para_layout.hpp"

namespace quiltavel::layout::line_queries_test {
namespace {

Cluster cl(std::uint64_t start, std::uint64_t end, ClusterKind kind = ClusterKind::Text) {
    Cluster c;
    c.start = start;
    c.end = end;
    c.kind = kind;
    return c;
}

// "abc" on one line without visual order, clusters at x 0, 10, 20, ending at 30.
ParaLayout plain_line() {
    ParaLayout l;
    l.text_len = 3;
    l.clusters = {cl(0, 1), cl(1, 2), cl(2, 3)};
    Line line;
    line.c0 = 0;
    line.c1 = 3;
    line.start = 0;
    line.stop = 3;
    line.xs = {0, 10, 20, 30};
    line.end = LineEnd::Para;
    l.lines = {line};
    return l;
}

// Left-to-right "ab" followed by right-to-left "CD" (levels 0 0 1 1).
ParaLayout mixed_line() {
    ParaLayout l = plain_line();
    l.text_len = 4;
    l.clusters.push_back(cl(3, 4));
    Line& line = l.lines[0];
    line.c1 = 4;
    line.stop = 4;
    line.vis = {{0, 10, 0}, {10, 10, 0}, {30, 10, 1}, {20, 10, 1}};
    line.xs = {0, 10, 30, 20, 20};
    return l;
}

TEST(LineQueries, CaretOnAPlainLine) {
    const ParaLayout l = plain_line();
    EXPECT_EQ(l.caret_x(0, 0), 0.0f);
    EXPECT_EQ(l.caret_x(0, 2), 20.0f);
    EXPECT_EQ(l.caret_x(0, 3), 30.0f);
    EXPECT_FALSE(l.caret_x(1, 0).has_value());
}

TEST(LineQueries, CaretInsideAMultiByteClusterTakesItsLeadingEdge) {
    ParaLayout l = plain_line();
    l.clusters = {cl(0, 1), cl(1, 4), cl(4, 5)};  // a two-character ligature in the middle
    l.text_len = 5;
    l.lines[0].stop = 5;
    EXPECT_EQ(l.caret_x(0, 2), 10.0f);
    EXPECT_EQ(l.caret_x(0, 3), 10.0f);
    ParaLayout m = mixed_line();
    m.clusters[2] = cl(2, 3);
    m.clusters[3] = cl(3, 6);
    EXPECT_EQ(m.caret_x(0, 5), 30.0f) << "leading (right) edge of the right-to-left cluster";
}

TEST(LineQueries, CaretAtDirectionBoundaries) {
    const ParaLayout l = mixed_line();
    // Between b (level 0) and C (level 1): C's leading (right) edge.
    EXPECT_EQ(l.caret_x(0, 2), 40.0f);
    // Inside the right-to-left run, between C and D: D's leading edge.
    EXPECT_EQ(l.caret_x(0, 3), 30.0f);
}

TEST(LineQueries, CaretAfterAHyphenatedLineEnd) {
    ParaLayout l = mixed_line();
    l.lines[0].hyphen = LineHyphen{0, 1, 4.0f};
    EXPECT_EQ(l.caret_x(0, 4), 16.0f);
    l.lines[0].vis[3].level = 0;
    EXPECT_EQ(l.caret_x(0, 4), 34.0f);
}

TEST(LineQueries, CaretStopsFollowTheLineEnd) {
    ParaLayout l = plain_line();
    EXPECT_EQ(l.caret_stops(0), (std::vector<std::uint64_t>{0, 1, 2, 3}));
    // A wrapped line that is not the last has no stop at its end.
    l.lines[0].end = LineEnd::Wrap;
    l.lines.push_back(Line{});
    l.lines[1].c0 = l.lines[1].c1 = 3;
    l.lines[1].start = l.lines[1].stop = 3;
    EXPECT_EQ(l.caret_stops(0), (std::vector<std::uint64_t>{0, 1, 2}));
    EXPECT_EQ(l.caret_stops(1), (std::vector<std::uint64_t>{3}));
    // A line ending in a line break has no stop after the break.
    ParaLayout b = plain_line();
    b.clusters[2].kind = ClusterKind::LineBreak;
    b.lines[0].end = LineEnd::LineBreak;
    EXPECT_EQ(b.caret_stops(0), (std::vector<std::uint64_t>{0, 1, 2}));
    EXPECT_TRUE(b.caret_stops(5).empty());
}

TEST(LineQueries, OffsetAtX) {
    const ParaLayout l = plain_line();
    EXPECT_EQ(l.offset_at_x(0, -50), 0u);
    EXPECT_EQ(l.offset_at_x(0, 500), 3u);
    EXPECT_EQ(l.offset_at_x(0, 15), 1u) << "a tie keeps the earlier stop";
    EXPECT_EQ(l.offset_at_x(0, 16), 2u);
    EXPECT_EQ(l.offset_at_x(7, 0), 3u);
    const ParaLayout m = mixed_line();
    EXPECT_EQ(m.offset_at_x(0, 39), 2u);
    EXPECT_EQ(m.offset_at_x(0, 21), 4u);
}

TEST(LineQueries, SelectionSpans) {
    const ParaLayout l = plain_line();
    EXPECT_EQ(l.selection_spans(0, 1, 3), (std::vector<XSpan>{{10, 30}}));
    const ParaLayout m = mixed_line();
    // b and C are apart on screen: two spans sorted by x.
    EXPECT_EQ(m.selection_spans(0, 1, 3), (std::vector<XSpan>{{10, 20}, {30, 40}}));
    // a, b and D touch: one merged span, then C.
    EXPECT_EQ(m.selection_spans(0, 0, 4), (std::vector<XSpan>{{0, 40}}));
    EXPECT_TRUE(m.selection_spans(0, 9, 12).empty());
}

}  // namespace
}  // namespace quiltavel::layout::line_queries_test
