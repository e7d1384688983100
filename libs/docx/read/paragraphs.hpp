#pragma once

// One w:p into one paragraph of the model: properties, mark, tracked changes
// of the mark and the properties, section break, and the content.

#include <cstdint>

#include "doc/paragraph.hpp"
#include "docx/read/read_context.hpp"
#include "docx/xml/xml_element.hpp"

namespace quiltavel::docx {

doc::Paragraph read_paragraph(ReadContext& ctx, StoryState& story, const XmlElement& paragraph,
                              const Relationships& rels, std::uint64_t depth);

}  // namespace quiltavel::docx
