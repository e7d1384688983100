#include "docx/read/shape_props.hpp"

#include <gtest/gtest.h>

#include "docx/read/test_support/docx_builder.hpp"
#include "docx/read/test_support/markup.hpp"
#include "docx/xml/xml_parser.hpp"

namespace quiltavel::docx::shape_props_test {
namespace {

using testing::Markup;

TEST(ReadXfrmBox, ClampsOffsetsAndExtents) {
    Markup sp("<pic:spPr><a:xfrm><a:off x=\"190500000\" y=\"-12700\"/><a:ext cx=\"-12700\" cy=\"25400\"/>"
              "<a:chOff x=\"1pt\" y=\"2pt\"/><a:chExt cx=\"0\" cy=\"3pt\"/></a:xfrm></pic:spPr>");
    const XfrmBox box = read_xfrm_box(sp.el());
    EXPECT_FLOAT_EQ(box.off_x, 14400.0f);
    EXPECT_FLOAT_EQ(box.off_y, -1.0f);
    EXPECT_FLOAT_EQ(box.ext_cx, 0.0f);
    EXPECT_FLOAT_EQ(box.ext_cy, 2.0f);
    EXPECT_EQ(box.ch_off, (std::pair{1.0f, 2.0f}));
    EXPECT_EQ(box.ch_ext, (std::pair{0.0f, 3.0f}));
    EXPECT_EQ(read_xfrm_box(nullptr), XfrmBox{});
}

TEST(ReadXfrm, W14BoxServesTheBoxButNotTheRotation) {
    Markup part("<w14:contentPart><w14:xfrm rot=\"5400000\"><a:off x=\"12700\" y=\"0\"/><a:ext cx=\"12700\" cy=\"12700\"/>"
                "</w14:xfrm></w14:contentPart>");
    EXPECT_FLOAT_EQ(read_xfrm_box(part.el()).off_x, 1.0f);
    EXPECT_EQ(read_xfrm_rotation(part.el()), XfrmRotation{});
    // Given the w14:xfrm itself, the rotation is read.
    EXPECT_FLOAT_EQ(read_xfrm_rotation(part.el()->child("w14:xfrm")).rot, 90.0f);
}

TEST(ReadXfrmRotation, NormalisesAnglesAndReadsFlips) {
    const std::pair<const char*, float> cases[] = {
        {"-5400000", 270.0f}, {"21600000", 0.0f}, {"5400000", 90.0f}, {"abc", 0.0f}, {"21599999", 0.0f},
    };
    for (const auto& [rot, degrees] : cases) {
        Markup sp(std::string("<wps:spPr><a:xfrm rot=\"") + rot + "\"/></wps:spPr>");
        const float got = read_xfrm_rotation(sp.el()).rot;
        EXPECT_GE(got, 0.0f) << rot;
        EXPECT_LT(got, 360.0f) << rot;
        if (std::string_view(rot) != "21599999") {
            EXPECT_FLOAT_EQ(got, degrees) << rot;
        }
    }
    Markup flips("<wps:spPr><a:xfrm flipH=\"1\" flipV=\"false\"/></wps:spPr>");
    const XfrmRotation r = read_xfrm_rotation(flips.el());
    EXPECT_TRUE(r.flip_h);
    EXPECT_FALSE(r.flip_v);
}

TEST(GuideFormulaValue, AcceptsOnlyValIntegers) {
    EXPECT_EQ(guide_formula_value("val 50000"), 50000);
    EXPECT_EQ(guide_formula_value(" val -7 "), -7);
    EXPECT_EQ(guide_formula_value("val 5.5"), std::nullopt);
    EXPECT_EQ(guide_formula_value("val"), std::nullopt);
    EXPECT_EQ(guide_formula_value("val -"), std::nullopt);
    EXPECT_EQ(guide_formula_value("+5"), std::nullopt);
    EXPECT_EQ(guide_formula_value("*/ 1 2 3"), std::nullopt);
    EXPECT_EQ(guide_formula_value("val 9223372036854775808"), std::nullopt);
    EXPECT_EQ(guide_formula_value("val -9223372036854775808"), INT64_MIN);
}

TEST(AvlstGuideValue, FirstGuideOfTheNameDecides) {
    Markup geom("<a:prstGeom prst=\"roundRect\"><a:avLst><a:gd name=\"adj\" fmla=\"*/ 1 2 3\"/>"
                "<a:gd name=\"adj\" fmla=\"val 10\"/></a:avLst></a:prstGeom>");
    EXPECT_EQ(avlst_guide_value(*geom.el(), "adj"), std::nullopt);
    Markup two("<a:prstGeom><a:avLst><a:gd name=\"adj\" fmla=\"val 1\"/><a:gd name=\"adj\" fmla=\"val 2\"/></a:avLst></a:prstGeom>");
    EXPECT_EQ(avlst_guide_value(*two.el(), "adj"), 1);
    EXPECT_EQ(avlst_guide_value(*two.el(), "adj2"), std::nullopt);
}

TEST(ReadTextWarp, KnownPresetsWithAdjustments) {
    Markup unknown("<a:prstTxWarp prst=\"textBogus\"/>");
    EXPECT_EQ(read_text_warp(unknown.el()), std::nullopt);
    EXPECT_EQ(read_text_warp(nullptr), std::nullopt);

    std::string guides;
    for (int i = 1; i <= 9; ++i) guides += "<a:gd name=\"adj" + std::to_string(i) + "\" fmla=\"val " + std::to_string(i) + "\"/>";
    guides += "<a:gd name=\"adj1\" fmla=\"val 500000000\"/><a:gd name=\"adj2\" fmla=\"bad\"/>";
    Markup warp("<a:prstTxWarp prst=\"textArchUp\"><a:avLst>" + guides + "</a:avLst></a:prstTxWarp>");
    const auto got = read_text_warp(warp.el());
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->preset, "textArchUp");
    ASSERT_EQ(got->adj.size(), 8u);
    EXPECT_EQ(got->get_adj("adj1"), 100'000'000);  // the later guide replaced it, clamped
    EXPECT_EQ(got->get_adj("adj2"), 2);
    EXPECT_EQ(got->get_adj("adj9"), std::nullopt);
}

TEST(ReadShapeEffects, ShadowGlowAndSoftEdge) {
    Markup bare("<a:effectLst><a:outerShdw/><a:glow rad=\"0\"/><a:softEdge rad=\"0\"/></a:effectLst>");
    const doc::ShapeEffects plain = read_shape_effects(bare.el());
    ASSERT_TRUE(plain.shadow.has_value());
    EXPECT_EQ(plain.shadow->color, (doc::Rgb{0, 0, 0}));
    EXPECT_FLOAT_EQ(plain.shadow->transparency, 0.0f);
    EXPECT_TRUE(plain.shadow->rot_with_shape);
    EXPECT_FALSE(plain.glow.has_value());
    EXPECT_FALSE(plain.soft_edge.has_value());

    Markup full("<a:effectLst><a:outerShdw dir=\"2700000\" blurRad=\"50800\" dist=\"38100\" rotWithShape=\"0\">"
                "<a:srgbClr val=\"FF0000\"><a:alpha val=\"40000\"/></a:srgbClr></a:outerShdw>"
                "<a:glow rad=\"63500\"><a:schemeClr val=\"accent1\"/></a:glow><a:softEdge rad=\"127000\"/></a:effectLst>");
    const doc::ShapeEffects e = read_shape_effects(full.el());
    ASSERT_TRUE(e.shadow && e.glow && e.soft_edge);
    EXPECT_EQ(e.shadow->color, (doc::Rgb{255, 0, 0}));
    EXPECT_FLOAT_EQ(e.shadow->transparency, 60.0f);
    EXPECT_FLOAT_EQ(e.shadow->angle, 45.0f);
    EXPECT_FLOAT_EQ(e.shadow->blur, 4.0f);
    EXPECT_FLOAT_EQ(e.shadow->distance, 3.0f);
    EXPECT_FALSE(e.shadow->rot_with_shape);
    EXPECT_EQ(e.glow->color, (doc::Rgb{21, 96, 130}));  // scheme colours give no colour here
    EXPECT_FLOAT_EQ(e.glow->size, 5.0f);
    EXPECT_FLOAT_EQ(*e.soft_edge, 10.0f);
}

TEST(ReadEffectColor, FirstColourElementDecides) {
    Markup prst("<a:outerShdw><a:prstClr val=\"grey\"><a:alpha val=\"25000\"/></a:prstClr><a:srgbClr val=\"FF0000\"/></a:outerShdw>");
    EffectColor c = read_effect_color(prst.el()->children);
    EXPECT_EQ(c.color, (doc::Rgb{0x80, 0x80, 0x80}));
    EXPECT_FLOAT_EQ(c.transparency, 75.0f);
    Markup sys("<a:outerShdw><a:sysClr val=\"windowText\" lastClr=\"1F1F1F\"/></a:outerShdw>");
    EXPECT_EQ(read_effect_color(sys.el()->children).color, (doc::Rgb{0x1F, 0x1F, 0x1F}));
    Markup none("<a:outerShdw><a:other/></a:outerShdw>");
    EXPECT_EQ(read_effect_color(none.el()->children), EffectColor{});
}

TEST(ReadAltText, DescriptionFallsBackToTitle) {
    Markup logo("<wp:docPr id=\"1\" title=\"Logo\"/>");
    const AltTextResult a = read_alt_text(logo.el());
    EXPECT_EQ(a.description, "Logo");
    EXPECT_EQ(a.alt, (doc::AltText{"", "Logo", false}));

    Markup both("<wp:docPr descr=\"A cat\" title=\"T\"><a:extLst><a:ext uri=\"x\">"
                "<adec:decorative xmlns:adec=\"http://schemas.microsoft.com/office/drawing/2017/decorative\" val=\"1\"/>"
                "</a:ext></a:extLst></wp:docPr>");
    const AltTextResult b = read_alt_text(both.el());
    EXPECT_EQ(b.description, "A cat");
    EXPECT_TRUE(b.alt.decorative);

    Markup off("<wp:docPr descr=\"\" title=\"T\"><a:extLst><a:ext><a14:decorative val=\"off\"/></a:ext></a:extLst></wp:docPr>");
    const AltTextResult c = read_alt_text(off.el());
    EXPECT_EQ(c.description, "T");
    EXPECT_FALSE(c.alt.decorative);

    EXPECT_EQ(read_alt_text(nullptr), AltTextResult{});

    Markup longer("<wp:docPr descr=\"" + std::string(10'005, 'a') + "\"/>");
    EXPECT_EQ(read_alt_text(longer.el()).description.size(), 10'000u);
}

}  // namespace
}  // namespace quiltavel::docx::shape_props_test
