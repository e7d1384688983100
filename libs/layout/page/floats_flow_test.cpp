// Floating pictures and shapes anchored in body paragraphs, run end to end
// through layout_document: where the float lands, the page it lands on, and
// how the body lines wrap around it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "layout/page/flow_test_support.hpp"

namespace quiltavel::layout::floats_flow_test {
namespace {

using doc::builders::para_of;
using namespace flow_test;

struct PictureSetup {
    float w = 150.0f;
    float h = 60.0f;
    doc::Wrap wrap = doc::Wrap::Square;
    doc::FloatRel h_rel = doc::FloatRel::Column;
    doc::FloatRel v_rel = doc::FloatRel::Paragraph;
    std::optional<doc::FloatAlign> h_align = doc::FloatAlign::Start;
    std::optional<doc::FloatAlign> v_align;
    float x = 0.0f;
    float y = 0.0f;
    float dist = 0.0f;
    float dist_top = 0.0f;
    float dist_bottom = 0.0f;
};

doc::InlineObject picture(const PictureSetup& s) {
    doc::InlineObject::Image img;
    img.media = "float.png";
    img.w = s.w;
    img.h = s.h;
    img.float_.wrap = s.wrap;
    img.float_.h_rel = s.h_rel;
    img.float_.v_rel = s.v_rel;
    img.float_.h_align = s.h_align;
    img.float_.v_align = s.v_align;
    img.float_.x = s.x;
    img.float_.y = s.y;
    img.float_.dist = s.dist;
    img.float_.dist_top = s.dist_top;
    img.float_.dist_bottom = s.dist_bottom;
    return img;
}

std::vector<std::pair<std::size_t, Rect>> images(const LayoutResult& r) {
    std::vector<std::pair<std::size_t, Rect>> out;
    for (std::size_t p = 0; p < r.pages.size(); ++p) {
        for (const PageItem& item : r.pages[p].items) {
            if (const auto* img = item.get_if<PageItem::Image>()) out.emplace_back(p, img->rect);
        }
    }
    return out;
}

const PageItem::Object* object_frame(const Page& page) {
    for (const PageItem& item : page.items) {
        if (const auto* o = item.get_if<PageItem::Object>()) return o;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// Where a square-wrapped picture anchored in the first body paragraph lands.

struct PositionCase {
    const char* name;
    PictureSetup setup;
    Rect expected;
};

class FloatFlowPosition : public ::testing::TestWithParam<PositionCase> {};

TEST_P(FloatFlowPosition, PictureLandsWhereItsReferenceSaysAndTextWrapsAroundIt) {
    const PositionCase& c = GetParam();
    doc::Document d = doc::builders::doc_of({fixed(para_of({picture(c.setup), words(900)}))});
    const LayoutResult r = run(d);
    ASSERT_GE(r.pages.size(), 2u);

    const auto placed = images(r);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0].first, 0u);
    const Rect& rect = placed[0].second;
    EXPECT_NEAR(rect.x, c.expected.x, kTol);
    EXPECT_NEAR(rect.y, c.expected.y, kTol);
    EXPECT_NEAR(rect.w, c.expected.w, kTol);
    EXPECT_NEAR(rect.h, c.expected.h, kTol);

    const PageItem::Object* frame = object_frame(r.pages[0]);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->rect, rect);
    EXPECT_EQ(frame->wrap, doc::Wrap::Square);

