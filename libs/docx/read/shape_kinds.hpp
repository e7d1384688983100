#pragma once

// Shape kinds of DrawingML presets and VML shape types, and the fill, outline
// and dash of a DrawingML shape.

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "doc/color.hpp"
#include "doc/connectors.hpp"
#include "doc/shape_effects.hpp"
#include "docx/xml/xml_element.hpp"

namespace quiltavel::docx {

inline constexpr std::size_t kMaxDashStopElements = 64;

struct ShapeFillLine {
    std::optional<doc::Rgb> fill;
    std::optional<doc::Rgb> line;
    float line_width = 0;  // points, 0..100
    bool operator==(const ShapeFillLine&) const = default;
};

// Never absent: names of no kind give Rectangle.
doc::ShapeKind shape_kind_of_preset(std::string_view preset);

std::optional<doc::ShapeKind> shape_kind_of_vml_type(std::uint32_t spt);

ShapeFillLine read_fill_and_line(const XmlElement* sp_pr, const XmlElement* style,
                                 const std::vector<doc::Rgb>& theme_colors);

doc::LineDash read_line_dash(const XmlElement* ln);

// The (dash, space) stops of the first 64 a:ds children of an a:custDash.
std::vector<std::pair<std::uint32_t, std::uint32_t>> collect_dash_stops(const XmlElement& cust_dash);

// The alpha of the colour of the first a:solidFill of `sp_pr`, 0..1; 1 when missing.
float solid_fill_opacity(const XmlElement* sp_pr);

}  // namespace quiltavel::docx
