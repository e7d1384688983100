#include "layout/page/selection_geometry.hpp"

#include <algorithm>
#include <cmath>

#include "doc/document.hpp"
#include "layout/page/caret_geometry.hpp"
#include "base/numeric.hpp"

namespace quiltavel::layout {

namespace {


// A rectangle `length` along the line from `along` and `h` across it from `rel`.
SelectionRect place(const LineItemRef& ref, float along, float length, float rel, float h) {
    const PageItem::Lines& item = *ref.item;
    length = base::size_or_zero(length);
    SelectionRect r{ref.page, 0.0f, 0.0f, 0.0f, 0.0f};
    switch (item.turn) {
        case Turn::Horizontal:
            r = {ref.page, item.x + along, item.y + rel, length, h};
            break;
        case Turn::Down:
            r = {ref.page, item.x - rel - h, item.y + along, h, length};
            break;
        case Turn::Up:
            r = {ref.page, item.x + rel, item.y - along - length, h, length};
            break;
    }
    r.x = base::finite_or_zero(r.x);
    r.y = base::finite_or_zero(r.y);
    r.width = base::size_or_zero(r.width);
    r.height = base::size_or_zero(r.height);
    return r;
}

}  // namespace

std::vector<SelectionRect> selection_rects(const LayoutResult& layout, const doc::Document& document,
                                           const doc::Pos& a, const doc::Pos& b, std::size_t page_hint) {
    const doc::Pos& first = std::min(a, b);
    const doc::Pos& last = std::max(a, b);
    std::vector<SelectionRect> out;
    for (const doc::BlockPath& path : document.paragraph_paths_between(first, last)) {
        const bool is_first = path == first.path;
        const bool is_last = path == last.path;
        const doc::Pos at{first.story, path, 0};
        for (const LineItemRef& ref : paragraph_line_items(layout, first.story, at, page_hint)) {
            const PageItem::Lines& item = *ref.item;
            if (!item.para || item.l0 >= item.para->lines.size()) {
                continue;
            }
            const ParaLayout& para = *item.para;
            const std::size_t n = para.lines.size();
            for (std::size_t k = item.l0; k < item.l1 && k < n; ++k) {
                const Line& line = para.lines[k];
                const std::uint64_t s = line.start;
                const std::uint64_t e = line.stop;
                const std::uint64_t es = is_first ? std::max(s, first.off) : s;
                const std::uint64_t ee = is_last ? std::min(e, last.off) : e;
                if ((is_first && first.off > e) || (is_last && last.off < s) || es > ee) {
                    continue;
                }
                const float rel = base::finite_or_zero(line.top - para.lines[item.l0].top);
                const float h = line.height;
                const bool mark = k + 1 == n && !is_last;
                if (!line.vis.empty()) {
                    for (const XSpan& span : para.selection_spans(k, es, ee)) {
                        out.push_back(place(ref, span.left, span.right - span.left, rel, h));
                    }
                    if (mark) {
                        const VisCl& box = line.vis.back();
                        const float extra = 0.0f;
                        const float end = box.level % 2 == 1 ? box.x - extra : box.x + box.w + extra;
                        const float start = line.rtl ? end - kParagraphMarkLength : end;
                        out.push_back(place(ref, start, kParagraphMarkLength, rel, h));
                    }
                    continue;
                }
                const float x0 = para.caret_x(k, es).value_or(line.left);
                float x1 = para.caret_x(k, ee).value_or(x0);
                if (mark) {
                    x1 += kParagraphMarkLength;
                }
                if (x0 >= x1 && !mark) {
                    continue;
                }
                out.push_back(place(ref, x0, x1 - x0, rel, h));
            }
        }
    }
    return out;
}

std::vector<std::pair<doc::Pos, doc::Pos>> column_selection_ranges(const LayoutResult& layout,
                                                                   const doc::Document& document, const doc::Pos& a,
                                                                   const doc::Pos& b, float x1, float x2,
                                                                   std::size_t page_hint, std::size_t limit) {
    std::vector<std::pair<doc::Pos, doc::Pos>> out;
    const doc::Pos& first = std::min(a, b);
    const doc::Pos& last = std::max(a, b);
    const float lo = std::min(x1, x2);
    const float hi = std::max(x1, x2);
    if (!(first.story == last.story) || !std::isfinite(lo) || !std::isfinite(hi)) {
        return out;
    }
    for (const doc::BlockPath& path : document.paragraph_paths_between(first, last)) {
        const doc::Pos at{first.story, path, 0};
        for (const LineItemRef& ref : paragraph_line_items(layout, first.story, at, page_hint)) {
            const PageItem::Lines& item = *ref.item;
            if (!item.para) {
                continue;
            }
            const ParaLayout& para = *item.para;
            std::size_t lowest = 0;
            std::size_t highest = para.lines.size();
            if (path == first.path) {
                lowest = caret_line(para, first.off).value_or(0);
            }
            if (path == last.path) {
                highest = caret_line(para, last.off).value_or(highest);
            }
            for (std::size_t j = item.l0; j < item.l1 && j < para.lines.size(); ++j) {
                if (j < lowest || j > highest) {
                    continue;
                }
                if (out.size() >= limit) {
                    return out;
                }
                const std::uint64_t p = para.offset_at_x(j, lo - item.x);
                const std::uint64_t q = para.offset_at_x(j, hi - item.x);
                out.emplace_back(doc::Pos{first.story, path, std::min(p, q)}, doc::Pos{first.story, path, std::max(p, q)});
            }
        }
    }
    return out;
}

}  // namespace quiltavel::layout
