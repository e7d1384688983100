#include "docx/read/placement.hpp"

#include <gtest/gtest.h>

#include "docx/read/test_support/docx_builder.hpp"
#include "docx/xml/xml_parser.hpp"

namespace quiltavel::docx::placement_test {
namespace {

using doc::FloatAlign;
using doc::FloatRel;
using doc::Wrap;
using doc::WrapSide;

doc::Float read_anchor(std::string_view attrs, std::string_view inner) {
    auto root = parse_xml_part(testing::xml_part("wp:anchor", inner, attrs));
    EXPECT_TRUE(root.has_value());
    return root ? read_anchor_placement(*root) : doc::Float{};
}

TEST(ReadAnchorPlacement, DefaultsToSquareWrapOnBothSides) {
    const doc::Float f = read_anchor("", "");
    EXPECT_EQ(f.wrap, Wrap::Square);
    EXPECT_EQ(f.wrap_text, WrapSide::BothSides);
    EXPECT_EQ(f.h_rel, FloatRel::Column);
    EXPECT_EQ(f.v_rel, FloatRel::Column);
    EXPECT_FALSE(f.h_align.has_value());
    EXPECT_FALSE(f.outside_cell);
    EXPECT_EQ(f.wrap_polygon, nullptr);
}

TEST(ReadAnchorPlacement, WrapNoneFollowsBehindDoc) {
    const std::pair<std::string_view, Wrap> cases[] = {
        {"behindDoc=\"1\"", Wrap::BehindText},     {"behindDoc=\"0\"", Wrap::InFrontOfText},
        {"behindDoc=\"off\"", Wrap::InFrontOfText}, {"behindDoc=\"false\"", Wrap::InFrontOfText},
        {"", Wrap::InFrontOfText},                  {"behindDoc=\"False\"", Wrap::BehindText},
    };
    for (const auto& [attrs, wrap] : cases) EXPECT_EQ(read_anchor(attrs, "<wp:wrapNone/>").wrap, wrap) << attrs;
}

TEST(ReadAnchorPlacement, ReadsWrapSidesAndLaterElementsOverride) {
    EXPECT_EQ(read_anchor("", "<wp:wrapSquare wrapText=\"largest\"/>").wrap_text, WrapSide::Largest);
    EXPECT_EQ(read_anchor("", "<wp:wrapSquare wrapText=\"bogus\"/>").wrap_text, WrapSide::BothSides);
    const doc::Float f = read_anchor("", "<wp:wrapSquare wrapText=\"left\"/><wp:wrapTopAndBottom/>");
    EXPECT_EQ(f.wrap, Wrap::TopAndBottom);
    EXPECT_EQ(f.wrap_text, WrapSide::Left);
}

TEST(ReadAnchorPlacement, DistancesAreClampedAndLeftRightCollapse) {
    const doc::Float f = read_anchor("distL=\"114300\" distR=\"0\" distT=\"-5\" distB=\"99999999\"", "");
    EXPECT_FLOAT_EQ(f.dist, 9.0f);
    EXPECT_FLOAT_EQ(f.dist_top, 0.0f);
    EXPECT_FLOAT_EQ(f.dist_bottom, 1584.0f);
    EXPECT_FLOAT_EQ(read_anchor("distL=\"0\" distR=\"1pt\"", "").dist, 1.0f);
}

TEST(ReadAnchorPlacement, MapsRelativeFromByAxis) {
    const doc::Float a = read_anchor("",
                                     "<wp:positionH relativeFrom=\"line\"><wp:posOffset>0</wp:posOffset></wp:positionH>"
                                     "<wp:positionV relativeFrom=\"character\"><wp:posOffset>0</wp:posOffset></wp:positionV>");
    EXPECT_EQ(a.h_rel, FloatRel::Column);
    EXPECT_EQ(a.v_rel, FloatRel::Paragraph);
    const doc::Float b = read_anchor("",
                                     "<wp:positionH relativeFrom=\"leftMargin\"/><wp:positionV relativeFrom=\"topMargin\"/>");
    EXPECT_EQ(b.h_rel, FloatRel::LeftMargin);
    EXPECT_EQ(b.v_rel, FloatRel::TopMargin);
    EXPECT_EQ(read_anchor("", "<wp:positionV/>").v_rel, FloatRel::Paragraph);
}

TEST(ReadAnchorPlacement, ReadsAlignmentAndOffsetTexts) {
    const doc::Float f = read_anchor("",
                                     "<wp:positionH relativeFrom=\"page\"><wp:align> top </wp:align></wp:positionH>"
                                     "<wp:positionV relativeFrom=\"page\"><wp:align>Center</wp:align>"
                                     "<wp:posOffset>1.5in</wp:posOffset></wp:positionV>");
    EXPECT_EQ(f.h_align, FloatAlign::Start);
    EXPECT_FALSE(f.v_align.has_value());
    EXPECT_FLOAT_EQ(f.y, 108.0f);
    EXPECT_FLOAT_EQ(read_anchor("", "<wp:positionH><wp:posOffset>914400</wp:posOffset></wp:positionH>").x, 72.0f);
    EXPECT_FLOAT_EQ(read_anchor("", "<wp:positionH><wp:posOffset>abc</wp:posOffset></wp:positionH>").x, 0.0f);
    const doc::Float twice = read_anchor("",
                                         "<wp:positionH relativeFrom=\"page\"><wp:posOffset>12700</wp:posOffset></wp:positionH>"
                                         "<wp:positionH relativeFrom=\"margin\"><wp:posOffset>25400</wp:posOffset></wp:positionH>");
    EXPECT_EQ(twice.h_rel, FloatRel::Margin);
    EXPECT_FLOAT_EQ(twice.x, 2.0f);
}

TEST(FloatAlignFromName, IsExactAndAxisFree) {
    EXPECT_EQ(float_align_from_name("left"), FloatAlign::Start);
    EXPECT_EQ(float_align_from_name("bottom"), FloatAlign::End);
    EXPECT_EQ(float_align_from_name("outside"), FloatAlign::Outside);
    EXPECT_EQ(float_align_from_name("Center"), std::nullopt);
    EXPECT_EQ(float_align_from_name(""), std::nullopt);
}

const char* kDefaultSquare =
    "<wp:start x=\"0\" y=\"0\"/><wp:lineTo x=\"0\" y=\"21600\"/><wp:lineTo x=\"21600\" y=\"21600\"/>"
    "<wp:lineTo x=\"21600\" y=\"0\"/><wp:lineTo x=\"0\" y=\"0\"/>";

TEST(ReadAnchorPlacement, DropsTheDefaultPolygonUnlessEdited) {
    const doc::Float plain =
        read_anchor("", std::string("<wp:wrapTight><wp:wrapPolygon>") + kDefaultSquare + "</wp:wrapPolygon></wp:wrapTight>");
    EXPECT_EQ(plain.wrap, Wrap::Tight);
    EXPECT_EQ(plain.wrap_polygon, nullptr);
    const doc::Float edited = read_anchor(
        "", std::string("<wp:wrapThrough><wp:wrapPolygon edited=\"1\">") + kDefaultSquare + "</wp:wrapPolygon></wp:wrapThrough>");
    ASSERT_NE(edited.wrap_polygon, nullptr);
    EXPECT_TRUE(edited.wrap_polygon->edited);
    EXPECT_EQ(edited.wrap_polygon->points.size(), 4u);  // the closing vertex is removed
}

TEST(ReadAnchorPlacement, PolygonLimits) {
    const doc::Float two = read_anchor(
        "", "<wp:wrapTight><wp:wrapPolygon><wp:start x=\"0\" y=\"0\"/><wp:lineTo x=\"5\" y=\"5\"/></wp:wrapPolygon></wp:wrapTight>");
    EXPECT_EQ(two.wrap_polygon, nullptr);

    std::string many = "<wp:start x=\"-100000\" y=\"0\"/>";
    for (int i = 1; i < 2000; ++i) many += "<wp:lineTo x=\"" + std::to_string(i) + "\" y=\"" + std::to_string(i % 7) + "\"/>";
    const doc::Float big = read_anchor("", "<wp:wrapTight><wp:wrapPolygon>" + many + "</wp:wrapPolygon></wp:wrapTight>");
    ASSERT_NE(big.wrap_polygon, nullptr);
    ASSERT_EQ(big.wrap_polygon->points.size(), 1024u);
    EXPECT_EQ(big.wrap_polygon->points.front(), (std::pair<std::int32_t, std::int32_t>{-86400, 0}));
    EXPECT_EQ(big.wrap_polygon->points.back().first, 1023);

    // A later wrap element without a polygon replaces the earlier polygon.
    const doc::Float replaced = read_anchor(
        "", std::string("<wp:wrapTight><wp:wrapPolygon edited=\"1\">") + kDefaultSquare +
                "</wp:wrapPolygon></wp:wrapTight><wp:wrapThrough/>");
    EXPECT_EQ(replaced.wrap, Wrap::Through);
    EXPECT_EQ(replaced.wrap_polygon, nullptr);
}

TEST(ReadAnchorPlacement, LayoutInCellAndAlternateContent) {
    EXPECT_TRUE(read_anchor("layoutInCell=\"0\"", "").outside_cell);
    EXPECT_FALSE(read_anchor("layoutInCell=\"1\"", "").outside_cell);
    const doc::Float fallback = read_anchor(
        "", "<mc:AlternateContent><mc:Choice Requires=\"wp14\"><wp:wrapNone/></mc:Choice>"
            "<mc:Fallback><wp:wrapTopAndBottom/></mc:Fallback></mc:AlternateContent>");
    EXPECT_EQ(fallback.wrap, Wrap::TopAndBottom);
    const doc::Float choice_only =
        read_anchor("", "<mc:AlternateContent><mc:Choice Requires=\"wp14\"><wp:wrapNone/></mc:Choice></mc:AlternateContent>");
    EXPECT_EQ(choice_only.wrap, Wrap::Square);
}

}  // namespace
}  // namespace quiltavel::docx::placement_test
