#pragma once

// The text proper of a laid-out line: its clusters grouped into runs of one
// style, each drawn as one glyph item that carries the text its glyphs show
// (with the byte range behind every glyph, for extraction and search) and,
// for text with effects, an outline painted with those effects.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "doc/color.hpp"
#include "doc/resolved_char.hpp"
#include "layout/drawing/line_painting.hpp"

namespace quiltavel::layout {

// Appends the glyph runs of the line (effect paths before their glyphs).
void paint_glyph_runs(const LinePaint& line, DrawList& out);

// The colour of a run's text when tracked changes do not recolour it: the
// format's colour, else the story colour, else white on a dark shading or
// highlight (luminance below 100) and black otherwise.
doc::Rgb run_color(const doc::ResolvedChar& rc, const std::optional<doc::Rgb>& story_color);

// The colour drawn behind a run: its highlight, else its shading.
std::optional<doc::Rgb> run_background(const doc::ResolvedChar& rc);

// The outlines of the glyphs in one path, page points, leaning right for
// synthetic italic; glyphs at non-finite places are left out.
std::vector<fonts::PathElement> glyph_run_outline(const fonts::FontFace& face, float size, bool italic,
                                                  const std::vector<PlacedGlyph>& glyphs);

// True for the characters that stand upright in vertical East Asian text.
bool is_upright_east_asian(char32_t ch);

// The byte range of the cluster text that each of `glyph_count` glyphs shows,
// relative to the start of that text. Without a display-text override
// (`override_ranges` null) every glyph shows the whole text; with one, the
// override's ranges serve when there is one per glyph, else glyph j shows
// character j (the last glyph up to the end).
std::vector<std::pair<std::uint64_t, std::uint64_t>> cluster_glyph_ranges(
    std::string_view cluster_text, std::size_t glyph_count,
    const std::vector<std::pair<std::uint64_t, std::uint64_t>>* override_ranges);

}  // namespace quiltavel::layout
