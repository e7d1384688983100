#pragma once

// Where the body of a page may begin below its header and must end above its footer.

#include <cstdint>
#include <optional>

#include "doc/section_props.hpp"
#include "layout/page/layout_state.hpp"

namespace quiltavel::layout {

inline constexpr float kNoFooterLimit = 3.4028235e38f;

// max(margin_top, header distance + header height); margin_top without a header.
float header_body_top(LayoutContext& ctx, const doc::SectionProps& section, std::optional<std::uint32_t> header);

// Top of the laid-out footer (lifted by a top table border at its top edge);
// kNoFooterLimit without a footer.
float footer_body_bottom(LayoutContext& ctx, const doc::SectionProps& section, std::optional<std::uint32_t> footer);

// max(18, page_w - margin_left - margin_right - gutter).
float section_text_width(const doc::SectionProps& section);

}  // namespace quiltavel::layout
