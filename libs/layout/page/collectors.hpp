#pragma once

// Small gathering and pruning steps of the layout driver and the body flow:
// the empty paragraphs that collapse, bookmarks waiting for a page, notes that
// stay with the kept lines of a cut paragraph, the exclusions that carry on
// into the next stretch of flow, a table's header rows, and a few more.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "doc/block_list.hpp"
#include "doc/document.hpp"
#include "doc/sections.hpp"
#include "doc/table.hpp"
#include "layout/field_results.hpp"
#include "layout/float_lines.hpp"
#include "layout/page/layout_state.hpp"
#include "layout/page/page_items.hpp"
#include "layout/para_layout.hpp"

namespace quiltavel::layout {

// Body indices (ascending) of the empty paragraphs that end a section followed
// by a continuous section.
std::vector<std::size_t> continuous_break_empty_paragraphs(const std::vector<doc::SectionBreak>& sections,
                                                           const doc::BlockList& body);

// Indices (counted from `start`) of the paragraphs whose mark is hidden and
// whose visible text is empty.
std::vector<std::size_t> hidden_empty_paragraphs(const doc::BlockList& body, std::size_t start);

// A bookmark start that has no page yet, with a memo of the line that holds it.
struct PendingBookmark {
    std::string name;
    std::uint64_t offset = 0;
    bool memo_valid = false;
    const ParaLayout* memo_layout = nullptr;  // identity only, never read
    std::size_t memo_line = 0;
};

// The line of `layout` that holds text offset `offset` (0 without lines).
std::size_t line_of_offset(const ParaLayout& layout, std::uint64_t offset);

// Moves the bookmarks whose line lies in [l0, l1) into `pages` under their
// name with the page's number and its section's page-number format; the others
// stay pending in their order.
void assign_bookmarks_to_page(std::vector<PendingBookmark>& pending, const ParaLayout& layout, std::size_t l0,
                              std::size_t l1, const Page& page, const std::vector<RunSection>& sections,
                              BookmarkPages& pages);

// Keeps the placed notes that some reference in `refs` (cluster, part id)
// holds strictly below `limit`; the others are removed.
void keep_notes_of_kept_lines(std::vector<PlacedNote>& notes,
                              std::span<const std::pair<std::uint64_t, std::uint32_t>> refs, std::uint64_t limit);

// (value, part id, position) of each entry whose part is an endnote of the
// document, in map order.
struct EndnoteEntry {
    std::uint32_t value = 0;
    std::uint32_t part = 0;
    std::uint64_t position = 0;

    bool operator==(const EndnoteEntry&) const = default;
};
std::vector<EndnoteEntry> endnote_entries(const std::map<std::uint32_t, std::pair<std::uint64_t, std::uint32_t>>& map,
                                          const doc::Document& document);

// The exclusions of the next stretch of flow: the current ones that begin
// above `y_limit` (bottoms capped at `bottom_cap`), then the new ones that
// reach below `y_threshold` and lie within reach of a column of `width`
// (rectangular ones raised to at least `min_top`).
std::vector<Exclusion> carry_exclusions(const std::vector<Exclusion>& current, float y_limit, float bottom_cap,
                                        const std::vector<Exclusion>& fresh, float y_threshold, float width,
                                        float min_top);

// 0, 1, 2 … for the leading rows marked as header rows.
std::vector<std::size_t> header_row_run(const std::vector<doc::Row>& rows);

// The rectangles of the page's Cell items of the inline tables standing
// directly in part `part_id` (whose blocks are `blocks`), in item order.
std::vector<const Rect*> story_table_cell_rects(const PageItems& items, std::uint32_t part_id,
                                                const doc::BlockList& blocks);

// The values strictly between `lo` and `hi`, in order.
std::vector<std::uint64_t> values_between(std::span<const std::uint64_t> values, std::uint64_t lo,
                                          std::uint64_t hi);

// The items that `place` yields for each child in turn; a child for which it
// yields no list (or an absent child) ends the walk.
template <class Child, class Place>
PageItems nested_block_items(std::span<const Child> children, Place&& place) {
    PageItems out;
    for (const Child& child : children) {
        std::optional<PageItems> items = place(child);
        if (!items) break;
        for (PageItem& item : *items) out.push_back(std::move(item));
    }
    return out;
}

// The items of up to three sequences, in order.
PageItems item_chain(PageItems first, PageItems second = {}, PageItems third = {});

// Moves every item of `from` to the end of `to`.
void item_append(PageItems& to, PageItems&& from);

// The leading id of every queue entry, in queue order; the queue is emptied.
template <class Entry, class Id>
std::vector<std::uint32_t> queue_to_ids(std::deque<Entry>& queue, Id&& id_of) {
    std::vector<std::uint32_t> out;
    out.reserve(queue.size());
    for (const Entry& e : queue) out.push_back(id_of(e));
    queue.clear();
    return out;
}

// (id, a u32 field, a byte field) of each entry of a map keyed by id.
template <class Map, class Field, class Byte>
std::vector<std::tuple<std::uint32_t, std::uint32_t, std::uint8_t>> map_entry_triples(const Map& map, Field&& field,
                                                                                      Byte&& byte) {
    std::vector<std::tuple<std::uint32_t, std::uint32_t, std::uint8_t>> out;
    for (const auto& [id, value] : map) out.emplace_back(id, field(value), byte(value));
    return out;
}

// The records `map_step` makes, for each input that yields one, in order.
template <class Input, class Step>
auto filtered_records(std::span<const Input> inputs, Step&& map_step) {
    using Record = typename std::invoke_result_t<Step, const Input&>::value_type;
    std::vector<Record> out;
    for (const Input& in : inputs) {
        if (auto r = map_step(in)) out.push_back(std::move(*r));
    }
    return out;
}

}  // namespace quiltavel::layout
