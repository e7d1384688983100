#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "doc/table_props.hpp"  // FloatRel, FloatAlign

namespace quiltavel::doc {

// How text flows around a placed object.
enum class Wrap : std::uint8_t { Inline, Square, Tight, Through, TopAndBottom, BehindText, InFrontOfText };

// On which sides text flows around a placed object.
enum class WrapSide : std::uint8_t { BothSides, Left, Right, Largest };

// The contour that tight and through wrapping follow, in the polygon's own coordinate space.
struct WrapPolygon {
    std::vector<std::pair<std::int32_t, std::int32_t>> points;
    bool edited = false;
    friend bool operator==(const WrapPolygon&, const WrapPolygon&) = default;
};

// Alternative text of a picture, shape or group.
struct AltText {
    std::string text;
    std::string title;
    bool decorative = false;
    friend bool operator==(const AltText&, const AltText&) = default;
};

// The placement of a picture, graphic, shape or group; an inline object has `wrap` Inline.
struct Float {
    Wrap wrap = Wrap::Inline;
    WrapSide wrap_text = WrapSide::BothSides;
    FloatRel h_rel = FloatRel::Column;
    FloatRel v_rel = FloatRel::Column;
    float x = 0;
    float y = 0;
    std::optional<FloatAlign> h_align;
    std::optional<FloatAlign> v_align;
    float dist = 0;
    float dist_top = 0;
    float dist_bottom = 0;
    std::array<float, 4> effect{};  // left, top, right, bottom
    float rot = 0;                  // degrees
    bool flip_h = false;
    bool flip_v = false;
    std::shared_ptr<const WrapPolygon> wrap_polygon;  // shared by copies, compared by content
    AltText alt;
    bool hidden = false;
    bool outside_cell = false;

    // The four effect extents in stored order, each in [0, 1584]; non-finite ones are 0.
    std::array<float, 4> effect_extents() const;

    // How much the bounding box of a w x h box rotated by `rot` exceeds the box on each side (dx, dy).
    std::pair<float, float> rotation_overhang(float w, float h) const;

    friend bool operator==(const Float& a, const Float& b);
};

}  // namespace quiltavel::doc
