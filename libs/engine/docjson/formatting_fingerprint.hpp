#pragma once

// The formatting fingerprint text that the page layout hashes to tell whether
// its caches still hold: the style sheet, numbering, default tab interval and
// footnote number format in the compact JSON form.

#include <string>

#include "layout/page/layout_state.hpp"

namespace quiltavel::doc {
class Document;
}

namespace quiltavel::engine {

// Appends [style sheet, numbering, default tab, footnote format] to `out`.
void write_formatting_fingerprint(const doc::Document& document, std::string& out);

// A layout state whose runs write and hash the formatting fingerprint.
layout::LayoutState layout_state_with_fingerprint();

}  // namespace quiltavel::engine
