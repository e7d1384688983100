#include "docx/read/drawings.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "doc/freeform.hpp"
#include "doc/graphic.hpp"

#include "docx/read/charts_smartart.hpp"
#include "docx/read/reader.hpp"
#include "docx/read/test_support/docx_builder.hpp"
#include "docx/xml/xml_parser.hpp"

namespace quiltavel::docx::drawings_test {
namespace {

using doc::InlineObject;
using Image = InlineObject::Image;
using Shape = InlineObject::Shape;
using Graphic = InlineObject::Graphic;

constexpr std::string_view kPicUri = "http://schemas.openxmlformats.org/drawingml/2006/picture";
constexpr std::string_view kShapeUri = "http://schemas.microsoft.com/office/word/2010/wordprocessingShape";
constexpr std::string_view kChartUri = "http://schemas.openxmlformats.org/drawingml/2006/chart";

// A w:drawing body: container (wp:inline or wp:anchor) with extent, docPr, effect extent and graphic data.
struct DrawingSpec {
    std::string container = "wp:inline";
    std::string container_attrs;
    std::string extent = "cx=\"1270000\" cy=\"635000\"";  // 100 x 50 pt
    std::string doc_pr = "<wp:docPr id=\"1\" name=\"Picture 1\"/>";
    std::string effect;
    std::string placement;  // anchor children (wrap, position)
    std::string uri = std::string(kPicUri);
    std::string data;
};

std::string drawing_inner(const DrawingSpec& s) {
    return "<" + s.container + (s.container_attrs.empty() ? "" : " " + s.container_attrs) + ">" +
           (s.extent.empty() ? "" : "<wp:extent " + s.extent + "/>") + s.effect + s.placement + s.doc_pr +
           "<a:graphic><a:graphicData uri=\"" + s.uri + "\">" + s.data + "</a:graphicData></a:graphic></" +
           s.container + ">";
}

std::string picture(std::string_view rel_id = "rIdImg", std::string_view extra_sp_pr = "",
                    std::string_view src_rect = "") {
    return "<pic:pic><pic:nvPicPr><pic:cNvPr id=\"0\" name=\"p\"/><pic:cNvPicPr/></pic:nvPicPr><pic:blipFill><a:blip r:embed=\"" +
           std::string(rel_id) + "\"/>" + std::string(src_rect) + "</pic:blipFill><pic:spPr>" + std::string(extra_sp_pr) +
           "</pic:spPr></pic:pic>";
}

class Drawings : public ::testing::Test {
protected:
    Drawings()
        : package_(testing::build_docx_parts(
              "<w:p/>",
              {testing::related_part("word/media/image1.png", "PNG", "image", "rIdImg"),
               testing::related_part("word/ink/ink1.xml", "<inkml:ink xmlns:inkml=\"http://www.w3.org/2003/InkML\"/>",
                                     "customXml", "rIdInk", "application/inkml+xml"),
               testing::related_part("word/ink/ink2.xml", "<x/>", "customXml", "rIdInkXml", "application/xml"),
               testing::related_part("word/charts/chart1.xml", testing::xml_part("c:chartSpace", "<c:chart/>"), "chart",
                                     "rIdChart", "application/vnd.openxmlformats-officedocument.drawingml.chart+xml"),
               testing::related_part("word/charts/chart2.xml", "not xml at all", "chart", "rIdBadChart"),
               testing::related_part("word/diagrams/data1.xml", testing::xml_part("dgm:dataModel", "<dgm:ptLst/>"),
                                     "diagramData", "rIdDm1"),
               testing::related_part("word/diagrams/data.xml", testing::xml_part("dgm:dataModel", ""), "diagramData",
                                     "rIdDm0"),
               testing::related_part("word/diagrams/drawing2.xml", testing::xml_part("dsp:drawing", ""),
                                     "diagramDrawing", "rIdDr2"),
               testing::related_part("word/diagrams/drawing1.xml", testing::xml_part("dsp:drawing", ""),
                                     "diagramDrawing", "rIdDr1"),
               testing::external_relationship("http://example.com/chart.xml", "chart", "rIdExtChart")})),
          rels_(read_relationships(package_, "word/document.xml")),
          ctx_(package_) {}

