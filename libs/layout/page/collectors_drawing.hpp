#pragma once

// Gathering steps of table, drawing and equation layout: where vertically
// merged cells continue, which columns can give up width, render-ready
// gradient stops, a part's line items on a page, point transforms, character
// offsets, and the repetition and selection of equation entries.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "doc/color.hpp"
#include "doc/table.hpp"
#include "doc/text_effects.hpp"
#include "layout/page/page_items.hpp"

namespace quiltavel::layout {

// Per row, the grid columns (ascending) at which its continuing vertically
// merged cells start.
std::vector<std::vector<std::uint32_t>> merged_cell_columns(const std::vector<doc::Row>& rows);

// (index, width − minimum) of each column from `start` on with a positive surplus.
std::vector<std::pair<std::size_t, float>> column_surpluses(std::span<const float> widths,
                                                            std::span<const std::pair<float, float>> minimums,
                                                            std::size_t start);

// A gradient stop ready for painting: offset and alpha in 0..1 (not clamped).
struct PaintStop {
    float offset = 0.0f;
    doc::Rgb color;
    float alpha = 1.0f;

    bool operator==(const PaintStop&) const = default;
};
std::vector<PaintStop> paint_stops(std::span<const doc::GradStop> stops, float opacity);

// The Lines items of part `part_id` (never the body), in item order.
std::vector<const PageItem::Lines*> part_lines(const PageItems& items, std::uint32_t part_id);

// Each (a, b, c) of `first` then of `second` as (a, b + offset, limit − inset − c).
using PointTriple = std::array<float, 3>;
std::vector<PointTriple> shift_points(std::span<const PointTriple> first, std::span<const PointTriple> second,
                                      float offset, float limit, float inset);

// The absolute byte offset of each character of `text`: base + reached for
// the first, each later one after the bytes of the one before.
std::vector<std::uint64_t> char_offsets(std::string_view text, std::uint64_t base_offset, std::uint64_t reached);

// The entries in order, each whose kind (`kind_of`) is 1 repeated `n` times.
template <class Entry, class KindOf>
std::vector<Entry> repeat_entries(std::span<const Entry> entries, std::size_t n, KindOf&& kind_of) {
    std::vector<Entry> out;
    for (const Entry& e : entries) {
        const std::size_t times = kind_of(e) == 1 ? n : 1;
        for (std::size_t k = 0; k < times; ++k) out.push_back(e);
    }
    return out;
}

// The indices of [first, last) below the entry count whose flag (`flag_of`) is not 1.
template <class Entry, class FlagOf>
std::vector<std::size_t> unflagged_entry_indices(std::size_t first, std::size_t last, std::span<const Entry> entries,
                                                 FlagOf&& flag_of) {
    std::vector<std::size_t> out;
    for (std::size_t i = first; i < last && i < entries.size(); ++i) {
        if (flag_of(entries[i]) != 1) out.push_back(i);
    }
    return out;
}

}  // namespace quiltavel::layout
