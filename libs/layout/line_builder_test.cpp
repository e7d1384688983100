// The line builder and the line finishing steps over hand-made clusters:
// every cluster is 10 pt wide unless a test says otherwise, in a style of
// ascent 8 and descent 2 without a face.

#include "layout/line_builder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "doc/document.hpp"

namespace quiltavel::layout::line_builder_test {
namespace {

class LineBuilderTest : public ::testing::Test {
protected:
    LineBuilderTest() : doc_(doc::Document::create()) {
        ctx_.doc = &doc_;
        ctx_.width = 100.0f;
        StyleRun s;
        s.size = 10.0f;
        s.ascent = 8.0f;
        s.descent = 2.0f;
        l_.styles.push_back(s);
    }

    // One cluster per byte: ' ' a space, '\t' a tab, '\n' a line break, '|'
    // a glyph-less text cluster (the tail of a ligature), anything else text.
    // Spaces and tabs allow a break after them.
    void text(std::string_view s) {
        for (const char ch : s) {
            Cluster c;
            c.start = l_.text_len;
            c.end = ++l_.text_len;
            c.adv = ch == '\t' || ch == '\n' ? 0.0f : 10.0f;
            c.kind = ch == ' '    ? ClusterKind::Space
                     : ch == '\t' ? ClusterKind::Tab
                     : ch == '\n' ? ClusterKind::LineBreak
                                  : ClusterKind::Text;
            c.g0 = static_cast<std::uint32_t>(l_.glyphs.size());
            if (ch != '|' && ch != ' ' && ch != '\t' && ch != '\n') {
                l_.glyphs.push_back(Glyph{1, 0.0f, 0.0f});
            }
            c.g1 = static_cast<std::uint32_t>(l_.glyphs.size());
            c.break_after = ch == ' ' || ch == '\t';
            l_.clusters.push_back(c);
        }
    }
    void build(std::uint32_t mark_style = 0) { build_lines(l_, ctx_, mark_style, nullptr); }
    std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges() const {
        std::vector<std::pair<std::uint64_t, std::uint64_t>> out;
        for (const Line& line : l_.lines) out.emplace_back(line.c0, line.c1);
        return out;
    }

