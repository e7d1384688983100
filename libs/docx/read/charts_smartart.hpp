#pragma once

// Drawings of charts (c:chart) and SmartArt diagrams (dgm:relIds): Graphic
// objects sharing one Graphic per (kind, part, size), with the captured markup
// kept for writing back when no editable description was read.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "doc/float.hpp"
#include "doc/graphic.hpp"
#include "doc/inline_object.hpp"
#include "docx/read/read_context.hpp"
#include "docx/xml/xml_element.hpp"

namespace quiltavel::docx {

// Always a Graphic object of kind `kind` (Chart or Diagram). `container` is the
// drawing's wp:inline or wp:anchor, `graphic_data` its a:graphicData.
doc::InlineObject read_chart_or_diagram(ReadContext& ctx, doc::GraphicKind kind, const XmlElement& container,
                                        const XmlElement& graphic_data, const Relationships& rels, float w, float h,
                                        std::string alt, doc::Float placement);

// The parsed part (cached per reading, failures included); null when missing or malformed.
std::shared_ptr<const XmlElement> parsed_part(ReadContext& ctx, std::string_view path);

// Items a graphic counts against the drawing budget: 1 per item, plus the segments of a path.
std::uint64_t graphic_item_count(const doc::Graphic& graphic);

}  // namespace quiltavel::docx
