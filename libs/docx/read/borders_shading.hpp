#pragma once

// Border lines, border sets, shading fills and theme colour references of
// WordprocessingML property elements. Theme colours are resolved here, once:
// the model keeps only the resulting colour.

#include <optional>
#include <string_view>

#include "doc/border.hpp"
#include "doc/color.hpp"
#include "docx/xml/xml_element.hpp"

namespace quiltavel::docx {

struct ReadContext;

// One border line (w:top, w:bdr, ...): style, width 0..12 pt, colour, space 0..31 pt.
doc::Border read_border(const XmlElement& element);

// The sides of a border container, matched by local name ("start" as left,
// "end" as right, "insideH" as between); the later of two children for one side wins.
doc::Borders read_borders(const XmlElement& element);

// The fill colour of a w:shd element. A pattern (pctN, stripes, crosses) gives
// its colour (theme pattern colour, else w:color, automatic black) blended over
// its fill (theme fill, else w:fill, automatic white) by the share it covers.
// Otherwise: theme fill, then for "solid" the theme pattern colour, then
// w:fill, then for "solid" w:color; absent otherwise.
std::optional<doc::Rgb> read_shading(const ReadContext& ctx, const XmlElement& element);

// The theme colour that the attribute `name_attr` names, with the tint and
// shade fractions of `tint_attr` and `shade_attr` applied to its lightness.
std::optional<doc::Rgb> resolve_theme_color(const ReadContext& ctx, const XmlElement& element,
                                            std::string_view name_attr, std::string_view tint_attr,
                                            std::string_view shade_attr);

// A two-digit hexadecimal byte ("BF") as a fraction of 255; absent when unreadable.
std::optional<double> read_theme_fraction(const XmlElement& element, std::string_view attr);

}  // namespace quiltavel::docx
