#include "doc/section_props.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quiltavel::doc::section_props_test {
namespace {

using Cols = std::vector<std::pair<float, float>>;

// US Letter with 72-point margins: 468 x 648 points of text.
SectionProps letter() {
    SectionProps s;
    s.page_w = 612.0f;
    s.page_h = 792.0f;
    s.margin_top = s.margin_bottom = s.margin_left = s.margin_right = 72.0f;
    s.columns.count = 1;
    s.columns.space = 36.0f;
    return s;
}

TEST(SectionColumns, EqualColumnsAndMirroring) {
    SectionProps s = letter();
    s.columns.count = 2;
    EXPECT_EQ(section_columns(s), (Cols{{0.0f, 216.0f}, {252.0f, 216.0f}}));
    s.rtl = true;
    EXPECT_EQ(section_columns(s), (Cols{{252.0f, 216.0f}, {0.0f, 216.0f}}));
}

TEST(SectionColumns, CountIsClampedAndWidthHasAMinimum) {
    SectionProps s = letter();
    s.columns.count = 0;
    EXPECT_EQ(section_columns(s), (Cols{{0.0f, 468.0f}}));

    s.columns.count = 100;
    Cols many = section_columns(s);
    ASSERT_EQ(many.size(), 45u);
    // 44 gaps of 36 points leave no room: every column still gets 18 points.
    for (const auto& [x, w] : many) EXPECT_EQ(w, 18.0f);
    EXPECT_EQ(many[1].first, 54.0f);
}

TEST(SectionColumns, ExplicitWidthsFollowDeclaredWidths) {
    SectionProps s = letter();
    s.columns.count = 2;
    s.columns.widths = {{10.0f, 5.0f}, {100.0f, 0.0f}};
    EXPECT_EQ(section_columns(s), (Cols{{0.0f, 18.0f}, {15.0f, 100.0f}}));

    s.columns.widths = {{10.0f, 5.0f}, {100.0f, 0.0f}, {50.0f, 0.0f}};
    EXPECT_EQ(section_columns(s), (Cols{{0.0f, 216.0f}, {252.0f, 216.0f}}));
}

TEST(SectionColumns, NegativeSpaceCountsAsZero) {
    SectionProps s = letter();
    s.columns.count = 2;
    s.columns.space = -20.0f;
    EXPECT_EQ(section_columns(s), (Cols{{0.0f, 234.0f}, {234.0f, 234.0f}}));
}

TEST(SectionGrid, LinesPerPage) {
    SectionProps s = letter();
    EXPECT_EQ(s.lines_per_page(), 36u);
    s.doc_grid = DocGrid{DocGridType::Lines, 15.6f, 0};
    EXPECT_EQ(s.lines_per_page(), 41u);
    s.doc_grid->line_pitch = std::numeric_limits<float>::infinity();
    EXPECT_EQ(s.lines_per_page(), 36u);
}

TEST(SectionGrid, CharsPerLine) {
    SectionProps s = letter();
    EXPECT_EQ(s.chars_per_line(10.5f), 44u);
    EXPECT_EQ(s.chars_per_line(std::nanf("")), 44u);
    s.doc_grid = DocGrid{DocGridType::Default, 18.0f, 4096};
    EXPECT_EQ(s.chars_per_line(10.5f), 40u);
    // A huge negative pitch is clamped to 1 point per character.
    s.doc_grid->char_space = std::numeric_limits<std::int32_t>::min();
    EXPECT_EQ(s.chars_per_line(10.5f), 468u);
}

TEST(SectionGrid, PageNarrowerThanMarginsStillHasText) {
    SectionProps s = letter();
    s.page_w = 100.0f;
    s.page_h = 100.0f;
    EXPECT_EQ(s.chars_per_line(12.0f), 1u);
    EXPECT_EQ(s.lines_per_page(), 1u);
    EXPECT_EQ(section_columns(s), (Cols{{0.0f, 18.0f}}));
}

TEST(SectionInheritHeaders, FillsOnlyUnsetReferences) {
    SectionProps target;
    target.headers.default_ = 1;
    target.footers.even = 9;
    SectionProps source;
    source.headers = HeaderSet{11, 12, 13};
    source.footers = HeaderSet{21, std::nullopt, 23};
    source.page_w = 500.0f;
    target.inherit_headers(source);
    EXPECT_EQ(target.headers, (HeaderSet{1, 12, 13}));
    EXPECT_EQ(target.footers, (HeaderSet{21, std::nullopt, 9}));
    EXPECT_EQ(target.page_w, 0.0f);
}

TEST(ParseDocGridType, ExactNames) {
    EXPECT_EQ(parse_doc_grid_type("linesAndChars"), DocGridType::LinesAndChars);
    EXPECT_EQ(parse_doc_grid_type("snapToChars"), DocGridType::SnapToChars);
    EXPECT_EQ(parse_doc_grid_type("default"), DocGridType::Default);
    EXPECT_EQ(parse_doc_grid_type("Lines"), std::nullopt);
}

TEST(SectionPropsCopy, ChangeChainIsDeep) {
    SectionProps older = letter();
    SectionProps s = letter();
    s.fmt_change = PropChange<SectionProps>{2, older};
    SectionProps copy = s;
    EXPECT_EQ(copy, s);
    copy.fmt_change->old.page_w = 1.0f;
    EXPECT_EQ(s.fmt_change->old.page_w, 612.0f);
    EXPECT_NE(copy, s);
}

}  // namespace
}  // namespace quiltavel::doc::section_props_test
