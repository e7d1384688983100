// Upright glyphs of vertical text: ideographs counter-rotated one by one,
// Latin letters left on their side.

#include "layout/drawing/upright_glyphs.hpp"

#include <gtest/gtest.h>

namespace quiltavel::layout::upright_glyphs_test {
namespace {

// A run of one glyph per character of `text`, 10 points apart, size 10.
DrawItem::Glyphs run_of(const std::string& text, const std::vector<std::size_t>& char_starts) {
    DrawItem::Glyphs run;
    run.text = text;
    run.size = 10.0f;
    for (std::size_t i = 0; i < char_starts.size(); ++i) {
        const std::size_t end = i + 1 < char_starts.size() ? char_starts[i + 1] : text.size();
        run.glyphs.push_back(PlacedGlyph{static_cast<std::uint32_t>(i + 1), 10.0f * static_cast<float>(i), 50.0f});
        run.glyph_text.emplace_back(char_starts[i], end);
    }
    return run;
}

TEST(UprightVerticalGlyphs, IdeographsStandUpLatinStaysSideways) {
    // "AB漢字CD": the ideographs take three bytes each.
    DrawList items;
    items.emplace_back(run_of("AB\u6F22\u5B57CD", {0, 1, 2, 5, 8, 9}));
    const DrawList out = upright_vertical_glyphs(items);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(std::get<DrawItem::Glyphs>(out[0].value).text, "AB");
    const auto& first = std::get<DrawItem::Rotated>(out[1].value);
    EXPECT_EQ(first.spin.deg, 270.0f);
    EXPECT_FLOAT_EQ(first.center.x, 25.0f);
    EXPECT_NEAR(first.center.y, 50.0f - 0.38f * 10.0f, 1e-4);
    const auto& inner = std::get<DrawItem::Glyphs>(first.items.at(0).value);
    EXPECT_EQ(inner.text, "\u6F22");
    EXPECT_EQ(inner.glyph_text, (std::vector<std::pair<std::uint64_t, std::uint64_t>>{{0, 3}}));
    EXPECT_TRUE(out[2].is<DrawItem::Rotated>());
    EXPECT_EQ(std::get<DrawItem::Glyphs>(out[3].value).text, "CD");
}

TEST(UprightVerticalGlyphs, FullStopMovesAndLastGlyphTurnsAboutItsSize) {
    DrawList items;
    items.emplace_back(run_of("\u3002", {0}));
    const DrawList out = upright_vertical_glyphs(items);
    ASSERT_EQ(out.size(), 1u);
    const auto& turned = std::get<DrawItem::Rotated>(out[0].value);
    EXPECT_FLOAT_EQ(turned.center.x, 5.0f);
    EXPECT_NEAR(turned.center.y, 50.0f - 0.38f * 10.0f, 1e-4);
    const auto& glyph = std::get<DrawItem::Glyphs>(turned.items.at(0).value).glyphs.at(0);
    EXPECT_FLOAT_EQ(glyph.x, 5.5f);
    EXPECT_FLOAT_EQ(glyph.y, 44.5f);
}

TEST(UprightVerticalGlyphs, UnchangedRuns) {
    DrawList items;
    items.emplace_back(run_of("Latin", {0, 1, 2, 3, 4}));
    DrawItem::Glyphs mismatched = run_of("\u6F22\u5B57", {0, 3});
    mismatched.glyph_text.pop_back();
    items.emplace_back(mismatched);
    items.emplace_back(DrawItem::Label{});
    const DrawList out = upright_vertical_glyphs(items);
    EXPECT_EQ(out, items);
    // A full-width parenthesis stays sideways; a supplementary ideograph stands up.
    EXPECT_FALSE(is_upright_in_vertical(run_of("\uFF08", {0}), 0));
    EXPECT_TRUE(is_upright_in_vertical(run_of("\U00020000", {0}), 0));
    EXPECT_FALSE(is_upright_in_vertical(run_of("\u6F22", {0}), 1));
}

}  // namespace
}  // namespace quiltavel::layout::upright_glyphs_test
