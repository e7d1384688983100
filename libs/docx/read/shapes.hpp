#pragma once

// WordprocessingML shapes (wps:wsp) and text boxes as Shape objects.

#include <cstdint>

#include "doc/float.hpp"
#include "doc/inline_object.hpp"
#include "docx/read/read_context.hpp"
#include "docx/xml/xml_element.hpp"

namespace quiltavel::docx {

// Text boxes nested this deep keep their kind and lose their text.
inline constexpr std::uint64_t kMaxTextBoxDepth = 4;
// The largest text-box inset, in EMU (1,584 pt).
inline constexpr std::int64_t kMaxTextBoxInsetEmu = 20'116'800;

// Always gives a Shape. `depth` is the text-box nesting depth of the story being read.
doc::InlineObject read_shape(ReadContext& ctx, std::uint64_t depth, const XmlElement& wsp, const Relationships& rels,
                             float w, float h, doc::Float placement);

// A text-box id or sequence number: a decimal number, trimmed, at most one
// leading "+", within 32 bits.
std::optional<std::uint32_t> parse_u32_attr(std::optional<std::string_view> text);

}  // namespace quiltavel::docx
