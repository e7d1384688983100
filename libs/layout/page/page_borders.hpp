#pragma once

// The border lines a section draws around its pages.

#include "doc/section_props.hpp"
#include "layout/page/page_items.hpp"

namespace quiltavel::layout {

// Zero to four Rule items, in the order top, bottom, left, right; empty when
// the section has no page borders.
PageItems page_border_items(const doc::SectionProps& section);

}  // namespace quiltavel::layout
