#include "doc/resolved_char.hpp"
#include "base/unicode_ranges.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/utf8.hpp"

namespace quiltavel::doc {

namespace {

constexpr float kDefaultSize = 11.0f;
constexpr float kMinSize = 1.0f;
constexpr float kMaxSize = 1638.0f;
constexpr float kMaxSpacing = 100.0f;
constexpr float kMinScale = 1.0f;
constexpr float kMaxScale = 600.0f;
constexpr float kMaxPosition = 800.0f;
constexpr char kDefaultFont[] = "Aptos";

bool flag(const std::optional<bool>& value) { return value.value_or(false); }

// The value (or `fallback` when unset or NaN, so no NaN reaches layout) clamped into range.
float resolve_number(const std::optional<float>& value, float fallback, float low, float high) {
    const float v = value.value_or(fallback);
    return std::clamp(std::isnan(v) ? fallback : v, low, high);
}

bool is_drawn(const Border& border) {
    return border.style != BorderStyle::None && border.width > 0.0f;
}

}  // namespace

bool is_blank_text(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (!base::is_unicode_white_space(base::decode_utf8(text, pos))) return false;
    }
    return true;
}

std::optional<Rgb> highlight_color(Highlight highlight) {
    static constexpr std::array<Rgb, 17> kPalette = {{
        {0x00, 0x00, 0x00},  // None: never used
        {0xFF, 0xFF, 0x00},  // Yellow
        {0x00, 0xFF, 0x00},  // BrightGreen
        {0x00, 0xFF, 0xFF},  // Turquoise
        {0xFF, 0x00, 0xFF},  // Pink
        {0x00, 0x00, 0xFF},  // Blue
        {0xFF, 0x00, 0x00},  // Red
        {0x00, 0x00, 0x80},  // DarkBlue
        {0x00, 0x80, 0x80},  // Teal
        {0x00, 0x80, 0x00},  // Green
        {0x80, 0x00, 0x80},  // Violet
        {0x80, 0x00, 0x00},  // DarkRed
        {0x80, 0x80, 0x00},  // DarkYellow
        {0x80, 0x80, 0x80},  // Gray50
        {0xC0, 0xC0, 0xC0},  // Gray25
        {0x00, 0x00, 0x00},  // Black
        {0xFF, 0xFF, 0xFF},  // White
    }};
    const auto index = static_cast<std::size_t>(highlight);
    if (highlight == Highlight::None || index >= kPalette.size()) return std::nullopt;
    return kPalette[index];
}

ResolvedChar ResolvedChar::from_props(const CharProps& props) {
    ResolvedChar rc;

    // A symbol font wins only when it names something; the complex-script font never uses it.
    if (props.sym_font && !is_blank_text(*props.sym_font)) {
        rc.font = *props.sym_font;
    } else {
        rc.font = props.font.value_or(kDefaultFont);
    }
    rc.font_cs = props.font_cs ? *props.font_cs : props.font.value_or(kDefaultFont);
    rc.font_ea = props.font_ea;

    rc.size = resolve_number(props.size, kDefaultSize, kMinSize, kMaxSize);
    rc.size_cs = resolve_number(props.size_cs ? props.size_cs : props.size, kDefaultSize, kMinSize,
                                kMaxSize);
    rc.spacing = resolve_number(props.spacing, 0.0f, -kMaxSpacing, kMaxSpacing);
    rc.scale = resolve_number(props.scale, 100.0f, kMinScale, kMaxScale);
    rc.position = resolve_number(props.position, 0.0f, -kMaxPosition, kMaxPosition);
    const float kern = props.kern.value_or(0.0f);
    rc.kern = std::isfinite(kern) ? std::clamp(kern, 0.0f, kMaxSize) : 0.0f;

    rc.bold = flag(props.bold);
    rc.italic = flag(props.italic);
    rc.bold_cs = props.bold_cs.value_or(rc.bold);
    rc.italic_cs = props.italic_cs.value_or(rc.italic);
    rc.strike = flag(props.strike);
    rc.double_strike = flag(props.double_strike);
    rc.caps = flag(props.caps);
    rc.small_caps = flag(props.small_caps);
    rc.hidden = flag(props.hidden);
    rc.outline = flag(props.outline);
    rc.shadow = flag(props.shadow);
    rc.emboss = flag(props.emboss);
    rc.engrave = flag(props.engrave);
    rc.no_proof = flag(props.no_proof);
    rc.rtl = flag(props.rtl);
    rc.cs = flag(props.cs);

    rc.underline = props.underline.value_or(Underline::None);
    rc.underline_color = props.underline_color;
    rc.vert_align = props.vert_align.value_or(VertAlign::Baseline);
    if (props.color) {
        if (const Rgb* rgb = props.color->rgb()) rc.color = *rgb;
    }
    if (props.highlight) rc.highlight = highlight_color(*props.highlight);
    rc.shading = props.shading;
    if (props.border && is_drawn(*props.border)) rc.border = props.border;
    rc.ligatures = props.ligatures;

    if (props.text_effects) {
        TextEffects effects = TextEffects::sanitize(*props.text_effects);
        if (!(effects == TextEffects{})) rc.text_effects = std::move(effects);
    }

    rc.link = props.link;
    rc.ins = props.ins;
    rc.del = props.del;
    if (props.fmt_change) rc.fmt = props.fmt_change->rev;
    rc.lang = props.lang;
    return rc;
}

ResolvedChar ResolvedChar::complex_script() const {
    ResolvedChar copy = *this;
    copy.font = font_cs;
    copy.size = size_cs;
    copy.bold = bold_cs;
    copy.italic = italic_cs;
    return copy;
}

}  // namespace quiltavel::doc
