#include "layout/auto_spacing.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quiltavel::layout::auto_spacing_test {
namespace {

StyleRun style_of_size(float size) {
    StyleRun style;
    style.size = size;
    return style;
}

Cluster cluster(std::uint64_t start, std::uint64_t end, float adv, std::uint32_t style,
                ClusterKind kind = ClusterKind::Text, std::uint32_t g0 = 0, std::uint32_t g1 = 0) {
    Cluster c;
    c.start = start;
    c.end = end;
    c.adv = adv;
    c.style = style;
    c.kind = kind;
    c.g0 = g0;
    c.g1 = g1;
    return c;
}

doc::ResolvedPara spacing(bool de, bool dn) {
    doc::ResolvedPara rp;
    rp.auto_space_de = de;
    rp.auto_space_dn = dn;
    return rp;
}

const std::string kHan = "\xE6\xBC\xA2";  // U+6F22

// Catches spacing based on the wrong cluster's size, added to the wrong
// cluster, stopped by a zero-width marker, or not stopped by a space.
TEST(EastAsianAutoSpace, AddsAQuarterOfTheSize) {
    const std::vector<StyleRun> styles = {style_of_size(10.5F), style_of_size(20.0F)};
    {
        SCOPED_TRACE("ideograph then Latin letter");
        const std::string text = kHan + "a";
        std::vector<Cluster> clusters = {cluster(0, 3, 10.5F, 0), cluster(3, 4, 5.0F, 1)};
        const auto spaces = east_asian_auto_space(text, spacing(true, false), clusters, styles, {});
        ASSERT_EQ(spaces.size(), 1u);
        EXPECT_EQ(spaces[0].first, 0u);
        EXPECT_FLOAT_EQ(spaces[0].second, 2.625F);
        EXPECT_FLOAT_EQ(clusters[0].adv, 13.125F);
        EXPECT_FLOAT_EQ(clusters[1].adv, 5.0F);
    }
    {
        SCOPED_TRACE("Latin letter, bookmark marker, ideograph of another size");
        const std::string text = "a\xEF\xBF\xBC" + kHan;
        std::vector<Cluster> clusters = {cluster(0, 1, 5.0F, 0), cluster(1, 4, 0.0F, 0, ClusterKind::Marker),
                                         cluster(4, 7, 20.0F, 1)};
        const auto spaces = east_asian_auto_space(text, spacing(true, false), clusters, styles, {});
        ASSERT_EQ(spaces.size(), 1u);
        EXPECT_EQ(spaces[0].first, 0u);
        EXPECT_FLOAT_EQ(spaces[0].second, 5.0F);
        EXPECT_FLOAT_EQ(clusters[0].adv, 10.0F);
    }
    {
        SCOPED_TRACE("a space cluster between stops it");
        const std::string text = kHan + " a";
        std::vector<Cluster> clusters = {cluster(0, 3, 10.5F, 0), cluster(3, 4, 3.0F, 0, ClusterKind::Space),
                                         cluster(4, 5, 5.0F, 0)};
        EXPECT_TRUE(east_asian_auto_space(text, spacing(true, true), clusters, styles, {}).empty());
    }
}

// Catches digits spaced under the letter flag, letters under the digit flag,
// and shown texts (field results) ignored.
TEST(EastAsianAutoSpace, DigitsLettersAndShownTexts) {
    const std::vector<StyleRun> styles = {style_of_size(12.0F)};
    const std::string text = kHan + "1";
    std::vector<Cluster> clusters = {cluster(0, 3, 12.0F, 0), cluster(3, 4, 6.0F, 0)};
    EXPECT_TRUE(east_asian_auto_space(text, spacing(true, false), clusters, styles, {}).empty());
    EXPECT_EQ(east_asian_auto_space(text, spacing(false, true), clusters, styles, {}).size(), 1u);

    const std::string with_field = kHan + "\xEF\xBF\xBC";
    std::vector<Cluster> field_clusters = {cluster(0, 3, 12.0F, 0), cluster(3, 6, 6.0F, 0)};
    const std::vector<ShownText> shown = {ShownText{"Z", 1, {}}};
    const auto spaces = east_asian_auto_space(with_field, spacing(true, false), field_clusters, styles, shown);
    ASSERT_EQ(spaces.size(), 1u);
    EXPECT_FLOAT_EQ(spaces[0].second, 3.0F);
    EXPECT_TRUE(east_asian_auto_space(with_field, spacing(false, false), field_clusters, styles, shown).empty());
}

// Catches cells counted from the advance for wide characters, Latin text
// snapped without snap_chars, spaces snapped, and glyphs not re-centred.
TEST(SnapToCharGrid, WholeCells) {
    const std::vector<StyleRun> styles = {style_of_size(21.0F), style_of_size(10.5F)};
    const std::string text = kHan + "a ";
    CharGrid grid{true, 10.5F, 10.5F, false};
    doc::ResolvedPara rp;
    rp.snap_to_grid = true;
    auto make = [] {
        return std::vector<Cluster>{cluster(0, 3, 20.0F, 0, ClusterKind::Text, 0, 1),
                                    cluster(3, 4, 12.0F, 1, ClusterKind::Text, 1, 2),
                                    cluster(4, 5, 3.0F, 1, ClusterKind::Space, 2, 2)};
    };
    std::vector<Cluster> clusters = make();
    std::vector<Glyph> glyphs = {{1, 0.0F, 0.0F}, {2, 0.0F, 0.0F}};
    EXPECT_TRUE(snap_to_char_grid(text, rp, grid, clusters, glyphs, styles));
    EXPECT_FLOAT_EQ(clusters[0].adv, 21.0F);
    EXPECT_FLOAT_EQ(glyphs[0].dx, 0.5F);
    EXPECT_FLOAT_EQ(clusters[1].adv, 12.0F);
    EXPECT_FLOAT_EQ(clusters[2].adv, 3.0F);

    grid.snap_chars = true;
    clusters = make();
    glyphs = {{1, 0.0F, 0.0F}, {2, 0.0F, 0.0F}};
    EXPECT_TRUE(snap_to_char_grid(text, rp, grid, clusters, glyphs, styles));
    EXPECT_FLOAT_EQ(clusters[1].adv, 21.0F);
    EXPECT_FLOAT_EQ(glyphs[1].dx, 4.5F);
    EXPECT_FLOAT_EQ(clusters[2].adv, 3.0F);

    rp.snap_to_grid = false;
    clusters = make();
    EXPECT_FALSE(snap_to_char_grid(text, rp, grid, clusters, glyphs, styles));
    EXPECT_EQ(clusters, make());
    rp.snap_to_grid = true;
    grid.chars = false;
    EXPECT_FALSE(snap_to_char_grid(text, rp, grid, clusters, glyphs, styles));
}

// Catches an advance that exactly fills whole cells being pushed to one more cell.
TEST(SnapToCharGrid, ExactFitKeepsItsCells) {
    const std::vector<StyleRun> styles = {style_of_size(10.5F)};
    doc::ResolvedPara rp;
    rp.snap_to_grid = true;
    const CharGrid grid{true, 10.0F, 10.5F, true};
    std::vector<Cluster> clusters = {cluster(0, 2, 20.05F, 0)};
    std::vector<Glyph> glyphs;
    snap_to_char_grid("ab", rp, grid, clusters, glyphs, styles);
    EXPECT_FLOAT_EQ(clusters[0].adv, 20.0F);
    clusters = {cluster(0, 2, 20.2F, 0)};
    snap_to_char_grid("ab", rp, grid, clusters, glyphs, styles);
    EXPECT_FLOAT_EQ(clusters[0].adv, 30.0F);
}

}  // namespace
}  // namespace quiltavel::layout::auto_spacing_test
