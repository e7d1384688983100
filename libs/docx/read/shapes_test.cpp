#include "docx/read/shapes.hpp"

#include <gtest/gtest.h>

#include "doc/freeform.hpp"
#include "docx/read/drawings.hpp"
#include "docx/read/test_support/docx_builder.hpp"
#include "docx/xml/xml_parser.hpp"

namespace quiltavel::docx::shapes_test {
namespace {

using Shape = doc::InlineObject::Shape;
using doc::ShapeKind;

const std::string kContent = "<wps:txbx><w:txbxContent><w:p><w:r><w:t>Hi</w:t></w:r></w:p></w:txbxContent></wps:txbx>";

class Shapes : public ::testing::Test {
protected:
    Shapes() : package_(testing::build_docx_parts("<w:p/>")), ctx_(package_) {
        ctx_.theme_colors = {{0, 0, 0}, {255, 255, 255}, {1, 1, 1}, {2, 2, 2}, {10, 20, 30}};
    }

    Shape read(const std::string& inner, std::uint64_t depth = 0, float w = 100, float h = 50) {
        auto parsed = parse_xml_part(testing::xml_part("wps:wsp", inner));
        EXPECT_TRUE(parsed.has_value());
        if (!parsed) return {};
        doc::InlineObject object = read_shape(ctx_, depth, *parsed, rels_, w, h, inline_float());
        const Shape* shape = object.get_if<Shape>();
        EXPECT_NE(shape, nullptr);
        return shape ? *shape : Shape{};
    }
    const doc::Part* part(const Shape& shape) {
        if (!shape.story) return nullptr;
        auto it = ctx_.doc.parts.find(*shape.story);
        return it == ctx_.doc.parts.end() ? nullptr : &it->second;
    }

    PartMap package_;
    Relationships rels_;
    ReadContext ctx_;
};

TEST_F(Shapes, EmptyShapeIsAPlainRectangle) {
    const Shape s = read("");
    EXPECT_EQ(s.kind, ShapeKind::Rectangle);
    EXPECT_FLOAT_EQ(s.w, 100.0f);
    EXPECT_FALSE(s.fill || s.stroke || s.story || s.freeform);
    EXPECT_EQ(s.effects, doc::ShapeEffects{});
    EXPECT_TRUE(s.extra.is_default());
}

TEST_F(Shapes, TextBoxKind) {
    EXPECT_EQ(read("<wps:cNvSpPr txBox=\"True\"/>").kind, ShapeKind::Rectangle);
    EXPECT_EQ(read("<wps:cNvSpPr txBox=\"1\"/>").kind, ShapeKind::TextBox);
    const Shape rect_with_text = read(kContent);
    EXPECT_EQ(rect_with_text.kind, ShapeKind::TextBox);
    const Shape ellipse = read("<wps:spPr><a:prstGeom prst=\"ellipse\"/></wps:spPr>" + kContent);
    EXPECT_EQ(ellipse.kind, ShapeKind::Ellipse);
    const doc::Part* story = part(ellipse);
    ASSERT_NE(story, nullptr);
    EXPECT_EQ(story->kind, doc::PartKind::TextBox);
    EXPECT_EQ(story->blocks.size(), 1u);
}

TEST_F(Shapes, CustomGeometryMakesAFreeformWithItsStory) {
    const Shape s = read(
        "<wps:cNvSpPr txBox=\"1\"/><wps:spPr><a:custGeom><a:pathLst><a:path><a:moveTo><a:pt x=\"0\" y=\"0\"/></a:moveTo>"
        "<a:lnTo><a:pt x=\"12700\" y=\"0\"/></a:lnTo></a:path></a:pathLst></a:custGeom></wps:spPr>" + kContent);
    EXPECT_EQ(s.kind, ShapeKind::Freeform);
    ASSERT_NE(s.freeform, nullptr);
    EXPECT_FLOAT_EQ(s.freeform->alpha, 1.0f);
    EXPECT_TRUE(s.story.has_value());
}

TEST_F(Shapes, TextBoxesFourDeepLoseTheirText) {
    const std::size_t before = ctx_.doc.parts.size();
    const Shape s = read("<wps:cNvSpPr txBox=\"1\"/>" + kContent, 4);
    EXPECT_EQ(s.kind, ShapeKind::TextBox);
    EXPECT_FALSE(s.story.has_value());
    EXPECT_EQ(ctx_.doc.parts.size(), before);
    EXPECT_TRUE(read(kContent, 3).story.has_value());
}

TEST_F(Shapes, BodyPropertiesGoOntoTheStory) {
    const doc::Part* defaults = part(read("<wps:bodyPr lIns=\"91440\" tIns=\"45720\"/>" + kContent));
    ASSERT_NE(defaults, nullptr);
    EXPECT_FALSE(defaults->body.inset.has_value());
    EXPECT_EQ(defaults->body.vert, doc::TextVert::Horz);

    const Shape s = read("<wps:style><a:fontRef idx=\"minor\"><a:schemeClr val=\"accent1\"/></a:fontRef></wps:style>"
                         "<wps:bodyPr lIns=\"-5\" vert=\"wordArtVertRtl\" anchor=\"dist\"><a:spAutoFit/></wps:bodyPr>" + kContent);
    const doc::Part* p = part(s);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->body.inset, (std::array<std::uint32_t, 4>{0, 45720, 91440, 45720}));
    EXPECT_EQ(p->body.vert, doc::TextVert::Stacked);
    EXPECT_EQ(p->body.anchor, doc::TextAnchor::Center);
    EXPECT_TRUE(p->body.auto_fit);
    EXPECT_EQ(p->body.auto_color, (doc::Rgb{10, 20, 30}));

