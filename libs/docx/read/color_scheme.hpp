#pragma once

// Small readers and accessors around the package walk. The colour-scheme
// mapping and the roman fonts are methods of ReadContext
// (read_color_scheme_mapping, read_roman_fonts; implemented in color_scheme.cpp).

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "docx/read/read_context.hpp"
#include "docx/xml/xml_element.hpp"

namespace quiltavel::docx {

// The slot each attribute of w:clrSchemeMapping maps to when it says nothing.
inline constexpr std::array<std::uint8_t, 12> kDefaultColorMap = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};

// Most roman font names read from a font table.
inline constexpr std::size_t kMaxRomanFonts = 2'000;

// (attribute name, value) as owned texts when the attribute is present with a
// value of 1 to 1,024 bytes; none otherwise.
std::optional<std::pair<std::string, std::string>> attr_entry(const XmlElement& element, std::string_view name);

// Resolves a relationship id of one part to the media name of its picture.
using MediaLookup = std::function<std::optional<std::string>(std::string_view rel_id)>;

// A lookup over `rels` that stores pictures through read_media. The context
// and the list are borrowed: the lookup must not outlive them.
MediaLookup make_media_lookup(ReadContext& ctx, const Relationships& rels);

}  // namespace quiltavel::docx
