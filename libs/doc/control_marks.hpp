#pragma once

// The content-control marks of a block list and their pairing. Controls are pairs of marks: inline
// ControlStart/ControlEnd objects, or the `controls` of a table. Each block list is paired on its own.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <variant>
#include <vector>

#include "doc/block_list.hpp"
#include "doc/content_control.hpp"
#include "doc/position.hpp"

namespace quiltavel::doc {

// Block lists nested deeper than this many table levels are not searched for controls.
inline constexpr unsigned kMaxControlDepth = 16;
// Table close counts above this count as this many.
inline constexpr std::uint32_t kMaxTableCloseMarks = 10'000;

// One mark of a block list, in document order. Controls are borrowed from the blocks, which must outlive it.
struct ControlMark {
    struct TableOpen {
        std::size_t block = 0;
        const ContentControl* control = nullptr;
    };
    struct InlineStart {
        std::size_t block = 0;
        std::uint64_t offset = 0;
        const ContentControl* control = nullptr;
    };
    struct TableClose {
        std::size_t block = 0;
    };
    struct InlineEnd {
        std::size_t block = 0;
        std::uint64_t offset = 0;
    };
    std::variant<TableOpen, InlineStart, TableClose, InlineEnd> value;

    std::size_t block() const;
    bool is_start() const { return std::holds_alternative<TableOpen>(value) || std::holds_alternative<InlineStart>(value); }
    template <class T> const T* get_if() const { return std::get_if<T>(&value); }
};

// A start and an end mark (indexes into the mark list) and how many controls enclose the pair.
struct ControlPair {
    std::size_t start = 0;
    std::size_t end = 0;
    std::size_t depth = 0;
    friend bool operator==(const ControlPair&, const ControlPair&) = default;
};

struct ControlPairing {
    std::vector<ControlPair> pairs;       // in the order their ends were met (inner before outer)
    std::vector<std::size_t> unmatched;   // ascending
};

// One paired inline control of a story.
struct ControlRange {
    ContentControl control;
    Pos start;  // the ControlStart mark
    Pos end;    // the ControlEnd mark
    std::size_t depth = 0;

    // The position just after the start mark: where the control's content begins.
    Pos content_start() const;
};

// The marks of one block list (table cells are not entered).
std::vector<ControlMark> control_events(const BlockList& blocks);

// Pairs end marks with the latest open start, like brackets; the rest is unmatched.
ControlPairing pair_control_events(const std::vector<ControlMark>& marks);

// Appends a range for every paired inline control of `blocks` and, recursively, of its table cells.
void collect_control_ranges(const StoryRef& story, const BlockList& blocks, const BlockPath& prefix, unsigned depth,
                            std::vector<ControlRange>& out);

// Calls `visit` for every control reachable from `blocks`: table, row and cell controls and ControlStart objects.
void for_each_control(const BlockList& blocks, const std::function<void(const ContentControl&)>& visit, unsigned depth);

}  // namespace quiltavel::doc
