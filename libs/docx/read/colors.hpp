#pragma once

// Colour readers: DrawingML colour elements with their modifiers resolved
// against the theme, fill elements, w14 colours of text effects, VML colour
// texts and colour names. None fails loudly: an unreadable colour is absent.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "doc/color.hpp"
#include "docx/xml/xml_element.hpp"

namespace quiltavel::docx {

// The document theme's colours in scheme order: dk1, lt1, dk2, lt2, accent1 to
// accent6, hlink, folHlink (0 to 11). May hold fewer entries, or none.
using ThemeColors = std::vector<doc::Rgb>;

// Hue, saturation and lightness, each in [0, 1].
struct Hsl {
  double h = 0.0;
  double s = 0.0;
  double l = 0.0;
};

// True for the six DrawingML colour element names ("a:srgbClr", "a:schemeClr", ...).
bool is_colour_element(std::string_view name);

// The colour of a colour element, or of the first colour element among the
// children of `element` (a fill, a gradient stop, a style reference), with its
// modifiers applied.
std::optional<doc::Rgb> read_colour(const XmlElement& element, std::span<const doc::Rgb> theme);

// The colour a fill element stands for (no fill and picture fills: absent).
std::optional<doc::Rgb> fill_colour(const XmlElement& fill, std::span<const doc::Rgb> theme);

// The colour of the first gradient, pattern or solid fill child of `element`.
std::optional<doc::Rgb> shape_fill_colour(const XmlElement& element, std::span<const doc::Rgb> theme);

// "dk1"/"tx1" 0, "lt1"/"bg1" 1, "dk2"/"tx2" 2, "lt2"/"bg2" 3, "accent1".."accent6"
// 4..9, "hlink" 10, "folHlink" 11; any other name is absent.
std::optional<std::size_t> scheme_colour_index(std::string_view name);

// The colour with its HSL lightness multiplied by `factor` / increased by
// `offset`, clamped to [0, 1].
doc::Rgb apply_lum_mod(doc::Rgb colour, double factor);
doc::Rgb apply_lum_off(doc::Rgb colour, double offset);

Hsl rgb_to_hsl(doc::Rgb colour);
doc::Rgb hsl_to_rgb(double h, double s, double l);
inline doc::Rgb hsl_to_rgb(const Hsl& hsl) { return hsl_to_rgb(hsl.h, hsl.s, hsl.l); }

// A colour name ("red", "ltGray", ...) compared after ASCII lower-casing, untrimmed.
std::optional<doc::Rgb> colour_by_name(std::string_view name);

// The three components of the text inside "rgb(" ... ")", at most the first
// three comma-separated pieces, each 0..255; pieces that do not read are dropped.
std::vector<std::uint8_t> collect_rgb_components(std::string_view inner);

// A VML colour text: "rgb(r,g,b)", "#rgb", "#rrggbb", or a colour name (only
// the first word counts, so "red [10]" is red).
std::optional<doc::Rgb> parse_vml_colour(std::string_view text);
inline std::optional<doc::Rgb> parse_vml_color(std::string_view text) { return parse_vml_colour(text); }

// The first w14:srgbClr / w14:schemeClr among `children`, with its w14:lumMod,
// w14:lumOff and w14:alpha; returns the colour and its transparency in percent.
std::optional<std::pair<doc::Rgb, float>> read_w14_colour(std::span<const XmlNode> children,
                                                            std::span<const doc::Rgb> theme);

}  // namespace quiltavel::docx
