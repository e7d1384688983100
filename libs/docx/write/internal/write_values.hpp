#pragma once

// Number and enumeration formatting shared by the property writers: lengths in
// the units WordprocessingML wants, rounded half away from zero after clamping,
// and the element forms of tri-state flags.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "doc/border.hpp"
#include "doc/color.hpp"
#include "docx/xml/xml_writer.hpp"

namespace quiltavel::docx {

// The value clamped to [low, high] (NaN gives `nan_value`), times `factor`,
// rounded half away from zero.
std::int64_t scaled_round(float value, float low, float high, double factor, std::int64_t nan_value = 0);

// Points as twentieths of a point, clamped to [low, high] points first.
std::string twips_text(float points, float low, float high);
std::string int_text(std::int64_t value);

// "RRGGBB", upper case.
std::string rgb_hex(const doc::Rgb& rgb);

// A tri-state toggle: empty element for true, w:val="0" for false, nothing when unset.
void write_toggle(XmlWriter& writer, std::string_view name, const std::optional<bool>& value);

// <name w:val="nil|single|…" w:sz w:space w:color/>.
void write_border(XmlWriter& writer, std::string_view name, const doc::Border& border);
// The container with top, left, bottom, right, the inner border under `inner_name` and, for
// "w:insideH", inside_v as w:insideV; written even when empty.
void write_border_box(XmlWriter& writer, std::string_view name, const doc::Borders& borders,
                      std::string_view inner_name, XmlAttrList attrs = {});

// Four optional margins (top, left, bottom, right) in points as <w:top w:w="N" w:type="dxa"/>.
struct Margins {
  std::optional<float> top;
  std::optional<float> left;
  std::optional<float> bottom;
  std::optional<float> right;
};
void write_margins(XmlWriter& writer, std::string_view name, const Margins& margins);

// <w:shd w:val="clear" w:color="auto" w:fill="RRGGBB"/>.
void write_shading(XmlWriter& writer, const doc::Rgb& fill);

// The 56-byte declaration and line feed every written XML part starts with.
inline constexpr std::string_view kXmlDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

}  // namespace quiltavel::docx
