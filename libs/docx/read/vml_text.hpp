#pragma once

// VML shapes that carry text and get a story of their own: text boxes (a
// v:textbox holding w:txbxContent) and WordArt (a v:shape holding a v:textpath).

#include <cstdint>
#include <optional>
#include <string_view>

#include "doc/connectors.hpp"
#include "doc/float.hpp"
#include "doc/inline_object.hpp"
#include "docx/read/read_context.hpp"

namespace quiltavel::docx {

// Text-box stories are read only below this nesting depth.
inline constexpr std::uint64_t kMaxVmlTextBoxDepth = 4;

// What the shape reader has worked out for one element before text is considered.
struct VmlShapeBasics {
    std::string_view style;
    float w = 0;
    float h = 0;
    doc::Float placement;
    std::optional<doc::Rgb> fill;
    std::optional<doc::Rgb> stroke;
    float stroke_width = 0;
    std::optional<doc::ShapeKind> kind;  // none: no preset kind
};

// The warp preset of a VML WordArt shape-type number (136 to 175).
std::optional<std::string_view> vml_text_warp_preset(std::uint32_t spt);

// A WordArt shape: a story holding the text-path string; none when the element
// is no WordArt (no text path, switched off, no text, too deep).
std::optional<doc::InlineObject> read_vml_wordart(ReadContext& ctx, std::uint64_t depth, const XmlElement& shape,
                                                  const XmlElement* shapetype, std::string_view type_ref,
                                                  const VmlShapeBasics& basics);

// A text box: the w:txbxContent read as a story; none when the element holds
// no text-box content or the depth is 4 or more.
std::optional<doc::InlineObject> read_vml_text_box(ReadContext& ctx, std::uint64_t depth, const XmlElement& shape,
                                                   const VmlShapeBasics& basics, const Relationships& rels);

}  // namespace quiltavel::docx