    doc::Document doc_;
    ParaContext ctx_;
    ParaLayout l_;
};

using Ranges = std::vector<std::pair<std::uint64_t, std::uint64_t>>;

TEST_F(LineBuilderTest, NoClustersGiveOneEmptyLineWithMarkMetrics) {
    build();
    ASSERT_EQ(l_.lines.size(), 1u);
    const Line& line = l_.lines[0];
    EXPECT_EQ(line.end, LineEnd::Para);
    EXPECT_EQ(line.c0, 0u);
    EXPECT_EQ(line.c1, 0u);
    EXPECT_FLOAT_EQ(line.height, 10.0f);
    EXPECT_FLOAT_EQ(line.baseline, 8.0f);
    EXPECT_FLOAT_EQ(l_.height, 10.0f);
}

TEST_F(LineBuilderTest, WrapsAfterTheLastSpaceThatFits) {
    text("aaaa bbbb cccc");
    build();
    EXPECT_EQ(ranges(), (Ranges{{0, 10}, {10, 14}}));
    EXPECT_EQ(l_.lines[0].end, LineEnd::Wrap);
    EXPECT_EQ(l_.lines[1].end, LineEnd::Para);
    EXPECT_EQ(l_.lines[0].xs.size(), 11u);
    EXPECT_FLOAT_EQ(l_.lines[0].xs.back(), 100.0f);
    EXPECT_FLOAT_EQ(l_.lines[1].top, 10.0f);
    EXPECT_FLOAT_EQ(l_.height, 20.0f);
    EXPECT_EQ(l_.lines[1].start, 10u);
    EXPECT_EQ(l_.lines[1].stop, 14u);
}

TEST_F(LineBuilderTest, TrailingSpacesNeverWrap) {
    text("aaaa                 b");
    build();
    EXPECT_EQ(ranges(), (Ranges{{0, 21}, {21, 22}}));
}

TEST_F(LineBuilderTest, LongWordBreaksBeforeTheOverflowingCluster) {
    text("aaaaaaaaaaaaaaa");
    build();
    EXPECT_EQ(ranges(), (Ranges{{0, 10}, {10, 15}}));
}

TEST_F(LineBuilderTest, LongWordIsNeverSplitInsideALigature) {
    text("aaaaaaaaaa||bb");  // clusters 9..11 share one glyph
    build();
    EXPECT_EQ(ranges(), (Ranges{{0, 9}, {9, 14}}));
}

TEST_F(LineBuilderTest, ALineTakesAtLeastOneClusterEvenIfItOverflows) {
    text("ab");
    l_.clusters[0].adv = 500.0f;
    build();
    EXPECT_EQ(ranges(), (Ranges{{0, 1}, {1, 2}}));
}

TEST_F(LineBuilderTest, RightTabNeverGetsANegativeWidth) {
    l_.rp.tabs = {doc::TabStop{30.0f, doc::TabAlign::Right, doc::TabLeader::Dot}};
    text("a\tbbbbb");
    build();
    ASSERT_EQ(l_.lines.size(), 1u);
    EXPECT_FLOAT_EQ(l_.clusters[1].adv, 0.0f);
    ASSERT_EQ(l_.lines[0].leaders.size(), 1u);
    EXPECT_EQ(l_.lines[0].leaders[0].cluster, 1u);
}

TEST_F(LineBuilderTest, RightTabAlignsTheTextEndAtItsStop) {
    l_.rp.tabs = {doc::TabStop{80.0f, doc::TabAlign::Right, doc::TabLeader::None}};
    text("a\tbb");
    build();
    EXPECT_FLOAT_EQ(l_.clusters[1].adv, 50.0f);
    EXPECT_FLOAT_EQ(l_.lines[0].xs.back(), 80.0f);
}

TEST_F(LineBuilderTest, TabBeyondTheMarginPushesTheNextTextDown) {
    text("aaaaaaaaa\tb");  // the tab starts at 90; the next default stop is 108
    build();
    EXPECT_FLOAT_EQ(l_.clusters[9].adv, 0.0f);
    EXPECT_EQ(ranges(), (Ranges{{0, 10}, {10, 11}}));
}

TEST_F(LineBuilderTest, HyphenationZonePrefersTheWordBreak) {
    text("aaaaaaaa bbbbbbbbbbb");
    l_.hyph_after = {9};  // a point after the first b, at x 100
    l_.clusters[9].break_after = true;
    build();
    EXPECT_EQ(l_.lines[0].c1, 9u) << "gap of 10 is inside the zone of 18";
    EXPECT_FALSE(l_.lines[0].hyphen.has_value());

    doc_.settings.hyphenation_zone = 5.0f;
    l_.lines.clear();
    build();
    EXPECT_EQ(l_.lines[0].c1, 10u);
    EXPECT_TRUE(l_.lines[0].hyphen.has_value());
}

TEST_F(LineBuilderTest, ConsecutiveHyphenLimitSkipsAThirdHyphen) {
    text(std::string(50, 'a'));
    for (std::uint32_t i = 0; i < 50; ++i) {
        l_.hyph_after.push_back(i);
        l_.clusters[i].break_after = true;
    }
    doc_.settings.consecutive_hyphen_limit = 2;
    build();
    ASSERT_GE(l_.lines.size(), 4u);
    EXPECT_TRUE(l_.lines[0].hyphen.has_value());
    EXPECT_TRUE(l_.lines[1].hyphen.has_value());
    EXPECT_FALSE(l_.lines[2].hyphen.has_value());
    EXPECT_TRUE(l_.lines[3].hyphen.has_value());
}

TEST_F(LineBuilderTest, ForcedBreakAtTheEndAddsTheMarkLine) {
    text("ab\n");
    build(99);  // the mark has no style run: ascent 10, descent 3
    ASSERT_EQ(l_.lines.size(), 2u);
    EXPECT_EQ(l_.lines[0].end, LineEnd::LineBreak);
    const Line& mark = l_.lines[1];
    EXPECT_EQ(mark.end, LineEnd::Para);
    EXPECT_EQ(mark.c0, 3u);
    EXPECT_EQ(mark.c1, 3u);
    EXPECT_EQ(mark.start, 3u);
    EXPECT_FLOAT_EQ(mark.height, 13.0f);
    EXPECT_FLOAT_EQ(mark.text_asc, 10.0f);
    EXPECT_FLOAT_EQ(mark.top, l_.lines[0].height);
    EXPECT_FLOAT_EQ(l_.height, l_.lines[0].height + 13.0f);
}

TEST_F(LineBuilderTest, TallPictureEnlargesAtLeastButNotExactly) {
    text("a");
    Cluster pic;
    pic.start = 1;
    pic.end = 4;
    pic.kind = ClusterKind::Object;
    pic.adv = 20.0f;
    pic.obj_h = 50.0f;
    l_.clusters.push_back(pic);
    l_.text_len = 4;
    l_.rp.line_spacing = doc::LineSpacing{doc::LineSpacing::AtLeast{12.0f}};
    build();
    EXPECT_FLOAT_EQ(l_.lines[0].height, 52.0f);  // 50 above the baseline + descent 2
    EXPECT_FLOAT_EQ(l_.lines[0].text_asc, 50.0f);

    l_.rp.line_spacing = doc::LineSpacing{doc::LineSpacing::Exactly{12.0f}};
    build();
    EXPECT_FLOAT_EQ(l_.lines[0].height, 12.0f);
    EXPECT_FLOAT_EQ(l_.lines[0].baseline, 10.0f);
}

TEST_F(LineBuilderTest, JustifySpreadsSlackOverInnerSpacesOnly) {
    l_.rp.align = doc::Align::Justify;
    doc_.settings.compat_mode = 14;  // no compression
    text("aaa bbb ccc");
    build();
    ASSERT_EQ(ranges(), (Ranges{{0, 8}, {8, 11}}));
    const Line& first = l_.lines[0];
    // Content ends at 70; the one inner space takes the 30 of slack.
    EXPECT_FLOAT_EQ(first.xs[3], 30.0f);
    EXPECT_FLOAT_EQ(first.xs[4], 70.0f);
    EXPECT_FLOAT_EQ(first.xs[8], 110.0f);
    // The last line stays left aligned.
    EXPECT_FLOAT_EQ(l_.lines[1].xs[0], 0.0f);
}

TEST_F(LineBuilderTest, DistributeSpreadsSlackBetweenAllClustersOnTheLastLine) {
    l_.rp.align = doc::Align::Distribute;
    text("abcd");
    build();
    EXPECT_EQ(l_.lines[0].xs, (std::vector<float>{0, 30, 60, 90, 100}));
}

TEST_F(LineBuilderTest, RightAlignmentMovesTheLine) {
    l_.rp.align = doc::Align::Right;
    text("ab");
    build();
    EXPECT_EQ(l_.lines[0].xs, (std::vector<float>{80, 90, 100}));
}

TEST_F(LineBuilderTest, CompressionKeepsASlightlyLongLineAndShrinksItsSpaces) {
    l_.rp.align = doc::Align::Justify;
    ctx_.width = 89.0f;
    text("aaaa bbbb");  // 90 wide: 1 too long, within 20 % of the space
    build();
    ASSERT_EQ(l_.lines.size(), 1u);
    EXPECT_FLOAT_EQ(l_.lines[0].xs[5], 49.0f);
    EXPECT_FLOAT_EQ(l_.lines[0].xs.back(), 89.0f);

    doc_.settings.compat_mode = 14;
    build();
    EXPECT_EQ(l_.lines.size(), 2u);
}

TEST_F(LineBuilderTest, LeftToRightLevelsLeaveNoVisualOrder) {
    text("abcd");
    l_.bidi_levels = {0, 0, 0, 0};
    build();
    EXPECT_TRUE(l_.lines[0].vis.empty());
    EXPECT_EQ(l_.lines[0].xs, (std::vector<float>{0, 10, 20, 30, 40}));
}

TEST_F(LineBuilderTest, RightToLeftRunIsReorderedOnItsLine) {
    text("abcd");
    l_.bidi_levels = {0, 0, 1, 1};
    build();
    const Line& line = l_.lines[0];
    ASSERT_EQ(line.vis.size(), 4u);
    EXPECT_FLOAT_EQ(line.vis[2].x, 30.0f);
    EXPECT_FLOAT_EQ(line.vis[3].x, 20.0f);
    EXPECT_EQ(line.vis[3].level, 1);
    EXPECT_FLOAT_EQ(line.xs.back(), 20.0f) << "end of the logically last, right-to-left cluster";
}

TEST_F(LineBuilderTest, RightToLeftParagraphMirrorsItsLines) {
    l_.rp.bidi = true;
    l_.rp.indent_left = 10.0f;
    text("ab");
    l_.bidi_levels = {2, 2};
    build();
    const Line& line = l_.lines[0];
    EXPECT_TRUE(line.rtl);
    EXPECT_FLOAT_EQ(line.left, 0.0f);
    EXPECT_FLOAT_EQ(line.right, 90.0f);
    // Left-aligned in logical terms: the text ends at the mirrored indent.
    EXPECT_FLOAT_EQ(line.vis[1].x + line.vis[1].w, 90.0f);
}

TEST_F(LineBuilderTest, FloatInTheMiddleSplitsTheBandIntoTwoLines) {
    Exclusion e;
    e.top = 0.0f;
    e.bottom = 15.0f;
    e.left = 30.0f;
    e.right = 70.0f;
    ctx_.exclusions = {e};
    text("a a a a a a a a a a a a a a a");
    build();
    ASSERT_GE(l_.lines.size(), 3u);
    EXPECT_FLOAT_EQ(l_.lines[0].left, 0.0f);
    EXPECT_FLOAT_EQ(l_.lines[0].right, 30.0f);
    EXPECT_FALSE(l_.lines[0].beside);
    EXPECT_FLOAT_EQ(l_.lines[1].left, 70.0f);
    EXPECT_TRUE(l_.lines[1].beside);
    EXPECT_FLOAT_EQ(l_.lines[1].top, l_.lines[0].top);
    EXPECT_FLOAT_EQ(l_.lines[1].xs[0], 70.0f);
    // The next band is below the first and no longer narrowed after the float.
    EXPECT_FLOAT_EQ(l_.lines[2].top, 10.0f);
}

TEST_F(LineBuilderTest, WordTooWideBesideAFloatMovesBelowIt) {
    Exclusion e;
    e.bottom = 40.0f;
    e.left = 0.0f;
    e.right = 60.0f;
    ctx_.exclusions = {e};
    text("aaaaaaa");  // 70 wide: fits the column but not the 40 beside the float
    build();
    ASSERT_EQ(l_.lines.size(), 1u);
    EXPECT_FLOAT_EQ(l_.lines[0].top, 40.0f);
    EXPECT_EQ(l_.lines[0].c1, 7u);
}

TEST_F(LineBuilderTest, AtMost200001Lines) {
    text(std::string(200'010, 'a'));
    for (Cluster& c : l_.clusters) c.adv = 200.0f;
    build();
    EXPECT_EQ(l_.lines.size(), 200'001u);
}

}  // namespace
}  // namespace quiltavel::layout::line_builder_test
