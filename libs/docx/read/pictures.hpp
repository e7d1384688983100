#pragma once

// DrawingML pictures (any graphic data holding an a:blip) as Image objects, and
// the bridge from an alternate content's w:pict fallback to the VML reader.

#include <cstdint>
#include <optional>
#include <string>

#include "doc/float.hpp"
#include "doc/inline_object.hpp"
#include "docx/read/read_context.hpp"
#include "docx/xml/xml_element.hpp"

namespace quiltavel::docx {

// Searches `element` (an a:graphicData or a pic:pic) for its first blip; none
// without a blip or without media.
std::optional<doc::InlineObject> read_picture(ReadContext& ctx, const XmlElement& element, const Relationships& rels,
                                              float w, float h, std::string alt, doc::Float placement);

// read_picture at size 0 x 0 with no alternative text and the inline placement.
std::optional<doc::InlineObject> read_fallback_picture(ReadContext& ctx, const Relationships& rels,
                                                       const XmlElement& pic);

// The first object the VML reader makes of a w:pict; further objects are dropped.
std::optional<doc::InlineObject> first_vml_object(ReadContext& ctx, std::uint64_t depth, bool in_header,
                                                  const XmlElement& pict, const Relationships& rels);

}  // namespace quiltavel::docx
