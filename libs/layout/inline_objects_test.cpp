#include "layout/inline_objects.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "doc/doc_test_builders.hpp"
#include "doc/document.hpp"
#include "layout/field_results.hpp"
#include "layout/math/math_layout.hpp"

namespace quiltavel::layout::inline_objects_test {
namespace {

namespace b = doc::builders;
using Obj = doc::InlineObject;

// Lays out single objects of a paragraph in 10 pt Carlito (the face that
// stands in for Calibri) through a fresh ShapeBuilder.
class InlineObjectTest : public ::testing::Test {
protected:
    InlineObjectTest() {
        document = doc::Document::create();
        ctx.doc = &document;
        ctx.width = 468.0F;
        rc_ = [] {
            doc::ResolvedChar rc;
            rc.font = "Calibri";
            rc.size = 10.0F;
            return std::make_shared<const doc::ResolvedChar>(rc);
        }();
    }

    // Places object 0 of a paragraph holding `obj` at offset 0; returns the builder.
    ShapeBuilder place(Obj obj, SharedChar rc = nullptr) {
        para = b::para_of({std::move(obj)});
        ShapeBuilder builder(ctx, {});
        const ObjectStep step{ctx, para, rp, run_props, rc ? rc : rc_};
        place_inline_object(builder, out, step, 0, 0);
        return builder;
    }

