#include "docx/read/vml_style.hpp"

#include <gtest/gtest.h>

#include "docx/read/test_support/docx_builder.hpp"
#include "docx/xml/xml_parser.hpp"

namespace quiltavel::docx::vml_style_test {
namespace {

XmlElement element(std::string_view root, std::string_view attrs, const std::string& inner = {}) {
    auto parsed = parse_xml_part(testing::xml_part(root, inner, attrs));
    EXPECT_TRUE(parsed.has_value());
    return parsed ? std::move(*parsed) : XmlElement{};
}

TEST(VmlStyle, StyleValues) {
    EXPECT_EQ(vml_style_value("Position : Absolute;LEFT:5pt", "position"), "Absolute");
    EXPECT_EQ(vml_style_value("Position : Absolute;LEFT:5pt", "left"), "5pt");
    EXPECT_EQ(vml_style_value("a:b:c", "a"), "b:c");
    EXPECT_EQ(vml_style_value("width;height:3", "width"), std::nullopt);
}

TEST(VmlStyle, Placement) {
    const XmlElement plain = element("v:rect", "");
    EXPECT_EQ(read_vml_placement(plain, "position:absolute;z-index:-5", false).wrap, doc::Wrap::BehindText);
    EXPECT_EQ(read_vml_placement(plain, "position:absolute;z-index:3", false).wrap, doc::Wrap::InFrontOfText);
    const XmlElement square = element("v:rect", "", "<w10:wrap type=\"square\"/>");
    EXPECT_EQ(read_vml_placement(square, "position:absolute;z-index:3", false).wrap, doc::Wrap::Square);

    const doc::Float inline_float = read_vml_placement(plain, "left:10pt;rotation:90", true);
    EXPECT_EQ(inline_float.wrap, doc::Wrap::Inline);
    EXPECT_EQ(inline_float.x, 0);
    EXPECT_FALSE(inline_float.outside_cell);
    EXPECT_EQ(inline_float.rot, 90);

    const doc::Float f = read_vml_placement(
        plain,
        "position:absolute;left:10pt;margin-left:5pt;margin-top:1in;mso-position-horizontal-relative:Page;"
        "mso-position-vertical-relative:char;mso-wrap-distance-left:9pt;mso-wrap-distance-right:12pt;"
        "mso-position-horizontal:center;visibility:HIDDEN",
        true);
    EXPECT_EQ(f.x, 15);
    EXPECT_EQ(f.y, 72);
    EXPECT_EQ(f.h_rel, doc::FloatRel::Column);
    EXPECT_EQ(f.v_rel, doc::FloatRel::Paragraph);
    EXPECT_EQ(f.dist, 12);
    EXPECT_EQ(f.h_align, doc::FloatAlign::Center);
    EXPECT_EQ(f.v_align, std::nullopt);
    EXPECT_TRUE(f.hidden);
    EXPECT_TRUE(f.outside_cell);
    EXPECT_EQ(read_vml_placement(plain, "position:absolute;margin-left:20;mso-position-vertical-relative:line", false).x, 20);
}

TEST(VmlStyle, RotationAndFlips) {
    EXPECT_EQ(vml_rotation_flip("rotation:-90").rot, 270);
    EXPECT_EQ(vml_rotation_flip("rotation:5898240fd").rot, 90);
    EXPECT_EQ(vml_rotation_flip("rotation:720").rot, 0);
    EXPECT_EQ(vml_rotation_flip("rotation:abc").rot, 0);
    EXPECT_EQ(vml_rotation_flip("flip:x y"), (VmlRotation{0, true, true}));
    EXPECT_EQ(vml_rotation_flip("flip:y"), (VmlRotation{0, false, true}));
}

TEST(VmlStyle, PairsTypeNumbersAndFractions) {
    EXPECT_EQ(parse_point_pair_attr(element("v:group", "coordsize=\"21600,21600\""), "coordsize"),
              (std::pair<float, float>{21600, 21600}));
    EXPECT_EQ(parse_point_pair_attr(element("v:group", "coordsize=\"21600\""), "coordsize"), std::nullopt);
    EXPECT_EQ(parse_point_pair_attr(element("v:group", "coordsize=\"1,x\""), "coordsize"), std::nullopt);

    const XmlElement type75 = element("v:shapetype", "o:spt=\"75\"");
    EXPECT_EQ(vml_shape_type_number(element("v:shape", "o:spt=\"202\""), nullptr, ""), 202U);
    EXPECT_EQ(vml_shape_type_number(element("v:shape", "o:spt=\"x\""), &type75, ""), 75U);
    EXPECT_EQ(vml_shape_type_number(element("v:shape", ""), nullptr, "_x0000_t136"), 136U);
    EXPECT_EQ(vml_shape_type_number(element("v:shape", "o:spt=\"-1\""), nullptr, "shape7"), std::nullopt);

    EXPECT_EQ(parse_fraction_attr("50%"), 0.5F);
    EXPECT_EQ(parse_fraction_attr("32768f"), 0.5F);
    EXPECT_EQ(parse_fraction_attr(".5"), 0.5F);
    EXPECT_EQ(parse_fraction_attr("150%"), 1.0F);
    EXPECT_EQ(parse_fraction_attr("-3"), 0.0F);
    EXPECT_EQ(parse_fraction_attr("half"), std::nullopt);
}

TEST(VmlStyle, TextboxSearch) {
    const XmlElement shape = element(
        "v:shape", "", "<v:textbox><w:p/></v:textbox><w:x><w:txbxContent/></w:x><v:textbox id=\"t\"><w:txbxContent/></v:textbox>");
    const XmlElement* found = find_vml_textbox(shape);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->attr("id"), "t");
    EXPECT_EQ(find_vml_textbox(element("v:shape", "", "<v:textbox/>")), nullptr);
}

TEST(VmlWatermark, Recognition) {
    const std::string textpath = "<v:textpath style=\"font-family:' Arial Black ';font-size:1pt\" string=\"DRAFT\"/>";
    const auto named = read_vml_watermark(element("v:shape", "id=\"PowerPlusWaterMarkObject7\"", textpath));
    ASSERT_TRUE(named);
    EXPECT_EQ(named->text, "DRAFT");
    EXPECT_EQ(named->font, "Arial Black");
    EXPECT_EQ(named->color, (doc::Rgb{0xC0, 0xC0, 0xC0}));
    EXPECT_FALSE(named->semitransparent);
    EXPECT_FALSE(named->diagonal);

    EXPECT_FALSE(read_vml_watermark(element("v:shape", "id=\"shape1\" style=\"position:absolute\"", textpath)));
    const auto centred = read_vml_watermark(element(
        "v:shape",
        "style=\"position:absolute;mso-position-horizontal:CENTER;mso-position-vertical:center;rotation:315\" "
        "fillcolor=\"red\"",
        textpath + "<v:fill opacity=\".5\"/>"));
    ASSERT_TRUE(centred);
    EXPECT_TRUE(centred->diagonal);
    EXPECT_TRUE(centred->semitransparent);
    EXPECT_EQ(centred->color, (doc::Rgb{255, 0, 0}));

    const std::string id = "id=\"PowerPlusWaterMarkObject1\"";
    EXPECT_FALSE(read_vml_watermark(element("v:shape", id, "<v:textpath on=\"f\" string=\"x\"/>")));
    EXPECT_TRUE(read_vml_watermark(element("v:shape", id, "<v:textpath on=\"off\" string=\"x\"/>")));
    EXPECT_FALSE(read_vml_watermark(element("v:shape", id, "<v:textpath string=\"   \"/>")));
    const auto long_text = read_vml_watermark(element("v:shape", id, "<v:textpath string=\"" + std::string(300, 'a') + "\"/>"));
    ASSERT_TRUE(long_text);
    EXPECT_EQ(long_text->text.size(), 200U);
    EXPECT_EQ(long_text->font, "Aptos");
    EXPECT_FALSE(read_vml_watermark(element("v:shape", id, "<v:textpath string=\"x\"/><v:fill opacity=\"100%\"/>"))
                     ->semitransparent);
    EXPECT_FALSE(read_vml_watermark(element("v:shape", id + " style=\"rotation:360\"", "<v:textpath string=\"x\"/>"))
                     ->diagonal);
}

}  // namespace
}  // namespace quiltavel::docx::vml_style_test
