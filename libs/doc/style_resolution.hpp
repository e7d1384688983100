#pragma once

// Helpers of style resolution. The resolution itself is StyleSheet::resolve_char,
// StyleSheet::resolve_para and StyleSheet::apply_para_style_chain (style_sheet.hpp).

#include <optional>
#include <vector>

#include "doc/para_props.hpp"
#include "doc/resolved_char.hpp"
#include "doc/resolved_para.hpp"
#include "doc/style_sheet.hpp"

namespace quiltavel::doc {

// Inherited tab stops closer than this to a new stop give way to it, points.
inline constexpr float kTabMergeDistance = 0.5f;

// The tab stops of a layer merged with those it inherits: inherited stops
// without a new stop within kTabMergeDistance, then all new stops. A layer
// without stops keeps the inherited ones; without inherited stops the new
// ones are taken as they are. Nothing is sorted.
std::optional<std::vector<TabStop>> merge_inherited_tabs(
    const std::optional<std::vector<TabStop>>& inherited,
    const std::optional<std::vector<TabStop>>& incoming);

}  // namespace quiltavel::doc
