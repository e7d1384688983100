#pragma once

// The element writers of character and paragraph properties: every story,
// style, document default, list level and tracked change goes through them.

#include <optional>

#include "docx/xml/xml_writer.hpp"

namespace quiltavel::doc {
struct CharProps;
struct ParaProps;
struct TextEffects;
}  // namespace quiltavel::doc

namespace quiltavel::docx {

// The children of w:rPr in schema order, each only when set; link, revisions,
// the symbol font and the tracked change are not written here.
void write_rpr_body(XmlWriter& writer, const doc::CharProps& props);
// Whether the record sets anything besides link and revisions.
bool has_run_formatting(const doc::CharProps& props);
// A whole w:rPr, or nothing when the record without link and revisions is empty.
void write_rpr(XmlWriter& writer, const doc::CharProps& props);
// The w14 effect elements (glow, shadow, reflection, outline, fill) of a sanitised copy.
void write_text_effects(XmlWriter& writer, const doc::TextEffects& effects);

// The children of w:pPr in schema order. `drop_cap_paragraph` writes the drop-cap
// frame; `numbering_change` (when given) becomes the attributes of w:numberingChange.
void write_ppr_body(XmlWriter& writer, const doc::ParaProps& props, bool drop_cap_paragraph,
                    std::optional<XmlAttrList> numbering_change = std::nullopt);

}  // namespace quiltavel::docx