    const doc::Part* other = part(read("<wps:bodyPr vert=\"horz\" anchor=\"just\" bIns=\"99999999999\"/>" + kContent));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->body.anchor, doc::TextAnchor::Top);
    EXPECT_EQ(other->body.vert, doc::TextVert::Horz);
    EXPECT_EQ(other->body.inset, (std::array<std::uint32_t, 4>{91440, 45720, 91440, 20116800}));
}

TEST_F(Shapes, LinkedTextBoxes) {
    const Shape linked = read("<wps:linkedTxbx id=\"+5\" seq=\" 2 \"/>");
    ASSERT_TRUE(linked.story.has_value());
    const doc::Part* empty = part(linked);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->blocks.size(), 1u);  // the document gives a new story one empty paragraph
    ASSERT_EQ(ctx_.text_box_links.size(), 1u);
    EXPECT_EQ(ctx_.text_box_links[0], (TextBoxLink{5, 2, *linked.story}));

    // The first box of a chain: its own content and the id of wps:txbx; a linkedTxbx beside it is ignored.
    const Shape first = read("<wps:txbx id=\"5\"><w:txbxContent><w:p/></w:txbxContent></wps:txbx><wps:linkedTxbx id=\"9\" seq=\"1\"/>");
    ASSERT_EQ(ctx_.text_box_links.size(), 2u);
    EXPECT_EQ(ctx_.text_box_links[1], (TextBoxLink{5, 0, *first.story}));

    EXPECT_FALSE(read("<wps:linkedTxbx id=\"-1\" seq=\"2\"/>").story.has_value());
    EXPECT_FALSE(read("<wps:linkedTxbx id=\"4294967296\" seq=\"2\"/>").story.has_value());
    EXPECT_EQ(ctx_.text_box_links.size(), 2u);
}

TEST(ParseU32Attr, DecimalWithOptionalPlus) {
    EXPECT_EQ(parse_u32_attr(" +42 "), 42u);
    EXPECT_EQ(parse_u32_attr("4294967295"), 4294967295u);
    EXPECT_EQ(parse_u32_attr("4294967296"), std::nullopt);
    EXPECT_EQ(parse_u32_attr("+"), std::nullopt);
    EXPECT_EQ(parse_u32_attr("1.0"), std::nullopt);
    EXPECT_EQ(parse_u32_attr(std::nullopt), std::nullopt);
}

