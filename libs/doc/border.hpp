#pragma once

// Border lines of paragraphs, pages, tables and cells.

#include <cstdint>
#include <optional>
#include <string_view>

#include "doc/color.hpp"

namespace quiltavel::doc {

enum class BorderStyle : std::uint8_t {
    None,
    Single,
    Double,
    Dotted,
    Dashed,
    Thick,
    Triple,
    DotDash,
    Wave,
};

struct Border {
    BorderStyle style = BorderStyle::None;
    float width = 0.0f;              // points
    std::optional<Rgb> color;        // absent: automatic
    float space = 0.0f;              // distance to the text, points

    bool operator==(const Border&) const;
};

struct Borders {
    std::optional<Border> top;
    std::optional<Border> left;
    std::optional<Border> bottom;
    std::optional<Border> right;
    std::optional<Border> between;   // inner horizontal border
    std::optional<Border> inside_v;  // inner vertical border

    // True when some border is present with a style other than None and a width above 0.
    bool has_visible() const;

    bool operator==(const Borders&) const;
};

// WordprocessingML border names; unknown names (and "single") give Single.
BorderStyle parse_border_style(std::string_view name);

}  // namespace quiltavel::doc
