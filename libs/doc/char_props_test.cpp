#include "doc/char_props.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace quiltavel::doc::char_props_test {
namespace {

CharProps with_change(std::uint32_t rev, CharProps old) {
    CharProps p;
    p.fmt_change = PropChange<CharProps>{rev, std::move(old)};
    return p;
}

TEST(CharPropsOverlay, PresentFieldsReplaceAbsentFieldsKeep) {
    CharProps target;
    target.bold = true;
    target.font = "Carlito";
    target.underline = Underline::Double;
    target.size = 11.0f;

    CharProps source;
    source.bold = false;  // a present false turns inherited bold off
    source.underline = Underline::None;
    source.font = "Caladea";

    target.overlay(source);
    EXPECT_EQ(target.bold, false);
    EXPECT_EQ(target.underline, Underline::None);
    EXPECT_EQ(target.font, "Caladea");
    EXPECT_EQ(target.size, 11.0f);

    CharProps keep;
    keep.bold = true;
    keep.overlay(CharProps{});
    EXPECT_EQ(keep.bold, true);
}

// Nested records are replaced whole, never merged field by field.
TEST(CharPropsOverlay, NestedRecordsReplaceWhole) {
    CharProps target;
    target.border = Border{BorderStyle::Single, 1.0f, Rgb{1, 2, 3}, 4.0f};
    EastAsianLayout combined;
    combined.combine = true;
    target.east_asian_layout = combined;

    CharProps source;
    source.border = Border{BorderStyle::Double, 2.0f, std::nullopt, 0.0f};
    EastAsianLayout vertical;
    vertical.vert = true;
    source.east_asian_layout = vertical;

    target.overlay(source);
    EXPECT_EQ(target.border, (Border{BorderStyle::Double, 2.0f, std::nullopt, 0.0f}));
    ASSERT_TRUE(target.east_asian_layout);
    EXPECT_EQ(target.east_asian_layout->vert, true);
    EXPECT_FALSE(target.east_asian_layout->combine);
}

TEST(CharPropsOverlay, TextEffectsMergePartByPart) {
    const Glow glow{Rgb{9, 9, 9}, 5.0f, 40.0f};
    const TextFill fill{TextFill::Solid{Rgb{1, 1, 1}, 0.0f}};

    CharProps source;
    source.text_effects.emplace();
    source.text_effects->glow = glow;

    CharProps with_fill;
    with_fill.text_effects.emplace();
    with_fill.text_effects->fill = fill;
    with_fill.overlay(source);
    ASSERT_TRUE(with_fill.text_effects);
    EXPECT_EQ(with_fill.text_effects->fill, fill);
    EXPECT_EQ(with_fill.text_effects->glow, glow);

    CharProps plain;
    plain.overlay(source);
    ASSERT_TRUE(plain.text_effects);
    EXPECT_FALSE(plain.text_effects->fill);
    EXPECT_EQ(plain.text_effects->glow, glow);
}

TEST(CharPropsOverlay, ChangeRecordIsCopiedDeep) {
    CharProps old;
    old.italic = true;
    CharProps source = with_change(7, old);
    CharProps target = with_change(1, CharProps{});
    target.overlay(source);
    ASSERT_TRUE(target.fmt_change);
    EXPECT_EQ(target.fmt_change->rev, 7u);
    source.fmt_change->old.italic = false;
    EXPECT_EQ(target.fmt_change->old.italic, true);
}

TEST(CharPropsWithoutHyperlink, StyleDroppedOnlyWithLink) {
    CharProps styled;
    styled.style = "Hyperlink";
    EXPECT_EQ(styled.without_hyperlink().style, "Hyperlink");

    CharProps linked;
    linked.style = "Hyperlink";
    linked.link = "https://example.org";
    CharProps cleared = linked.without_hyperlink();
    EXPECT_FALSE(cleared.link);
    EXPECT_FALSE(cleared.style);

    linked.style = "hyperlink";
    cleared = linked.without_hyperlink();
    EXPECT_FALSE(cleared.link);
    EXPECT_EQ(cleared.style, "hyperlink");
}

TEST(CharPropsWithoutMatching, KeepsUncomparedFieldsAndNaN) {
    CharProps record;
    record.bold = true;
    record.font = "Carlito";
    record.font_ea = "MS Mincho";
    record.ligatures = Ligatures{true, false, false, false};
    record.text_effects.emplace();
    record.fmt_change = PropChange<CharProps>{3, CharProps{}};
    record.size = std::nanf("");

    CharProps result = record.without_matching(record);
    EXPECT_FALSE(result.bold);
    EXPECT_FALSE(result.font);
    EXPECT_FALSE(result.ligatures);
    EXPECT_EQ(result.font_ea, "MS Mincho");
    EXPECT_TRUE(result.text_effects);
    EXPECT_TRUE(result.fmt_change);
    ASSERT_TRUE(result.size);  // NaN never equals, so it stays
    EXPECT_TRUE(std::isnan(*result.size));

    CharProps base;
    base.bold = false;
    CharProps differing = record.without_matching(base);
    EXPECT_EQ(differing.bold, true);
    EXPECT_EQ(differing.font, "Carlito");
}

TEST(CharPropsResetKeepingLinks, KeepsOnlyLinksSymbolsAndRevisions) {
    EXPECT_TRUE(CharProps{}.reset_keeping_links().is_empty());
    CharProps bold;
    bold.bold = true;
    EXPECT_TRUE(bold.reset_keeping_links().is_empty());

    CharProps full;
    full.bold = true;
    full.sym_font = "Symbol";
    full.link = "#top";
    full.ins = 4;
    full.del = 5;
    full.fmt_change = PropChange<CharProps>{6, bold};
    CharProps reset = full.reset_keeping_links();
    CharProps expected;
    expected.sym_font = "Symbol";
    expected.link = "#top";
    expected.ins = 4;
    expected.del = 5;
    expected.fmt_change = PropChange<CharProps>{6, bold};
    EXPECT_EQ(reset, expected);
}

TEST(CharPropsIsEmpty, CountsChangeRecordsEmptyEffectsAndFalseFlags) {
    EXPECT_TRUE(CharProps{}.is_empty());
    EXPECT_FALSE(with_change(1, CharProps{}).is_empty());

    CharProps effects;
    effects.text_effects.emplace();
    EXPECT_FALSE(effects.is_empty());

    CharProps false_flag;
    false_flag.hidden = false;
    EXPECT_FALSE(false_flag.is_empty());

    CharProps empty_string;
    empty_string.lang = "";
    EXPECT_FALSE(empty_string.is_empty());

    CharProps revisions = with_change(2, CharProps{});
    revisions.link = "x";
    revisions.ins = 1;
    revisions.del = 2;
    EXPECT_TRUE(revisions.clone_without_revisions().is_empty());
}

TEST(CharPropsEquality, ComparesPresenceValuesAndChains) {
    CharProps a;
    a.size = 12.0f;
    CharProps b = a;
    EXPECT_EQ(a, b);
    b.size = std::nanf("");
    a.size = std::nanf("");
    EXPECT_NE(a, b);

    CharProps deep_a = with_change(1, with_change(2, CharProps{}));
    CharProps deep_b = deep_a;
    EXPECT_EQ(deep_a, deep_b);
    deep_b.fmt_change->old.fmt_change->rev = 3;
    EXPECT_NE(deep_a, deep_b);
    EXPECT_EQ(deep_a.fmt_change->old.fmt_change->rev, 2u);  // the copy was deep
}

TEST(CharPropsWithoutSymFont, DropsOnlySymbolFont) {
    CharProps p;
    p.sym_font = "Wingdings";
    p.font = "Carlito";
    CharProps q = p.without_sym_font();
    EXPECT_FALSE(q.sym_font);
    EXPECT_EQ(q.font, "Carlito");
}

}  // namespace
}  // namespace quiltavel::doc::char_props_test
