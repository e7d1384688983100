#include "layout/table/cell_style.hpp"

#include <gtest/gtest.h>

namespace quiltavel::layout::cell_style_test {
namespace {

doc::ResolvedTableStyle style_with_regions() {
    doc::ResolvedTableStyle style;
    style.para.align = doc::Align::Right;
    style.para.keep_next = true;
    style.chr.italic = true;
    style.parts.header_chr.bold = true;
    style.parts.first_col_chr.bold = false;
    style.parts.first_col_chr.size = 9.0f;
    doc::PartFormat header_align;
    header_align.align = doc::Align::Center;
    style.parts.regions[doc::TableRegion::FirstRow] = header_align;
    return style;
}

TEST(TableStyleCellProps, EmptyMaskGivesStyleParagraphOnly) {
    const auto [para, chr] = table_style_cell_props(style_with_regions(), 0);
    EXPECT_EQ(para.align, doc::Align::Right);
    EXPECT_EQ(para.keep_next, true);
    EXPECT_TRUE(chr.is_empty());
}

TEST(TableStyleCellProps, WholeTableBringsStyleCharacters) {
    const auto [para, chr] = table_style_cell_props(style_with_regions(), 1u);
    EXPECT_EQ(chr.italic, true);
    EXPECT_FALSE(chr.bold.has_value());
}

TEST(TableStyleCellProps, FirstRowWinsOverFirstColumn) {
    const std::uint32_t mask = 1u | (1u << 5) | (1u << 7);
    const auto [para, chr] = table_style_cell_props(style_with_regions(), mask);
    EXPECT_EQ(chr.bold, true);
    EXPECT_EQ(chr.size, 9.0f);
    EXPECT_EQ(chr.italic, true);
    EXPECT_EQ(para.align, doc::Align::Center);
}

TEST(TableStyleCellProps, BitsAboveTwelveIgnored) {
    const auto style = style_with_regions();
    EXPECT_EQ(table_style_cell_props(style, 0xFFFFE000u).second, doc::CharProps{});
    EXPECT_EQ(table_style_cell_props(style, 0xFFFFE000u).first, style.para);
}

}  // namespace
}  // namespace quiltavel::layout::cell_style_test
