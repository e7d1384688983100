#pragma once

// Freeform outlines from a shape's a:custGeom, and the pen kind and drawing
// order that ink drawings carry in their names ("Ink Pen 3 #17").

#include <cstdint>
#include <optional>
#include <string_view>

#include "doc/freeform.hpp"
#include "docx/xml/xml_element.hpp"

namespace quiltavel::docx {

// The a:custGeom paths of `sp_pr` scaled to a w x h point box; none without
// custom geometry or when no path yields a point.
std::optional<doc::Freeform> read_custom_geometry(const XmlElement* sp_pr, float w, float h);

// The pen kind of a name whose first word is "Ink"; none otherwise.
std::optional<doc::PenKind> ink_pen_of_name(std::string_view name);

// The first "#<number>" word after the first three words; none otherwise.
std::optional<std::uint32_t> ink_order_of_name(std::string_view name);

}  // namespace quiltavel::docx
