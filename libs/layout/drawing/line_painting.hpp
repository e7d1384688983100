#pragma once

// Painting of the lines of one laid-out paragraph: every text of a page (body,
// headers and footers, notes, cells, text boxes) comes as a Lines item and is
// turned here into drawing commands, line by line in a fixed order: comment
// shading, backgrounds and character borders, the list label, the line-end
// hyphen, then the glyph runs.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "doc/border.hpp"
#include "doc/position.hpp"
#include "layout/drawing/drawing_content.hpp"
#include "layout/para_layout.hpp"

namespace quiltavel::doc {
struct Paragraph;
}

namespace quiltavel::layout {

// Appends the drawing of lines l0..l1 of `para` to `out`; (x, y) is the page
// place of the line origin and of the top of line l0. Every item made carries
// `opacity`; `vertical` is set for lines turned to run down the page. Returns
// min(l1, line count) when l0 is a line, else the line count.
std::size_t paint_para_lines(const doc::Document& document, const doc::StoryRef& story, const doc::BlockPath& path,
                             const ParaLayout& para, std::size_t l0, std::size_t l1, float x, float y,
                             const DrawOptions& options, float opacity, bool vertical, DrawList& out);

// Appends the four sides (top, bottom, left, right) of a character border box;
// the border's space widens the box horizontally only.
void push_border_box(const doc::Border& border, float x0, float x1, float y0, float y1, float opacity,
                     DrawList& out);

// The glyphs placed with their origin at (x, baseline), raised by the style's shift.
std::vector<PlacedGlyph> place_glyphs(std::span<const Glyph> glyphs, float x, float baseline, const StyleRun& style);

// What the painters of one line share.
struct LinePaint {
    const doc::Document& document;
    const doc::Paragraph* paragraph = nullptr;  // none when the path names no paragraph
    const ParaLayout& para;
    std::size_t line = 0;
    float x = 0.0f;         // page x of the line origin
    float top = 0.0f;       // page y of the line's top
    float baseline = 0.0f;  // page y of the line's baseline
    const DrawOptions& options;
    float opacity = 1.0f;
    bool vertical = false;
    std::optional<doc::Rgb> story_color;  // default colour of the story's text
};

// The x of cluster k of the line relative to the line origin (0 outside the
// line's lists), and its right edge (none when the lists do not reach it).
float cluster_left(const Line& line, std::uint64_t k);
std::optional<float> cluster_right(const Line& line, std::uint64_t k);

}  // namespace quiltavel::layout
