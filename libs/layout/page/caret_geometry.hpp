#pragma once

// Read-only queries from a document position to geometry on the laid-out
// pages: the Lines items of a paragraph, the caret rectangle, the caret's
// line range and extent, one visual caret step and an inline equation's
// origin. Each gives nothing when the position is not laid out.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "doc/position.hpp"
#include "layout/page/page_items.hpp"

namespace quiltavel::layout {

struct MathLayout;

// One Lines item that shows a paragraph, with its page index.
struct LineItemRef {
    std::size_t page = 0;
    const PageItem::Lines* item = nullptr;
};

// The caret: a vertical bar from (x, y) down by `height` for horizontal text,
// a horizontal bar from (x, y) right by `width` for turned text.
struct CaretRect {
    std::size_t page = 0;
    float x = 0.0f;
    float y = 0.0f;
    float height = 0.0f;
    float width = 0.0f;

    bool operator==(const CaretRect&) const = default;
};

// One visual step of the caret: a stop on the same line, or the line's edge.
struct CaretStep {
    struct Stop {
        doc::Pos pos;
        bool operator==(const Stop&) const = default;
    };
    struct LineEdge {
        std::uint64_t start = 0;
        std::uint64_t end = 0;
        bool last_line = false;
        bool rtl = false;
        bool operator==(const LineEdge&) const = default;
    };
    std::variant<Stop, LineEdge> value;

    bool operator==(const CaretStep&) const = default;
};

// The origin of an inline equation: page, x, baseline y and its layout.
struct EquationOrigin {
    std::size_t page = 0;
    float x = 0.0f;
    float baseline = 0.0f;
    std::shared_ptr<const MathLayout> math;
};

// Every Lines item of `story` that shows the paragraph at `pos.path`, once
// each. Body paragraphs come from the line index; other stories are searched
// from `page_hint` outwards.
std::vector<LineItemRef> paragraph_line_items(const LayoutResult& layout, const doc::StoryRef& story,
                                              const doc::Pos& pos, std::size_t page_hint);

// The line of `para` on which a caret at `offset` stands; none for a
// paragraph without lines.
std::optional<std::size_t> caret_line(const ParaLayout& para, std::uint64_t offset);

std::optional<CaretRect> caret_rect_at(const LayoutResult& layout, const doc::Pos& pos, std::size_t page_hint);

// The start of the caret's line and its logical end (before a break character).
std::optional<std::pair<doc::Pos, doc::Pos>> caret_line_range(const LayoutResult& layout, const doc::Pos& pos,
                                                              std::size_t page_hint);

// The line's start and the next line's start (the line's end on the last
// line), and whether the line is the paragraph's last.
struct LineExtent {
    doc::Pos start;
    doc::Pos end;
    bool last_line = false;
};
std::optional<LineExtent> caret_line_extent(const LayoutResult& layout, const doc::Pos& pos, std::size_t page_hint);

std::optional<CaretStep> visual_caret_step(const LayoutResult& layout, const doc::Pos& pos, bool to_left,
                                           std::size_t page_hint);

std::optional<EquationOrigin> equation_origin_at(const LayoutResult& layout, const doc::Pos& pos,
                                                 std::size_t page_hint);

// Maps (along, across) of a Lines item to the page: Horizontal (x + along,
// y + across), Down (x - across, y + along), Up (x + across, y - along).
Point line_point(const PageItem::Lines& item, float along, float across);

}  // namespace quiltavel::layout