    const std::vector<PlacedLine> lines = body_lines(r);
    expect_clear_of(lines, 0, rect);
    // Some text stands beside the picture, and lines away from it use the whole column.
    bool beside = false;
    bool full = false;
    for (const PlacedLine& l : lines) {
        if (l.page != 0) continue;
        if (overlaps_vertically(l, rect) && l.text_right > l.text_left) beside = true;
        if (!overlaps_vertically(l, rect)) {
            full = true;
            EXPECT_NEAR(l.left, 72.0f, kTol) << "line " << l.line << " at " << l.top;
            EXPECT_NEAR(l.right, 540.0f, kTol) << "line " << l.line << " at " << l.top;
        }
    }
    EXPECT_TRUE(beside);
    EXPECT_TRUE(full);
    // The page after the anchor's page has no float and full lines.
    for (const PlacedLine& l : lines) {
        if (l.page != 1) continue;
        EXPECT_NEAR(l.left, 72.0f, kTol);
        EXPECT_NEAR(l.right, 540.0f, kTol);
    }
}

PictureSetup setup(doc::FloatRel h_rel, doc::FloatRel v_rel, std::optional<doc::FloatAlign> h_align,
                 std::optional<doc::FloatAlign> v_align, float x, float y, float dist = 0.0f) {
    PictureSetup s;
    s.h_rel = h_rel;
    s.v_rel = v_rel;
    s.h_align = h_align;
    s.v_align = v_align;
    s.x = x;
    s.y = y;
    s.dist = dist;
    return s;
}

using FR = doc::FloatRel;
using FA = doc::FloatAlign;

INSTANTIATE_TEST_SUITE_P(
    Cases, FloatFlowPosition,
    ::testing::Values(
        PositionCase{"ColumnStart", setup(FR::Column, FR::Paragraph, FA::Start, std::nullopt, 0, 0), {72, 72, 150, 60}},
        PositionCase{"ColumnEnd", setup(FR::Column, FR::Paragraph, FA::End, std::nullopt, 0, 0), {390, 72, 150, 60}},
        PositionCase{"ColumnCenter", setup(FR::Column, FR::Paragraph, FA::Center, std::nullopt, 0, 0),
                     {231, 72, 150, 60}},
        PositionCase{"ColumnOffsets", setup(FR::Column, FR::Paragraph, std::nullopt, std::nullopt, 20, 30),
                     {92, 102, 150, 60}},
        PositionCase{"PageOffsets", setup(FR::Page, FR::Page, std::nullopt, std::nullopt, 300, 400),
                     {300, 400, 150, 60}},
        PositionCase{"PageCentred", setup(FR::Page, FR::Page, FA::Center, FA::Center, 0, 0), {231, 366, 150, 60}},
        PositionCase{"MarginEndEnd", setup(FR::Margin, FR::Margin, FA::End, FA::End, 0, 0), {390, 660, 150, 60}},
        PositionCase{"LeftMarginBand", setup(FR::LeftMargin, FR::Paragraph, FA::End, std::nullopt, 0, 100),
                     {-78, 172, 150, 60}},
        PositionCase{"DistanceKeepsTextAway", setup(FR::Column, FR::Paragraph, FA::Start, std::nullopt, 0, 24, 18),
                     {72, 96, 150, 60}}),
    [](const ::testing::TestParamInfo<PositionCase>& info) { return std::string(info.param.name); });

// The wrap distance widens the area the lines avoid on both sides.
TEST(FloatFlow, WrapDistanceWidensTheAvoidedArea) {
    PictureSetup s = setup(FR::Column, FR::Paragraph, FA::Start, std::nullopt, 0, 0, 18);
    const doc::Document d = doc::builders::doc_of({fixed(para_of({picture(s), words(300)}))});
    const LayoutResult r = run(d);
    const std::vector<PlacedLine> lines = body_lines(r);
    std::size_t beside = 0;
    for (const PlacedLine& l : lines) {
        if (l.page == 0 && l.top < 72.0f + 60.0f - kTol) {
            ++beside;
            EXPECT_GE(l.left, 72.0f + 150.0f + 18.0f - kTol) << "line " << l.line;
        }
    }
    EXPECT_EQ(beside, 5u);  // 60 pt beside the picture: lines at 72, 84, 96, 108, 120
}

// Top-and-bottom wrapping leaves no text beside the picture: the lines that
// would cross it start below its bottom distance.
TEST(FloatFlow, TopAndBottomPushesTheTextBelowThePicture) {
    PictureSetup s = setup(FR::Column, FR::Paragraph, FA::Center, std::nullopt, 0, 24);
    s.w = 100.0f;
    s.h = 50.0f;
    s.wrap = doc::Wrap::TopAndBottom;
    s.dist_top = 6.0f;
    s.dist_bottom = 10.0f;
    const doc::Document d = doc::builders::doc_of({text_para(words(10)), fixed(para_of({picture(s), words(200)}))});
    const LayoutResult r = run(d);
    const auto placed = images(r);
    ASSERT_EQ(placed.size(), 1u);
    // The anchor paragraph starts at 84 below the one-line paragraph.
    EXPECT_NEAR(placed[0].second.y, 84.0f + 24.0f, kTol);
    EXPECT_NEAR(placed[0].second.x, 72.0f + (468.0f - 100.0f) / 2.0f, kTol);
    const float box_top = placed[0].second.y - 6.0f;
    const float box_bottom = placed[0].second.y + 50.0f + 10.0f;
    const std::vector<PlacedLine> lines = body_lines(r);
    bool above = false;
    bool below = false;
    float first_below = 1e9f;
    for (const PlacedLine& l : lines) {
        if (l.block != 1 || l.page != 0) continue;
        EXPECT_TRUE(l.bottom <= box_top + kTol || l.top >= box_bottom - kTol) << "line " << l.line << " at " << l.top;
        if (l.bottom <= box_top + kTol) above = true;
        if (l.top >= box_bottom - kTol) {
            below = true;
            first_below = std::min(first_below, l.top);
            EXPECT_NEAR(l.left, 72.0f, kTol);
            EXPECT_NEAR(l.right, 540.0f, kTol);
        }
    }
    EXPECT_TRUE(above);  // the line at 84 ends at 96, above the box's top at 102
    EXPECT_TRUE(below);
    EXPECT_NEAR(first_below, box_bottom, kTol);
}

// Behind-text and in-front-of-text pictures are drawn but take nothing from the text.
TEST(FloatFlow, BehindAndInFrontPicturesLeaveTheLinesWhole) {
    for (const doc::Wrap wrap : {doc::Wrap::BehindText, doc::Wrap::InFrontOfText}) {
        PictureSetup s = setup(FR::Column, FR::Paragraph, FA::Start, std::nullopt, 0, 0);
        s.wrap = wrap;
        const doc::Document d = doc::builders::doc_of({fixed(para_of({picture(s), words(200)}))});
        const LayoutResult r = run(d);
        const auto placed = images(r);
        ASSERT_EQ(placed.size(), 1u);
        EXPECT_EQ(placed[0].second, (Rect{72, 72, 150, 60}));
        const std::vector<PlacedLine> lines = body_lines(r);
        ASSERT_FALSE(lines.empty());
        EXPECT_NEAR(lines.front().top, 72.0f, kTol);
        for (const PlacedLine& l : lines) {
            EXPECT_NEAR(l.left, 72.0f, kTol);
            EXPECT_NEAR(l.right, 540.0f, kTol);
        }
        // A behind-text picture is drawn before the page's text, one in front after it.
        const PageItems& items = r.pages[0].items;
        std::size_t image_at = items.size();
        std::size_t lines_at = items.size();
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i].is<PageItem::Image>()) image_at = i;
            if (items[i].is<PageItem::Lines>() && lines_at == items.size()) lines_at = i;
        }
        if (wrap == doc::Wrap::BehindText) {
            EXPECT_LT(image_at, lines_at);
        } else {
            EXPECT_GT(image_at, lines_at);
        }
    }
}