    doc::Document document;
    ParaContext ctx;
    doc::Paragraph para;
    doc::ResolvedPara rp;
    doc::CharProps run_props;
    ParaLayout out;
    SharedChar rc_;
};

Obj picture(float w, float h) {
    Obj::Image image;
    image.w = w;
    image.h = h;
    return image;
}

// Catches floating objects taking room on the line and fitting applied without the flag.
TEST_F(InlineObjectTest, SizedObjects) {
    Obj::Image floating;
    floating.w = 200;
    floating.h = 100;
    floating.float_.wrap = doc::Wrap::Square;
    ShapeBuilder a = place(floating);
    ASSERT_EQ(a.clusters.size(), 1u);
    EXPECT_EQ(a.clusters[0].kind, ClusterKind::Object);
    EXPECT_EQ(a.clusters[0].adv, 0.0F);
    EXPECT_EQ(a.clusters[0].end, 3u);

    ctx.width = 400.0F;
    ShapeBuilder big = place(picture(5000, 1000));
    EXPECT_FLOAT_EQ(big.clusters[0].adv, 4000.0F);
    EXPECT_FLOAT_EQ(big.clusters[0].obj_h, 1000.0F);
    ctx.fit_objects = true;
    ShapeBuilder fitted = place(picture(5000, 1000));
    EXPECT_FLOAT_EQ(fitted.clusters[0].adv, 400.0F);
    EXPECT_FLOAT_EQ(fitted.clusters[0].obj_h, 100.0F);

    // The caller's height replaces the stored one; effect extents widen the box.
    ctx.fit_objects = false;
    ctx.object_heights = {{1, 5.0F}, {0, 60.0F}};
    Obj::Shape shape;
    shape.w = 100;
    shape.h = 50;
    shape.float_.effect = {2, 3, 4, std::nanf("")};
    ShapeBuilder shaped = place(shape);
    EXPECT_FLOAT_EQ(shaped.clusters[0].adv, 106.0F);
    EXPECT_FLOAT_EQ(shaped.clusters[0].obj_h, 63.0F);
}

// Catches rotation growth applied with the wrong sign or to the wrong axis.
TEST_F(InlineObjectTest, RotatedPicture) {
    Obj::Image image;
    image.w = 100;
    image.h = 50;
    image.float_.rot = 90;
    ShapeBuilder builder = place(image);
    EXPECT_NEAR(builder.clusters[0].adv, 50.0F, 0.01F);
    EXPECT_NEAR(builder.clusters[0].obj_h, 100.0F, 0.01F);
}

// Catches separator lengths not capped (plain) or capped (continuation).
TEST_F(InlineObjectTest, NoteSeparators) {
    ShapeBuilder plain = place(doc::note_separator_object(false));
    EXPECT_FLOAT_EQ(plain.clusters[0].adv, 144.0F);
    ShapeBuilder continuation = place(doc::note_separator_object(true));
    EXPECT_FLOAT_EQ(continuation.clusters[0].adv, 468.0F);
    rp.indent_left = 500.0F;
    ShapeBuilder squeezed = place(doc::note_separator_object(true));
    EXPECT_FLOAT_EQ(squeezed.clusters[0].adv, 1.0F);
}

// Catches a check box not scaled by its size against the run's size.
TEST_F(InlineObjectTest, CheckBoxFormField) {
    Obj::Field field;
    field.instr = "FORMCHECKBOX";
    field.form = "<w:ffData><w:checkBox><w:size w:val=\"40\"/><w:default w:val=\"1\"/></w:checkBox></w:ffData>";
    ShapeBuilder builder = place(field);
    ASSERT_EQ(builder.clusters.size(), 1u);
    const StyleRun& style = builder.styles.at(builder.clusters[0].style);
    const float k = 20.0F / 10.0F;
    EXPECT_FLOAT_EQ(builder.clusters[0].adv, (style.ascent + style.descent) * k);
    EXPECT_FLOAT_EQ(builder.clusters[0].obj_h, style.ascent * k);
    EXPECT_FLOAT_EQ(builder.clusters[0].obj_d, style.descent * k);
}

// Catches field results not computed, codes shown when results are asked for,
// the code flag not inverting the view, and page-dependent results not flagged.
TEST_F(InlineObjectTest, FieldResultsAndCodes) {
    FieldContext fields;
    fields.page = 3;
    fields.page_starts = {{0, 8}};
    ctx.fields = &fields;
    Obj::Field page_field{"PAGE \\* roman", "1", false, false, false, ""};
    ShapeBuilder builder = place(page_field);
    ASSERT_EQ(builder.shown.size(), 1u);
    EXPECT_EQ(builder.shown[0].text, "viii");
    EXPECT_TRUE(out.has_page_fields);

    ctx.show_field_codes = true;
    ShapeBuilder code = place(page_field);
    ASSERT_EQ(code.shown.size(), 1u);
    EXPECT_EQ(code.shown[0].text, "{ PAGE \\* roman }");
    const auto& code_rc = code.styles.at(code.clusters[0].style).rc;
    EXPECT_EQ(code_rc->shading, (doc::Rgb{0xD9, 0xD9, 0xD9}));

    page_field.code = true;  // shows its result while the view shows codes
    ShapeBuilder inverted = place(page_field);
    EXPECT_EQ(inverted.shown.at(0).text, "viii");
}

// Catches REF \h results not turned into links and an existing link replaced.
TEST_F(InlineObjectTest, RefFieldBecomesALink) {
    ShapeBuilder builder = place(Obj::Field{"REF _Ref1 \\h", "See", false, false, false, ""});
    const auto& rc = builder.styles.at(builder.clusters.at(0).style).rc;
    EXPECT_EQ(rc->link, "#_Ref1");
    EXPECT_EQ(builder.shown.at(0).text, "See");

    auto linked = std::make_shared<doc::ResolvedChar>(*rc_);
    linked->link = "https://example.invalid/";
    ShapeBuilder kept = place(Obj::Field{"REF _Ref1 \\h", "See", false, false, false, ""}, linked);
    EXPECT_EQ(kept.styles.at(kept.clusters.at(0).style).rc->link, "https://example.invalid/");
}

// Catches a drop-down showing anything but its selected entry.
TEST_F(InlineObjectTest, DropDownShowsTheSelectedEntry) {
    Obj::Field field;
    field.instr = "FORMDROPDOWN";
    field.result = "stored";
    field.form =
        "<w:ffData><w:ddList><w:result w:val=\"1\"/><w:listEntry w:val=\"One\"/><w:listEntry w:val=\"Two\"/>"
        "</w:ddList></w:ffData>";
    ShapeBuilder builder = place(field);
    EXPECT_EQ(builder.shown.at(0).text, "Two");
}

// Catches an enclosure whose size ignores the enlarge switch, and text not kept at the run size.
TEST_F(InlineObjectTest, EnclosedCharacters) {
    ShapeBuilder enlarged = place(Obj::Field{"eq \\o\\ac(\xE2\x97\x8B,1) \\* enlarge", "", false, false, false, ""});
    ASSERT_EQ(out.enclosures.size(), 1u);
    const auto& [q, e] = out.enclosures[0];
    EXPECT_EQ(q, 0u);
    EXPECT_EQ(e.kind, doc::ShapeKind::Ellipse);
    EXPECT_FLOAT_EQ(e.h, 14.0F);
    EXPECT_FLOAT_EQ(e.top, 3.4F + 7.0F);
    EXPECT_FLOAT_EQ(e.stroke, 0.6F);
    ASSERT_EQ(enlarged.clusters.size(), 1u);
    EXPECT_GE(enlarged.clusters[0].adv, e.w + 1.0F);  // at least the shape plus 0.05 em each side
    EXPECT_FLOAT_EQ(e.x, (enlarged.clusters[0].adv - e.w) / 2.0F);
    EXPECT_FLOAT_EQ(enlarged.styles.at(enlarged.clusters[0].style).rc->size, 10.0F);
    EXPECT_EQ(enlarged.shown.size(), 1u);

    out = ParaLayout{};
    ShapeBuilder shrunk = place(Obj::Field{"eq \\o\\ac(\xE2\x96\xA1,A)", "", false, false, false, ""});
    ASSERT_EQ(out.enclosures.size(), 1u);
    EXPECT_EQ(out.enclosures[0].second.kind, doc::ShapeKind::Rectangle);
    EXPECT_FLOAT_EQ(out.enclosures[0].second.h, 10.5F);
    EXPECT_FLOAT_EQ(out.enclosures[0].second.w, 10.5F);
    EXPECT_LT(shrunk.styles.at(shrunk.clusters.at(0).style).rc->size, 10.0F);
    EXPECT_EQ(shrunk.clusters.size(), 1u);
}

// Catches note marks without superscript, without the custom mark, or not listed.
TEST_F(InlineObjectTest, NoteReferences) {
    ShapeBuilder custom = place(Obj::NoteRef{doc::NoteKind::Footnote, 7, "*"});
    EXPECT_EQ(custom.shown.at(0).text, "*");
    EXPECT_EQ(custom.styles.at(custom.clusters.at(0).style).rc->vert_align, doc::VertAlign::Superscript);
    ASSERT_EQ(out.notes.size(), 1u);
    EXPECT_EQ(out.notes[0], (std::pair<std::uint64_t, std::uint32_t>{0, 7}));

    document.settings.endnote_format = doc::NumFormat::LowerRoman;
    ShapeBuilder unknown = place(Obj::NoteRef{doc::NoteKind::Endnote, 9, ""});
    EXPECT_EQ(unknown.shown.at(0).text, "i");
    FieldContext fields;
    fields.note_numbers = std::make_shared<const NoteNumbers>(NoteNumbers{{9, {4, doc::NumFormat::Decimal}}});
    ctx.fields = &fields;
    ShapeBuilder known = place(Obj::NoteRef{doc::NoteKind::Endnote, 9, ""});
    EXPECT_EQ(known.shown.at(0).text, "4");
}

// Catches a ruby wider than its base that does not widen the base and centre its glyphs.
TEST_F(InlineObjectTest, RubyWiderThanItsBase) {
    Obj::Ruby ruby;
    ruby.base = "i";
    ruby.ruby = "wide ruby text";
    ruby.size = 8.0F;
    ruby.raise = 9.0F;
    ShapeBuilder plain = place(Obj::Opaque{"x", "", "i"});
    const float base_adv = plain.clusters.at(0).adv;

    ShapeBuilder builder = place(ruby);
    ASSERT_EQ(builder.clusters.size(), 1u);
    ASSERT_EQ(out.rubies.size(), 1u);
    const RubyLayout& layout = out.rubies[0];
    EXPECT_EQ(layout.text, "wide ruby text");
    EXPECT_EQ(layout.cluster, 0u);
    EXPECT_FLOAT_EQ(layout.raise, 9.0F);
    ASSERT_FALSE(layout.glyphs.empty());
    EXPECT_EQ(layout.glyphs.size(), layout.ranges.size());
    EXPECT_EQ(layout.ranges.front().first, 0u);
    EXPECT_EQ(layout.ranges.back().second, 14u);
    const float wide = builder.clusters[0].adv;
    EXPECT_GT(wide, base_adv);
    EXPECT_FLOAT_EQ(layout.glyphs.front().dx, 0.0F);  // centred with no spare room
    ASSERT_EQ(builder.clusters[0].g1 - builder.clusters[0].g0, 1u);
    EXPECT_NEAR(builder.glyphs[builder.clusters[0].g0].dx, (wide - base_adv) / 2.0F, 0.001F);
    EXPECT_EQ(builder.glyphs.size(), 1u);  // ruby glyphs live in the ruby record only
    EXPECT_EQ(builder.styles.at(layout.glyphs.front().style).size, 8.0F);
}

// Catches positional tabs, equations and plain markers that give no cluster or fill no list.
TEST_F(InlineObjectTest, TabsEquationsAndMarkers) {
    ShapeBuilder tab = place(Obj::PositionalTab{doc::PositionalTabAlign::Right,
                                                doc::PositionalTabRelativeTo::Indent, doc::TabLeader::Dot});
    EXPECT_EQ(tab.clusters.at(0).kind, ClusterKind::Tab);
    ASSERT_EQ(out.ptabs.size(), 1u);
    EXPECT_EQ(out.ptabs[0].align, 2u);
    EXPECT_EQ(out.ptabs[0].relative_to, 1u);
    EXPECT_EQ(out.ptabs[0].leader, 1u);

    Obj::Equation equation;
    equation.linear = "x";
    equation.display = true;
    equation.math.jc = doc::MathJc::Left;
    ShapeBuilder eq = place(equation);
    ASSERT_EQ(out.maths.size(), 1u);
    EXPECT_EQ(out.maths[0].first, 0u);
    EXPECT_EQ(eq.clusters.at(0).adv, out.maths[0].second->width);
    EXPECT_GE(eq.clusters[0].obj_h, eq.styles.at(eq.clusters[0].style).ascent);
    EXPECT_EQ(out.displays, (std::vector<std::pair<std::uint64_t, std::uint8_t>>{{0, 2}}));

    ShapeBuilder mark = place(Obj::BookmarkStart{"b"});
    EXPECT_EQ(mark.clusters.at(0).kind, ClusterKind::Marker);
    EXPECT_EQ(mark.clusters[0].adv, 0.0F);

    // An object index past the paragraph's objects is a marker too.
    ShapeBuilder builder(ctx, {});
    const ObjectStep step{ctx, para, rp, run_props, rc_};
    place_inline_object(builder, out, step, 5, 0);
    EXPECT_EQ(builder.clusters.at(0).kind, ClusterKind::Marker);
}

}  // namespace
}  // namespace quiltavel::layout::inline_objects_test
