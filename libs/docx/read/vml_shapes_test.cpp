#include "docx/read/vml_shapes.hpp"

#include <gtest/gtest.h>

#include "doc/freeform.hpp"
#include "docx/read/test_support/docx_builder.hpp"
#include "docx/read/reader.hpp"
#include "docx/read/vml_text.hpp"
#include "docx/xml/xml_parser.hpp"

namespace quiltavel::docx::vml_shapes_test {
namespace {

using doc::InlineObject;
using Shape = InlineObject::Shape;

class VmlShapes : public ::testing::Test {
protected:
    VmlShapes()
        : package_(testing::build_docx_parts(
              "<w:p/>", {testing::related_part("word/media/image1.png", "PNG", "image", "rIdImg")})),
          rels_(read_relationships(package_, "word/document.xml")),
          ctx_(package_) {}

    std::vector<InlineObject> read(const std::string& inner, bool in_header = false, std::uint64_t depth = 0) {
        auto parsed = parse_xml_part(testing::xml_part("w:pict", inner));
        EXPECT_TRUE(parsed.has_value());
        if (!parsed) return {};
        return read_vml_objects(ctx_, depth, in_header, *parsed, rels_);
    }

    // A copy: the list is usually a temporary.
    Shape only_shape(const std::vector<InlineObject>& objects) {
        EXPECT_EQ(objects.size(), 1U);
        const Shape* shape = objects.size() == 1 ? objects[0].get_if<Shape>() : nullptr;
        if (shape == nullptr) {
            ADD_FAILURE() << "expected one shape";
            return {};
        }
        return *shape;
    }

