// Underlines, strikethroughs and tracked-change marks of glyph runs, and the
// inline objects of a line: the lines and pictures drawn where the laid-out
// line says the text and the object stand.

#include "layout/drawing/run_marks.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "doc/document.hpp"
#include "doc/inline_object.hpp"
#include "layout/drawing/formatting_marks.hpp"
#include "layout/drawing/object_drawing.hpp"

namespace quiltavel::layout::run_marks_test {
namespace {

doc::Revision revision_by(std::string author, bool move = false) {
    doc::Revision r;
    r.author = std::move(author);
    if (move) r.move_name = "move1";
    return r;
}

TEST(AuthorColors, FirstAppearanceOrderAndWrap) {
    const std::vector<doc::Revision> revisions = {revision_by("P"), revision_by("Q"), revision_by("P"),
                                                  revision_by("R")};
    EXPECT_EQ(author_index(revisions, "P"), 0u);
    EXPECT_EQ(author_index(revisions, "Q"), 1u);
    EXPECT_EQ(author_index(revisions, "R"), 2u);
    EXPECT_EQ(author_index(revisions, "nobody"), 0u);
    EXPECT_EQ(author_color(revisions, 3), kAuthorPalette[2]);
    EXPECT_EQ(author_color(revisions, 99), kAuthorPalette[0]);
    std::vector<doc::Revision> seven;
    for (const char* name : {"a", "b", "c", "d", "e", "f", "g"}) seven.push_back(revision_by(name));
    EXPECT_EQ(author_color(seven, 6), kAuthorPalette[0]);
    EXPECT_EQ(author_color(seven, 5), kAuthorPalette[5]);
}

StyleRun style_of(doc::ResolvedChar rc) {
    StyleRun style;
    style.size = 12.0f;
    style.rc = std::make_shared<const doc::ResolvedChar>(std::move(rc));
    return style;
}

TEST(DecideRun, TrackedChangesAndOwnFormat) {
    const std::vector<doc::Revision> revisions = {revision_by("Ann"), revision_by("Bob", true)};
    DrawOptions shown;
    shown.show_markup = 1;
    const doc::Rgb plain{1, 2, 3};
    struct Case {
        const char* name;
        doc::ResolvedChar rc;
        DrawOptions options;
        bool draw;
        doc::Rgb color;
        doc::Underline underline;
        Strike strike;
    };
    doc::ResolvedChar dotted_insert;
    dotted_insert.underline = doc::Underline::Dotted;
    dotted_insert.ins = 0;
    doc::ResolvedChar deleted;
    deleted.del = 0;
    doc::ResolvedChar double_struck_delete;
    double_struck_delete.del = 0;
    double_struck_delete.double_strike = true;
    doc::ResolvedChar moved_to;
    moved_to.ins = 1;
    moved_to.color = doc::Rgb{9, 9, 9};
    DrawOptions move_none = shown;
    move_none.markup.move_to_mark = InsertMark::None;
    DrawOptions hidden_deletes = shown;
    hidden_deletes.markup.delete_mark = DeleteMark::Hidden;
    doc::ResolvedChar struck;
    struck.strike = true;
    struck.underline = doc::Underline::Words;

    const Case cases[] = {
        {"insertion underline replaces a dotted one", dotted_insert, shown, true, kAuthorPalette[0],
         doc::Underline::Single, Strike::None},
        {"insertion with markup hidden is plain", dotted_insert, DrawOptions{}, true, plain, doc::Underline::Dotted,
         Strike::None},
        {"deletion struck in the author colour", deleted, shown, true, kAuthorPalette[0], doc::Underline::None,
         Strike::Single},
        {"deletion with markup hidden is not drawn", deleted, DrawOptions{}, false, plain, doc::Underline::None,
         Strike::None},
        {"deletion marked hidden is not drawn", deleted, hidden_deletes, false, plain, doc::Underline::None,
         Strike::None},
        {"double strike stays double", double_struck_delete, shown, true, kAuthorPalette[0], doc::Underline::None,
         Strike::Double},
        {"move shown with no mark keeps its own colour", moved_to, move_none, true, doc::Rgb{9, 9, 9},
         doc::Underline::None, Strike::None},
        {"plain run keeps its strike and underline", struck, shown, true, plain, doc::Underline::Words,
         Strike::Single},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RunShow show = decide_run(revisions, style_of(c.rc), c.options, plain);
        EXPECT_EQ(show.draw, c.draw);
        if (!c.draw) continue;
        EXPECT_EQ(show.color, c.color);
        EXPECT_EQ(show.underline, c.underline);
        EXPECT_EQ(show.strike, c.strike);
    }
    // A move shown with its usual mark takes the author colour of its revision.
    EXPECT_EQ(decide_run(revisions, style_of(moved_to), shown, plain).color, kAuthorPalette[1]);
    EXPECT_EQ(decide_run(revisions, style_of(moved_to), shown, plain).underline, doc::Underline::Double);
}

// A body paragraph "plain underlined struck" laid out on one line.
class LineMarks : public ::testing::Test {
protected:
    void lay_out(doc::Paragraph paragraph, float width = 400.0f) {
        doc_ = doc::Document::create();
        doc_.body.clear();
        doc_.body.push_back(doc::make_block(std::move(paragraph)));
        ParaContext ctx;
        ctx.doc = &doc_;
        ctx.width = width;
        para_ = std::make_shared<const ParaLayout>(
            layout_paragraph(*doc_.paragraph(doc::StoryRef::body(), {0}), ctx));
    }
    DrawList draw(const DrawOptions& options = {}) const {
        Page page;
        PageItem::Lines lines;
        lines.path = {0};
        lines.para = para_;
        lines.l1 = para_->lines.size();
        lines.x = 72;
        lines.y = 100;
        page.items.emplace_back(std::move(lines));
        return build_drawing_content(doc_, page, options);
    }
    float baseline() const { return 100.0f + para_->lines[0].baseline - para_->lines[0].top; }
    // The x span of the text between two byte offsets on line 0, page coordinates.
    XSpan span(std::uint64_t from, std::uint64_t to) const {
        const auto spans = para_->selection_spans(0, from, to);
        return spans.empty() ? XSpan{} : XSpan{72 + spans.front().left, 72 + spans.back().right};
    }
    static std::vector<DrawItem::Line> lines_of(const DrawList& out) {
        std::vector<DrawItem::Line> found;
        for (const DrawItem& item : out) {
            if (const auto* line = item.get_if<DrawItem::Line>()) found.push_back(*line);
        }
        return found;
    }
    doc::Document doc_;
    std::shared_ptr<const ParaLayout> para_;
};

TEST_F(LineMarks, UnderlineAndStrikeStandUnderAndThroughTheirRuns) {
    doc::Paragraph p = doc::Paragraph::empty();
    doc::CharProps underlined;
    underlined.underline = doc::Underline::Single;
    underlined.size = 12.0f;
    doc::CharProps struck;
    struck.strike = true;
    struck.size = 12.0f;
    doc::CharProps plain;
    plain.size = 12.0f;
    (void)p.insert_text(0, "plain ", plain);
    (void)p.insert_text(6, "underlined ", underlined);
    (void)p.insert_text(17, "struck", struck);
    lay_out(std::move(p));
    ASSERT_EQ(para_->lines.size(), 1u);

    const std::vector<DrawItem::Line> lines = lines_of(draw());
    ASSERT_EQ(lines.size(), 2u);
    const float t = 12.0f / 18.0f;
    // The underline spans "underlined " (its space is inside the line).
    const XSpan under = span(6, 17);
    EXPECT_NEAR(lines[0].x0, under.left, 0.01);
    EXPECT_NEAR(lines[0].x1, under.right, 0.01);
    EXPECT_NEAR(lines[0].y0, baseline() + 0.12f * 12.0f, 0.01);
    EXPECT_NEAR(lines[0].width, t, 1e-4);
    EXPECT_EQ(lines[0].style, 0);
    // The strike runs through "struck".
    const XSpan through = span(17, 23);
    EXPECT_NEAR(lines[1].x0, through.left, 0.01);
    EXPECT_NEAR(lines[1].x1, through.right, 0.01);
    EXPECT_NEAR(lines[1].y0, baseline() - 0.28f * 12.0f, 0.01);
}

// The last space of a line is never underlined; with word underlines no
// space is, and each word gets its own line.
TEST_F(LineMarks, TrailingSpaceAndWordUnderlines) {
    doc::CharProps words;
    words.underline = doc::Underline::Words;
    words.size = 12.0f;
    lay_out(doc::Paragraph::create("one two ", words));
    const std::vector<DrawItem::Line> word_lines = lines_of(draw());
    // One line under each letter cluster of "one" and "two"; none under the spaces.
    ASSERT_EQ(word_lines.size(), 6u);
    const XSpan one = span(0, 3);
    const XSpan two = span(4, 7);
    for (const DrawItem::Line& line : word_lines) {
        const bool under_one = line.x0 >= one.left - 0.01f && line.x1 <= one.right + 0.01f;
        const bool under_two = line.x0 >= two.left - 0.01f && line.x1 <= two.right + 0.01f;
        EXPECT_TRUE(under_one || under_two) << line.x0 << ".." << line.x1;
    }
    EXPECT_NEAR(word_lines[2].x1, one.right, 0.01);
    EXPECT_NEAR(word_lines[3].x0, two.left, 0.01);

    doc::CharProps single = words;
    single.underline = doc::Underline::Double;
    lay_out(doc::Paragraph::create("one two ", single));
    const std::vector<DrawItem::Line> double_lines = lines_of(draw());
    ASSERT_EQ(double_lines.size(), 1u);
    EXPECT_EQ(double_lines[0].style, 3);
    EXPECT_NEAR(double_lines[0].x1, span(0, 7).right, 0.01);
}

// A link's underline is its run's own: drawn in the run colour unless the
// format names an underline colour.
TEST_F(LineMarks, UnderlineColour) {
    doc::CharProps link;
    link.underline = doc::Underline::Single;
    link.color = doc::Rgb{5, 99, 193};
    lay_out(doc::Paragraph::create("link", link));
    std::vector<DrawItem::Line> lines = lines_of(draw());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].color, (doc::Rgb{5, 99, 193}));
    link.underline_color = doc::Rgb{255, 0, 0};
    lay_out(doc::Paragraph::create("link", link));
    lines = lines_of(draw());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].color, (doc::Rgb{255, 0, 0}));
}

