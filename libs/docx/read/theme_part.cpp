#include "docx/read/theme_part.hpp"
#include "docx/read/attr_values.hpp"

#include <array>

#include "doc/color.hpp"
#include "docx/xml/xml_parser.hpp"

namespace quiltavel::docx {

namespace {

// Scheme slots in list order.
constexpr std::array<std::string_view, 12> kSlotElements = {
    "a:dk1",     "a:lt1",     "a:dk2",     "a:lt2",     "a:accent1", "a:accent2",
    "a:accent3", "a:accent4", "a:accent5", "a:accent6", "a:hlink",   "a:folHlink",
};

constexpr std::size_t kSchemeSlots = kSlotElements.size();

// The colour of one slot element: its a:srgbClr value, else its a:sysClr's lastClr.
std::optional<doc::Rgb> slot_colour(const XmlElement& slot) {
  if (const XmlElement* srgb = slot.child("a:srgbClr")) {
    if (const auto val = srgb->attr("val")) {
      if (auto rgb = doc::parse_hex_color(*val)) return rgb;
    }
  }
  if (const XmlElement* sys = slot.child("a:sysClr")) {
    if (const auto last = sys->attr("lastClr")) return doc::parse_hex_color(*last);
  }
  return std::nullopt;
}

void read_colour_scheme(ReadContext& ctx, const XmlElement& scheme) {
  std::vector<doc::Rgb> colours = ctx.doc.settings.theme_colors;
  if (colours.size() < kSchemeSlots) colours.resize(kSchemeSlots, doc::Rgb{0, 0, 0});
  for (std::size_t slot = 0; slot < kSchemeSlots; ++slot) {
    const XmlElement* element = scheme.child(kSlotElements[slot]);
    if (element == nullptr) continue;
    if (const auto rgb = slot_colour(*element)) colours[slot] = *rgb;
  }
  ctx.theme_colors = colours;
  ctx.doc.settings.theme_colors = std::move(colours);
}

// The typeface of the first `script` child ("a:latin", "a:cs") of `font`, when present.
std::optional<std::string_view> typeface_of(const XmlElement* font, std::string_view script) {
  if (font == nullptr) return std::nullopt;
  const XmlElement* face = font->child(script);
  if (face == nullptr) return std::nullopt;
  return face->attr("typeface");
}

void read_font_scheme(ReadContext& ctx, const XmlElement& scheme) {
  const XmlElement* major = scheme.child("a:majorFont");
  const XmlElement* minor = scheme.child("a:minorFont");
  if (const auto face = typeface_of(major, "a:latin"); face && !face->empty()) {
    ctx.doc.settings.major_font = std::string(*face);
  }
  if (const auto face = typeface_of(minor, "a:latin"); face && !face->empty()) {
    ctx.doc.settings.minor_font = std::string(*face);
  }
  ctx.theme_major_cs_font = std::string(typeface_of(major, "a:cs").value_or(""));
  ctx.theme_minor_cs_font = std::string(typeface_of(minor, "a:cs").value_or(""));
}


}  // namespace

void read_theme_part(ReadContext& ctx, std::string_view part_name) {
  const auto parsed = read_part_xml(ctx.package, part_name);
  if (!parsed || !*parsed) return;
  const XmlElement& root = **parsed;
  if (!has_child_element(root)) return;
  if (const auto name = root.attr("name"); name && !name->empty()) ctx.doc.settings.theme_name = std::string(*name);

  const XmlElement* elements = root.child("a:themeElements");
  if (elements == nullptr) return;
  if (const XmlElement* colours = elements->child("a:clrScheme")) read_colour_scheme(ctx, *colours);
  if (const XmlElement* fonts = elements->child("a:fontScheme")) read_font_scheme(ctx, *fonts);

  ctx.theme_major_font = ctx.doc.settings.major_font;
  ctx.theme_minor_font = ctx.doc.settings.minor_font;
  ctx.scheme_colors = ctx.doc.settings.theme_colors;
}

}  // namespace quiltavel::docx
