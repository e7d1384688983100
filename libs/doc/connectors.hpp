#pragma once

// Preset shape kinds, path segments, a shape's extra settings, and the geometry
// that keeps connectors glued to the connection sites of other shapes.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "doc/shape_effects.hpp"  // LineDash
#include "doc/text_effects.hpp"   // TextWarp

namespace quiltavel::doc {

struct GroupChild;

enum class ShapeKind : std::uint8_t {
    Rectangle,
    RoundedRectangle,
    Ellipse,
    FlowchartOr,
    Triangle,
    RightTriangle,
    Diamond,
    Line,
    Arrow,
    Star,
    Heart,
    TextBox,
    Freeform,
    StraightConnector,
    ElbowConnector,
    CurvedConnector,
};

// True for StraightConnector, ElbowConnector and CurvedConnector.
bool is_connector_kind(ShapeKind kind);

// What one end of a connector is glued to: a shape id and a site index on it.
struct ConnEnd {
    std::uint32_t id = 0;
    std::uint32_t site = 0;

    bool operator==(const ConnEnd&) const = default;
};

// One segment of a path; coordinates in points.
struct PathSeg {
    struct Move {
        float x = 0.0f;
        float y = 0.0f;
        bool operator==(const Move&) const = default;
    };
    struct Line {
        float x = 0.0f;
        float y = 0.0f;
        bool operator==(const Line&) const = default;
    };
    struct Cubic {
        float x1 = 0.0f;
        float y1 = 0.0f;
        float x2 = 0.0f;
        float y2 = 0.0f;
        float x = 0.0f;
        float y = 0.0f;
        bool operator==(const Cubic&) const = default;
    };
    struct Close {
        bool operator==(const Close&) const = default;
    };

    std::variant<Move, Line, Cubic, Close> value;

    // Spelled out: inside this class, clang does not yet count Move (which has member initialisers)
    // as default-constructible, and so deletes a defaulted constructor.
    PathSeg() : value(Move{}) {}
    PathSeg(Move v) : value(v) {}
    PathSeg(Line v) : value(v) {}
    PathSeg(Cubic v) : value(v) {}
    PathSeg(Close v) : value(v) {}

    bool operator==(const PathSeg&) const;
};

// The extra settings of a shape.
struct ShapeExtra {
    std::uint32_t id = 0;  // id for gluing; 0 = none
    std::optional<TextWarp> warp;
    std::optional<ConnEnd> start;
    std::optional<ConnEnd> end;
    bool arrow_start = false;
    bool arrow_end = false;
    std::optional<float> corner;
    std::optional<LineDash> dash;

    // True when nothing is set (id 0, no optional value, no arrow head).
    bool is_default() const;

    bool operator==(const ShapeExtra&) const;
};

// Rotation (degrees, clockwise) and mirroring of a shape.
struct ShapeTransform {
    float rot = 0.0f;
    bool flip_h = false;
    bool flip_v = false;

    bool operator==(const ShapeTransform&) const = default;
};

// A shape's box in points.
struct ShapeBox {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;

    bool operator==(const ShapeBox&) const = default;
};

using PointF = std::pair<float, float>;

// The connection sites of a kind in its own w x h box, (0, 0) at the top left.
std::vector<PointF> connection_sites(ShapeKind kind, float w, float h);

// Where site `index` lies on the page once the shape is mirrored and rotated;
// absent for an index past the kind's sites or a non-finite result.
std::optional<PointF> shape_connection_point(ShapeKind kind, const ShapeBox& box,
                                             const ShapeTransform& transform, std::size_t index);

struct NearestSite {
    PointF point;
    std::size_t index = 0;
    float distance = 0.0f;

    bool operator==(const NearestSite&) const = default;
};

// The site closest to `point` (the lowest index wins a tie); absent when no site
// gives a finite point.
std::optional<NearestSite> nearest_connection_site(ShapeKind kind, const ShapeBox& box,
                                                   const ShapeTransform& transform, PointF point);

// Moves every glued connector among a group's children onto the sites it is glued
// to; true when any child changed. The caller renews the paragraph's change stamp.
bool reroute_connectors(std::vector<GroupChild>& children);

// The outline of a connector in its own w x h box; absent for other kinds.
std::optional<std::vector<PathSeg>> connector_path(ShapeKind kind, float w, float h);

}  // namespace quiltavel::doc
