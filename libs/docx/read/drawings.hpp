#pragma once

// Reading of one w:drawing (an inline wp:inline or a floating wp:anchor) into
// one inline object of the model: a picture, a shape, a group or canvas, or a
// graphic (chart, diagram, ink). Whatever cannot be used yields nothing.

#include <cstdint>
#include <optional>
#include <string_view>

#include "doc/float.hpp"
#include "doc/inline_object.hpp"
#include "docx/read/read_context.hpp"
#include "docx/xml/xml_element.hpp"

namespace quiltavel::docx {

// Sizes of drawings are clamped to this many points.
inline constexpr float kMaxDrawingSize = 14'400.0f;
// Effect extents are clamped to this many points either way.
inline constexpr float kMaxEffectExtent = 1'584.0f;
// Alternative texts keep at most this many characters.
inline constexpr std::size_t kMaxAltTextChars = 10'000;

// The graphic-data URIs that select the ink and the 2014 chart readers.
inline constexpr std::string_view kInkGraphicUri = "http://schemas.microsoft.com/office/word/2010/wordprocessingInk";
inline constexpr std::string_view kChartexGraphicUri = "http://schemas.microsoft.com/office/drawing/2014/chartex";
inline constexpr std::string_view kInkContentType = "application/inkml+xml";

// `depth` is the text-box nesting depth of the story being read (0 outside
// text boxes); `rels` the relationships of the part being read.
std::optional<doc::InlineObject> read_drawing(ReadContext& ctx, std::uint64_t depth, const XmlElement& drawing,
                                              const Relationships& rels);

// The placement of an inline object: wrap Inline, no alignments, everything 0.
doc::Float inline_float();

// A docPr-style `hidden` attribute: absent, "false", "off" and "0" are false.
bool hidden_attr(const XmlElement* element);

// Reduces every non-zero effect side by the overhang of the object's rotation
// (left and right by dx, top and bottom by dy) and clamps it to 0..1,584 pt.
void remove_rotation_overhang(doc::Float& placement, float w, float h);

}  // namespace quiltavel::docx
