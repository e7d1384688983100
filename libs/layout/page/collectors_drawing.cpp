#include "layout/page/collectors_drawing.hpp"

#include <cmath>

#include "base/utf8.hpp"
#include "layout/table/column_widths.hpp"

namespace quiltavel::layout {

namespace {

constexpr std::uint32_t kMaxSpan = 63;

std::uint32_t grid_width(std::uint32_t span) {
    if (span == 0) return 1;
    return span > kMaxSpan ? kMaxSpan : span;
}


}  // namespace

std::vector<std::vector<std::uint32_t>> merged_cell_columns(const std::vector<doc::Row>& rows) {
    std::vector<std::vector<std::uint32_t>> out;
    out.reserve(rows.size());
    for (const doc::Row& row : rows) {
        std::vector<std::uint32_t> columns;
        auto column = static_cast<std::uint32_t>(row_first_column(row));
        for (const doc::Cell& cell : row.cells) {
            if (cell.props.vmerge == doc::VMerge::Continue) columns.push_back(column);
            column += grid_width(cell.props.span);
        }
        out.push_back(std::move(columns));
    }
    return out;
}

std::vector<std::pair<std::size_t, float>> column_surpluses(std::span<const float> widths,
                                                            std::span<const std::pair<float, float>> minimums,
                                                            std::size_t start) {
    std::vector<std::pair<std::size_t, float>> out;
    for (std::size_t i = start; i < widths.size() && i < minimums.size(); ++i) {
        const float surplus = widths[i] - minimums[i].first;
        if (surplus > 0.0f) out.emplace_back(i, surplus);
    }
    return out;
}

std::vector<PaintStop> paint_stops(std::span<const doc::GradStop> stops, float opacity) {
    std::vector<PaintStop> out;
    out.reserve(stops.size());
    for (const doc::GradStop& s : stops) {
        out.push_back(PaintStop{s.pos / 100.0f, s.color, (1.0f - s.transparency / 100.0f) * opacity});
    }
    return out;
}

std::vector<const PageItem::Lines*> part_lines(const PageItems& items, std::uint32_t part_id) {
    std::vector<const PageItem::Lines*> out;
    for (const PageItem& item : items) {
        const auto* lines = item.get_if<PageItem::Lines>();
        if (lines && !lines->story.is_body() && lines->story.id == part_id) out.push_back(lines);
    }
    return out;
}

std::vector<PointTriple> shift_points(std::span<const PointTriple> first, std::span<const PointTriple> second,
                                      float offset, float limit, float inset) {
    std::vector<PointTriple> out;
    out.reserve(first.size() + second.size());
    for (std::span<const PointTriple> list : {first, second}) {
        for (const PointTriple& p : list) out.push_back(PointTriple{p[0], p[1] + offset, limit - inset - p[2]});
    }
    return out;
}

std::vector<std::uint64_t> char_offsets(std::string_view text, std::uint64_t base_offset, std::uint64_t reached) {
    std::vector<std::uint64_t> out;
    std::uint64_t offset = base_offset + reached;
    std::size_t pos = 0;
    while (pos < text.size()) {
        out.push_back(offset);
        const std::size_t at = pos;
        base::decode_utf8(text, pos);
        offset += pos - at;
    }
    return out;
}

}  // namespace quiltavel::layout