// A deletion shown as a caret draws two strokes at its start and no glyphs.
TEST_F(LineMarks, DeletionCaret) {
    doc::CharProps deleted;
    deleted.size = 12.0f;
    deleted.del = 0;
    doc::Paragraph p = doc::Paragraph::create("gone", deleted);
    lay_out(std::move(p));
    doc_.revisions.push_back(revision_by("Ann"));
    DrawOptions options;
    options.show_markup = 1;
    options.markup.delete_mark = DeleteMark::Caret;
    const DrawList out = draw(options);
    std::vector<DrawItem::Line> lines;
    for (const DrawItem::Line& line : lines_of(out)) {
        if (line.x0 != line.x1) lines.push_back(line);  // the change bar beside the line is upright
    }
    for (const DrawItem& item : out) EXPECT_FALSE(item.is<DrawItem::Glyphs>());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NEAR(lines[0].x1, span(0, 1).left, 0.01);
    EXPECT_NEAR(lines[0].y0, baseline() + 1.0f, 0.01);
    EXPECT_NEAR(lines[0].y0 - lines[0].y1, 0.3f * 12.0f, 0.01);
}

// An inline picture is drawn in its cluster's box, standing on the baseline.
TEST_F(LineMarks, InlinePictureStandsInItsCluster) {
    doc::InlineObject::Image image;
    image.media = "image1.png";
    image.w = 40.0f;
    image.h = 30.0f;
    doc::Paragraph p = doc::Paragraph::create("ab", doc::CharProps{});
    (void)p.insert_object(1, doc::InlineObject(image), doc::CharProps{});
    lay_out(std::move(p));
    const DrawList out = draw();
    const DrawItem::Image* drawn = nullptr;
    for (const DrawItem& item : out) {
        if (const auto* found = item.get_if<DrawItem::Image>()) drawn = found;
    }
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->media, "image1.png");
    EXPECT_NEAR(drawn->rect.w, 40.0f, 0.01);
    EXPECT_NEAR(drawn->rect.h, 30.0f, 0.01);
    EXPECT_NEAR(drawn->rect.y + drawn->rect.h, baseline(), 0.01);
    EXPECT_NEAR(drawn->rect.x, span(1, 4).left, 0.01);
    // The object being dragged is left out.
    DrawOptions options;
    options.hidden_object = HiddenObject{{0}, doc::StoryRef::body(), 1};
    for (const DrawItem& item : draw(options)) EXPECT_FALSE(item.is<DrawItem::Image>());
}

