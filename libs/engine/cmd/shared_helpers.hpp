#pragma once

// Small helpers that many commands share.

#include <optional>
#include <string>

#include "doc/document.hpp"

namespace quiltavel::engine {

// The text between two positions of one paragraph (either order); empty for
// positions in different paragraphs, past the text or inside a character.
std::string paragraph_text_between(const doc::Document& document, const doc::Pos& a, const doc::Pos& b);
// The language of text in the default paragraph style with no direct formatting.
std::optional<std::string> default_style_char_string(const doc::Document& document);
// The language at the start of a paragraph: its first non-empty run (or its mark) in its own style.
std::optional<std::string> paragraph_start_char_string(const doc::Document& document, const doc::Paragraph& para);

}  // namespace quiltavel::engine
