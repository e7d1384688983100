#pragma once

// A w:sectPr into the model's SectionProps, complete with its tracked property
// change and with the header and footer stories it refers to, each part read
// once into the document however many sections name it.

#include <cstdint>
#include <vector>

#include "doc/section_props.hpp"
#include "docx/package/relationships.hpp"
#include "docx/xml/xml_element.hpp"

namespace quiltavel::docx {

struct ReadContext;

// Most header or footer parts being read inside one another.
inline constexpr std::uint32_t kMaxHeaderDepth = 4;
// No new header or footer part is made once the document holds this many parts.
inline constexpr std::size_t kMaxDocumentParts = 50000;

// The section of a w:sectPr found in the part whose relationships are `rels`.
doc::SectionProps read_section(ReadContext& ctx, const XmlElement& element, const std::vector<Relationship>& rels);

}  // namespace quiltavel::docx
