#include "doc/resolved_para.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "doc/resolved_char.hpp"

namespace quiltavel::doc {

namespace {

constexpr float kMaxIndent = 1584.0f;
constexpr float kMaxSpace = 1584.0f;
constexpr float kAutoSpace = 14.0f;
constexpr std::uint8_t kMaxDropCapLines = 10;
constexpr std::uint8_t kBodyTextLevel = 9;

bool flag(const std::optional<bool>& value, bool fallback) { return value.value_or(fallback); }

// The set value when finite, else 0, clamped to [low, high].
float finite_or_zero(const std::optional<float>& value, float low, float high) {
    const float v = value.value_or(0.0f);
    return std::isfinite(v) ? std::clamp(v, low, high) : 0.0f;
}

// The set value (0 when unset or NaN) clamped to [low, high]; infinities land on a bound.
float clamped_or_zero(const std::optional<float>& value, float low, float high) {
    const float v = value.value_or(0.0f);
    return std::isnan(v) ? 0.0f : std::clamp(v, low, high);
}

float resolve_space(const std::optional<float>& value, const std::optional<bool>& automatic) {
    if (automatic.value_or(false)) return kAutoSpace;
    return clamped_or_zero(value, 0.0f, kMaxSpace);
}

LineSpacing resolve_line_spacing(const std::optional<LineSpacing>& spacing) {
    if (!spacing) return LineSpacing{LineSpacing::Multiple{1.0f}};
    struct Visitor {
        LineSpacing operator()(LineSpacing::Multiple m) const {
            return LineSpacing::Multiple{std::isfinite(m.value) ? std::clamp(m.value, 0.06f, 132.0f)
                                                                : 1.0f};
        }
        LineSpacing operator()(LineSpacing::AtLeast a) const {
            return LineSpacing::AtLeast{std::isfinite(a.value) ? std::clamp(a.value, 0.0f, 1584.0f)
                                                               : 0.0f};
        }
        LineSpacing operator()(LineSpacing::Exactly e) const {
            return LineSpacing::Exactly{std::isfinite(e.value) ? std::clamp(e.value, 0.7f, 1584.0f)
                                                               : 12.0f};
        }
    };
    return std::visit(Visitor{}, spacing->value);
}

// Key giving the total order of floats (-0 before +0) for finite positions.
std::int32_t total_order_key(float value) {
    const auto bits = std::bit_cast<std::int32_t>(value);
    return bits < 0 ? bits ^ 0x7FFFFFFF : bits;
}

std::vector<TabStop> resolve_tabs(const std::optional<std::vector<TabStop>>& tabs) {
    std::vector<TabStop> result;
    if (!tabs) return result;
    for (const TabStop& tab : *tabs) {
        if (tab.align != TabAlign::Clear && std::isfinite(tab.pos)) result.push_back(tab);
    }
    std::stable_sort(result.begin(), result.end(), [](const TabStop& a, const TabStop& b) {
        return total_order_key(a.pos) < total_order_key(b.pos);
    });
    return result;
}

}  // namespace

ResolvedPara ResolvedPara::from_props(const ParaProps& props, std::string_view style_id) {
    ResolvedPara rp;
    rp.style = std::string(style_id);
    rp.align = props.align.value_or(Align::Left);

    rp.indent_left = clamped_or_zero(props.indent_left, -kMaxIndent, kMaxIndent);
    rp.indent_right = clamped_or_zero(props.indent_right, -kMaxIndent, kMaxIndent);
    rp.indent_first = clamped_or_zero(props.indent_first, -kMaxIndent, kMaxIndent);
    rp.indent_chars = {finite_or_zero(props.indent_left_chars, -kMaxIndent, kMaxIndent),
                       finite_or_zero(props.indent_right_chars, -kMaxIndent, kMaxIndent),
                       finite_or_zero(props.indent_first_chars, -kMaxIndent, kMaxIndent)};

    rp.space_before = resolve_space(props.space_before, props.space_before_auto);
    rp.space_after = resolve_space(props.space_after, props.space_after_auto);
    rp.before_auto = flag(props.space_before_auto, false);
    rp.after_auto = flag(props.space_after_auto, false);
    rp.line_spacing = resolve_line_spacing(props.line_spacing);

    rp.contextual_spacing = flag(props.contextual_spacing, false);
    rp.mirror_indents = flag(props.mirror_indents, false);
    rp.keep_next = flag(props.keep_next, false);
    rp.keep_lines = flag(props.keep_lines, false);
    rp.page_break_before = flag(props.page_break_before, false);
    rp.widow_control = flag(props.widow_control, true);
    rp.bidi = flag(props.bidi, false);
    rp.suppress_hyphens = flag(props.suppress_hyphens, false);
    rp.suppress_line_numbers = flag(props.suppress_line_numbers, false);
    rp.kinsoku = flag(props.kinsoku, true);
    rp.word_wrap = flag(props.word_wrap, true);
    rp.overflow_punct = flag(props.overflow_punct, true);
    rp.top_line_punct = flag(props.top_line_punct, false);
    rp.auto_space_de = flag(props.auto_space_de, true);
    rp.auto_space_dn = flag(props.auto_space_dn, true);
    rp.snap_to_grid = flag(props.snap_to_grid, true);

    if (props.outline_level && *props.outline_level < kBodyTextLevel) {
        rp.outline_level = props.outline_level;
    }
    if (props.numbering && props.numbering->num != 0) rp.numbering = props.numbering;
    rp.tabs = resolve_tabs(props.tabs);
    rp.shading = props.shading;
    if (props.borders && props.borders->has_visible()) rp.borders = props.borders;

    rp.drop_cap = std::min(props.drop_cap.value_or(0), kMaxDropCapLines);
    rp.drop_cap_margin = flag(props.drop_cap_margin, false);
    rp.drop_cap_distance = finite_or_zero(props.drop_cap_distance, 0.0f, kMaxSpace);
    if (props.drop_cap_font && !is_blank_text(*props.drop_cap_font)) {
        rp.drop_cap_font = props.drop_cap_font;
    }
    // A drop cap is itself placed in a frame; the paragraph's own frame gives way to it.
    if (rp.drop_cap == 0) rp.frame = props.frame;
    return rp;
}

}  // namespace quiltavel::doc
