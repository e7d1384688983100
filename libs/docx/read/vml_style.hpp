#pragma once

// VML style strings (CSS-like "name:value" declarations separated by ";") and
// the small VML attribute readers: placement, rotation and flips, coordinate
// pairs, shape type numbers, text boxes, fractions, and the watermark shape.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "doc/float.hpp"
#include "doc/settings.hpp"
#include "docx/xml/xml_element.hpp"

namespace quiltavel::docx {

// The trimmed value of the first declaration whose trimmed name equals `name`
// ignoring ASCII case.
std::optional<std::string_view> vml_style_value(std::string_view style, std::string_view name);

// The length property `name` of a VML style in points (0 where absent or unreadable).
float style_length(std::string_view style, std::string_view name);

// A VML shape's placement: inline unless "position" is "absolute".
doc::Float read_vml_placement(const XmlElement& shape, std::string_view style, bool outside_cell);

struct VmlRotation {
    float rot = 0.0F;  // degrees in [0, 360)
    bool flip_h = false;
    bool flip_v = false;

    bool operator==(const VmlRotation&) const = default;
};

// "rotation" (degrees, or 65,536ths of a degree with "fd") and "flip" ("x", "y").
VmlRotation vml_rotation_flip(std::string_view style);

// An "x,y" attribute (`coordsize`, `coordorigin`, `from`) as two lengths.
std::optional<std::pair<float, float>> parse_point_pair_attr(const XmlElement& element, std::string_view name);

// The shape's `o:spt`, else the shape type's, else the number in a "_x0000_tN" type reference.
std::optional<std::uint32_t> vml_shape_type_number(const XmlElement& shape, const XmlElement* shapetype,
                                                   std::string_view type_ref);

// The first `v:textbox` below the element that holds a `w:txbxContent`.
const XmlElement* find_vml_textbox(const XmlElement& element);

// "50%", "32768f" or a plain number, clamped to 0..1.
std::optional<float> parse_fraction_attr(std::string_view text);

// The document watermark a header's VML shape describes, or none.
std::optional<doc::Watermark> read_vml_watermark(const XmlElement& shape);

// A "font-family" value without surrounding white space and quotation marks,
// cut to 100 characters (empty when nothing is left).
std::string vml_font_family(std::string_view value);

// Attribute texts that switch a VML flag off.
bool is_vml_false(std::optional<std::string_view> value);

}  // namespace quiltavel::docx
