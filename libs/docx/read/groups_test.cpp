#include "docx/read/groups.hpp"

#include <gtest/gtest.h>

#include "doc/graphic.hpp"
#include "docx/read/drawings.hpp"
#include "docx/read/test_support/docx_builder.hpp"
#include "docx/xml/xml_parser.hpp"

namespace quiltavel::docx::groups_test {
namespace {

using doc::InlineObject;
using Group = InlineObject::Group;

std::string emu(int points) { return std::to_string(points * 12700); }

std::string xfrm(int x, int y, int cx, int cy, std::string_view children = "") {
    return "<a:xfrm><a:off x=\"" + emu(x) + "\" y=\"" + emu(y) + "\"/><a:ext cx=\"" + emu(cx) + "\" cy=\"" + emu(cy) + "\"/>" +
           std::string(children) + "</a:xfrm>";
}
std::string shape(int x = 0, int y = 0, int cx = 10, int cy = 5, std::string_view nv = "<wps:cNvPr id=\"4\" descr=\"box\"/>") {
    return "<wps:wsp>" + std::string(nv) + "<wps:spPr>" + xfrm(x, y, cx, cy) + "</wps:spPr></wps:wsp>";
}
std::string picture(std::string_view rel_id, int x = 0, int y = 0) {
    return "<pic:pic><pic:nvPicPr><pic:cNvPr id=\"2\" name=\"p\" descr=\"pic\"/></pic:nvPicPr><pic:blipFill><a:blip r:embed=\"" +
           std::string(rel_id) + "\"/></pic:blipFill><pic:spPr>" + xfrm(x, y, 10, 10) + "</pic:spPr></pic:pic>";
}
std::string nested(int x, int y, int cx, int cy, std::string_view ch, std::string_view inner) {
    return "<wpg:grpSp><wpg:grpSpPr>" + xfrm(x, y, cx, cy, ch) + "</wpg:grpSpPr>" + std::string(inner) + "</wpg:grpSp>";
}

class Groups : public ::testing::Test {
protected:
    Groups()
        : package_(testing::build_docx_parts(
              "<w:p/>", {testing::related_part("word/media/image1.png", "PNG", "image", "rIdImg"),
                         testing::related_part("word/ink/ink1.xml", "<ink/>", "customXml", "rIdInk", "application/inkml+xml")})),
          rels_(read_relationships(package_, "word/document.xml")),
          ctx_(package_) {}

    std::optional<InlineObject> group(const std::string& inner, const std::string& grp_sp_pr = "") {
        auto parsed = parse_xml_part(testing::xml_part("wpg:wgp", "<wpg:grpSpPr>" + grp_sp_pr + "</wpg:grpSpPr>" + inner));
        EXPECT_TRUE(parsed.has_value());
        return read_group(ctx_, 0, *parsed, rels_, 100, 50, inline_float());
    }
    Group canvas(const std::string& inner) {
        auto parsed = parse_xml_part(testing::xml_part("wpc:wpc", inner));
        EXPECT_TRUE(parsed.has_value());
        const InlineObject object = read_canvas(ctx_, 0, *parsed, rels_, 100, 50, inline_float());
        const Group* g = object.get_if<Group>();
        EXPECT_NE(g, nullptr);
        return g ? *g : Group{};
    }
    Group as_group(const std::optional<InlineObject>& object) {
        const Group* g = object ? object->get_if<Group>() : nullptr;
        if (!g) {
            ADD_FAILURE() << "no group";
            return Group{};
        }
        return *g;
    }

