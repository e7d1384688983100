#pragma once

// List labels ("3.", "b)", "1.2.5", a bullet) computed during a walk over a
// document's paragraphs in reading order.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "doc/numbering.hpp"

namespace quiltavel::doc {

// The running counters of one walk; start empty, only grow.
struct ListCounters {
    // Per abstract definition id: one counter per level 0 to 8; 0 = not started.
    std::unordered_map<std::uint32_t, std::array<std::uint32_t, 9>> counters;
    // Nums whose start overrides have been applied in this walk.
    std::unordered_set<std::uint32_t> seen;

    // A copy of the counters of the num's abstract definition (nine zeros when
    // not counted yet); none when the num or its definition is missing.
    std::optional<std::array<std::uint32_t, 9>> counters_of(const Numbering& numbering,
                                                            std::uint32_t num_id) const;
};

struct ListLabel {
    std::string text;
    // A copy of the paragraph's effective level (how to lay the label out).
    Level level;

    bool operator==(const ListLabel&) const = default;
};

// The label of a paragraph at this num and level (above 8 counts as 8),
// advancing the counters. None when the num, its definition or the level is
// missing, or the level's format is None (nothing is counted then).
std::optional<ListLabel> numbering_label(ListCounters& counters, const Numbering& numbering, std::uint32_t num_id,
                                         std::uint8_t level);

}  // namespace quiltavel::doc