    PartMap package_;
    Relationships rels_;
    ReadContext ctx_;
};

// A horizontal rule has no width of its own: it spans its share of the line
// as a grey bar without an outline.
TEST_F(VmlShapes, HorizontalRules) {
    const Shape standard =
        only_shape(read(R"(<v:rect style="width:0;height:1.5pt" o:hralign="center" o:hrstd="t" o:hr="t"/>)"));
    EXPECT_EQ(standard.kind, doc::ShapeKind::Rectangle);
    EXPECT_FLOAT_EQ(standard.w, 468.0F);
    EXPECT_FLOAT_EQ(standard.h, 1.5F);
    EXPECT_EQ(standard.fill, doc::Rgb(0xA0, 0xA0, 0xA0));
    EXPECT_FALSE(standard.stroke.has_value());
    EXPECT_EQ(standard.float_.wrap, doc::Wrap::Inline);
    const Shape half = only_shape(read(R"(<v:rect style="width:0;height:3pt" o:hrpct="500" o:hr="t" fillcolor="#FF0000"/>)"));
    EXPECT_FLOAT_EQ(half.w, 234.0F);
    EXPECT_FLOAT_EQ(half.h, 3.0F);
    EXPECT_EQ(half.fill, doc::Rgb(0xFF, 0, 0));
    // A rectangle not marked as a rule keeps its empty width.
    const std::vector<InlineObject> plain = read(R"(<v:rect style="width:0;height:3pt" o:hr="f"/>)");
    ASSERT_EQ(plain.size(), 1U);
    EXPECT_FLOAT_EQ(plain[0].get_if<Shape>()->w, 0.0F);
}

TEST_F(VmlShapes, PresetShapeDefaults) {
    const Shape rect = only_shape(read("<v:rect/>"));
    EXPECT_EQ(rect.kind, doc::ShapeKind::Rectangle);
    EXPECT_EQ(rect.fill, (doc::Rgb{255, 255, 255}));
    EXPECT_EQ(rect.stroke, (doc::Rgb{0, 0, 0}));
    EXPECT_EQ(rect.stroke_width, 0.75F);
    EXPECT_EQ(rect.w, 0);
    EXPECT_EQ(rect.float_.wrap, doc::Wrap::Inline);

    EXPECT_TRUE(read("<v:oval filled=\"f\" stroked=\"false\"/>").empty());
    EXPECT_TRUE(read("<v:polyline points=\"0,0 10,10\"/>").empty());
    EXPECT_TRUE(read("<v:shape><v:path v=\"m0,0l10,10e\"/></v:shape>").empty());
    EXPECT_TRUE(read("<w:r/><o:lock/>").empty());

    const Shape oval = only_shape(read("<v:oval fillcolor=\"#00ff00\" strokecolor=\"nonsense\" strokeweight=\"200pt\"/>"));
    EXPECT_EQ(oval.kind, doc::ShapeKind::Ellipse);
    EXPECT_EQ(oval.fill, (doc::Rgb{0, 255, 0}));
    EXPECT_EQ(oval.stroke, std::nullopt);
    EXPECT_EQ(oval.stroke_width, 100.0F);
}

TEST_F(VmlShapes, SizesFromTheStyle) {
    struct Case {
        const char* width;
        float points;
    };
    const Case cases[] = {{"2in", 144}, {"30", 30}, {"20000pt", 14400}, {"wide", 0}};
    for (const Case& c : cases) {
        const Shape rect = only_shape(read(std::string("<v:rect style=\"width:") + c.width + ";height:10pt\"/>"));
        EXPECT_EQ(rect.w, c.points) << c.width;
        EXPECT_EQ(rect.h, 10);
    }
}

TEST_F(VmlShapes, LinesTakeTheirGeometryFromTheEndPoints) {
    const Shape line = only_shape(read("<v:line from=\"10pt,20pt\" to=\"0,0\"><v:stroke endarrow=\"block\"/></v:line>"));
    EXPECT_EQ(line.kind, doc::ShapeKind::Line);
    EXPECT_EQ(line.w, 10);
    EXPECT_EQ(line.h, 20);
    EXPECT_TRUE(line.float_.flip_h);
    EXPECT_TRUE(line.float_.flip_v);
    EXPECT_EQ(line.fill, std::nullopt);
    EXPECT_EQ(line.stroke, (doc::Rgb{0, 0, 0}));
    EXPECT_TRUE(line.extra.arrow_end);
    EXPECT_FALSE(line.extra.arrow_start);

    const Shape plain = only_shape(read("<v:line to=\"5,5\"><v:stroke endarrow=\"none\" startarrow=\"oval\"/></v:line>"));
    EXPECT_FALSE(plain.extra.arrow_end);
    EXPECT_TRUE(plain.extra.arrow_start);
    EXPECT_FALSE(plain.float_.flip_h);

    EXPECT_TRUE(read("<v:line stroked=\"f\" to=\"5,5\"/>").empty());
}

TEST_F(VmlShapes, ShapeTypesSupplyDefaults) {
    const Shape typed = only_shape(read(
        "<v:shapetype id=\"_x0000_t5\" o:spt=\"5\" fillcolor=\"red\" stroked=\"f\"/>"
        "<v:shape type=\"#_x0000_t5\" style=\"width:10pt;height:10pt\"/>"));
    EXPECT_EQ(typed.kind, doc::ShapeKind::Triangle);
    EXPECT_EQ(typed.fill, (doc::Rgb{255, 0, 0}));
    EXPECT_EQ(typed.stroke, std::nullopt);
}

TEST_F(VmlShapes, Pictures) {
    const auto objects = read(
        "<v:shape style=\"width:20pt;height:10pt\" alt=\"A cat\"><v:imagedata r:id=\"rIdImg\" o:title=\"t\"/></v:shape>"
        "<v:shape><v:imagedata r:id=\"rIdMissing\"/></v:shape>"
        "<v:rect><v:imagedata o:title=\"no id\"/></v:rect>");
    ASSERT_EQ(objects.size(), 1U);
    const auto* image = objects[0].get_if<InlineObject::Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->media, "image1.png");
    EXPECT_EQ(image->alt, "A cat");
    EXPECT_EQ(image->w, 20);
    EXPECT_TRUE(ctx_.doc.media.contains("image1.png"));
}

TEST_F(VmlShapes, Freeforms) {
    const Shape freeform = only_shape(read(
        "<v:shape style=\"width:50pt;height:50pt\" coordsize=\"100,100\" path=\"m0,0l100,0,100,100xe\" fillcolor=\"blue\">"
        "<v:stroke opacity=\"50%\"/></v:shape>"));
    EXPECT_EQ(freeform.kind, doc::ShapeKind::Freeform);
    ASSERT_NE(freeform.freeform, nullptr);
    EXPECT_EQ(freeform.freeform->alpha, 0.5F);
    EXPECT_EQ(freeform.freeform->paths[0].pts.back(), (std::pair<float, float>{50, 50}));
    EXPECT_EQ(freeform.fill, (doc::Rgb{0, 0, 255}));

    EXPECT_TRUE(read("<v:shape path=\"m0,0l100,0,100,100xe\" stroked=\"f\"><v:fill opacity=\"0\"/></v:shape>").empty());
    const Shape unfilled = only_shape(read("<v:shape path=\"nf m0,0l100,0e\"/>"));
    EXPECT_EQ(unfilled.fill, std::nullopt);
    EXPECT_EQ(unfilled.stroke, (doc::Rgb{0, 0, 0}));
}

TEST_F(VmlShapes, GroupsFlattenTheirMembers) {
    const auto objects = read(
        "<v:group style=\"width:100pt;height:100pt\" coordsize=\"1000,1000\">"
        "<v:rect style=\"left:0;top:0;width:100;height:100\"/>"
        "<v:rect style=\"left:500;top:0;width:100;height:100\"/>"
        "<v:group style=\"left:200;top:200;width:100;height:100\" coordsize=\"200,200\">"
        "<v:oval style=\"left:100;top:40;width:20;height:20\"/></v:group>"
        "<v:line from=\"30,40\" to=\"10,10\"/></v:group>");
    ASSERT_EQ(objects.size(), 1U);
    const auto* group = objects[0].get_if<InlineObject::Group>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->w, 100);
    EXPECT_EQ(group->ch_w, 1000);
    ASSERT_EQ(group->children.size(), 4U);
    EXPECT_EQ(group->children[0].x, 0);
    EXPECT_EQ(group->children[1].x, 500);
    EXPECT_EQ(group->children[2].x, 250);  // half its coordinates inside the nested group
    EXPECT_EQ(group->children[2].y, 220);
    EXPECT_EQ(group->children[2].obj.get_if<Shape>()->w, 10);
    EXPECT_EQ(group->children[2].obj.get_if<Shape>()->float_.x, 0);
    EXPECT_EQ(group->children[3].x, 10);  // the line's smaller end point
    EXPECT_EQ(group->children[3].y, 10);
    EXPECT_EQ(group->children[3].obj.get_if<Shape>()->float_.x, 0);

    EXPECT_TRUE(read("<v:group style=\"width:10pt\"><v:oval filled=\"f\" stroked=\"f\"/></v:group>").empty());
}

TEST_F(VmlShapes, TextBoxes) {
    const std::string content = "<w:txbxContent><w:p><w:r><w:t>Inside</w:t></w:r></w:p></w:txbxContent>";
    const Shape box = only_shape(read(
        "<v:shapetype id=\"_x0000_t202\" o:spt=\"202\"/>"
        "<v:shape type=\"#_x0000_t202\" style=\"width:100pt;height:50pt;v-text-anchor:middle-center\">"
        "<v:textbox inset=\"1pt,2pt\" style=\"mso-fit-shape-to-text:TRUE\">" + content + "</v:textbox></v:shape>"));
    EXPECT_EQ(box.kind, doc::ShapeKind::TextBox);
    ASSERT_TRUE(box.story.has_value());
    const doc::Part& part = ctx_.doc.parts.at(*box.story);
    EXPECT_EQ(part.kind, doc::PartKind::TextBox);
    EXPECT_EQ(part.blocks[0]->para()->text, "Inside");
    EXPECT_EQ(part.body.inset, (std::array<std::uint32_t, 4>{12700, 25400, 91440, 45720}));
    EXPECT_TRUE(part.body.auto_fit);
    EXPECT_EQ(part.body.anchor, doc::TextAnchor::Center);

    const Shape oval = only_shape(read("<v:oval style=\"v-text-anchor:top\"><v:textbox o:insetmode=\"AUTO\" inset=\"1pt\">" +
                                        content + "</v:textbox></v:oval>"));
    EXPECT_EQ(oval.kind, doc::ShapeKind::Ellipse);
    ASSERT_TRUE(oval.story.has_value());
    EXPECT_EQ(ctx_.doc.parts.at(*oval.story).body.inset, std::nullopt);
    EXPECT_FALSE(ctx_.doc.parts.at(*oval.story).body.auto_fit);

    const Shape defaults = only_shape(read("<v:rect><v:textbox inset=\"7.2pt,3.6pt,7.2pt,3.6pt\">" + content +
                                            "</v:textbox></v:rect>"));
    EXPECT_EQ(defaults.kind, doc::ShapeKind::TextBox);
    EXPECT_EQ(ctx_.doc.parts.at(*defaults.story).body.inset, std::nullopt);

    const Shape polyline = only_shape(read("<v:polyline filled=\"f\"><v:textbox>" + content + "</v:textbox></v:polyline>"));
    EXPECT_EQ(polyline.kind, doc::ShapeKind::TextBox);

    // At depth 4 the content is not read and the rectangle stays a plain shape.
    const auto deep = read("<v:rect><v:textbox>" + content + "</v:textbox></v:rect>", false, 4);
    const Shape plain = only_shape(deep);
    EXPECT_EQ(plain.kind, doc::ShapeKind::Rectangle);
    EXPECT_FALSE(plain.story.has_value());
}

TEST_F(VmlShapes, WordArt) {
    auto wordart = [&](const std::string& attrs, const std::string& textpath) {
        return read("<v:shape " + attrs + "><v:textpath " + textpath + "/></v:shape>");
    };
    const Shape art = only_shape(wordart("o:spt=\"136\" style=\"width:200pt;height:40pt\" fillcolor=\"red\"",
                                          "style=\"font-family:&quot;Impact&quot;\" string=\"Hello\""));
    EXPECT_EQ(art.kind, doc::ShapeKind::TextBox);
    EXPECT_EQ(art.fill, std::nullopt);
    EXPECT_EQ(art.stroke, std::nullopt);
    ASSERT_TRUE(art.extra.warp.has_value());
    EXPECT_EQ(art.extra.warp->preset, "textPlain");
    ASSERT_TRUE(art.story.has_value());
    const doc::Part& part = ctx_.doc.parts.at(*art.story);
    const doc::Paragraph& para = *part.blocks[0]->para();
    EXPECT_EQ(para.text, "Hello");
    EXPECT_EQ(para.runs[0].props.size, 30.0F);
    EXPECT_EQ(para.runs[0].props.font, "Impact");
    EXPECT_EQ(para.runs[0].props.color, doc::Color(doc::Rgb{255, 0, 0}));
    EXPECT_EQ(part.body.inset, (std::array<std::uint32_t, 4>{0, 0, 0, 0}));
    EXPECT_EQ(part.body.anchor, doc::TextAnchor::Center);

    auto size_of = [&](const char* height) {
        const Shape s = only_shape(wordart(std::string("style=\"height:") + height + "\"", "string=\"x\""));
        return s.story ? ctx_.doc.parts.at(*s.story).blocks[0]->para()->runs[0].props.size : std::nullopt;
    };
    EXPECT_EQ(size_of("5pt"), 8.0F);
    EXPECT_EQ(size_of("400pt"), 200.0F);

    const Shape long_text = only_shape(wordart("o:spt=\"175\"", "string=\"" + std::string(300, 'w') + "\""));
    EXPECT_EQ(ctx_.doc.parts.at(*long_text.story).blocks[0]->para()->text.size(), 200U);
    EXPECT_EQ(long_text.extra.warp->preset, "textCanDown");
    EXPECT_FALSE(only_shape(wordart("o:spt=\"135\"", "string=\"x\"")).extra.warp.has_value());
    EXPECT_FALSE(only_shape(wordart("o:spt=\"176\"", "string=\"x\"")).extra.warp.has_value());

    // Not WordArt: switched off, or only spaces; the element then has no kind and yields nothing.
    EXPECT_TRUE(wordart("", "on=\"f\" string=\"x\"").empty());
    EXPECT_TRUE(wordart("", "string=\"   \"").empty());
    EXPECT_TRUE(wordart("path=\"m0,0l10,10e\"", "on=\"f\" string=\"x\"").empty());
}

TEST_F(VmlShapes, WatermarksInHeadersGoToTheDocument) {
    const std::string shape =
        "<v:shape id=\"PowerPlusWaterMarkObject1\" o:spt=\"136\"><v:textpath string=\"SECRET\"/></v:shape>";
    EXPECT_TRUE(read(shape, true).empty());
    ASSERT_TRUE(ctx_.doc.settings.watermark.has_value());
    EXPECT_EQ(ctx_.doc.settings.watermark->text, "SECRET");

    EXPECT_TRUE(read("<v:shape id=\"PowerPlusWaterMarkObject2\"><v:textpath string=\"LATER\"/></v:shape>", true).empty());
    EXPECT_EQ(ctx_.doc.settings.watermark->text, "SECRET");

    // Outside headers the same shape is WordArt.
    EXPECT_EQ(read(shape).size(), 1U);
}

TEST_F(VmlShapes, ObjectCountIsCapped) {
    std::string markup;
    for (int i = 0; i < 1001; ++i) markup += "<v:rect/>";
    EXPECT_EQ(read(markup).size(), 1000U);
}

}  // namespace
}  // namespace quiltavel::docx::vml_shapes_test

namespace quiltavel::docx::vml_shapes_test {
namespace {

TEST(VmlThroughReader, PictShapesBecomeInlineObjects) {
    const PartMap parts = testing::build_docx_parts(
        "<w:p><w:r><w:pict><v:rect style=\"width:20pt;height:10pt\" fillcolor=\"red\"/><v:oval/></w:pict></w:r></w:p>");
    const auto doc = read_docx_package(parts);
    ASSERT_TRUE(doc.has_value());
    const auto& objects = doc->body[0]->para()->objects;
    ASSERT_EQ(objects.size(), 2U);
    EXPECT_EQ(objects[0].get_if<InlineObject::Shape>()->fill, (doc::Rgb{255, 0, 0}));
    EXPECT_EQ(objects[1].get_if<InlineObject::Shape>()->kind, doc::ShapeKind::Ellipse);
}

}  // namespace
}  // namespace quiltavel::docx::vml_shapes_test
