#pragma once

// How tracked changes show a glyph run (drawn or not, colour, synthetic bold
// and italic, caret or hash mark) and the lines drawn with it: underlines,
// strikethroughs, the caret of a deletion and the proofing squiggles of a line.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "doc/color.hpp"
#include "doc/document_records.hpp"
#include "doc/prop_values.hpp"
#include "layout/drawing/line_painting.hpp"

namespace quiltavel::layout {

// How a deletion is marked when it is drawn in place.
enum class DeletionMarker : std::uint8_t { None, Caret, Hash };

// The strike drawn through a run.
enum class Strike : std::uint8_t { None, Single, Double };

// What tracked changes decide for one glyph run.
struct RunShow {
    bool draw = true;
    bool tracked = false;  // coloured for a shown insertion or deletion
    doc::Rgb color;
    bool synth_bold = false;
    bool synth_italic = false;
    doc::Underline underline = doc::Underline::None;
    Strike strike = Strike::None;
    DeletionMarker marker = DeletionMarker::None;
};

// The six author colours, in order.
inline constexpr doc::Rgb kAuthorPalette[6] = {
    {0xB0, 0x1E, 0x8F}, {0x1E, 0x6E, 0xB0}, {0x2E, 0x8B, 0x3E},
    {0xC0, 0x5A, 0x10}, {0x70, 0x3C, 0xB0}, {0x0E, 0x7C, 0x86},
};

// The place of `name` among the distinct authors of `revisions` in order of
// first appearance; 0 when it does not occur.
std::uint32_t author_index(std::span<const doc::Revision> revisions, std::string_view name);

// The colour of revision `index`'s author; palette colour 0 for an index
// past the end of the list.
doc::Rgb author_color(std::span<const doc::Revision> revisions, std::uint32_t index);

// The decision for a run of `style`, with `plain_color` the colour it has
// when no tracked change is shown.
RunShow decide_run(std::span<const doc::Revision> revisions, const StyleRun& style, const DrawOptions& options,
                   doc::Rgb plain_color);

// Appends the two strokes of the caret that stands for a deleted run whose
// first cluster is `first`; nothing when that cluster has no x on the line.
void paint_deletion_caret(const LinePaint& lp, std::uint64_t first, const StyleRun& style, const RunShow& show,
                          DrawList& out);

// Appends the underline and strike lines of the run of clusters first..last
// (inclusive) of the painted line.
void paint_run_decorations(const LinePaint& lp, std::uint64_t first, std::uint64_t last, const StyleRun& style,
                           const RunShow& show, DrawList& out);

// Appends one squiggle per proofing-issue span of the painted line.
void paint_squiggles(const LinePaint& lp, DrawList& out);

}  // namespace quiltavel::layout
