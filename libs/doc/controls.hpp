#pragma once

// Content-control marks addressed for deletion. The repair of copied
// fragments collects them; Document::remove_control_marks deletes them.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "doc/position.hpp"

namespace quiltavel::doc {

// A ControlStart or ControlEnd placeholder: its paragraph and the byte offset
// of its U+FFFC.
struct InlineControlMark {
    BlockPath path;
    std::uint64_t offset = 0;
    friend bool operator==(const InlineControlMark&, const InlineControlMark&) = default;
};

// A table-level mark: with `opening`, entry `index` of the `open` list of the
// table's controls; without, one of the controls its `close` count closes.
struct TableControlMark {
    BlockPath path;
    std::size_t index = 0;
    bool opening = false;
    friend bool operator==(const TableControlMark&, const TableControlMark&) = default;
};

}  // namespace quiltavel::doc