TEST_F(Shapes, ConnectionsCornersArrowsAndDash) {
    const Shape c = read("<wps:cNvCnPr><a:stCxn id=\"0\" idx=\"1\"/><a:endCxn id=\"12\" idx=\"99\"/></wps:cNvCnPr>"
                         "<wps:spPr><a:prstGeom prst=\"straightConnector1\"/><a:solidFill><a:srgbClr val=\"FF0000\"/></a:solidFill>"
                         "<a:ln><a:prstDash val=\"dash\"/><a:headEnd type=\"none\"/><a:tailEnd type=\"triangle\"/></a:ln></wps:spPr>");
    EXPECT_EQ(c.kind, ShapeKind::StraightConnector);
    EXPECT_FALSE(c.fill.has_value());
    EXPECT_FALSE(c.extra.start.has_value());
    EXPECT_EQ(c.extra.end, (doc::ConnEnd{12, 64}));
    EXPECT_EQ(ctx_.connector_ids, (std::set<std::uint32_t>{12}));
    EXPECT_FALSE(c.extra.arrow_start);
    EXPECT_TRUE(c.extra.arrow_end);
    EXPECT_EQ(c.extra.dash, doc::LineDash(doc::LineDash::Dash{}));

    const Shape line = read("<wps:spPr><a:prstGeom prst=\"line\"/><a:solidFill><a:srgbClr val=\"FF0000\"/></a:solidFill></wps:spPr>");
    EXPECT_FALSE(line.fill.has_value());

    const auto corner = [&](const std::string& geom) { return read("<wps:spPr>" + geom + "</wps:spPr>").extra.corner; };
    EXPECT_EQ(corner("<a:prstGeom prst=\"roundRect\"><a:avLst><a:gd name=\"adj\" fmla=\"val 60000\"/></a:avLst></a:prstGeom>"),
              50000.0f);
    EXPECT_EQ(corner("<a:prstGeom prst=\"roundRect\"/>"), std::nullopt);
    EXPECT_EQ(corner("<a:prstGeom prst=\"ellipse\"><a:avLst><a:gd name=\"adj\" fmla=\"val 100\"/></a:avLst></a:prstGeom>"),
              std::nullopt);
}

TEST_F(Shapes, ColoursEffectsRotationAndWarp) {
    const Shape s = read(
        "<wps:spPr><a:xfrm rot=\"-5400000\" flipH=\"1\"/><a:prstGeom prst=\"star5\"/>"
        "<a:effectLst><a:softEdge rad=\"12700\"/></a:effectLst></wps:spPr>"
        "<wps:style><a:lnRef idx=\"2\"><a:schemeClr val=\"accent1\"/></a:lnRef><a:fillRef idx=\"1\"><a:srgbClr val=\"00FF00\"/></a:fillRef></wps:style>"
        "<wps:bodyPr><a:prstTxWarp prst=\"textWave1\"/></wps:bodyPr>");
    EXPECT_EQ(s.kind, ShapeKind::Star);
    EXPECT_EQ(s.fill, (doc::Rgb{0, 255, 0}));
    EXPECT_EQ(s.stroke, (doc::Rgb{10, 20, 30}));
    EXPECT_FLOAT_EQ(s.stroke_width, 1.0f);
    EXPECT_EQ(s.effects.soft_edge, 1.0f);
    EXPECT_FLOAT_EQ(s.float_.rot, 270.0f);
    EXPECT_TRUE(s.float_.flip_h);
    ASSERT_TRUE(s.extra.warp.has_value());
    EXPECT_EQ(s.extra.warp->preset, "textWave1");
    EXPECT_EQ(s.extra.id, 0u);
}

}  // namespace
}  // namespace quiltavel::docx::shapes_test
