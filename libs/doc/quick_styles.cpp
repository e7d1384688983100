#include "doc/quick_styles.hpp"
#include "base/ascii.hpp"

#include <algorithm>
#include <string_view>

namespace quiltavel::doc {

namespace {

// Byte order of UTF-8 names, bytes taken as unsigned.
bool name_before(std::string_view a, std::string_view b) {
    return std::lexicographical_compare(
        a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
        });
}

// Whether the sheet already has something that a default style E would duplicate.
bool sheet_covers(const StyleSheet& sheet, std::string_view id, const Style& e) {
    return std::any_of(sheet.styles.begin(), sheet.styles.end(), [&](const Style& s) {
        return s.id == id || s.id == e.name || base::equals_ascii_ci(s.name, e.name);
    });
}

}  // namespace

bool gallery_before(const Style& a, const Style& b) {
    const std::uint32_t pa = effective_priority(a);
    const std::uint32_t pb = effective_priority(b);
    if (pa != pb) return pa < pb;
    return name_before(a.name, b.name);
}

void StyleSheet::complete_quick_styles() {
    const StyleSheet defaults = default_style_sheet();
    for (const Style& d : defaults.styles) {
        if (!d.quick || d.kind == StyleKind::Table) continue;

        Style* match = get(d.id);
        if (match == nullptr) {
            auto it = std::find_if(styles.begin(), styles.end(), [&](const Style& s) {
                return base::equals_ascii_ci(s.name, d.name);
            });
            if (it != styles.end()) match = &*it;
        }
        if (match != nullptr) {
            if (match->builtin && match->kind == d.kind) {
                match->quick = true;
                if (!match->priority) match->priority = d.priority;
            }
            continue;
        }

        // Bring in the default style and its linked counterpart, unless either is already here.
        std::vector<std::string> candidates = {d.id};
        if (d.linked) candidates.push_back(*d.linked);
        for (const std::string& c : candidates) {
            const Style* e = defaults.get(c);
            if (e == nullptr || sheet_covers(*this, c, *e)) continue;
            styles.push_back(*e);
        }
    }
}

std::vector<const Style*> StyleSheet::gallery_styles() const {
    std::vector<const Style*> gallery;
    for (const Style& style : styles) {
        if (style.quick && !style.hidden && style.kind != StyleKind::Table) gallery.push_back(&style);
    }
    std::stable_sort(gallery.begin(), gallery.end(),
                     [](const Style* a, const Style* b) { return gallery_before(*a, *b); });
    return gallery;
}

}  // namespace quiltavel::doc
