#pragma once

// One numbering level (w:lvl) into the model's Level record.

#include "doc/numbering.hpp"
#include "docx/xml/xml_element.hpp"

namespace quiltavel::docx {

struct ReadContext;

// The Level of a w:lvl element, starting from the values of a level without
// children (start 1, decimal, empty text, left, no indentation, tab suffix,
// restart on). The level index (w:ilvl) is not read here.
doc::Level read_level(const ReadContext& ctx, const XmlElement& element);

}  // namespace quiltavel::docx
