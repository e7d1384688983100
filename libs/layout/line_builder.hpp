#pragma once

// The greedy, single-pass line builder: turns a paragraph's shaped clusters
// into its lines, with tabs, leaders, the list label, hyphens and the lines
// beside floating objects.

#include <cstdint>
#include <vector>

#include "doc/numbering.hpp"
#include "layout/line_records.hpp"
#include "layout/para_layout.hpp"

namespace quiltavel::layout {

// Most lines one paragraph gets.
inline constexpr std::size_t kMaxLinesPerParagraph = 200'000;

// The hyphen of a style run: glyph and width, shaped once per style and
// kept in `cache`. An index outside `styles` gives width 0.
LineHyphen hyphen_glyph(const std::vector<StyleRun>& styles, std::uint32_t style,
                        std::vector<LineHyphen>& cache);

// Fills layout.lines and layout.height, places the label, writes tab advances
// and moves the drop cap's glyphs. `level` is the list level of the label.
void build_lines(ParaLayout& layout, const ParaContext& ctx, std::uint32_t mark_style,
                 const doc::Level* level);

}  // namespace quiltavel::layout
