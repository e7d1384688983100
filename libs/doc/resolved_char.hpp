#pragma once

// Character formatting with every property decided: what layout, rendering
// and the interface read once styles and direct formatting are layered.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "doc/border.hpp"
#include "doc/char_props.hpp"
#include "doc/color.hpp"
#include "doc/text_effects.hpp"

namespace quiltavel::doc {

struct ResolvedChar {
    std::string font = "Aptos";
    float size = 11.0f;
    bool bold = false;
    bool italic = false;
    Underline underline = Underline::None;
    std::optional<Rgb> underline_color;
    bool strike = false;
    bool double_strike = false;
    std::optional<Rgb> color;  // none: the automatic colour
    std::optional<Rgb> highlight;
    std::optional<Rgb> shading;
    std::optional<Border> border;
    VertAlign vert_align = VertAlign::Baseline;
    bool caps = false;
    bool small_caps = false;
    bool hidden = false;
    float spacing = 0.0f;
    float scale = 100.0f;
    float position = 0.0f;
    float kern = 0.0f;
    std::optional<Ligatures> ligatures;
    bool outline = false;
    bool shadow = false;
    bool emboss = false;
    bool engrave = false;
    std::optional<TextEffects> text_effects;
    std::optional<std::string> link;
    std::optional<std::uint32_t> ins;
    std::optional<std::uint32_t> del;
    std::optional<std::uint32_t> fmt;
    bool no_proof = false;
    std::optional<std::string> lang;
    bool rtl = false;
    bool cs = false;
    std::string font_cs = "Aptos";
    std::optional<std::string> font_ea;
    float size_cs = 11.0f;
    bool bold_cs = false;
    bool italic_cs = false;

    // Fills every field from layered properties, giving unset ones their
    // defaults and clamping values into range. Never fails.
    static ResolvedChar from_props(const CharProps& props);

    // A copy for complex-script text: font, size, bold and italic take their
    // complex-script values.
    ResolvedChar complex_script() const;

    bool operator==(const ResolvedChar&) const = default;
};

// The colour a highlight value paints; none for the value None.
std::optional<Rgb> highlight_color(Highlight highlight);

// True when the text is empty or holds only white space (the Unicode
// White_Space characters); such font names count as not given.
bool is_blank_text(std::string_view text);

}  // namespace quiltavel::doc
