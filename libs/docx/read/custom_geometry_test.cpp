#include "docx/read/custom_geometry.hpp"

#include <gtest/gtest.h>

#include "docx/read/test_support/docx_builder.hpp"
#include "docx/xml/xml_parser.hpp"

namespace quiltavel::docx::custom_geometry_test {
namespace {

using Pts = std::vector<std::pair<float, float>>;

std::optional<doc::Freeform> geometry(std::string_view paths, float w, float h) {
    auto root = parse_xml_part(testing::xml_part("wps:spPr", "<a:custGeom><a:pathLst>" + std::string(paths) +
                                                                 "</a:pathLst></a:custGeom>"));
    EXPECT_TRUE(root.has_value());
    return root ? read_custom_geometry(&*root, w, h) : std::nullopt;
}

std::string pt(int x, int y) { return "<a:pt x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\"/>"; }
std::string move_to(int x, int y) { return "<a:moveTo>" + pt(x, y) + "</a:moveTo>"; }
std::string line_to(int x, int y) { return "<a:lnTo>" + pt(x, y) + "</a:lnTo>"; }

TEST(ReadCustomGeometry, ScalesPathSpaceOntoTheShape) {
    const auto f = geometry("<a:path w=\"100\" h=\"100\">" + move_to(0, 0) + line_to(100, 100) + "</a:path>", 50, 20);
    ASSERT_TRUE(f.has_value());
    ASSERT_EQ(f->paths.size(), 1u);
    EXPECT_EQ(f->paths[0].pts, (Pts{{0, 0}, {50, 20}}));
    EXPECT_FALSE(f->paths[0].closed);
    EXPECT_FALSE(f->ink.has_value());

    const auto emu = geometry("<a:path>" + move_to(0, 0) + line_to(12700, 25400) + "</a:path>", 50, 20);
    ASSERT_TRUE(emu.has_value());
    EXPECT_EQ(emu->paths[0].pts.back(), (std::pair{1.0f, 2.0f}));
}

TEST(ReadCustomGeometry, ClosesByRepeatedPointAndRespectsNoFill) {
    const std::string square = move_to(0, 0) + line_to(10, 0) + line_to(10, 10);
    const auto closed = geometry("<a:path w=\"10\" h=\"10\">" + square + line_to(0, 0) + "</a:path>", 10, 10);
    ASSERT_TRUE(closed.has_value());
    EXPECT_TRUE(closed->paths[0].closed);
    EXPECT_EQ(closed->paths[0].pts.size(), 4u);
    const auto open = geometry("<a:path w=\"10\" h=\"10\">" + square + "</a:path>", 10, 10);
    EXPECT_FALSE(open->paths[0].closed);
    EXPECT_EQ(open->paths[0].pts.size(), 3u);
    const auto no_fill = geometry("<a:path w=\"10\" h=\"10\" fill=\"none\">" + square + "<a:close/></a:path>", 10, 10);
    EXPECT_FALSE(no_fill->paths[0].closed);
}

TEST(ReadCustomGeometry, FlattensCurvesIntoEightPoints) {
    const auto curve = geometry("<a:path w=\"10\" h=\"10\">" + move_to(0, 0) + "<a:cubicBezTo>" + pt(0, 10) + pt(10, 10) +
                                    pt(10, 0) + "</a:cubicBezTo></a:path>",
                                10, 10);
    ASSERT_TRUE(curve.has_value());
    ASSERT_EQ(curve->paths[0].pts.size(), 9u);
    EXPECT_EQ(curve->paths[0].pts.back(), (std::pair{10.0f, 0.0f}));
    EXPECT_FLOAT_EQ(curve->paths[0].pts[4].second, 7.5f);  // t = 0.5 of the symmetric curve

    const auto first = geometry("<a:path w=\"10\" h=\"10\"><a:quadBezTo>" + pt(1, 1) + pt(5, 5) + "</a:quadBezTo>" +
                                    line_to(6, 6) + "</a:path>",
                                10, 10);
    EXPECT_EQ(first->paths[0].pts, (Pts{{5, 5}, {6, 6}}));
}

TEST(ReadCustomGeometry, SkipsBadPointsAndUnknownCommands) {
    const auto f = geometry("<a:path w=\"10\" h=\"10\">" + move_to(0, 0) + "<a:lnTo><a:pt x=\"abc\" y=\"1\"/>" + pt(2, 2) +
                                "</a:lnTo><a:arcTo wR=\"1\" hR=\"1\" stAng=\"0\" swAng=\"1\"/>" + line_to(4, 0) + "</a:path>",
                            10, 10);
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->paths[0].pts, (Pts{{0, 0}, {2, 2}, {4, 0}}));
    EXPECT_FALSE(geometry("<a:path><a:close/></a:path>", 10, 10).has_value());
    auto root = parse_xml_part(testing::xml_part("wps:spPr", "<a:prstGeom prst=\"rect\"/>"));
    EXPECT_FALSE(read_custom_geometry(&*root, 10, 10).has_value());
}

TEST(ReadCustomGeometry, StopsASubpathAtFiveThousandPoints) {
    std::string cmds = move_to(0, 0);
    for (int i = 1; i < 5100; ++i) cmds += line_to(i, 1);
    const auto f = geometry("<a:path w=\"10000\" h=\"10\">" + cmds + "</a:path>", 10, 10);
    ASSERT_TRUE(f.has_value());
    ASSERT_EQ(f->paths.size(), 1u);
    EXPECT_EQ(f->paths[0].pts.size(), 5000u);
}

TEST(InkNames, PenKindAndOrder) {
    EXPECT_EQ(ink_pen_of_name("Ink Pen 3"), doc::PenKind::Pen);
    EXPECT_EQ(ink_order_of_name("Ink Pen 3"), std::nullopt);
    EXPECT_EQ(ink_pen_of_name("Ink Highlighter 2 #17"), doc::PenKind::Highlighter);
    EXPECT_EQ(ink_order_of_name("Ink Highlighter 2 #17"), 17u);
    EXPECT_EQ(ink_pen_of_name("ink pen 3"), std::nullopt);
    EXPECT_EQ(ink_pen_of_name("Ink PEN 3"), doc::PenKind::Pen);
    EXPECT_EQ(ink_pen_of_name("Ink Marker 1 #2"), std::nullopt);
    EXPECT_EQ(ink_order_of_name("Ink Pencil 1 #x #5"), 5u);
    EXPECT_EQ(ink_order_of_name("Ink Pen #5"), std::nullopt);
    EXPECT_EQ(ink_order_of_name("Ink Pen 1 #4294967296 #+9"), 9u);
}

}  // namespace
}  // namespace quiltavel::docx::custom_geometry_test