    PartMap package_;
    Relationships rels_;
    ReadContext ctx_;
};

TEST_F(Groups, AGroupWithoutReadableChildrenIsDroppedButACanvasStays) {
    EXPECT_FALSE(group(picture("rIdMissing")).has_value());
    const Group c = canvas(picture("rIdMissing"));
    EXPECT_TRUE(c.children.empty());
    ASSERT_TRUE(c.canvas.has_value());
    EXPECT_FLOAT_EQ(c.ch_w, 100.0f);
}

TEST_F(Groups, ChildExtentsFallBackToTheDrawingSize) {
    const Group g = as_group(group(shape(), xfrm(0, 0, 100, 50, "<a:chOff x=\"0\" y=\"0\"/><a:chExt cx=\"0\" cy=\"6350000\"/>")));
    EXPECT_FLOAT_EQ(g.ch_w, 100.0f);
    EXPECT_FLOAT_EQ(g.ch_h, 50.0f);
    const Group own = as_group(group(shape(), xfrm(0, 0, 100, 50, "<a:chOff x=\"0\" y=\"0\"/><a:chExt cx=\"254000\" cy=\"127000\"/>")));
    EXPECT_FLOAT_EQ(own.ch_w, 20.0f);
    EXPECT_FLOAT_EQ(own.ch_h, 10.0f);
}

TEST_F(Groups, ChildrenKeepTheirPlaceAltTextAndIds) {
    const Group g = as_group(group(shape(30, 40) + picture("rIdImg", 5, 6),
                                   "<a:xfrm rot=\"5400000\"><a:off x=\"0\" y=\"0\"/><a:ext cx=\"1\" cy=\"1\"/>"
                                   "<a:chOff x=\"127000\" y=\"254000\"/><a:chExt cx=\"12700\" cy=\"12700\"/></a:xfrm>"));
    ASSERT_EQ(g.children.size(), 2u);
    EXPECT_FLOAT_EQ(g.float_.rot, 90.0f);
    // The outermost transform subtracts the child offset (10, 20).
    EXPECT_FLOAT_EQ(g.children[0].x, 20.0f);
    EXPECT_FLOAT_EQ(g.children[0].y, 20.0f);
    const auto* s = g.children[0].obj.get_if<InlineObject::Shape>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->extra.id, 4u);
    EXPECT_TRUE(ctx_.saw_drawing_ids);
    EXPECT_EQ(s->float_.alt.text, "box");
    EXPECT_FLOAT_EQ(s->w, 10.0f);
    const auto* p = g.children[1].obj.get_if<InlineObject::Image>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->alt, "pic");
    EXPECT_EQ(p->media, "image1.png");
    EXPECT_FLOAT_EQ(g.children[1].x, -5.0f);
}

TEST_F(Groups, AtMostAThousandChildrenInAll) {
    std::string many;
    for (int i = 0; i < 1200; ++i) many += shape();
    EXPECT_EQ(as_group(group(many)).children.size(), 1000u);

    std::string thousand;
    for (int i = 0; i < 1000; ++i) thousand += shape();
    std::string pictures;
    for (int i = 0; i < 5; ++i) pictures += picture("rIdImg");
    const Group g = as_group(group(nested(0, 0, 10, 10, "", thousand) + pictures));
    EXPECT_EQ(g.children.size(), 1000u);
    for (const doc::GroupChild& child : g.children) EXPECT_TRUE(child.obj.is<InlineObject::Shape>());
}

TEST_F(Groups, NestedGroupsFlattenDownToLevelSeven) {
    std::string inner;
    for (int level = 9; level >= 1; --level) inner = nested(0, 0, 10, 10, "", shape() + inner);
    const Group g = as_group(group(shape() + inner));
    EXPECT_EQ(g.children.size(), 9u);  // the top-level shape and those of the first eight nested groups
}

TEST_F(Groups, NestedTransformsCompose) {
    const std::string inner = nested(100, 100, 200, 200, "<a:chOff x=\"0\" y=\"0\"/><a:chExt cx=\"1270000\" cy=\"1270000\"/>",
                                     shape(10, 10, 10, 5));
    const Group g = as_group(group(inner));
    ASSERT_EQ(g.children.size(), 1u);
    EXPECT_FLOAT_EQ(g.children[0].x, 120.0f);
    EXPECT_FLOAT_EQ(g.children[0].y, 120.0f);
    const auto* s = g.children[0].obj.get_if<InlineObject::Shape>();
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->w, 20.0f);
    EXPECT_FLOAT_EQ(s->h, 10.0f);
}

