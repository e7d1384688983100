#include "docx/read/ink.hpp"

#include <gtest/gtest.h>

#include "docx/read/drawings.hpp"
#include "docx/read/test_support/docx_builder.hpp"
#include "docx/xml/xml_parser.hpp"

namespace quiltavel::docx::ink_test {
namespace {

using doc::InlineObject;
using Graphic = InlineObject::Graphic;

std::string ink_drawing(std::string_view rel_id) {
    return "<w:drawing><wp:inline><wp:extent cx=\"1270000\" cy=\"635000\"/><wp:docPr id=\"1\" name=\"Ink 1\"/>"
           "<a:graphic><a:graphicData uri=\"" + std::string(kInkGraphicUri) + "\"><w14:contentPart r:id=\"" +
           std::string(rel_id) + "\"/></a:graphicData></a:graphic></wp:inline></w:drawing>";
}
const std::string kVmlPicture =
    "<w:pict><v:shape style=\"width:10pt;height:10pt\"><v:imagedata r:id=\"rIdImg\"/></v:shape></w:pict>";

std::string chartex_drawing() {
    return "<w:drawing><wp:inline><wp:extent cx=\"1\" cy=\"1\"/><wp:docPr id=\"1\"/><a:graphic><a:graphicData uri=\"" +
           std::string(kChartexGraphicUri) + "\"><cx:chart r:id=\"rIdImg\"/></a:graphicData></a:graphic></wp:inline></w:drawing>";
}
std::string picture_drawing() {
    return "<w:drawing><wp:inline><wp:extent cx=\"254000\" cy=\"127000\"/><wp:docPr id=\"1\" descr=\"chart picture\"/>"
           "<a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:pic><pic:blipFill>"
           "<a:blip r:embed=\"rIdImg\"/><a:srcRect l=\"5000\"/></pic:blipFill></pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing>";
}

class Ink : public ::testing::Test {
protected:
    Ink()
        : package_(testing::build_docx_parts(
              "<w:p/>", {testing::related_part("word/media/image1.png", "PNG", "image", "rIdImg"),
                         testing::related_part("word/ink/ink1.xml", "<ink/>", "customXml", "rIdInk", "application/inkml+xml"),
                         testing::related_part("word/ink/ink2.xml", "<ink/>", "customXml", "rIdXml", "application/xml")})),
          rels_(read_relationships(package_, "word/document.xml")),
          ctx_(package_) {}

    XmlElement parse(const std::string& inner, std::string_view root = "mc:AlternateContent") {
        auto parsed = parse_xml_part(testing::xml_part(root, inner));
        EXPECT_TRUE(parsed.has_value());
        return parsed ? *parsed : XmlElement{};
    }
    Graphic as_graphic(const std::optional<InlineObject>& object) {
        const Graphic* g = object ? object->get_if<Graphic>() : nullptr;
        if (!g || !g->graphic) {
            ADD_FAILURE() << "no graphic";
            return Graphic{};
        }
        return *g;
    }

