#pragma once

// Paragraph formatting with every property decided: what line and page
// layout, list numbering and the interface read after style resolution.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "doc/border.hpp"
#include "doc/color.hpp"
#include "doc/para_props.hpp"

namespace quiltavel::doc {

struct ResolvedPara {
    std::string style;
    Align align = Align::Left;
    float indent_left = 0.0f;
    float indent_right = 0.0f;
    float indent_first = 0.0f;
    float space_before = 0.0f;
    float space_after = 0.0f;
    bool before_auto = false;
    bool after_auto = false;
    LineSpacing line_spacing = LineSpacing{LineSpacing::Multiple{1.0f}};
    bool contextual_spacing = false;
    bool mirror_indents = false;
    bool keep_next = false;
    bool keep_lines = false;
    bool page_break_before = false;
    bool widow_control = true;
    std::optional<std::uint8_t> outline_level;
    std::optional<NumRef> numbering;
    std::vector<TabStop> tabs;
    std::optional<Rgb> shading;
    std::optional<Borders> borders;
    bool bidi = false;
    std::uint8_t drop_cap = 0;
    bool drop_cap_margin = false;
    float drop_cap_distance = 0.0f;
    std::optional<std::string> drop_cap_font;
    std::optional<TextFrame> frame;
    bool suppress_hyphens = false;
    bool suppress_line_numbers = false;
    bool kinsoku = true;
    bool word_wrap = true;
    bool overflow_punct = true;
    bool top_line_punct = false;
    bool auto_space_de = true;
    bool auto_space_dn = true;
    bool snap_to_grid = true;
    // Indents in character units: left, right, first line.
    std::array<float, 3> indent_chars = {0.0f, 0.0f, 0.0f};

    // Fills every field from layered properties and the paragraph's style id,
    // giving unset ones their defaults and clamping values into range.
    static ResolvedPara from_props(const ParaProps& props, std::string_view style_id);

    bool operator==(const ResolvedPara&) const = default;
};

}  // namespace quiltavel::doc
