#pragma once

// The quick-style gallery: which styles it offers and in what order. The
// operations are StyleSheet::complete_quick_styles and StyleSheet::gallery_styles
// (style_sheet.hpp); this header gives the ordering rule they share.

#include <cstdint>

#include "doc/style_sheet.hpp"

namespace quiltavel::doc {

// Priority of a style that has none, for gallery ordering.
inline constexpr std::uint32_t kUnsetStylePriority = 99;

// The style's priority, or kUnsetStylePriority when it has none.
inline std::uint32_t effective_priority(const Style& style) {
    return style.priority.value_or(kUnsetStylePriority);
}

// Gallery order: smaller effective priority first, then name by bytes
// (a prefix first). Styles with equal keys compare equal.
bool gallery_before(const Style& a, const Style& b);

}  // namespace quiltavel::doc
