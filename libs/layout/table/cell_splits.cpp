#include "layout/table/cell_splits.hpp"
#include "layout/fit_tolerance.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "layout/page/item_geometry.hpp"

namespace quiltavel::layout {
namespace {

constexpr float kNoCut = std::numeric_limits<float>::max();

bool valid_cell_line_range(const PageItem::Lines& lines) {
    return lines.para && lines.l0 < lines.l1 && lines.l1 <= lines.para->lines.size();
}

float cell_line_top(const ParaLayout& para, std::size_t line) {
    return line < para.lines.size() ? para.lines[line].top : 0.0f;
}

// Page y of the bottom of line `t` of the item.
float cell_line_bottom(const PageItem::Lines& lines, std::size_t t) {
    const ParaLayout& para = *lines.para;
    return lines.y + para.lines[t].top + para.lines[t].height - cell_line_top(para, lines.l0);
}

// y and h of the items that carry a rectangle and are never cut.
std::optional<Rect> solid_rect(const PageItem& item) {
    if (const auto* p = item.get_if<PageItem::Image>()) return p->rect;
    if (const auto* p = item.get_if<PageItem::Shape>()) return p->rect;
    if (const auto* p = item.get_if<PageItem::Graphic>()) return p->rect;
    if (const auto* p = item.get_if<PageItem::Clip>()) return p->rect;
    if (const auto* p = item.get_if<PageItem::Object>()) return p->rect;
    return std::nullopt;
}

bool all_finite(const Rect& r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.w) && std::isfinite(r.h);
}

// Extent and top of a turned Lines item along the page.
struct TurnedSpan {
    float top = 0.0f;
    float extent = 0.0f;
};

TurnedSpan turned_span(const PageItem::Lines& lines) {
    float extent = 0.0f;
    for (std::size_t l = lines.l0; l < lines.l1; ++l) extent = std::max(extent, lines.para->lines[l].right);
    if (!std::isfinite(extent) || !(extent > 0.0f)) extent = 0.0f;
    float top = lines.turn == Turn::Up ? lines.y - extent : lines.y;
    if (!std::isfinite(top)) top = 0.0f;
    return {top, extent};
}

}  // namespace

float cell_lines_bottom(std::span<const PageItem> items) {
    float bottom = std::numeric_limits<float>::lowest();
    for (const PageItem& item : items) {
        const auto* lines = item.get_if<PageItem::Lines>();
        if (lines == nullptr || lines->turn != Turn::Horizontal || !valid_cell_line_range(*lines)) continue;
        const float reach = cell_line_bottom(*lines, lines->l1 - 1);
        if (!std::isnan(reach)) bottom = std::max(bottom, reach);
    }
    return bottom;
}

void cell_item_split_lines(std::span<const PageItem> items, float cell_bottom, float cut,
                           const CellSplitRecord& record, std::vector<std::uint64_t>& out) {
    for (const PageItem& item : items) {
        const auto* lines = item.get_if<PageItem::Lines>();
        if (lines == nullptr || !lines->para || turned_lines_rect(*lines)) {
            out.push_back(0);
            continue;
        }
        const ParaLayout& para = *lines->para;
        const std::size_t count = para.lines.size();
        if (lines->l0 >= count) {
            out.push_back(lines->l0);
            continue;
        }
        const bool last_piece = lines->l1 == count && lines->l0 < lines->l1 &&
                                cell_line_bottom(*lines, lines->l1 - 1) >= cell_bottom - kFitTolerance;
        std::size_t t = lines->l0;
        bool stopped = false;
        for (; t < lines->l1; ++t) {
            if (t >= count) {
                t = count;
                stopped = true;
                break;
            }
            float bottom = cell_line_bottom(*lines, t);
            if (last_piece && record.flag && t + 1 == count && !std::isnan(record.reach)) {
                bottom = std::isnan(bottom) ? record.reach : std::max(bottom, record.reach);
            }
            if (bottom > cut + kFitTolerance) {
                stopped = true;
                break;
            }
        }
        if (!stopped) {
            out.push_back(std::max(lines->l0, lines->l1));
        } else if (t <= lines->l0 || !para.rp.widow_control) {
            out.push_back(t);
        } else {
            if (count - t == 1) --t;
            out.push_back(lines->l0 == 0 && t == 1 ? 0 : t);
        }
    }
}

void split_cells_at_cut(std::span<const CellSplitInput> cells, float cut,
                        std::vector<std::vector<std::uint64_t>>& out) {
    for (const CellSplitInput& cell : cells) {
        std::vector<std::uint64_t> indexes;
        indexes.reserve(cell.items.size());
        cell_item_split_lines(cell.items, cell_lines_bottom(cell.items), cut, cell.record, indexes);
        out.push_back(std::move(indexes));
    }
}

