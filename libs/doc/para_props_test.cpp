#include "doc/para_props.hpp"

#include <gtest/gtest.h>

namespace quiltavel::doc::para_props_test {
namespace {

TEST(ParaPropsOverlay, EmptyTabListReplacesInheritedTabs) {
    ParaProps target;
    target.tabs = std::vector<TabStop>{{36.0f, TabAlign::Left, TabLeader::None},
                                       {72.0f, TabAlign::Decimal, TabLeader::Dot},
                                       {108.0f, TabAlign::Right, TabLeader::None}};
    ParaProps source;
    source.tabs = std::vector<TabStop>{};
    target.overlay(source);
    ASSERT_TRUE(target.tabs);
    EXPECT_TRUE(target.tabs->empty());
}

TEST(ParaPropsOverlay, BordersReplaceWhole) {
    const Border top{BorderStyle::Single, 1.0f, std::nullopt, 2.0f};
    const Border source_top{BorderStyle::Double, 3.0f, Rgb{1, 2, 3}, 0.0f};
    ParaProps target;
    target.borders = Borders{};
    target.borders->top = top;
    target.borders->bottom = top;
    ParaProps source;
    source.borders = Borders{};
    source.borders->top = source_top;
    target.overlay(source);
    ASSERT_TRUE(target.borders);
    EXPECT_EQ(target.borders->top, source_top);
    EXPECT_FALSE(target.borders->bottom);
}

TEST(ParaPropsOverlay, RevisionRecordsAreNeverLayered) {
    ParaProps source;
    source.fmt_change = PropChange<ParaProps>{4, ParaProps{}};
    source.num_change = NumChange{5, "1."};
    ParaProps target;
    target.align = Align::Center;
    const ParaProps before = target;
    target.overlay(source);
    EXPECT_EQ(target, before);
}

TEST(ParaPropsOverlay, LineSpacingKindAndValueTogether) {
    ParaProps target;
    target.line_spacing = LineSpacing::Multiple{1.15f};
    target.numbering = NumRef{3, 2};
    ParaProps source;
    source.line_spacing = LineSpacing::Exactly{12.0f};
    source.numbering = NumRef{0, 0};
    source.keep_next = false;
    target.overlay(source);
    EXPECT_EQ(target.line_spacing, LineSpacing{LineSpacing::Exactly{12.0f}});
    EXPECT_EQ(target.numbering, (NumRef{0, 0}));
    EXPECT_EQ(target.keep_next, false);
}

TEST(ParaPropsOverlay, FrameAndAbsentFields) {
    TextFrame frame;
    frame.w = 100.0f;
    frame.h_anchor = "margin";
    ParaProps target;
    target.frame = frame;
    target.indent_left = 18.0f;
    ParaProps source;
    TextFrame other;
    other.h = 20.0f;
    source.frame = other;
    target.overlay(source);
    EXPECT_EQ(target.frame, other);
    EXPECT_EQ(target.indent_left, 18.0f);
}

TEST(ParaPropsCloneWithoutRevisions, KeepsNumberingDropsChanges) {
    ParaProps p;
    p.numbering = NumRef{7, 1};
    p.num_change = NumChange{2, "a)"};
    p.fmt_change = PropChange<ParaProps>{3, ParaProps{}};
    p.style = "Heading1";
    ParaProps clean = p.clone_without_revisions();
    EXPECT_EQ(clean.numbering, (NumRef{7, 1}));
    EXPECT_EQ(clean.style, "Heading1");
    EXPECT_FALSE(clean.num_change);
    EXPECT_FALSE(clean.fmt_change);
}

TEST(ParaPropsEquality, TabsCompareInOrderAndCopiesAreDeep) {
    ParaProps a;
    a.tabs = std::vector<TabStop>{{1.0f, TabAlign::Left, TabLeader::None}, {2.0f, TabAlign::Left, TabLeader::None}};
    ParaProps b;
    b.tabs = std::vector<TabStop>{{2.0f, TabAlign::Left, TabLeader::None}, {1.0f, TabAlign::Left, TabLeader::None}};
    EXPECT_NE(a, b);
    EXPECT_NE(ParaProps{}, a);

    ParaProps older;
    older.align = Align::Right;
    a.fmt_change = PropChange<ParaProps>{1, older};
    ParaProps copy = a;
    copy.fmt_change->old.align = Align::Left;
    EXPECT_EQ(a.fmt_change->old.align, Align::Right);
    EXPECT_NE(copy, a);
}

}  // namespace
}  // namespace quiltavel::doc::para_props_test
