#pragma once

// Paragraph properties (w:pPr) into the model's paragraph formatting and the
// formatting of the paragraph mark.

#include <string_view>
#include <utility>

#include "doc/char_props.hpp"
#include "doc/para_props.hpp"
#include "docx/xml/xml_element.hpp"

namespace quiltavel::docx {

struct ReadContext;

// The ParaProps of a w:pPr element and the CharProps of its w:rPr child (empty
// without one). drop_cap_font, num_change and fmt_change are never set here.
std::pair<doc::ParaProps, doc::CharProps> read_para_props(const ReadContext& ctx, const XmlElement& element);

// OOXML justification to Align, compared exactly: "center"; "right"/"end";
// "both", "justify" and the kashida values; "distribute"/"thaiDistribute";
// anything else is left.
doc::Align parse_align(std::string_view value);

}  // namespace quiltavel::docx