    PartMap package_;
    Relationships rels_;
    ReadContext ctx_;
};

TEST_F(Ink, ContentPartNeedsTheInkmlContentType) {
    XmlElement part = parse("");
    part.name = "w14:contentPart";
    part.attrs = {{"r:id", "rIdInk"}};
    const Graphic g = as_graphic(read_content_part(ctx_, part, rels_));
    EXPECT_EQ(g.graphic->kind, doc::GraphicKind::Ink);
    EXPECT_TRUE(g.graphic->items.empty());
    EXPECT_FLOAT_EQ(g.w, 0.0f);
    ASSERT_NE(g.graphic->source, nullptr);
    ASSERT_EQ(g.graphic->source->refs.size(), 1u);
    EXPECT_EQ(g.graphic->source->refs[0].target, "word/ink/ink1.xml");

    part.attrs = {{"r:id", "rIdXml"}};
    EXPECT_FALSE(read_content_part(ctx_, part, rels_).has_value());
    part.attrs.clear();
    EXPECT_FALSE(read_content_part(ctx_, part, rels_).has_value());
}

TEST_F(Ink, AlternateContentDrawsTheVmlFallbackPicture) {
    const XmlElement ac = parse("<mc:Choice Requires=\"wpi\">" + ink_drawing("rIdInk") + "</mc:Choice><mc:Fallback>" +
                                kVmlPicture + "</mc:Fallback>");
    const Graphic g = as_graphic(read_ink_alternate_content(ctx_, 0, false, ac, rels_));
    EXPECT_EQ(g.graphic->kind, doc::GraphicKind::Ink);
    EXPECT_EQ(g.graphic->items, (std::vector<doc::GraphicItem>{doc::GraphicItem::Image{{0, 0, 100, 50}, "image1.png"}}));
    ASSERT_NE(g.graphic->source, nullptr);
    EXPECT_TRUE(g.graphic->source->xml.starts_with("<mc:AlternateContent"));
    EXPECT_NE(g.graphic->source->xml.find("mc:Fallback"), std::string::npos);
}

TEST_F(Ink, AlternateContentWithoutFallbackKeepsTheDrawing) {
    const XmlElement ac = parse("<mc:Choice Requires=\"wpi\">" + ink_drawing("rIdInk") + "</mc:Choice>");
    const Graphic g = as_graphic(read_ink_alternate_content(ctx_, 0, false, ac, rels_));
    EXPECT_EQ(g.graphic->items, (std::vector<doc::GraphicItem>{doc::GraphicItem::Image{{0, 0, 100, 50}, ""}}));
    ASSERT_NE(g.graphic->source, nullptr);
    EXPECT_TRUE(g.graphic->source->xml.starts_with("<a:graphic"));
}

TEST_F(Ink, UnreadableInkFallsBackToTheVmlObject) {
    const XmlElement ac = parse("<mc:Choice Requires=\"wpi\">" + ink_drawing("rIdMissing") + "</mc:Choice><mc:Fallback>" +
                                kVmlPicture + "</mc:Fallback>");
    const auto object = read_ink_alternate_content(ctx_, 0, false, ac, rels_);
    ASSERT_TRUE(object.has_value());
    EXPECT_TRUE(object->is<InlineObject::Image>());

    // A choice that is not an ink drawing is not this reader's.
    const XmlElement other = parse("<mc:Choice Requires=\"wps\">" + picture_drawing() + "</mc:Choice><mc:Fallback>" +
                                   kVmlPicture + "</mc:Fallback>");
    EXPECT_FALSE(read_ink_alternate_content(ctx_, 0, false, other, rels_).has_value());
}

TEST_F(Ink, ChartexDrawsItsFallbackPicture) {
    const XmlElement ac = parse("<mc:Choice Requires=\"cx1\">" + chartex_drawing() + "</mc:Choice><mc:Choice Requires=\"cx2\">" +
                                chartex_drawing() + "</mc:Choice><mc:Fallback>" + picture_drawing() + "</mc:Fallback>");
    const Graphic g = as_graphic(read_chartex_alternate_content(ctx_, 0, ac, rels_));
    EXPECT_EQ(g.graphic->kind, doc::GraphicKind::Chart);
    EXPECT_EQ(g.graphic->items, (std::vector<doc::GraphicItem>{doc::GraphicItem::Image{{0, 0, 20, 10}, "image1.png"}}));
    EXPECT_FLOAT_EQ(g.w, 20.0f);
    EXPECT_EQ(g.alt, "chart picture");
    ASSERT_NE(g.graphic->source, nullptr);
    const std::string& xml = g.graphic->source->xml;
    EXPECT_NE(xml.find("cx1"), std::string::npos);
    EXPECT_EQ(xml.find("Requires=\"cx2\""), std::string::npos);  // only the branch used and the fallback
}

TEST_F(Ink, ChartexRefusals) {
    const std::string fallback = "<mc:Fallback>" + picture_drawing() + "</mc:Fallback>";
    const XmlElement empty_requires = parse("<mc:Choice Requires=\"\">" + chartex_drawing() + "</mc:Choice>" + fallback);
    EXPECT_FALSE(read_chartex_alternate_content(ctx_, 0, empty_requires, rels_).has_value());
    const XmlElement unknown = parse("<mc:Choice Requires=\"?\">" + chartex_drawing() + "</mc:Choice>" + fallback);
    EXPECT_FALSE(read_chartex_alternate_content(ctx_, 0, unknown, rels_).has_value());
    const XmlElement no_fallback = parse("<mc:Choice Requires=\"cx1\">" + chartex_drawing() + "</mc:Choice>");
    EXPECT_FALSE(read_chartex_alternate_content(ctx_, 0, no_fallback, rels_).has_value());
    const XmlElement shape_fallback = parse(
        "<mc:Choice Requires=\"cx1\">" + chartex_drawing() + "</mc:Choice><mc:Fallback><w:drawing><wp:inline>"
        "<a:graphic><a:graphicData uri=\"x\"><wps:wsp/></a:graphicData></a:graphic></wp:inline></w:drawing></mc:Fallback>");
    EXPECT_FALSE(read_chartex_alternate_content(ctx_, 0, shape_fallback, rels_).has_value());
}

TEST_F(Ink, GroupInkTakesTheFallbackPictureName) {
    const XmlElement ac = parse("<mc:Choice Requires=\"w14\"><w14:contentPart r:id=\"rIdInk\"/></mc:Choice><mc:Fallback>"
                                "<pic:pic><pic:blipFill><a:blip r:embed=\"rIdImg\"/></pic:blipFill></pic:pic></mc:Fallback>");
    const XmlElement* part = ac.child("mc:Choice")->child("w14:contentPart");
    const auto with = read_group_ink(ctx_, *part, &ac, rels_);
    ASSERT_TRUE(with.has_value());
    EXPECT_EQ(with->media, "image1.png");
    ASSERT_NE(with->source, nullptr);
    EXPECT_TRUE(with->source->xml.starts_with("<mc:AlternateContent"));
    const auto bare = read_group_ink(ctx_, *part, nullptr, rels_);
    ASSERT_TRUE(bare.has_value());
    EXPECT_FALSE(bare->media.has_value());
    EXPECT_TRUE(bare->source->xml.starts_with("<w14:contentPart"));
}

}  // namespace
}  // namespace quiltavel::docx::ink_test
