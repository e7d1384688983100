#include "doc/style_sheet.hpp"

#include <algorithm>
#include <array>
#include <set>
#include <string>

#include "doc/text_helpers.hpp"
#include "base/ascii.hpp"

namespace quiltavel::doc {

namespace {

// Longest based-on chain a lookup follows; deeper ancestors are ignored.
constexpr std::size_t kMaxBasedOnChain = 32;
// Highest number appended to a new style id before giving up.
constexpr int kMaxStyleNameSuffix = 9999;

constexpr std::array<std::string_view, 4> kStyleKindNames = {"paragraph", "character", "table",
                                                            "numbering"};

// A characters indent counts as set unless it is exactly 0; NaN counts as set.
bool sets_char_indent(const std::optional<float>& value) {
    return value.has_value() && !(*value == 0.0f);
}

}  // namespace

std::string_view style_kind_name(StyleKind kind) {
    return kStyleKindNames[static_cast<std::size_t>(kind)];
}

std::optional<StyleKind> parse_style_kind(std::string_view name) {
    for (std::size_t i = 0; i < kStyleKindNames.size(); ++i) {
        if (kStyleKindNames[i] == name) return static_cast<StyleKind>(i);
    }
    return std::nullopt;
}

Style Style::builtin_character(std::string id, std::string name, std::uint32_t priority,
                               CharProps chr) {
    Style style;
    style.id = std::move(id);
    style.name = std::move(name);
    style.kind = StyleKind::Character;
    style.based_on = "DefaultParagraphFont";
    style.chr = std::move(chr);
    style.priority = priority;
    style.quick = true;
    style.builtin = true;
    return style;
}

Style Style::builtin_table(std::string id, std::string name, TableStyleParts parts) {
    Style style;
    style.id = std::move(id);
    style.name = std::move(name);
    style.kind = StyleKind::Table;
    style.based_on = "TableNormal";
    style.para.space_after = 0.0f;
    style.para.line_spacing = LineSpacing{LineSpacing::Multiple{1.0f}};
    style.priority = 60;
    style.builtin = true;
    style.table = std::move(parts);
    return style;
}

const Style* StyleSheet::get(std::string_view id) const {
    for (const Style& style : styles) {
        if (style.id == id) return &style;
    }
    return nullptr;
}

Style* StyleSheet::get(std::string_view id) {
    for (Style& style : styles) {
        if (style.id == id) return &style;
    }
    return nullptr;
}

const Style* StyleSheet::find(std::string_view key) const {
    if (const Style* by_id = get(key)) return by_id;
    for (const Style& style : styles) {
        if (base::equals_ascii_ci(style.name, key)) return &style;
    }
    return nullptr;
}

std::vector<const Style*> StyleSheet::based_on_chain(std::string_view id) const {
    std::vector<const Style*> chain;
    const Style* current = get(id);
    while (current != nullptr) {
        chain.push_back(current);
        if (!current->based_on) break;
        const Style* parent = get(*current->based_on);
        if (parent == nullptr || chain.size() >= kMaxBasedOnChain) break;
        const bool seen = std::any_of(chain.begin(), chain.end(), [&](const Style* s) {
            return s->id == parent->id;
        });
        if (seen) break;
        current = parent;
    }
    std::reverse(chain.begin(), chain.end());
    return chain;
}

std::string StyleSheet::new_style_name(std::string_view display_name) const {
    std::string base = keep_alphanumeric(display_name);
    if (base.empty()) base = "Style";
    if (get(base) == nullptr) return base;
    // One pass over the sheet instead of one per candidate number.
    std::set<std::string_view> taken;
    for (const Style& style : styles) {
        if (style.id.starts_with(base)) taken.insert(style.id);
    }
    for (int n = 1; n <= kMaxStyleNameSuffix; ++n) {
        std::string candidate = base + std::to_string(n);
        if (!taken.contains(candidate)) return candidate;
    }
    return base;
}

void StyleSheet::upsert_style(Style style) {
    if (Style* existing = get(style.id)) {
        *existing = std::move(style);
    } else {
        styles.push_back(std::move(style));
    }
}

std::optional<Style> StyleSheet::remove_style(std::string_view id) {
    auto it = std::find_if(styles.begin(), styles.end(),
                           [&](const Style& style) { return style.id == id; });
    if (it == styles.end()) return std::nullopt;
    Style removed = std::move(*it);
    styles.erase(it);
    for (Style& style : styles) {
        if (style.based_on == removed.id) {
            // Children skip over the removed style, unless that would base them on themselves.
            style.based_on = removed.based_on;
            if (style.based_on == style.id) style.based_on.reset();
        }
        if (style.next == removed.id) style.next.reset();
        if (style.linked == removed.id) style.linked.reset();
    }
    return removed;
}

ListIndentsSet StyleSheet::style_sets_list_indents(std::string_view id) const {
    const std::vector<const Style*> chain = based_on_chain(id);
    // The chain is root first; find the numbering carrier nearest to the requested style.
    auto carrier = std::find_if(chain.rbegin(), chain.rend(),
                                [](const Style* s) { return s->para.numbering.has_value(); });
    if (carrier == chain.rend()) return {};
    ListIndentsSet result;
    for (auto it = carrier.base() - 1; it != chain.end(); ++it) {
        const ParaProps& para = (*it)->para;
        result.left = result.left || para.indent_left.has_value() ||
                      sets_char_indent(para.indent_left_chars);
        result.first = result.first || para.indent_first.has_value() ||
                       sets_char_indent(para.indent_first_chars);
    }
    return result;
}

bool Style::operator==(const Style&) const = default;
bool ListIndentsSet::operator==(const ListIndentsSet&) const = default;
bool StyleSheet::operator==(const StyleSheet&) const = default;

}  // namespace quiltavel::doc
