#include "layout/page/caret_geometry.hpp"
#include "base/numeric.hpp"

#include <algorithm>
#include <cmath>

namespace quiltavel::layout {

namespace {


bool is_break_end(LineEnd end) {
    return end == LineEnd::LineBreak || end == LineEnd::PageBreak || end == LineEnd::ColumnBreak;
}

// The Lines items of the story on one page showing the paragraph at `path`,
// in header, footer, main list order.
void scan_page(const Page& page, std::size_t index, const doc::StoryRef& story, const doc::BlockPath& path,
               std::vector<LineItemRef>& out, std::size_t& found) {
    found = 0;
    for (const PageItems* list : {&page.header_items, &page.footer_items, &page.items}) {
        for (const PageItem& item : *list) {
            const auto* lines = item.get_if<PageItem::Lines>();
            if (lines != nullptr && lines->story == story && lines->path == path) {
                out.push_back({index, lines});
                ++found;
            }
        }
    }
}

// The item (of the paragraph's items) whose range holds the caret line, with
// that line; none when the paragraph has no lines or no item holds it.
struct CaretPlace {
    LineItemRef ref;
    std::size_t line = 0;
};

std::optional<CaretPlace> caret_place(const LayoutResult& layout, const doc::Pos& pos, std::size_t page_hint,
                                      bool horizontal_only = false) {
    for (const LineItemRef& ref : paragraph_line_items(layout, pos.story, pos, page_hint)) {
        const PageItem::Lines& item = *ref.item;
        if (!item.para || (horizontal_only && item.turn != Turn::Horizontal)) {
            continue;
        }
        const auto b = caret_line(*item.para, pos.off);
        if (!b) {
            return std::nullopt;
        }
        if (item.l0 <= *b && *b < item.l1) {
            if (item.l0 >= item.para->lines.size()) {
                return std::nullopt;
            }
            return CaretPlace{ref, *b};
        }
    }
    return std::nullopt;
}

// The x where the line's content ends, trailing spaces left out.
float content_end_x(const ParaLayout& para, const Line& line) {
    for (std::uint64_t k = line.c1; k > line.c0; --k) {
        const std::uint64_t i = k - 1;
        if (i < para.clusters.size() && para.clusters[i].kind != ClusterKind::Space) {
            const std::uint64_t at = i + 1 - line.c0;
            return at < line.xs.size() ? line.xs[at] : line.left;
        }
    }
    return line.xs.empty() ? line.left : line.xs.front();
}

}  // namespace

Point line_point(const PageItem::Lines& item, float along, float across) {
    switch (item.turn) {
        case Turn::Down:
            return {item.x - across, item.y + along};
        case Turn::Up:
            return {item.x + across, item.y - along};
        case Turn::Horizontal:
            break;
    }
    return {item.x + along, item.y + across};
}

std::vector<LineItemRef> paragraph_line_items(const LayoutResult& layout, const doc::StoryRef& story,
                                              const doc::Pos& pos, std::size_t page_hint) {
    std::vector<LineItemRef> out;
    if (story.is_body()) {
        const auto it = layout.line_index.find(LineIndexKey{story, pos.path});
        if (it == layout.line_index.end()) {
            return out;
        }
        for (const auto& [page, index] : it->second) {
            if (page < layout.pages.size() && index < layout.pages[page].items.size()) {
                if (const auto* lines = layout.pages[page].items[index].get_if<PageItem::Lines>()) {
                    out.push_back({page, lines});
                }
            }
        }
        return out;
    }
    const std::size_t count = layout.pages.size();
    std::vector<std::size_t> order;
    if (page_hint < count) {
        order.push_back(page_hint);
    }
    for (std::size_t p = 0; p < count; ++p) {
        if (p != page_hint) {
            order.push_back(p);
        }
    }
    std::size_t found = 0;
    std::optional<std::size_t> anchor;
    for (const std::size_t p : order) {
        scan_page(layout.pages[p], p, story, pos.path, out, found);
        if (found > 0) {
            anchor = p;
            break;
        }
    }
    if (!anchor) {
        return out;
    }
    auto min_l0 = [&] {
        std::size_t m = out.front().item->l0;
        for (const LineItemRef& r : out) m = std::min(m, r.item->l0);
        return m;
    };
    auto max_l1 = [&] {
        std::size_t m = 0;
        for (const LineItemRef& r : out) m = std::max(m, r.item->l1);
        return m;
    };
    const std::size_t line_count = out.front().item->para ? out.front().item->para->lines.size() : 0;
    for (std::size_t p = *anchor; p > 0 && min_l0() > 0;) {
        --p;
        scan_page(layout.pages[p], p, story, pos.path, out, found);
        if (found == 0) {
            break;
        }
    }
    for (std::size_t p = *anchor + 1; p < count && max_l1() < line_count; ++p) {
        scan_page(layout.pages[p], p, story, pos.path, out, found);
        if (found == 0) {
            break;
        }
    }
    return out;
}

std::optional<std::size_t> caret_line(const ParaLayout& para, std::uint64_t offset) {
    const std::size_t n = para.lines.size();
    for (std::size_t b = 0; b < n; ++b) {
        const Line& line = para.lines[b];
        if (b + 1 == n || offset < para.lines[b + 1].start || (is_break_end(line.end) && offset < line.stop)) {
            return b;
        }
    }
    return std::nullopt;
}

std::optional<CaretRect> caret_rect_at(const LayoutResult& layout, const doc::Pos& pos, std::size_t page_hint) {
    const auto place = caret_place(layout, pos, page_hint);
    if (!place) {
        return std::nullopt;
    }
    const PageItem::Lines& item = *place->ref.item;
    const ParaLayout& para = *item.para;
    const Line& line = para.lines[place->line];
    const auto caret = para.caret_x(place->line, pos.off);
    if (!caret) {
        return std::nullopt;
    }
    float along = *caret;
    if (line.vis.empty()) {
        const float limit = std::max(line.right, content_end_x(para, line));
        along = std::isnan(along) ? limit : std::min(along, limit);
    }
    const float rel = line.top - para.lines[item.l0].top;
    const float bo = line.baseline - line.top;
    const float up = std::fmin(bo, line.text_asc);
    const float down = std::fmin(line.height - bo, line.text_desc);
    const float top = std::max(rel, rel + bo - up);
    const float bottom = rel + bo + down;
    float length = std::max(bottom - top, 4.0f);
    if (std::isinf(length)) {
        length = 0.0f;
    }
    along = base::finite_or_zero(along);
    const float across = base::finite_or_zero(top);
    CaretRect rect{place->ref.page, 0.0f, 0.0f, 0.0f, 0.0f};
    switch (item.turn) {
        case Turn::Horizontal:
            rect.x = item.x + along;
            rect.y = item.y + across;
            rect.height = length;
            break;
        case Turn::Down:
            rect.x = item.x - across - length;
            rect.y = item.y + along;
            rect.width = length;
            break;
        case Turn::Up:
            rect.x = item.x + across;
            rect.y = item.y - along;
            rect.width = length;
            break;
    }
    rect.x = base::finite_or_zero(rect.x);
    rect.y = base::finite_or_zero(rect.y);
    return rect;
}

std::optional<std::pair<doc::Pos, doc::Pos>> caret_line_range(const LayoutResult& layout, const doc::Pos& pos,
                                                              std::size_t page_hint) {
    const auto place = caret_place(layout, pos, page_hint);
    if (!place) {
        return std::nullopt;
    }
    const ParaLayout& para = *place->ref.item->para;
    const Line& line = para.lines[place->line];
    std::uint64_t end = line.stop;
    if (is_break_end(line.end) && line.c1 > line.c0 && line.c1 - 1 < para.clusters.size()) {
        end = para.clusters[line.c1 - 1].start;
    } else if (line.end == LineEnd::Wrap) {
        const auto stops = para.caret_stops(place->line);
        end = stops.empty() ? line.stop : *std::max_element(stops.begin(), stops.end());
    }
    return std::pair{doc::Pos{pos.story, pos.path, line.start}, doc::Pos{pos.story, pos.path, end}};
}

std::optional<LineExtent> caret_line_extent(const LayoutResult& layout, const doc::Pos& pos, std::size_t page_hint) {
    const auto place = caret_place(layout, pos, page_hint);
    if (!place) {
        return std::nullopt;
    }
    const ParaLayout& para = *place->ref.item->para;
    const std::size_t b = place->line;
    const Line& line = para.lines[b];
    const bool last = b + 1 == para.lines.size();
    const std::uint64_t end = std::max(last ? line.stop : para.lines[b + 1].start, line.start);
    return LineExtent{doc::Pos{pos.story, pos.path, line.start}, doc::Pos{pos.story, pos.path, end}, last};
}

std::optional<CaretStep> visual_caret_step(const LayoutResult& layout, const doc::Pos& pos, bool to_left,
                                           std::size_t page_hint) {
    const auto place = caret_place(layout, pos, page_hint);
    if (!place) {
        return std::nullopt;
    }
    const ParaLayout& para = *place->ref.item->para;
    const std::size_t b = place->line;
    const auto x0 = para.caret_x(b, pos.off);
    if (!x0) {
        return std::nullopt;
    }
    std::optional<std::uint64_t> kept;
    float kept_d = 0.0f;
    for (const std::uint64_t stop : para.caret_stops(b)) {
        const auto x = para.caret_x(b, stop);
        if (!x) {
            continue;
        }
        const bool qualifies = to_left ? *x < *x0 - 0.01f : *x > *x0 + 0.01f;
        const float d = std::fabs(*x - *x0);
        if (qualifies && (!kept || d < kept_d)) {
            kept = stop;
            kept_d = d;
        }
    }
    if (kept) {
        return CaretStep{CaretStep::Stop{doc::Pos{pos.story, pos.path, *kept}}};
    }
    const Line& line = para.lines[b];
    return CaretStep{CaretStep::LineEdge{line.start, line.stop, b + 1 == para.lines.size(), line.rtl}};
}

std::optional<EquationOrigin> equation_origin_at(const LayoutResult& layout, const doc::Pos& pos,
                                                 std::size_t page_hint) {
    const auto place = caret_place(layout, pos, page_hint, true);
    if (!place) {
        return std::nullopt;
    }
    const PageItem::Lines& item = *place->ref.item;
    const ParaLayout& para = *item.para;
    const Line& line = para.lines[place->line];
    for (std::uint64_t k = line.c0; k < line.c1 && k < para.clusters.size(); ++k) {
        const Cluster& cluster = para.clusters[k];
        if (cluster.kind != ClusterKind::Object || cluster.start != pos.off) {
            continue;
        }
        const auto math = std::find_if(para.maths.begin(), para.maths.end(),
                                       [&](const auto& m) { return m.first == cluster.object; });
        if (math == para.maths.end()) {
            continue;
        }
        const std::size_t i = k - line.c0;
        float cx = 0.0f;
        if (!line.vis.empty()) {
            if (i >= line.vis.size()) {
                return std::nullopt;
            }
            cx = line.vis[i].x;
        } else {
            if (i >= line.xs.size()) {
                return std::nullopt;
            }
            cx = line.xs[i];
        }
        return EquationOrigin{place->ref.page, item.x + cx, item.y + line.baseline - para.lines[item.l0].top,
                              math->second};
    }
    return std::nullopt;
}

}  // namespace quiltavel::layout
