#include "doc/style_resolution.hpp"

#include <algorithm>
#include <cmath>

namespace quiltavel::doc {

namespace {

constexpr std::string_view kNormalStyle = "Normal";
// Character unit of indents in characters when the style's size is unusable.
constexpr float kFallbackCharUnit = 12.0f;
constexpr float kMaxStyleIndent = 1584.0f;

bool has_stops(const std::optional<std::vector<TabStop>>& tabs) {
    return tabs.has_value() && !tabs->empty();
}

// Overlays `layer` onto `acc`, merging its tab stops with the inherited ones first.
void overlay_with_tabs(ParaProps& acc, const ParaProps& layer) {
    ParaProps copy = layer;
    copy.tabs = merge_inherited_tabs(acc.tabs, layer.tabs);
    acc.overlay(copy);
}

}  // namespace

std::optional<std::vector<TabStop>> merge_inherited_tabs(
    const std::optional<std::vector<TabStop>>& inherited,
    const std::optional<std::vector<TabStop>>& incoming) {
    if (!has_stops(incoming)) return inherited;
    if (!has_stops(inherited)) return incoming;
    std::vector<TabStop> merged;
    for (const TabStop& old_stop : *inherited) {
        const bool replaced = std::any_of(incoming->begin(), incoming->end(), [&](const TabStop& t) {
            return std::fabs(t.pos - old_stop.pos) < kTabMergeDistance;
        });
        if (!replaced) merged.push_back(old_stop);
    }
    merged.insert(merged.end(), incoming->begin(), incoming->end());
    return merged;
}

std::pair<ParaProps, CharProps> StyleSheet::apply_para_style_chain(std::string_view id,
                                                                   ParaProps para,
                                                                   CharProps chr) const {
    for (const Style* style : based_on_chain(id)) {
        if (style->kind != StyleKind::Paragraph) continue;
        overlay_with_tabs(para, style->para);
        chr.overlay(style->chr);
    }
    para.style.reset();
    return {std::move(para), std::move(chr)};
}

ResolvedChar StyleSheet::resolve_char(std::optional<std::string_view> para_style,
                                      const CharProps* table_base, const CharProps& run) const {
    CharProps acc = default_chr;
    if (table_base != nullptr) {
        CharProps base = *table_base;
        base.style.reset();
        acc.overlay(base);
    }
    acc = apply_para_style_chain(para_style.value_or(kNormalStyle), ParaProps{}, std::move(acc))
              .second;
    if (run.style) {
        for (const Style* style : based_on_chain(*run.style)) {
            if (style->kind == StyleKind::Paragraph || style->kind == StyleKind::Character) {
                acc.overlay(style->chr);
            }
        }
    }
    // A symbol font belongs to the inserted characters, never to defaults or styles.
    acc.sym_font.reset();
    CharProps direct = run;
    direct.style.reset();
    acc.overlay(direct);
    return ResolvedChar::from_props(acc);
}

ResolvedPara StyleSheet::resolve_para(const ParaProps& props, const ParaProps* table_base) const {
    const std::string_view style_id = props.style ? std::string_view(*props.style) : kNormalStyle;

    ParaProps acc = default_para;
    if (table_base != nullptr) {
        ParaProps base = *table_base;
        base.style.reset();
        acc.overlay(base);
    }
    acc = apply_para_style_chain(style_id, std::move(acc), CharProps{}).first;
    overlay_with_tabs(acc, props);

    ResolvedPara resolved = ResolvedPara::from_props(acc, style_id);

    // Indents in characters are measured in the font size of the paragraph style.
    const auto& chars = resolved.indent_chars;
    if (std::any_of(chars.begin(), chars.end(), [](float c) { return c != 0.0f; })) {
        const float size = resolve_char(style_id, nullptr, CharProps{}).size;
        const float unit = std::isfinite(size) ? std::clamp(size, 1.0f, 1638.0f) : kFallbackCharUnit;
        float* indents[3] = {&resolved.indent_left, &resolved.indent_right, &resolved.indent_first};
        for (std::size_t i = 0; i < chars.size(); ++i) {
            if (chars[i] != 0.0f) *indents[i] = std::clamp(chars[i] * unit, -kMaxStyleIndent, kMaxStyleIndent);
        }
    }
    return resolved;
}

}  // namespace quiltavel::doc