    std::optional<InlineObject> read(const DrawingSpec& spec, std::uint64_t depth = 0) {
        return read_markup(drawing_inner(spec), depth);
    }
    std::optional<InlineObject> read_markup(const std::string& inner, std::uint64_t depth = 0) {
        auto parsed = parse_xml_part(testing::xml_part("w:drawing", inner));
        EXPECT_TRUE(parsed.has_value());
        if (!parsed) return std::nullopt;
        return read_drawing(ctx_, depth, *parsed, rels_);
    }
    template <class T>
    T as(const std::optional<InlineObject>& object) {
        const T* value = object ? object->get_if<T>() : nullptr;
        if (!value) {
            ADD_FAILURE() << "unexpected object kind";
            return T{};
        }
        return *value;
    }

    PartMap package_;
    Relationships rels_;
    ReadContext ctx_;
};

// ---- drawings ----

TEST_F(Drawings, InlinePictureTakesSizeAltTextCropAndMedia) {
    DrawingSpec spec;
    spec.doc_pr = "<wp:docPr id=\"3\" name=\"Pic\" descr=\"A logo\" title=\"Logo\" hidden=\"yes\"/>";
    spec.data = picture("rIdImg", "<a:xfrm rot=\"5400000\" flipV=\"1\"/>", "<a:srcRect l=\"25000\" r=\"-5000\" b=\"200000\"/>");
    const Image image = as<Image>(read(spec));
    EXPECT_EQ(image.media, "image1.png");
    EXPECT_TRUE(ctx_.doc.media.contains("image1.png"));
    EXPECT_FLOAT_EQ(image.w, 100.0f);
    EXPECT_FLOAT_EQ(image.h, 50.0f);
    EXPECT_EQ(image.alt, "A logo");
    EXPECT_EQ(image.float_.alt, (doc::AltText{"", "Logo", false}));
    EXPECT_TRUE(image.float_.hidden);
    EXPECT_EQ(image.float_.wrap, doc::Wrap::Inline);
    EXPECT_FLOAT_EQ(image.float_.rot, 90.0f);
    EXPECT_TRUE(image.float_.flip_v);
    EXPECT_EQ(image.crop, (std::array<float, 4>{0.25f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(image.ole, nullptr);
}

TEST_F(Drawings, InlineWinsOverAnchorWhateverTheOrder) {
    DrawingSpec anchor;
    anchor.container = "wp:anchor";
    anchor.extent = "cx=\"12700\" cy=\"12700\"";
    anchor.data = picture();
    DrawingSpec in;
    in.data = picture();
    const Image image = as<Image>(read_markup(drawing_inner(anchor) + drawing_inner(in)));
    EXPECT_FLOAT_EQ(image.w, 100.0f);
    EXPECT_EQ(image.float_.wrap, doc::Wrap::Inline);
}

TEST_F(Drawings, SizesAreClampedAndReadWithUnits) {
    const std::pair<std::string, float> cases[] = {{"-5", 0.0f}, {"200000000", 14400.0f}, {"1in", 72.0f}, {"x", 0.0f}};
    for (const auto& [cx, expected] : cases) {
        DrawingSpec spec;
        spec.extent = "cx=\"" + cx + "\" cy=\"12700\"";
        spec.data = picture();
        EXPECT_FLOAT_EQ(as<Image>(read(spec)).w, expected) << cx;
    }
    DrawingSpec no_extent;
    no_extent.extent.clear();
    no_extent.data = picture();
    EXPECT_FLOAT_EQ(as<Image>(read(no_extent)).h, 0.0f);
}

TEST_F(Drawings, HiddenAndTitleFallback) {
    const std::pair<std::string, bool> cases[] = {
        {"hidden=\"off\"", false}, {"hidden=\"0\"", false}, {"hidden=\"false\"", false}, {"", false}, {"hidden=\"yes\"", true}};
    for (const auto& [attr, hidden] : cases) {
        DrawingSpec spec;
        spec.doc_pr = "<wp:docPr id=\"1\" descr=\"\" title=\"T\" " + attr + "/>";
        spec.data = picture();
        const Image image = as<Image>(read(spec));
        EXPECT_EQ(image.float_.hidden, hidden) << attr;
        EXPECT_EQ(image.alt, "T");
        EXPECT_EQ(image.float_.alt.title, "T");
    }
}

TEST_F(Drawings, NegativeEffectExtentsEndAtZero) {
    DrawingSpec spec;
    spec.effect = "<wp:effectExtent l=\"-30000000\" t=\"0\" r=\"12700\" b=\"0\"/>";
    spec.data = picture();
    EXPECT_EQ(as<Image>(read(spec)).float_.effect, (std::array<float, 4>{0.0f, 0.0f, 1.0f, 0.0f}));
}

TEST_F(Drawings, RotationOverhangAdjustsEffectExtents) {
    DrawingSpec spec;
    spec.uri = std::string(kShapeUri);
    spec.effect = "<wp:effectExtent l=\"127000\" t=\"381000\" r=\"0\" b=\"-12700\"/>";
    spec.data = "<wps:wsp><wps:spPr><a:xfrm rot=\"5400000\"/></wps:spPr></wps:wsp>";
    const Shape shape = as<Shape>(read(spec));
    EXPECT_FLOAT_EQ(shape.float_.rot, 90.0f);
    // 100 x 50 pt at 90 degrees: dx = -25, dy = 25.
    EXPECT_EQ(shape.float_.effect, (std::array<float, 4>{35.0f, 5.0f, 0.0f, 0.0f}));
}

TEST_F(Drawings, PictureFilledShapeIsAPicture) {
    DrawingSpec spec;
    spec.uri = std::string(kShapeUri);
    spec.data = "<wps:wsp><wps:spPr><a:blipFill><a:blip r:embed=\"rIdImg\"/></a:blipFill></wps:spPr></wps:wsp>";
    EXPECT_EQ(as<Image>(read(spec)).media, "image1.png");
}

TEST_F(Drawings, UnusableGraphicDataGivesNothing) {
    DrawingSpec other;
    other.uri = "urn:other";
    other.data = "<a:other/>";
    EXPECT_FALSE(read(other).has_value());
    EXPECT_FALSE(read_markup("<wp:inline><wp:extent cx=\"1\" cy=\"1\"/><a:graphic/></wp:inline>").has_value());
    EXPECT_FALSE(read_markup("<w:other/>").has_value());
    DrawingSpec external;
    external.data = picture("rIdMissing");
    EXPECT_FALSE(read(external).has_value());
    DrawingSpec no_embed;
    no_embed.data = "<pic:pic><pic:blipFill><a:blip/></pic:blipFill></pic:pic>";
    EXPECT_FALSE(read(no_embed).has_value());
}

TEST_F(Drawings, ShapeIdsFromDocPr) {
    const std::pair<std::string, std::uint32_t> cases[] = {{"0", 0}, {"-3", 0}, {"99999999999", 4294967295u}, {"7", 7}};
    for (const auto& [id, expected] : cases) {
        ReadContext ctx(package_);
        DrawingSpec spec;
        spec.uri = std::string(kShapeUri);
        spec.doc_pr = "<wp:docPr id=\"" + id + "\" name=\"s\"/>";
        spec.data = "<wps:wsp/>";
        auto parsed = parse_xml_part(testing::xml_part("w:drawing", drawing_inner(spec)));
        const auto object = read_drawing(ctx, 0, *parsed, rels_);
        EXPECT_EQ(as<Shape>(object).extra.id, expected) << id;
        EXPECT_EQ(ctx.saw_drawing_ids, expected != 0) << id;
    }
}

TEST_F(Drawings, AnchorPlacementIsRead) {
    DrawingSpec spec;
    spec.container = "wp:anchor";
    spec.container_attrs = "distL=\"12700\" behindDoc=\"1\"";
    spec.placement = "<wp:positionH relativeFrom=\"page\"><wp:posOffset>25400</wp:posOffset></wp:positionH><wp:wrapNone/>";
    spec.doc_pr = "<wp:docPr id=\"1\" title=\"T\"/>";
    spec.data = picture();
    const Image image = as<Image>(read(spec));
    EXPECT_EQ(image.float_.wrap, doc::Wrap::BehindText);
    EXPECT_EQ(image.float_.h_rel, doc::FloatRel::Page);
    EXPECT_FLOAT_EQ(image.float_.x, 2.0f);
    EXPECT_FLOAT_EQ(image.float_.dist, 1.0f);
    EXPECT_EQ(image.float_.alt.title, "T");
}

TEST_F(Drawings, FreeformTakesInkSettingsFromTheName) {
    const std::string geometry =
        "<wps:wsp><wps:spPr><a:custGeom><a:pathLst><a:path w=\"10\" h=\"10\"><a:moveTo><a:pt x=\"0\" y=\"0\"/></a:moveTo>"
        "<a:lnTo><a:pt x=\"10\" y=\"10\"/></a:lnTo></a:path></a:pathLst></a:custGeom>"
        "<a:ln><a:solidFill><a:srgbClr val=\"000000\"><a:alpha val=\"40000\"/></a:srgbClr></a:solidFill></a:ln>"
        "</wps:spPr></wps:wsp>";
    const std::pair<std::string, std::pair<std::optional<doc::PenKind>, std::uint32_t>> cases[] = {
        {"Ink Pencil 1 #3", {doc::PenKind::Pencil, 3}},
        {"Ink Pen 1", {doc::PenKind::Pen, 0}},
        {"Freeform 1 #3", {std::nullopt, 0}},
    };
    for (const auto& [name, expected] : cases) {
        DrawingSpec spec;
        spec.uri = std::string(kShapeUri);
        spec.doc_pr = "<wp:docPr id=\"1\" name=\"" + name + "\"/>";
        spec.data = geometry;
        const Shape shape = as<Shape>(read(spec));
        EXPECT_EQ(shape.kind, doc::ShapeKind::Freeform);
        ASSERT_NE(shape.freeform, nullptr);
        EXPECT_EQ(shape.freeform->ink, expected.first) << name;
        EXPECT_EQ(shape.freeform->order, expected.second) << name;
        EXPECT_FLOAT_EQ(shape.freeform->alpha, 0.4f);
    }
}

TEST_F(Drawings, InkDrawingNeedsAnInkmlContentPart) {
    DrawingSpec spec;
    spec.uri = std::string(kInkGraphicUri);
    spec.doc_pr = "<wp:docPr id=\"1\" name=\"Ink 1\" descr=\"scribble\"/>";
    spec.effect = "<wp:effectExtent l=\"-12700\" t=\"0\" r=\"0\" b=\"0\"/>";
    spec.data = "<w14:contentPart r:id=\"rIdInk\"><w14:xfrm rot=\"10800000\"/></w14:contentPart>";
    const Graphic ink = as<Graphic>(read(spec));
    ASSERT_NE(ink.graphic, nullptr);
    EXPECT_EQ(ink.graphic->kind, doc::GraphicKind::Ink);
    ASSERT_EQ(ink.graphic->items.size(), 1u);
    EXPECT_EQ(ink.graphic->items[0], doc::GraphicItem(doc::GraphicItem::Image{{0, 0, 100, 50}, ""}));
    ASSERT_NE(ink.graphic->source, nullptr);
    EXPECT_NE(ink.graphic->source->xml.find("w14:contentPart"), std::string::npos);
    EXPECT_EQ(ink.alt, "scribble");
    EXPECT_FLOAT_EQ(ink.float_.rot, 180.0f);
    EXPECT_EQ(ink.float_.effect[0], 0.0f);

    spec.data = "<w14:contentPart r:id=\"rIdInkXml\"/>";
    EXPECT_FALSE(read(spec).has_value());
    spec.data = "<w14:contentPart r:id=\"rIdImg\"/>";
    EXPECT_FALSE(read(spec).has_value());
}

// ---- charts and diagrams ----

std::string chart_data(std::string_view rel_id) { return "<c:chart r:id=\"" + std::string(rel_id) + "\"/>"; }

TEST_F(Drawings, ChartsOfOnePartAndSizeShareOneGraphic) {
    DrawingSpec spec;
    spec.uri = std::string(kChartUri);
    spec.effect = "<wp:effectExtent l=\"-12700\" t=\"12700\" r=\"0\" b=\"0\"/>";
    spec.data = chart_data("rIdChart");
    const Graphic a = as<Graphic>(read(spec));
    const Graphic b = as<Graphic>(read(spec));
    spec.extent = "cx=\"12700\" cy=\"12700\"";
    const Graphic c = as<Graphic>(read(spec));
    ASSERT_NE(a.graphic, nullptr);
    EXPECT_EQ(a.graphic, b.graphic);
    EXPECT_NE(a.graphic, c.graphic);
    EXPECT_EQ(a.graphic->kind, doc::GraphicKind::Chart);
    EXPECT_FLOAT_EQ(a.graphic->w, 100.0f);
    EXPECT_EQ(a.float_.effect, (std::array<float, 4>{0.0f, 1.0f, 0.0f, 0.0f}));
    // No description can be read yet, so the markup is kept for writing back.
    ASSERT_NE(a.graphic->source, nullptr);
    EXPECT_NE(a.graphic->source->xml.find("c:chart"), std::string::npos);
    EXPECT_EQ(ctx_.drawing_graphic_cache.size(), 2u);
    EXPECT_EQ(ctx_.parsed_part_cache.count("word/charts/chart1.xml"), 1u);
}

TEST_F(Drawings, ChartWithoutUsableRelationshipKeepsItsMarkup) {
    for (const char* id : {"rIdExtChart", "rIdImg", "rIdNone"}) {
        DrawingSpec spec;
        spec.uri = std::string(kChartUri);
        spec.data = chart_data(id);
        const Graphic g = as<Graphic>(read(spec));
        ASSERT_NE(g.graphic, nullptr);
        EXPECT_EQ(g.graphic->kind, doc::GraphicKind::Chart);
        EXPECT_TRUE(g.graphic->items.empty());
        EXPECT_FALSE(g.graphic->chart);
        if (std::string_view(id) == "rIdNone") {
            EXPECT_EQ(g.graphic->source, nullptr) << "an unknown id cannot be captured";
        } else {
            EXPECT_NE(g.graphic->source, nullptr) << id;
        }
    }
    EXPECT_TRUE(ctx_.drawing_graphic_cache.empty());
}

TEST_F(Drawings, MalformedChartPartIsParsedOnce) {
    DrawingSpec spec;
    spec.uri = std::string(kChartUri);
    spec.data = chart_data("rIdBadChart");
    const Graphic a = as<Graphic>(read(spec));
    ASSERT_NE(a.graphic, nullptr);
    EXPECT_TRUE(a.graphic->items.empty());
    EXPECT_NE(a.graphic->source, nullptr);
    ASSERT_EQ(ctx_.parsed_part_cache.count("word/charts/chart2.xml"), 1u);
    EXPECT_EQ(ctx_.parsed_part_cache.at("word/charts/chart2.xml"), nullptr);
    // A second size misses the graphic cache but finds the failed parse remembered.
    spec.extent = "cx=\"12700\" cy=\"12700\"";
    EXPECT_TRUE(read(spec).has_value());
    EXPECT_EQ(ctx_.parsed_part_cache.size(), 1u);
}

TEST_F(Drawings, DiagramFindsItsDrawingPartByDigits) {
    DrawingSpec spec;
    spec.uri = "http://schemas.openxmlformats.org/drawingml/2006/diagram";
    spec.data = "<dgm:relIds r:dm=\"rIdDm1\" r:lo=\"x\" r:qs=\"y\" r:cs=\"z\"/>";
    const Graphic g = as<Graphic>(read(spec));
    ASSERT_NE(g.graphic, nullptr);
    EXPECT_EQ(g.graphic->kind, doc::GraphicKind::Diagram);
    ASSERT_EQ(ctx_.drawing_graphic_cache.size(), 1u);
    EXPECT_EQ(ctx_.drawing_graphic_cache.begin()->first.part, "word/diagrams/drawing1.xml");

    spec.data = "<dgm:relIds r:dm=\"rIdDm0\"/>";
    const Graphic none = as<Graphic>(read(spec));
    ASSERT_NE(none.graphic, nullptr);
    EXPECT_EQ(none.graphic->kind, doc::GraphicKind::Diagram);
    EXPECT_EQ(ctx_.drawing_graphic_cache.size(), 1u);  // no drawing part found: nothing cached
}

TEST(GraphicItemCount, PathsCountTheirSegments) {
    doc::Graphic g;
    g.items.push_back(doc::GraphicItem::Text{});
    doc::GraphicItem::Path path;
    path.segs = {doc::PathSeg::Move{}, doc::PathSeg::Line{}, doc::PathSeg::Close{}};
    g.items.push_back(path);
    EXPECT_EQ(graphic_item_count(g), 5u);
}

TEST(RemoveRotationOverhang, LeavesZeroSidesAndClamps) {
    doc::Float f;
    f.rot = 90.0f;
    f.effect = {10.0f, 0.0f, 2000.0f, std::numeric_limits<float>::quiet_NaN()};
    remove_rotation_overhang(f, 100.0f, 50.0f);
    EXPECT_EQ(f.effect, (std::array<float, 4>{35.0f, 0.0f, 1584.0f, 0.0f}));
}

}  // namespace
}  // namespace quiltavel::docx::drawings_test

namespace quiltavel::docx::drawings_test {
namespace {

// The whole path: a package whose body holds a floating text box and an inline picture.
TEST(DrawingsInPackage, BodyDrawingsBecomeObjectsAndStories) {
    const std::string text_box =
        "<w:drawing><wp:anchor distL=\"0\" distR=\"0\"><wp:simplePos x=\"0\" y=\"0\"/>"
        "<wp:positionH relativeFrom=\"margin\"><wp:align>center</wp:align></wp:positionH>"
        "<wp:extent cx=\"1270000\" cy=\"635000\"/><wp:wrapSquare wrapText=\"bothSides\"/><wp:docPr id=\"5\" name=\"Text Box 5\"/>"
        "<a:graphic><a:graphicData uri=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\"><wps:wsp>"
        "<wps:cNvSpPr txBox=\"1\"/><wps:spPr><a:prstGeom prst=\"rect\"/></wps:spPr>"
        "<wps:txbx><w:txbxContent><w:p><w:r><w:t>Inside</w:t></w:r></w:p></w:txbxContent></wps:txbx><wps:bodyPr/></wps:wsp>"
        "</a:graphicData></a:graphic></wp:anchor></w:drawing>";
    const std::string pic =
        "<w:drawing><wp:inline><wp:extent cx=\"914400\" cy=\"914400\"/><wp:docPr id=\"6\" name=\"Picture\" descr=\"dot\"/>"
        "<a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:pic><pic:blipFill>"
        "<a:blip r:embed=\"rIdImg\"/></pic:blipFill></pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing>";
    const PartMap package = testing::build_docx_parts(
        "<w:p><w:r>" + text_box + "</w:r><w:r><w:t>a</w:t></w:r><w:r>" + pic + "</w:r></w:p>",
        {testing::related_part("word/media/image1.png", "PNG", "image", "rIdImg")});
    const auto document = read_docx_package(package);
    ASSERT_TRUE(document.has_value());
    ASSERT_GE(document->body.size(), 1u);
    const doc::Paragraph* para = document->body[0]->para();
    ASSERT_NE(para, nullptr);
    ASSERT_EQ(para->objects.size(), 2u);

    const auto* box = para->objects[0].get_if<Shape>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->kind, doc::ShapeKind::TextBox);
    EXPECT_EQ(box->float_.wrap, doc::Wrap::Square);
    EXPECT_EQ(box->float_.h_align, doc::FloatAlign::Center);
    EXPECT_EQ(box->extra.id, 0u);  // no connector names it, so the fix-up pass clears it
    ASSERT_TRUE(box->story.has_value());
    const auto part = document->parts.find(*box->story);
    ASSERT_NE(part, document->parts.end());
    ASSERT_EQ(part->second.blocks.size(), 1u);
    const doc::Paragraph* inside = part->second.blocks[0]->para();
    ASSERT_NE(inside, nullptr);
    EXPECT_EQ(inside->text, "Inside");

    const auto* image = para->objects[1].get_if<Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_FLOAT_EQ(image->w, 72.0f);
    EXPECT_EQ(image->alt, "dot");
    EXPECT_TRUE(document->media.contains(image->media));
}

}  // namespace
}  // namespace quiltavel::docx::drawings_test
