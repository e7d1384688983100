#include "docx/read/shape_kinds.hpp"

#include <gtest/gtest.h>

#include "docx/read/test_support/docx_builder.hpp"
#include "docx/read/test_support/markup.hpp"
#include "docx/xml/xml_parser.hpp"

namespace quiltavel::docx::shape_kinds_test {
namespace {

using doc::Rgb;
using doc::ShapeKind;

using testing::Markup;

TEST(ShapeKindOfPreset, MapsPresetNamesOntoModelKinds) {
    const std::pair<std::string_view, ShapeKind> cases[] = {
        {"roundRect", ShapeKind::RoundedRectangle},  {"flowChartTerminator", ShapeKind::RoundedRectangle},
        {"cloud", ShapeKind::Ellipse},                {"flowChartOr", ShapeKind::FlowchartOr},
        {"flowChartExtract", ShapeKind::Triangle},    {"rtTriangle", ShapeKind::RightTriangle},
        {"flowChartDecision", ShapeKind::Diamond},    {"lineInv", ShapeKind::Line},
        {"stripedRightArrow", ShapeKind::Arrow},      {"star32", ShapeKind::Star},
        {"heart", ShapeKind::Heart},                  {"straightConnector1", ShapeKind::StraightConnector},
        {"bentConnector4", ShapeKind::ElbowConnector}, {"curvedConnector2", ShapeKind::CurvedConnector},
        {"flowChartPredefinedProcess", ShapeKind::Rectangle}, {"rect", ShapeKind::Rectangle},
        {"", ShapeKind::Rectangle},                   {"Ellipse", ShapeKind::Rectangle},
    };
    for (const auto& [name, kind] : cases) EXPECT_EQ(shape_kind_of_preset(name), kind) << name;
}

TEST(ShapeKindOfVmlType, MapsTypeNumbersThroughPresets) {
    const std::pair<std::uint32_t, std::optional<ShapeKind>> cases[] = {
        {1, ShapeKind::Rectangle},   {2, ShapeKind::RoundedRectangle}, {32, ShapeKind::Line},
        {20, ShapeKind::Line},       {33, ShapeKind::ElbowConnector},  {40, ShapeKind::CurvedConnector},
        {187, ShapeKind::Star},      {202, ShapeKind::TextBox},        {199, ShapeKind::Rectangle},
        {75, std::nullopt},          {136, std::nullopt},              {175, std::nullopt},
        {24, std::nullopt},          {0, std::nullopt},                {201, std::nullopt},
        {203, std::nullopt},
    };
    for (const auto& [spt, kind] : cases) EXPECT_EQ(shape_kind_of_vml_type(spt), kind) << spt;
}

const std::vector<Rgb> kTheme{{0, 0, 0},    {255, 255, 255}, {1, 1, 1},  {2, 2, 2},
                              {10, 20, 30}, {40, 50, 60},    {3, 3, 3},  {4, 4, 4}};

struct FillLineCase {
    const char* name;
    const char* sp_pr;  // inner markup of a:spPr; null for no a:spPr
    const char* style;  // inner markup of wps:style; null for no style
    ShapeFillLine expected;
};

TEST(ReadFillAndLine, FollowsShapePropertiesThenStyleReferences) {
    const FillLineCase cases[] = {
        {"noFill wins over style", "<a:noFill/>",
         "<a:fillRef idx=\"1\"><a:srgbClr val=\"00FF00\"/></a:fillRef>", {std::nullopt, std::nullopt, 0.0f}},
        {"fillRef idx 0 gives nothing", "", "<a:fillRef idx=\"0\"><a:srgbClr val=\"00FF00\"/></a:fillRef>",
         {std::nullopt, std::nullopt, 0.0f}},
        {"fillRef idx 2 with scheme colour", "", "<a:fillRef idx=\"2\"><a:schemeClr val=\"accent1\"/></a:fillRef>",
         {Rgb{10, 20, 30}, std::nullopt, 0.0f}},
        {"own solid fill", "<a:solidFill><a:srgbClr val=\"FF0000\"/></a:solidFill>",
         "<a:fillRef idx=\"1\"><a:srgbClr val=\"00FF00\"/></a:fillRef>", {Rgb{255, 0, 0}, std::nullopt, 0.0f}},
        {"line noFill keeps the reference width", "<a:ln><a:noFill/></a:ln>",
         "<a:lnRef idx=\"2\"><a:srgbClr val=\"0000FF\"/></a:lnRef>", {std::nullopt, std::nullopt, 1.0f}},
        {"lnRef idx 7 caps at 1.5", "<a:ln/>", "<a:lnRef idx=\"7\"><a:srgbClr val=\"0000FF\"/></a:lnRef>",
         {std::nullopt, Rgb{0, 0, 255}, 1.5f}},
        {"lnRef idx 0 applies nothing", "<a:ln/>", "<a:lnRef idx=\"0\"><a:srgbClr val=\"0000FF\"/></a:lnRef>",
         {std::nullopt, std::nullopt, 0.0f}},
        {"solid line without width", "<a:ln><a:solidFill><a:srgbClr val=\"123456\"/></a:solidFill></a:ln>", nullptr,
         {std::nullopt, Rgb{0x12, 0x34, 0x56}, 0.75f}},
        {"solid line 12700 EMU", "<a:ln w=\"12700\"><a:solidFill><a:srgbClr val=\"123456\"/></a:solidFill></a:ln>",
         nullptr, {std::nullopt, Rgb{0x12, 0x34, 0x56}, 1.0f}},
        {"width clamped to 100", "<a:ln w=\"2540000\"><a:solidFill><a:srgbClr val=\"123456\"/></a:solidFill></a:ln>",
         nullptr, {std::nullopt, Rgb{0x12, 0x34, 0x56}, 100.0f}},
        {"blip fill is no fill", "<a:blipFill/>", "<a:fillRef idx=\"1\"><a:srgbClr val=\"00FF00\"/></a:fillRef>",
         {std::nullopt, std::nullopt, 0.0f}},
    };
    for (const FillLineCase& c : cases) {
        Markup sp(c.sp_pr ? std::string("<a:spPr>") + c.sp_pr + "</a:spPr>" : std::string());
        Markup style(c.style ? std::string("<wps:style>") + c.style + "</wps:style>" : std::string());
        EXPECT_EQ(read_fill_and_line(c.sp_pr ? sp.el() : nullptr, c.style ? style.el() : nullptr, kTheme), c.expected)
            << c.name;
    }
}

TEST(ReadLineDash, ReadsPresetAndCustomDashes) {
    EXPECT_EQ(read_line_dash(nullptr), doc::LineDash(doc::LineDash::Solid{}));
    Markup preset("<a:ln><a:prstDash val=\"lgDashDot\"/></a:ln>");
    EXPECT_EQ(read_line_dash(preset.el()), doc::LineDash(doc::LineDash::LongDashDot{}));
    Markup solid_name("<a:ln><a:prstDash val=\"solid\"/></a:ln>");
    EXPECT_EQ(read_line_dash(solid_name.el()), doc::LineDash(doc::LineDash::Solid{}));
    Markup custom_first(
        "<a:ln><a:prstDash val=\"dot\"/><a:custDash><a:ds d=\"50%\" sp=\" +300 \"/><a:ds d=\"x\" sp=\"1\"/>"
        "<a:ds d=\"4294967295\" sp=\"0\"/></a:custDash></a:ln>");
    EXPECT_EQ(read_line_dash(custom_first.el()),
              doc::LineDash(doc::LineDash::Custom{{{50'000, 300}, {4'294'967'295u, 0}}}));
    Markup invalid_only("<a:ln><a:custDash><a:ds d=\"-1\" sp=\"2\"/><a:ds d=\"4294967296\" sp=\"1\"/></a:custDash></a:ln>");
    EXPECT_EQ(read_line_dash(invalid_only.el()), doc::LineDash(doc::LineDash::Solid{}));
}

TEST(ReadLineDash, ReadsAtMostSixtyFourStopElements) {
    std::string stops;
    stops += "<a:ds d=\"bad\" sp=\"1\"/>";  // counts against the limit although unreadable
    for (int i = 0; i < 69; ++i) stops += "<a:ds d=\"" + std::to_string(i + 1) + "\" sp=\"1\"/>";
    Markup ln("<a:ln><a:custDash>" + stops + "</a:custDash></a:ln>");
    const doc::LineDash dash = read_line_dash(ln.el());
    const auto* custom = std::get_if<doc::LineDash::Custom>(&dash.value);
    ASSERT_NE(custom, nullptr);
    ASSERT_EQ(custom->pairs.size(), 63u);
    EXPECT_EQ(custom->pairs.back().first, 63u);
}

TEST(SolidFillOpacity, ReadsTheAlphaOfTheSolidColour) {
    const std::pair<const char*, float> cases[] = {
        {"<a:spPr><a:solidFill><a:schemeClr val=\"accent1\"><a:alpha val=\"50000\"/></a:schemeClr></a:solidFill></a:spPr>",
         0.5f},
        {"<a:spPr><a:solidFill><a:srgbClr val=\"FF0000\"><a:alpha val=\"150000\"/></a:srgbClr></a:solidFill></a:spPr>",
         1.0f},
        {"<a:spPr><a:solidFill><a:srgbClr val=\"FF0000\"><a:alpha val=\"-5\"/></a:srgbClr></a:solidFill></a:spPr>", 0.0f},
        {"<a:spPr><a:gradFill/></a:spPr>", 1.0f},
    };
    for (const auto& [markup, expected] : cases) {
        Markup sp(markup);
        EXPECT_FLOAT_EQ(solid_fill_opacity(sp.el()), expected) << markup;
    }
    EXPECT_FLOAT_EQ(solid_fill_opacity(nullptr), 1.0f);
}

}  // namespace
}  // namespace quiltavel::docx::shape_kinds_test
