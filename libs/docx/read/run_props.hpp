#pragma once

// Run properties (w:rPr) into the model's character formatting, with theme
// colours and theme fonts resolved while reading.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "doc/char_props.hpp"
#include "doc/color.hpp"
#include "doc/text_effects.hpp"
#include "docx/xml/xml_element.hpp"

namespace quiltavel::docx {

struct ReadContext;

// The CharProps of a w:rPr element; never fails. sym_font, link, ins, del and
// fmt_change are never set here.
doc::CharProps read_run_props(const ReadContext& ctx, const XmlElement& element);

// A style id as the document's style sheet knows it: the mapped id when the
// context's style-id map holds `id`, otherwise `id` itself.
std::string map_style_id(const ReadContext& ctx, std::string_view id);

// ---- w14 text effects of run properties ----

// The text fill of a w14:textFill (or of a w14 fill element itself): no fill,
// a solid colour, or a gradient of at most ten stops; absent when unreadable.
std::optional<doc::TextFill> read_text_fill(const XmlElement& element, std::span<const doc::Rgb> theme);

// Fills the part of `effects` that a w14:glow, w14:shadow, w14:reflection,
// w14:textFill or w14:textOutline describes; false (and nothing changed) for
// any other element.
bool apply_w14_effect(const XmlElement& element, std::span<const doc::Rgb> theme, doc::TextEffects& effects);

// The run-property reader's entry to apply_w14_effect, with the scheme colours.
void read_text_effect(const XmlElement& element, std::span<const doc::Rgb> scheme_colors, doc::TextEffects& effects);

}  // namespace quiltavel::docx