// A float that reaches below its own short paragraph shapes the next paragraph too.
TEST(FloatFlow, FloatTallerThanItsParagraphWrapsTheNextParagraph) {
    PictureSetup s = setup(FR::Column, FR::Paragraph, FA::End, std::nullopt, 0, 0);
    s.h = 120.0f;
    const doc::Document d =
        doc::builders::doc_of({fixed(para_of({picture(s), std::string("Short.")})), text_para(words(300))});
    const LayoutResult r = run(d);
    const auto placed = images(r);
    ASSERT_EQ(placed.size(), 1u);
    const Rect box = placed[0].second;
    EXPECT_EQ(box, (Rect{390, 72, 150, 120}));
    const std::vector<PlacedLine> lines = body_lines(r);
    expect_clear_of(lines, 0, box);
    std::size_t next_beside = 0;
    for (const PlacedLine& l : lines) {
        if (l.block == 1 && l.page == 0 && overlaps_vertically(l, box)) {
            ++next_beside;
            EXPECT_LE(l.right, 390.0f + kTol);
        }
    }
    EXPECT_EQ(next_beside, 9u);  // paragraph 1 starts at 84; lines 84..180 stand beside the box
}

// A tight-wrapped diamond lets the lines come closer near its top than at its middle.
TEST(FloatFlow, TightWrapFollowsTheOutline) {
    PictureSetup s = setup(FR::Column, FR::Paragraph, FA::Start, std::nullopt, 0, 0);
    s.w = 200.0f;
    s.h = 200.0f;
    s.wrap = doc::Wrap::Tight;
    doc::InlineObject object = picture(s);
    auto polygon = std::make_shared<doc::WrapPolygon>();
    polygon->points = {{10800, 0}, {21600, 10800}, {10800, 21600}, {0, 10800}, {10800, 0}};
    object.get_if<doc::InlineObject::Image>()->float_.wrap_polygon = polygon;
    const doc::Document d = doc::builders::doc_of({fixed(para_of({object, words(400)}))});
    const LayoutResult r = run(d);
    const std::vector<PlacedLine> lines = body_lines(r);
    // The pieces right of the diamond (text may also use the narrow gap left of its top).
    const PlacedLine* top_line = nullptr;
    const PlacedLine* middle_line = nullptr;
    for (const PlacedLine& l : lines) {
        if (l.page != 0 || l.text_right <= l.text_left || l.left < 72.0f + 50.0f) continue;
        if (top_line == nullptr && l.top < 84.0f) top_line = &l;
        if (middle_line == nullptr && l.top <= 168.0f && l.bottom >= 168.0f) middle_line = &l;
    }
    ASSERT_NE(top_line, nullptr);
    ASSERT_NE(middle_line, nullptr);
    // In the band 0..12 below its top the diamond reaches 112 pt from the
    // column's left edge; in the band around its middle, 200 pt.
    EXPECT_LE(top_line->left, 72.0f + 112.0f + kTol);
    EXPECT_GE(top_line->left, 72.0f + 100.0f - kTol);
    EXPECT_GE(middle_line->left, 72.0f + 190.0f - kTol);
    // Left of its top the gap (about 89 pt, over the 20 pt minimum) takes text too.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const PlacedLine& l) {
        return l.page == 0 && l.top < 84.0f && std::fabs(l.left - 72.0f) < kTol && l.right <= 72.0f + 90.0f + kTol &&
               l.text_right > l.text_left;
    }));
    // Within its top 10 pt the diamond spans 90..110 pt: no text there.
    expect_clear_of(lines, 0, Rect{72.0f + 90.0f, 72.0f, 20.0f, 10.0f});
}

