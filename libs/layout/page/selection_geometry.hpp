#pragma once

// Page geometry of a text selection: the highlight rectangles between two
// positions (with a short mark for each paragraph end crossed), and the text
// ranges of a rectangular column selection.

#include <cstddef>
#include <utility>
#include <vector>

#include "doc/position.hpp"
#include "layout/page/page_items.hpp"

namespace quiltavel::doc {
class Document;
}

namespace quiltavel::layout {

struct SelectionRect {
    std::size_t page = 0;
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    bool operator==(const SelectionRect&) const = default;
};

// Length along the line of the mark that stands for a selected paragraph end.
inline constexpr float kParagraphMarkLength = 5.0f;

// The highlight rectangles of the text between `a` and `b` (either order), line
// by line; empty when the selection is not laid out.
std::vector<SelectionRect> selection_rects(const LayoutResult& layout, const doc::Document& document,
                                           const doc::Pos& a, const doc::Pos& b, std::size_t page_hint);

// One (start, end) range per laid-out line between the two positions, cut
// between the x coordinates x1 and x2 (either order); at most `limit` ranges,
// none when the positions lie in different stories.
std::vector<std::pair<doc::Pos, doc::Pos>> column_selection_ranges(const LayoutResult& layout,
                                                                   const doc::Document& document, const doc::Pos& a,
                                                                   const doc::Pos& b, float x1, float x2,
                                                                   std::size_t page_hint, std::size_t limit);

}  // namespace quiltavel::layout
