#pragma once

// Tracked changes while reading: run property changes, move ranges, and the
// element index of the Word 2003 writer. Revision interning is a member of
// ReadContext (intern_revision, move_revision).

#include <map>
#include <span>
#include <string>
#include <string_view>

#include "doc/char_props.hpp"
#include "doc/prop_change.hpp"
#include "docx/read/read_context.hpp"
#include "docx/xml/xml_element.hpp"

namespace quiltavel::docx {

inline constexpr std::size_t kMaxRevisionAuthorChars = 256;
inline constexpr std::size_t kMaxRevisionDateChars = 64;
inline constexpr std::size_t kMaxOpenMoveRanges = 64;
inline constexpr std::size_t kMaxMoveRangeNames = 100'000;

// The earlier properties of the first w:rPrChange child of `rpr`, or empty.
doc::Boxed<doc::PropChange<doc::CharProps>> read_run_props_change(ReadContext& ctx, const XmlElement& rpr);

// w:moveFromRangeStart/End, w:moveToRangeStart/End.
void read_move_range(ReadContext& ctx, const XmlElement& element);

// Every element named `name` with a w:id and no w:type, copied into `target`
// under its id (a later one replaces an earlier one).
void index_elements_by_id(std::map<std::string, XmlElement, std::less<>>& target,
                          std::span<const XmlElement* const> elements, std::string_view name);

// The first `max_chars` characters of a text.
std::string take_chars(std::string_view text, std::size_t max_chars);

}  // namespace quiltavel::docx