// A paragraph that begins on the next page takes its float there: the
// picture is drawn on that page only, and the paragraph's first lines wrap it.
TEST(FloatFlow, AnchorOnTheNextPageTakesItsFloatThere) {
    struct Case {
        const char* name;
        bool page_break_before;
        bool keep_lines;
        doc::FloatRel v_rel;
        float y;
        Rect expected;
    };
    for (const Case c : {Case{"PageBreakBefore", true, false, FR::Paragraph, 0, {72, 72, 150, 60}},
                         Case{"KeepLinesMovesWhole", false, true, FR::Paragraph, 0, {72, 72, 150, 60}},
                         Case{"PagePositioned", false, true, FR::Page, 300, {72, 300, 150, 60}}}) {
        SCOPED_TRACE(c.name);
        std::vector<doc::Block> blocks;
        add_filler(blocks, 52);  // 624 of the page's 648 pt: two lines are left
        PictureSetup s = setup(FR::Column, c.v_rel, FA::Start, std::nullopt, 0, c.y);
        doc::Paragraph anchor = fixed(para_of({picture(s), words(400)}));
        anchor.props.page_break_before = c.page_break_before;
        anchor.props.keep_lines = c.keep_lines;
        blocks.emplace_back(std::move(anchor));
        const doc::Document d = doc::builders::doc_of(std::move(blocks));
        const LayoutResult r = run(d);
        ASSERT_GE(r.pages.size(), 2u);
        const auto placed = images(r);
        ASSERT_EQ(placed.size(), 1u);
        EXPECT_EQ(placed[0].first, 1u);
        EXPECT_EQ(placed[0].second, c.expected);
        EXPECT_EQ(object_frame(r.pages[0]), nullptr);
        const std::vector<PlacedLine> lines = body_lines(r);
        expect_clear_of(lines, 1, placed[0].second);
        std::size_t beside = 0;
        for (const PlacedLine& l : lines) {
            if (l.block != 52) continue;
            EXPECT_EQ(l.page, 1u);
            if (l.line == 0) {
                EXPECT_NEAR(l.top, 72.0f, kTol);
            }
            if (overlaps_vertically(l, c.expected)) {
                ++beside;
                EXPECT_GE(l.left, 222.0f - kTol) << "line " << l.line;
            }
        }
        EXPECT_EQ(beside, 5u);
        // The filler lines of page 1 are whole: the float's first placement there left nothing behind.
        for (const PlacedLine& l : lines) {
            if (l.page == 0) {
                EXPECT_NEAR(l.right, 540.0f, kTol);
            }
        }
    }
}

