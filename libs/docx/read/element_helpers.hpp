#pragma once

// Small element jobs of the DOCX reader and writer: tab stops, the decorative
// flag of pictures, blank numbering levels, style numbering, building-block
// types, complete moves, hexadecimal hashes, namespace declarations and EMU
// texts. None of them fails.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "doc/numbering.hpp"
#include "doc/para_props.hpp"
#include "doc/style_sheet.hpp"
#include "docx/xml/xml_element.hpp"
#include "docx/xml/xml_namespaces.hpp"

namespace quiltavel::docx {

inline constexpr std::size_t kMaxTabStops = 64;

// A w:tab of w:tabs; none without a valid w:pos.
std::optional<doc::TabStop> read_tab_stop(const XmlElement& tab);

bool is_decorative_flag(const XmlElement& element);
bool ext_marks_decorative(const XmlElement& ext);
// `ext_list`: the a:extLst child of non-visual properties, or null.
bool any_decorative_ext(const XmlElement* ext_list);
// The same search starting from the non-visual properties element.
bool any_decorative_ext_of(const XmlElement& non_visual_props);

// Appends blank levels (decimal, empty text, no indents) for indices [first, last).
void fill_blank_levels(std::size_t first, std::size_t last, std::vector<doc::Level>& levels);

// Each style's list reference with "level only" references resolved along the
// based-on chain; one entry per style, in style order.
std::vector<std::optional<doc::NumRef>> resolve_style_numbering(const std::vector<doc::Style>& styles,
                                                                const doc::StyleSheet& sheet);

// The distinct w:val of the container's `child` elements that are allowed.
std::vector<std::string> distinct_allowed_vals(const XmlElement* container, std::string_view child,
                                               std::span<const std::string_view> allowed);

// Move names carried by both sides (3) whose four range markers were met (15).
std::set<std::string> complete_move_names(std::map<std::string, std::uint8_t>&& sides,
                                          const std::map<std::string, std::uint8_t, std::less<>>& ranges);

std::string bytes_to_upper_hex(std::span<const std::uint8_t> bytes);

std::vector<std::pair<std::string, std::string>> xmlns_attributes(std::span<const NamespacePrefix> table);
std::string namespace_decl_text(const std::vector<std::pair<std::string, std::string>>& attrs);

std::array<std::string, 4> points_to_emu_texts(float a, float b, float c, float d);
std::array<std::string, 4> emu_ints_to_texts(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d);

}  // namespace quiltavel::docx
