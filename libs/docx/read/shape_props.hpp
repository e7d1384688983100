#pragma once

// Small readers of DrawingML property elements: the transform box, rotation and
// flips, adjust guides of preset geometry, the text warp, the effect list and
// alternative text. None fails; missing or unreadable values take defaults.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "doc/color.hpp"
#include "doc/float.hpp"
#include "doc/shape_effects.hpp"
#include "doc/text_effects.hpp"
#include "docx/xml/xml_element.hpp"

namespace quiltavel::docx {

// An a:xfrm (or w14:xfrm) box in points.
struct XfrmBox {
    float off_x = 0;
    float off_y = 0;
    float ext_cx = 0;
    float ext_cy = 0;
    std::optional<std::pair<float, float>> ch_off;
    std::optional<std::pair<float, float>> ch_ext;
    bool operator==(const XfrmBox&) const = default;
};

struct XfrmRotation {
    float rot = 0;  // degrees in [0, 360)
    bool flip_h = false;
    bool flip_v = false;
    bool operator==(const XfrmRotation&) const = default;
};

struct EffectColor {
    std::optional<doc::Rgb> color;
    float transparency = 0;  // percent
    bool operator==(const EffectColor&) const = default;
};

// The description text for the object's own field and the AltText of its Float.
struct AltTextResult {
    std::string description;
    doc::AltText alt;
    bool operator==(const AltTextResult&) const = default;
};

// A DrawingML angle in 60,000ths of a degree as degrees in [0, 360); 0 when unreadable.
float angle_attr_degrees(std::optional<std::string_view> text);

// The box of `element`'s a:xfrm child, else its w14:xfrm child; zeros without either.
XfrmBox read_xfrm_box(const XmlElement* element);

// Rotation and flips of `element` when it is an a:xfrm or w14:xfrm, else of its a:xfrm child.
XfrmRotation read_xfrm_rotation(const XmlElement* element);

// The integer of the first a:gd named `name` in the first a:avLst child, when its
// formula is "val <integer>".
std::optional<std::int64_t> avlst_guide_value(const XmlElement& element, std::string_view name);

// The integer of a guide formula "val <integer>", none for any other formula.
std::optional<std::int64_t> guide_formula_value(std::string_view fmla);

std::optional<doc::TextWarp> read_text_warp(const XmlElement* prst_tx_warp);

doc::ShapeEffects read_shape_effects(const XmlElement* effect_list);

// The first colour element among the nodes and its transparency.
EffectColor read_effect_color(std::span<const XmlNode> children);

// True when the first a:extLst child has an a:ext with a child whose local name
// is "decorative" and whose `val` is truthy.
bool is_decorative_ext(const XmlElement& element);

AltTextResult read_alt_text(const XmlElement* element);

}  // namespace quiltavel::docx