// The float of a paragraph that runs over a page break is drawn once, on the
// page of the paragraph's first line; the lines on the next page are whole.
TEST(FloatFlow, FloatOfASplitParagraphIsDrawnOnce) {
    std::vector<doc::Block> blocks;
    add_filler(blocks, 50);  // the anchor starts at 672: four lines on page 1
    PictureSetup s = setup(FR::Column, FR::Paragraph, FA::End, std::nullopt, 0, 0);
    s.h = 100.0f;  // reaches below the page's body
    blocks.emplace_back(fixed(para_of({picture(s), words(300)})));
    const doc::Document d = doc::builders::doc_of(std::move(blocks));
    const LayoutResult r = run(d);
    ASSERT_GE(r.pages.size(), 2u);
    const auto placed = images(r);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0].first, 0u);
    EXPECT_EQ(placed[0].second, (Rect{390, 672, 150, 100}));
    std::size_t first_page = 0;
    for (const PlacedLine& l : body_lines(r)) {
        if (l.block != 50) continue;
        if (l.page == 0) {
            ++first_page;
            EXPECT_LE(l.right, 390.0f + kTol);
        } else {
            EXPECT_NEAR(l.left, 72.0f, kTol) << "line " << l.line;
            EXPECT_NEAR(l.right, 540.0f, kTol) << "line " << l.line;
        }
    }
    EXPECT_EQ(first_page, 4u);
}

