#include "doc/connectors.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "doc/inline_object.hpp"

namespace quiltavel::doc::connectors_test {
namespace {

void expect_point(std::optional<PointF> p, float x, float y) {
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->first, x, 1e-3f);
    EXPECT_NEAR(p->second, y, 1e-3f);
}

TEST(ConnectionSites, CountsAndPositionsByKind) {
    EXPECT_EQ(connection_sites(ShapeKind::Ellipse, 100, 50).size(), 8u);
    EXPECT_EQ(connection_sites(ShapeKind::Triangle, 100, 50).size(), 6u);
    EXPECT_EQ(connection_sites(ShapeKind::RightTriangle, 100, 50).size(), 6u);
    EXPECT_EQ(connection_sites(ShapeKind::CurvedConnector, 100, 50), (std::vector<PointF>{{0, 0}, {100, 50}}));
    EXPECT_EQ(connection_sites(ShapeKind::Heart, 100, 50),
              (std::vector<PointF>{{50, 0}, {0, 25}, {50, 50}, {100, 25}}));
    const auto ellipse = connection_sites(ShapeKind::Ellipse, 100, 50);
    EXPECT_NEAR(ellipse[1].first, 14.64f, 0.01f);
    EXPECT_NEAR(ellipse[1].second, 7.32f, 0.01f);
    EXPECT_NEAR(ellipse[7].first, 85.36f, 0.01f);
    EXPECT_NEAR(ellipse[7].second, 7.32f, 0.01f);
    EXPECT_EQ(connection_sites(ShapeKind::Rectangle, NAN, 10)[3], (PointF{0, 5}));
}

TEST(ShapeConnectionPoint, RotationAndMirroring) {
    const ShapeBox box{0, 0, 100, 50};
    expect_point(shape_connection_point(ShapeKind::Rectangle, box, {90, false, false}, 0), 75, 25);
    expect_point(shape_connection_point(ShapeKind::Rectangle, box, {-270, false, false}, 0), 75, 25);
    expect_point(shape_connection_point(ShapeKind::Rectangle, box, {0, false, true}, 0), 50, 50);
    expect_point(shape_connection_point(ShapeKind::Rectangle, box, {0, true, false}, 1), 100, 25);
    expect_point(shape_connection_point(ShapeKind::Rectangle, box, {NAN, false, false}, 0), 50, 0);
    EXPECT_FALSE(shape_connection_point(ShapeKind::Rectangle, box, {}, 4));
    EXPECT_FALSE(shape_connection_point(ShapeKind::Rectangle, ShapeBox{INFINITY, 0, 1, 1}, {}, 0));
}

TEST(NearestConnectionSite, LowerIndexWinsTies) {
    const ShapeBox box{0, 0, 100, 100};
    // The centre is 50 from all four edge midpoints.
    auto tie = nearest_connection_site(ShapeKind::Rectangle, box, {}, {50, 50});
    ASSERT_TRUE(tie);
    EXPECT_EQ(tie->index, 0u);
    EXPECT_EQ(tie->distance, 50.0f);

    auto right = nearest_connection_site(ShapeKind::Rectangle, box, {}, {120, 40});
    ASSERT_TRUE(right);
    EXPECT_EQ(right->index, 3u);
    EXPECT_EQ(right->point, (PointF{100, 50}));

    EXPECT_FALSE(nearest_connection_site(ShapeKind::Rectangle, ShapeBox{NAN, 0, 1, 1}, {}, {0, 0}));
}

TEST(ConnectorPath, ConnectorKindsOnly) {
    EXPECT_EQ(connector_path(ShapeKind::StraightConnector, 10, 20),
              (std::vector<PathSeg>{PathSeg::Move{0, 0}, PathSeg::Line{10, 20}}));
    EXPECT_EQ(connector_path(ShapeKind::ElbowConnector, 10, 20),
              (std::vector<PathSeg>{PathSeg::Move{0, 0}, PathSeg::Line{5, 0}, PathSeg::Line{5, 20},
                                    PathSeg::Line{10, 20}}));
    EXPECT_EQ(connector_path(ShapeKind::CurvedConnector, 10, INFINITY),
              (std::vector<PathSeg>{PathSeg::Move{0, 0}, PathSeg::Cubic{5, 0, 5, 0, 10, 0}}));
    EXPECT_FALSE(connector_path(ShapeKind::Line, 10, 20));
}

TEST(ShapeExtra, DefaultOnlyWhenNothingIsSet) {
    EXPECT_TRUE(ShapeExtra{}.is_default());
    ShapeExtra arrow;
    arrow.arrow_end = true;
    EXPECT_FALSE(arrow.is_default());
    ShapeExtra dash;
    dash.dash = LineDash{};
    EXPECT_FALSE(dash.is_default());
    ShapeExtra id;
    id.id = 3;
    EXPECT_FALSE(id.is_default());
}

GroupChild shape_child(ShapeKind kind, float x, float y, float w, float h, std::uint32_t id) {
    InlineObject::Shape shape;
    shape.kind = kind;
    shape.w = w;
    shape.h = h;
    shape.extra.id = id;
    return GroupChild{x, y, InlineObject{shape}};
}

const InlineObject::Shape& shape_of(const GroupChild& child) { return *child.obj.get_if<InlineObject::Shape>(); }

class RerouteConnectors : public ::testing::Test {
protected:
    // Two rectangles, the second below and to the left of the first, and a connector
    // glued from the first's bottom (site 2) to the second's top (site 0).
    void SetUp() override {
        children.push_back(shape_child(ShapeKind::Rectangle, 200, 0, 100, 50, 1));
        children.push_back(shape_child(ShapeKind::Rectangle, 0, 200, 100, 50, 2));
        GroupChild connector = shape_child(ShapeKind::StraightConnector, 0, 0, 10, 10, 0);
        auto& extra = connector.obj.get_if<InlineObject::Shape>()->extra;
        extra.start = ConnEnd{1, 2};
        extra.end = ConnEnd{2, 0};
        children.push_back(connector);
    }
    std::vector<GroupChild> children;
};

TEST_F(RerouteConnectors, GluedEndsMoveTheConnectorAndSetFlips) {
    ASSERT_TRUE(reroute_connectors(children));
    const GroupChild& c = children[2];
    EXPECT_EQ(c.x, 50.0f);
    EXPECT_EQ(c.y, 50.0f);
    EXPECT_EQ(shape_of(c).w, 200.0f);
    EXPECT_EQ(shape_of(c).h, 150.0f);
    // The end (50, 200) lies left of the start (250, 50) and below it.
    EXPECT_TRUE(shape_of(c).float_.flip_h);
    EXPECT_FALSE(shape_of(c).float_.flip_v);
    // A second pass finds nothing to move.
    EXPECT_FALSE(reroute_connectors(children));
}

TEST_F(RerouteConnectors, EndAboveAndLeftSetsBothFlips) {
    children[1].y = -200;  // the second rectangle now lies above the first
    auto& extra = children[2].obj.get_if<InlineObject::Shape>()->extra;
    extra.start = ConnEnd{1, 0};  // top of the first: (250, 0)
    extra.end = ConnEnd{2, 0};    // top of the second: (50, -200)
    ASSERT_TRUE(reroute_connectors(children));
    const auto& s = shape_of(children[2]);
    EXPECT_TRUE(s.float_.flip_h);
    EXPECT_TRUE(s.float_.flip_v);
    EXPECT_EQ(children[2].x, 50.0f);
    EXPECT_EQ(children[2].y, -200.0f);
    EXPECT_EQ(s.w, 200.0f);
    EXPECT_EQ(s.h, 200.0f);
}

TEST_F(RerouteConnectors, MissingTargetsOnlyStraightenRotation) {
    auto& extra = children[2].obj.get_if<InlineObject::Shape>()->extra;
    extra.start = ConnEnd{77, 0};
    extra.end = ConnEnd{78, 0};
    EXPECT_FALSE(reroute_connectors(children));

    children[2].obj.get_if<InlineObject::Shape>()->float_.rot = 30.0f;
    ASSERT_TRUE(reroute_connectors(children));
    EXPECT_EQ(shape_of(children[2]).float_.rot, 0.0f);
    EXPECT_EQ(children[2].x, 0.0f);
    EXPECT_EQ(shape_of(children[2]).w, 10.0f);
}

TEST_F(RerouteConnectors, FirstChildWithAnIdWinsAndUngluedConnectorsStay) {
    // A later shape with id 1 elsewhere does not capture the glue.
    children.push_back(shape_child(ShapeKind::Rectangle, 900, 900, 10, 10, 1));
    GroupChild loose = shape_child(ShapeKind::ElbowConnector, 5, 5, 10, 10, 0);
    loose.obj.get_if<InlineObject::Shape>()->float_.rot = 45.0f;
    children.push_back(loose);
    ASSERT_TRUE(reroute_connectors(children));
    EXPECT_EQ(children[2].x, 50.0f);
    EXPECT_EQ(shape_of(children.back()).float_.rot, 45.0f);  // no start or end: untouched
}

}  // namespace
}  // namespace quiltavel::doc::connectors_test
