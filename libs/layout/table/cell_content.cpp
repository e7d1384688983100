#include "layout/table/cell_content.hpp"

#include <algorithm>
#include <cmath>

#include "doc/block.hpp"

namespace quiltavel::layout {

MarginRecord cell_margins(const doc::CellProps& props, const MarginRecord& table_level, bool bidi_visual) {
    MarginRecord margins = table_level;
    if (props.margins) {
        margins = *props.margins;
    } else if (props.partial_margins) {
        for (std::size_t side = 0; side < 4; ++side) {
            if ((*props.partial_margins)[side]) margins[side] = *(*props.partial_margins)[side];
        }
    }
    if (bidi_visual) std::swap(margins[1], margins[3]);
    return margins;
}

float nan_max(float a, float b) {
    if (std::isnan(a)) return b;
    if (std::isnan(b)) return a;
    return std::max(a, b);
}

namespace {

// Left and right edge of a line's content; none for a line without clusters.
std::optional<std::pair<float, float>> line_edges(const Line& line) {
    if (!line.vis.empty()) {
        float left = line.vis.front().x;
        float right = line.vis.front().x + line.vis.front().w;
        for (const VisCl& v : line.vis) {
            left = std::min(left, v.x);
            right = std::max(right, v.x + v.w);
        }
        return std::make_pair(left, right);
    }
    if (line.c1 <= line.c0 || line.xs.size() < 2) return std::nullopt;
    return std::make_pair(line.xs.front(), line.xs.back());
}

float positive(float v) { return v > 0.0f ? v : 0.0f; }

}  // namespace

float longest_line_extent(const PageItems& items) {
    float longest = 0.0f;
    for (const PageItem& item : items) {
        const PageItem::Lines* lines = item.get_if<PageItem::Lines>();
        if (lines == nullptr || !lines->para) continue;
        const ParaLayout& para = *lines->para;
        const float indents = positive(para.rp.indent_left) + positive(para.rp.indent_right) +
                              positive(para.rp.indent_first);
        const std::size_t end = std::min(lines->l1, para.lines.size());
        for (std::size_t l = lines->l0; l < end; ++l) {
            const auto edges = line_edges(para.lines[l]);
            if (!edges || edges->second < edges->first) continue;
            const float extent = edges->second - edges->first + positive(lines->x) + indents;
            longest = nan_max(longest, extent);
        }
    }
    return longest;
}

bool ends_with_empty_paragraph(const doc::Cell& cell) {
    if (cell.blocks.size() == 0) return false;
    const doc::Block& last = *cell.blocks[cell.blocks.size() - 1];
    const doc::Paragraph* para = last.para();
    return para != nullptr && para->text.empty();
}

float finish_row_height(const doc::RowProps& props, float running, float bottom_margin,
                        const std::vector<LaidCell>& cells, bool collapsible) {
    float r = std::isnan(running) ? 0.0f : running;
    if (props.height) {
        const float h = *props.height;
        if (props.height_rule == doc::HeightRule::Exact && h > 0.0f) {
            r = h + bottom_margin;
        } else if (h > 0.0f) {
            float overhead = 0.0f;
            for (const LaidCell& cell : cells) overhead = nan_max(overhead, cell.overhead);
            r = nan_max(r, h + overhead);
        }
    }
    const float floor = (collapsible && !cells.empty()) ? 0.0f : kMinRowHeight;
    return nan_max(r, floor);
}

std::size_t merge_continuation(const std::vector<std::vector<LaidCell>>& cells, std::size_t row,
                               std::size_t column) {
    std::size_t count = 0;
    for (std::size_t next = row + 1; next < cells.size(); ++next) {
        const bool continues = std::any_of(cells[next].begin(), cells[next].end(), [&](const LaidCell& c) {
            return c.column == column && c.covered();
        });
        if (!continues) break;
        ++count;
    }
    return count;
}

void apply_vertical_merges(const std::vector<std::vector<LaidCell>>& cells, std::vector<float>& heights) {
    for (std::size_t r = 0; r < cells.size() && r < heights.size(); ++r) {
        for (const LaidCell& cell : cells[r]) {
            if (cell.vmerge != doc::VMerge::Restart) continue;
            const std::size_t last = r + merge_continuation(cells, r, cell.column);
            float total = 0.0f;
            for (std::size_t k = r; k <= last; ++k) total += heights[k];
            if (total < cell.extent) heights[last] += cell.extent - total;
        }
    }
}

float valign_offset(doc::VAlign align, float space, float need) {
    switch (align) {
        case doc::VAlign::Center: return nan_max(0.0f, (space - need) / 2.0f);
        case doc::VAlign::Bottom: return nan_max(0.0f, space - need);
        case doc::VAlign::Top: break;
    }
    return 0.0f;
}

}  // namespace quiltavel::layout