// With every mark shown: a dot for the space, an arrow for the tab and a
// pilcrow after the line's last cluster.
TEST_F(LineMarks, FormattingMarks) {
    doc::CharProps props;
    props.size = 12.0f;
    lay_out(doc::Paragraph::create("a b\tc", props));
    DrawOptions options;
    options.all_marks = 1;
    std::vector<DrawItem::Mark> marks;
    for (const DrawItem& item : draw(options)) {
        if (const auto* mark = item.get_if<DrawItem::Mark>()) marks.push_back(*mark);
    }
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_EQ(marks[0].ch, 0xB7u);
    EXPECT_NEAR(marks[0].x, (span(1, 2).left + span(1, 2).right) / 2 - 0.12f * 12.0f, 0.01);
    EXPECT_NEAR(marks[0].y, baseline() - 0.08f * 12.0f, 0.01);
    EXPECT_EQ(marks[1].ch, 0x2192u);
    EXPECT_EQ(marks[2].ch, 0xB6u);
    EXPECT_NEAR(marks[2].x, span(4, 5).right + 1.0f, 0.01);
    EXPECT_FALSE(marks[2].color.has_value());
    // Nothing without the switches.
    for (const DrawItem& item : draw()) EXPECT_FALSE(item.is<DrawItem::Mark>());
}

