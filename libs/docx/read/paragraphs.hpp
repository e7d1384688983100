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

// The same, read into `result`, which must be a fresh doc::Paragraph::empty():
// lets a caller build the paragraph where it will live.
void read_paragraph_into(ReadContext& ctx, StoryState& story, const XmlElement& paragraph, const Relationships& rels,
                         std::uint64_t depth, doc::Paragraph& result);

}  // namespace quiltavel::docx