// A floating picture in a body table cell is positioned in the cell's own
// coordinates: its offsets count from the cell paragraph's origin and top.
TEST(FloatFlow, PictureInATableCellIsPlacedInTheCell) {
    struct Case {
        const char* name;
        doc::FloatRel h_rel;
        doc::FloatRel v_rel;
        float x;
        float y;
    };
    for (const Case c : {Case{"PageReferences", FR::Page, FR::Page, 300, 400},
                         Case{"ColumnAndParagraph", FR::Column, FR::Paragraph, 20, 10}}) {
        SCOPED_TRACE(c.name);
        std::vector<doc::Block> cell;
        cell.emplace_back(fixed(para_of({picture(setup(c.h_rel, c.v_rel, std::nullopt, std::nullopt, c.x, c.y)),
                                         std::string("cell text")})));
        doc::Table t = doc::builders::table_of({{std::move(cell)}});
        t.grid = {200.0f};
        t.props.fixed = true;
        t.props.width = 200.0f;
        t.rows[0].cells[0].props.width = 200.0f;
        std::vector<doc::Block> blocks;
        add_filler(blocks, 3);
        blocks.emplace_back(std::move(t));
        const doc::Document d = doc::builders::doc_of(std::move(blocks));
        const LayoutResult r = run(d);
        const std::vector<PlacedLine> cell_lines = story_lines(r, doc::StoryRef::body(), false);
        const auto in_cell = std::find_if(cell_lines.begin(), cell_lines.end(),
                                          [](const PlacedLine& l) { return l.path.size() == 4 && l.line == 0; });
        ASSERT_NE(in_cell, cell_lines.end());
        EXPECT_NEAR(in_cell->top, 108.0f, kTol);
        const float origin_x = in_cell->left;  // no indent: the line's left is the cell's content origin
        const auto placed = images(r);
        ASSERT_EQ(placed.size(), 1u);
        EXPECT_EQ(placed[0].first, 0u);
        EXPECT_NEAR(placed[0].second.x, origin_x + c.x, kTol);
        EXPECT_NEAR(placed[0].second.y, in_cell->top + c.y, kTol);
        EXPECT_GT(origin_x, 72.0f - kTol);
        EXPECT_LT(origin_x, 72.0f + 12.0f);
    }
}

// On a mirrored document, inside and outside alignment follow the page's parity.
TEST(FloatFlow, InsideAndOutsideFollowThePageParity) {
    struct Case {
        doc::FloatAlign align;
        float page1_x;
        float page2_x;
    };
    for (const Case c : {Case{FA::Inside, 72.0f, 390.0f}, Case{FA::Outside, 390.0f, 72.0f}}) {
        SCOPED_TRACE(static_cast<int>(c.align));
        const PictureSetup s = setup(FR::Margin, FR::Paragraph, c.align, std::nullopt, 0, 0);
        doc::Paragraph second = fixed(para_of({picture(s), words(40)}));
        second.props.page_break_before = true;
        doc::Document d = doc::builders::doc_of({fixed(para_of({picture(s), words(40)})), std::move(second)});
        d.settings.mirror_margins = true;
        const LayoutResult r = run(d);
        ASSERT_EQ(r.pages.size(), 2u);
        const auto placed = images(r);
        ASSERT_EQ(placed.size(), 2u);
        EXPECT_EQ(placed[0].first, 0u);
        EXPECT_NEAR(placed[0].second.x, c.page1_x, kTol);
        EXPECT_EQ(placed[1].first, 1u);
        EXPECT_NEAR(placed[1].second.x, c.page2_x, kTol);
    }
}

// Web layout positions no float: the picture takes nothing from the text.
TEST(FloatFlow, ContinuousViewWrapsNothing) {
    const doc::Document d = doc::builders::doc_of(
        {fixed(para_of({picture(setup(FR::Column, FR::Paragraph, FA::Start, std::nullopt, 0, 0)), words(200)}))});
    LayoutOptions o;
    o.view_mode = 1;
    o.width = 612;
    const LayoutResult r = run(d, o);
    ASSERT_EQ(r.pages.size(), 1u);
    const std::vector<PlacedLine> lines = body_lines(r);
    ASSERT_FALSE(lines.empty());
    for (const PlacedLine& l : lines) EXPECT_NEAR(l.left, r.pages[0].body.x, kTol);
}

}  // namespace
}  // namespace quiltavel::layout::floats_flow_test