std::optional<TableRowSplit> split_table_row(const RowLayout& row, float available) {
    const float A = available;
    const float H = row.height;
    const float B = row.bottom_pad;
    if (!(A > 0.0f && A < H)) return std::nullopt;
    const float lim = A - std::min(A, std::max(B, 0.0f));

    std::vector<CellSplitInput> inputs;
    inputs.reserve(row.cells.size());
    for (const CellItems& cell : row.cells) {
        CellSplitInput input;
        if (cell.end >= cell.start && cell.end <= row.items.size()) {
            input.items = std::span<const PageItem>(row.items).subspan(cell.start, cell.end - cell.start);
        }
        input.record = CellSplitRecord{cell.content_bottom.has_value(), cell.content_bottom.value_or(0.0f)};
        inputs.push_back(input);
    }

    std::optional<std::size_t> own_depth;
    for (const PageItem& item : row.items) {
        if (const auto* box = item.get_if<PageItem::Cell>()) {
            own_depth = own_depth ? std::min(*own_depth, box->table.size()) : box->table.size();
        }
    }

    std::vector<std::vector<std::uint64_t>> splits;
    split_cells_at_cut(inputs, lim, splits);

    // A paragraph whose first line alone would stay keeps the row together.
    for (std::size_t c = 0; c < inputs.size(); ++c) {
        const auto& items = inputs[c].items;
        for (std::size_t i = 0; i < items.size(); ++i) {
            const auto* lines = items[i].get_if<PageItem::Lines>();
            if (lines == nullptr || lines->turn != Turn::Horizontal) continue;
            const std::size_t s = splits[c][i];
            if (s == lines->l0 && lines->l1 >= lines->l0 + 2 && lines->para && lines->para->rp.widow_control &&
                lines->l1 <= lines->para->lines.size()) {
                const ParaLayout& para = *lines->para;
                const bool whole_fits = cell_line_bottom(*lines, lines->l1 - 1) <= lim + kFitTolerance;
                const bool first_fits = lines->y + para.lines[lines->l0].height <= lim + kFitTolerance;
                if (!whole_fits && first_fits) return std::nullopt;
            }
            break;
        }
    }

    std::vector<float> cuts(inputs.size(), kNoCut);
    bool anything_fits = false;
    for (std::size_t c = 0; c < inputs.size(); ++c) {
        const auto& items = inputs[c].items;
        for (std::size_t i = 0; i < items.size(); ++i) {
            const PageItem& item = items[i];
            if (const auto* lines = item.get_if<PageItem::Lines>()) {
                if (lines->turn != Turn::Horizontal && valid_cell_line_range(*lines)) {
                    const TurnedSpan span = turned_span(*lines);
                    if (span.top + span.extent <= lim + kFitTolerance) {
                        anything_fits = true;
                    } else {
                        cuts[c] = std::min(cuts[c], span.top);
                    }
                    continue;
                }
                const std::size_t s = splits[c][i];
                if (lines->l0 < s) anything_fits = true;
                if (s < lines->l1) {
                    float at = lines->y;
                    if (lines->para && s < lines->para->lines.size()) {
                        at = lines->y + lines->para->lines[s].top - cell_line_top(*lines->para, lines->l0);
                    }
                    cuts[c] = std::min(cuts[c], at);
                }
            } else if (const auto* box = item.get_if<PageItem::Cell>()) {
                if (own_depth && box->table.size() == *own_depth) continue;
                if (box->rect.y < A && box->rect.y + box->rect.h > A + kFitTolerance) cuts[c] = std::min(cuts[c], A);
            } else if (item.is<PageItem::Object>()) {
                continue;
            } else if (const std::optional<Rect> rect = solid_rect(item)) {
                if (rect->y + rect->h <= lim + kFitTolerance) {
                    anything_fits = true;
                } else {
                    cuts[c] = std::min(cuts[c], rect->y);
                }
            }
        }
    }
    if (cuts.empty() || !anything_fits) return std::nullopt;
    const float smallest_cut = *std::min_element(cuts.begin(), cuts.end());
    if (smallest_cut == kNoCut) return std::nullopt;

    std::vector<float> shifts(inputs.size());
    float least_shift = kNoCut;
    float need = H - A;
    for (std::size_t c = 0; c < inputs.size(); ++c) {
        const float cut = cuts[c] == kNoCut ? smallest_cut : cuts[c];
        shifts[c] = std::max(cut - row.cells[c].content_top, 0.0f);
        least_shift = std::min(least_shift, shifts[c]);
        if (cuts[c] != kNoCut) {
            const float bottom = row.cells[c].content_bottom ? *row.cells[c].content_bottom + B : H;
            need = std::max(need, bottom - shifts[c]);
        }
    }
    const float h_max = std::max(H - least_shift, 4.0f);
    const float h2 = std::min(h_max, std::max(4.0f, need));
    const float P = std::max(H - h2, 0.0f);

    TableRowSplit split;
    split.first.height = A;
    split.first.bottom_pad = B;
    split.rest.height = h2;
    split.rest.bottom_pad = B;
    PageItems& first = split.first.items;
    PageItems& rest = split.rest.items;

    for (std::size_t c = 0; c < inputs.size(); ++c) {
        const float q = shifts[c];
        CellItems record;
        record.start = rest.size();
        record.content_top = row.cells[c].content_top;
        if (row.cells[c].content_bottom) record.content_bottom = *row.cells[c].content_bottom - q;
        const auto& items = inputs[c].items;
        for (std::size_t i = 0; i < items.size(); ++i) {
            const PageItem& item = items[i];
            if (const auto* lines = item.get_if<PageItem::Lines>()) {
                if (lines->turn != Turn::Horizontal && valid_cell_line_range(*lines)) {
                    const TurnedSpan span = turned_span(*lines);
                    if (span.top + span.extent <= lim + kFitTolerance) {
                        first.push_back(item);
                    } else {
                        PageItem moved = item;
                        moved.translate(0.0f, -q);
                        rest.push_back(std::move(moved));
                    }
                    continue;
                }
                const std::size_t s = splits[c][i];
                if (lines->l0 < s) {
                    PageItem::Lines part = *lines;
                    part.l1 = s;
                    first.push_back(std::move(part));
                }
                if (s < lines->l1) {
                    PageItem::Lines part = *lines;
                    part.l0 = s;
                    part.y = lines->y - q;
                    if (lines->para && s < lines->para->lines.size()) {
                        part.y = lines->y + lines->para->lines[s].top - cell_line_top(*lines->para, lines->l0) - q;
                    }
                    rest.push_back(std::move(part));
                }
            } else if (item.is<PageItem::Fill>() || item.is<PageItem::Cell>()) {
                Rect rect = item.is<PageItem::Fill>() ? item.get_if<PageItem::Fill>()->rect
                                                      : item.get_if<PageItem::Cell>()->rect;
                if (!all_finite(rect)) rect = Rect{};
                const float bottom = rect.y + rect.h;
                const auto with_rect = [&](Rect r) {
                    PageItem copy = item;
                    if (auto* fill = copy.get_if<PageItem::Fill>()) fill->rect = r;
                    if (auto* box = copy.get_if<PageItem::Cell>()) box->rect = r;
                    return copy;
                };
                if (rect.y < A) {
                    first.push_back(with_rect(Rect{rect.x, rect.y, rect.w, std::max(std::min(A, bottom) - rect.y, 0.0f)}));
                }
                if (bottom > A) {
                    const float t = bottom >= H - kFitTolerance ? P : q;
                    const float y = std::max(rect.y - t, 0.0f);
                    rest.push_back(with_rect(Rect{rect.x, y, rect.w, std::max(bottom - t - y, 0.0f)}));
                }
            } else if (const auto* rule = item.get_if<PageItem::Rule>()) {
                if (std::fabs(rule->y0 - rule->y1) < kFitTolerance) {
                    PageItem::Rule a = *rule;
                    PageItem::Rule b = *rule;
                    if (rule->y0 <= kFitTolerance) {
                        b.y0 = b.y1 = 0.0f;
                        first.push_back(a);
                        rest.push_back(b);
                    } else if (rule->y0 >= H - kFitTolerance) {
                        a.y0 = a.y1 = A;
                        b.y0 -= P;
                        b.y1 -= P;
                        first.push_back(a);
                        rest.push_back(b);
                    } else if (rule->y0 <= A) {
                        first.push_back(a);
                    } else {
                        b.y0 -= q;
                        b.y1 -= q;
                        rest.push_back(b);
                    }
                } else {
                    const float top = std::min(rule->y0, rule->y1);
                    const float bottom = std::max(rule->y0, rule->y1);
                    if (A > top) {
                        PageItem::Rule a = *rule;
                        a.y0 = top;
                        a.y1 = std::min(bottom, A);
                        first.push_back(a);
                    }
                    if (A < bottom) {
                        const float t = bottom >= H - kFitTolerance ? P : q;
                        PageItem::Rule b = *rule;
                        b.y0 = std::max(top - t, 0.0f);
                        b.y1 = bottom - t;
                        rest.push_back(b);
                    }
                }
            } else if (const std::optional<Rect> rect = solid_rect(item)) {
                if (rect->y + rect->h <= lim + kFitTolerance) {
                    first.push_back(item);
                } else {
                    PageItem moved = item;
                    moved.translate(0.0f, -q);
                    rest.push_back(std::move(moved));
                }
            }
        }
        record.end = rest.size();
        split.rest.cells.push_back(record);
    }
    return split;
}

}  // namespace quiltavel::layout
