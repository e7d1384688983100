#pragma once

// The session's selection and the records kept beside it.

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "doc/math.hpp"
#include "doc/position.hpp"

namespace quiltavel::engine {

struct Selection {
    doc::Pos anchor;
    doc::Pos focus;

    // Both ends at `pos`.
    static Selection collapsed(const doc::Pos& pos) { return Selection{pos, pos}; }
    bool is_collapsed() const { return anchor == focus; }
    // Copies of the two ends in document order (story, path, offset); the
    // anchor first when they are equal.
    std::pair<doc::Pos, doc::Pos> ordered() const {
        if (focus < anchor) return {focus, anchor};
        return {anchor, focus};
    }

    friend bool operator==(const Selection&, const Selection&) = default;
};

// A rectangular range of table cells.
struct TableCellRange {
    doc::StoryRef story;
    doc::BlockPath table;
    std::uint32_t first_row = 0;
    std::uint32_t last_row = 0;
    std::uint32_t first_col = 0;
    std::uint32_t last_col = 0;
    bool marker = false;

    friend bool operator==(const TableCellRange&, const TableCellRange&) = default;
};

// Column ranges and an optional cell range, valid only while the selection
// equals `key`.
struct SpecialSelection {
    Selection key;
    std::vector<std::pair<doc::Pos, doc::Pos>> ranges;
    std::optional<TableCellRange> cells;

    friend bool operator==(const SpecialSelection&, const SpecialSelection&) = default;
};

// The column-selection layer's record: its key selection and two positions,
// the first the caret of the column selection.
struct ColumnSelection {
    Selection key;
    doc::Pos caret;
    doc::Pos other;
};

// The equation being edited: the position of its object character and the
// caret inside it.
struct EquationEdit {
    doc::Pos pos;
    doc::MathPos caret;
};

// The word being typed: the caret it belongs to and its byte range in that paragraph.
struct TypedWord {
    doc::Pos caret;
    std::uint64_t start = 0;
    std::uint64_t end = 0;
};

}  // namespace quiltavel::engine
