#pragma once

// The one entry to page layout: options, the numeral-mode helpers and
// `layout_document`, which runs the driver until page-dependent numbers settle.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string_view>

#include "doc/document.hpp"
#include "layout/page/page_items.hpp"

namespace quiltavel::layout {

class LayoutState;

// The caret-bound overlay of one paragraph (identified by its change stamp).
struct CaretOverlay {
    std::uint64_t stamp = 0;
    std::uint64_t first = 0;
    std::uint64_t second = 0;

    bool operator==(const CaretOverlay&) const = default;
};

// The outline view's state: collapsed body blocks and three bytes; a
// `hide_formatting` of 2 means the options carry no outline state.
struct OutlineState {
    std::set<std::size_t> collapsed;
    std::uint8_t show_level = 0;
    std::uint8_t first_line_only = 0;
    std::uint8_t hide_formatting = 2;

    bool operator==(const OutlineState&) const = default;
};

enum class ViewMode : std::uint8_t { Print = 0, Web = 1, Draft = 2, Read = 3, Outline = 4 };

struct LayoutOptions {
    std::optional<CaretOverlay> caret_overlay;
    std::optional<float> read_value;
    OutlineState outline;
    std::array<std::uint8_t, 4> marks = {0, 0, 0, 0};
    float width = 0.0f;
    float read_height = 0.0f;
    bool hide_deleted = false;           // tracked deletions left out of the text
    bool hide_moved_from = false;        // the moved-away halves of tracked moves left out
    bool show_hidden = false;            // hidden text shown
    bool hide_markup = false;            // markup off: the text reads as if every change were accepted
    bool revisions_in_balloons = false;  // deletions shown in balloons instead of inline
    std::uint8_t show_marks = 0;
    bool with_markup = false;
    std::uint8_t field_codes = 0;  // field codes shown instead of results
    std::uint8_t numeral_mode = 0;
    std::uint8_t view_mode = 0;  // a ViewMode value

    bool continuous() const { return view_mode == 1 || view_mode == 2 || view_mode == 4; }
    bool unpaginated() const { return view_mode >= 1 && view_mode <= 4; }
};

// Lays the document out into pages. Never fails; an empty document gives one page.
LayoutResult layout_document(const doc::Document& document, LayoutState& state, const LayoutOptions& options);

// Resolves the "system" numeral mode (3) from a locale such as "fa_IR.UTF-8".
std::uint8_t resolve_numeral_mode(std::uint8_t mode, std::optional<std::string_view> locale);

// "arabic" 0, "hindi" 1, "context" 2, "system" 3, anything else 4.
std::uint8_t parse_numeral_mode(std::string_view text);

}  // namespace quiltavel::layout