// A paragraph that ends a section (not the last) shows the section's label
// in place of its mark.
TEST_F(LineMarks, SectionBreakLabel) {
    doc::Paragraph first = doc::Paragraph::create("end of one", doc::CharProps{});
    doc::SectionProps section;
    section.start = doc::SectionStart::Continuous;
    first.section = std::optional<doc::SectionProps>(section);
    lay_out(std::move(first));
    doc_.body.push_back(doc::make_block(doc::Paragraph::create("last", doc::CharProps{})));
    DrawOptions options;
    options.marks.paragraphs = true;
    std::vector<DrawItem::Label> labels;
    for (const DrawItem& item : draw(options)) {
        EXPECT_FALSE(item.is<DrawItem::Mark>());
        if (const auto* label = item.get_if<DrawItem::Label>()) labels.push_back(*label);
    }
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].text, "Section Break (Continuous)");
    EXPECT_GT(ui_text_width(labels[0].text, labels[0].size), 50.0f);
    EXPECT_EQ(ui_text_width("", 10.0f), 0.0f);
}

TEST(InlineObjectDrawing, TurnedPictureAndGroups) {
    doc::InlineObject::Image image;
    image.media = "m";
    image.float_.rot = 450.0f;
    DrawList out;
    draw_inline_object(doc::InlineObject(image), Rect{0, 0, 10, 20}, Spin{}, 1.0f, false, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(std::get<DrawItem::Rotated>(out[0].value).spin.deg, 90.0f);

    // A group with a hidden child and a drawing canvas.
    doc::InlineObject::Group group;
    group.ch_w = 0.0f;  // children at scale 1 horizontally
    group.ch_h = 100.0f;
    doc::InlineObject::Image child = image;
    child.float_.rot = 0.0f;
    child.w = 10.0f;
    child.h = 10.0f;
    doc::InlineObject::Image hidden = child;
    hidden.float_.hidden = true;
    group.children.push_back(doc::GroupChild{5.0f, 50.0f, doc::InlineObject(child)});
    group.children.push_back(doc::GroupChild{0.0f, 0.0f, doc::InlineObject(hidden)});
    group.canvas = doc::CanvasStyle{};
    DrawList drawn;
    draw_inline_object(doc::InlineObject(group), Rect{100, 100, 200, 200}, Spin{}, 1.0f, false, drawn);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_TRUE(drawn[0].is<DrawItem::Shape>());
    const auto& clip = std::get<DrawItem::Clip>(drawn[1].value);
    ASSERT_EQ(clip.items.size(), 1u);
    EXPECT_EQ(std::get<DrawItem::Image>(clip.items[0].value).rect, (Rect{105, 200, 10, 20}));
}

TEST(InlineObjectDrawing, CheckBox) {
    DrawList out;
    paint_check_box(Rect{0, 0, 10, 10}, true, doc::Rgb{0, 0, 0}, 1.0f, out);
    ASSERT_EQ(out.size(), 3u);
    const auto& box = std::get<DrawItem::Shape>(out[0].value);
    EXPECT_NEAR(box.rect.x, 1.16f, 1e-5);
    EXPECT_NEAR(box.rect.w, 7.68f, 1e-5);
    EXPECT_EQ(std::get<DrawItem::Line>(out[1].value).x1, box.rect.x + box.rect.w);
}

}  // namespace
}  // namespace quiltavel::layout::run_marks_test
