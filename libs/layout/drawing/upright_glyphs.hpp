#pragma once

// Upright glyphs in vertical text: lines of a vertical text box are drawn
// turned a quarter, which lays Latin letters on their side as it should but
// must stand ideographs, kana, hangul and full-width forms upright again.

#include <cstddef>

#include "layout/drawing/drawing_content.hpp"

namespace quiltavel::layout {

// The items with every glyph run split into stretches of sideways and
// upright glyphs, each upright glyph counter-rotated on its own; other items
// and runs without an upright glyph unchanged, in the same order.
DrawList upright_vertical_glyphs(DrawList items);

// The run of glyphs start..end of `run`, with the text they show.
DrawItem::Glyphs glyph_subrun(const DrawItem::Glyphs& run, std::size_t start, std::size_t end);

// Whether glyph i of the run shows a character that stands upright in
// vertical text (its first code point decides).
bool is_upright_in_vertical(const DrawItem::Glyphs& run, std::size_t i);

}  // namespace quiltavel::layout
