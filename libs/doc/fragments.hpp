#pragma once

// Copied content on its way between places or documents: owned blocks and
// the text-box stories their shapes show, under the ids the blocks use.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "doc/block.hpp"
#include "doc/part.hpp"

namespace quiltavel::doc {

struct Fragment {
    std::vector<Block> blocks;
    std::map<std::uint32_t, Part> parts;

    // One paragraph per line of `text` (carriage returns before the line
    // feed dropped), no parts.
    static Fragment from_text(std::string_view text);

    // Appends `other` the way the Spike collects cuts: each item ends with
    // a separator paragraph, which the next append replaces; the parts of
    // `other` move in under fresh ids and its shapes are pointed at them.
    void append(Fragment other);

    bool operator==(const Fragment&) const = default;
};

using BlockFragment = Fragment;

// The visible plain text of the blocks: paragraphs separated by line feeds,
// table cells by tabs.
std::string fragment_text(const std::vector<Block>& blocks);

// The linear text and display flag of the one equation the blocks hold when
// they hold nothing else but white space.
std::optional<std::pair<std::string_view, bool>> lone_equation(const std::vector<Block>& blocks);

}  // namespace quiltavel::doc