TEST_F(Groups, InkInAlternateContent) {
    const std::string failing =
        "<mc:AlternateContent><mc:Choice Requires=\"w14\"><w14:contentPart r:id=\"rIdImg\"/></mc:Choice>"
        "<mc:Fallback>" + picture("rIdImg", 7, 0) + "</mc:Fallback></mc:AlternateContent>";
    const Group fallback = as_group(group(failing));
    ASSERT_EQ(fallback.children.size(), 1u);
    EXPECT_TRUE(fallback.children[0].obj.is<InlineObject::Image>());
    EXPECT_FLOAT_EQ(fallback.children[0].x, 7.0f);

    const std::string ink =
        "<mc:AlternateContent><mc:Choice Requires=\"w14\"><w14:contentPart r:id=\"rIdInk\">"
        "<w14:nvContentPartPr><w14:cNvPr id=\"9\" name=\"Ink 1\" descr=\"note\"/></w14:nvContentPartPr>"
        "<w14:xfrm rot=\"10800000\"><a:off x=\"12700\" y=\"0\"/><a:ext cx=\"254000\" cy=\"127000\"/></w14:xfrm>"
        "</w14:contentPart></mc:Choice><mc:Fallback>" + picture("rIdImg") + "</mc:Fallback></mc:AlternateContent>";
    const Group g = as_group(group(ink));
    ASSERT_EQ(g.children.size(), 1u);
    EXPECT_FLOAT_EQ(g.children[0].x, 1.0f);
    const auto* drawn = g.children[0].obj.get_if<InlineObject::Graphic>();
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->alt, "note");
    EXPECT_FLOAT_EQ(drawn->float_.rot, 180.0f);
    ASSERT_NE(drawn->graphic, nullptr);
    EXPECT_EQ(drawn->graphic->kind, doc::GraphicKind::Ink);
    EXPECT_EQ(drawn->graphic->items,
              (std::vector<doc::GraphicItem>{doc::GraphicItem::Image{{0, 0, 20, 10}, "image1.png"}}));
    ASSERT_NE(drawn->graphic->source, nullptr);
    EXPECT_NE(drawn->graphic->source->xml.find("mc:Fallback"), std::string::npos);

    // A bare content part without ink is skipped.
    EXPECT_FALSE(group("<w14:contentPart r:id=\"rIdImg\"/>").has_value());
}

TEST_F(Groups, CanvasStyleAndRotation) {
    const Group c = canvas(
        "<wpc:bg><a:solidFill><a:schemeClr val=\"accent1\"/></a:solidFill></wpc:bg>"
        "<wpc:whole><a:ln w=\"2540000\"><a:solidFill><a:srgbClr val=\"00FF00\"/></a:solidFill></a:ln></wpc:whole>"
        "<wpc:extLst><a:ext uri=\"urn:other\"><a:xfrm rot=\"60000\"/></a:ext>"
        "<a:ext uri=\"urn:quiltavel:canvas-xfrm\"><a:xfrm rot=\"5400000\" flipH=\"1\"/></a:ext></wpc:extLst>" + shape(1, 2));
    ASSERT_TRUE(c.canvas.has_value());
    EXPECT_FALSE(c.canvas->fill.has_value());
    EXPECT_EQ(c.canvas->stroke, (doc::Rgb{0, 255, 0}));
    EXPECT_FLOAT_EQ(c.canvas->stroke_width, 100.0f);
    EXPECT_FLOAT_EQ(c.float_.rot, 90.0f);
    EXPECT_TRUE(c.float_.flip_h);
    ASSERT_EQ(c.children.size(), 1u);
    EXPECT_FLOAT_EQ(c.children[0].x, 1.0f);

    const Group filled = canvas("<wpc:bg><a:solidFill><a:srgbClr val=\"FF0000\"/></a:solidFill></wpc:bg>");
    EXPECT_EQ(filled.canvas->fill, (doc::Rgb{255, 0, 0}));
    EXPECT_FLOAT_EQ(filled.canvas->stroke_width, 0.0f);
}

}  // namespace
}  // namespace quiltavel::docx::groups_test
