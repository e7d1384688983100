// Read-only queries over the lines of a laid-out paragraph: caret positions,
// caret stops, hit testing by x and selection spans.

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "layout/line_records.hpp"
#include "base/numeric.hpp"
#include "layout/para_layout.hpp"

namespace quiltavel::layout {

namespace {

float leading_edge(const VisCl& v) { return v.level % 2 == 0 ? v.x : v.x + v.w; }
float trailing_edge(const VisCl& v) { return v.level % 2 == 0 ? v.x + v.w : v.x; }

bool ends_with_forced_break(const ParaLayout& layout, const Line& line) {
    if (line.c1 <= line.c0 || line.c1 > layout.clusters.size()) {
        return false;
    }
    const ClusterKind kind = layout.clusters[line.c1 - 1].kind;
    return kind == ClusterKind::LineBreak || kind == ClusterKind::PageBreak ||
           kind == ClusterKind::ColumnBreak;
}

// Whether a caret may stand after the line's last cluster.
bool has_end_stop(const ParaLayout& layout, std::size_t n) {
    const Line& line = layout.lines[n];
    if (line.c1 <= line.c0) {
        return true;
    }
    if (ends_with_forced_break(layout, line)) {
        return false;
    }
    return !(line.end == LineEnd::Wrap && n + 1 < layout.lines.size());
}

// Orders floats by their IEEE total order.

}  // namespace

std::vector<XSpan> Line::visual_spans(std::uint64_t first, std::uint64_t last) const {
    first = std::max(first, c0);
    last = std::min(last, c1);
    if (first >= last) {
        return {};
    }
    if (vis.empty()) {
        const std::size_t a = first - c0;
        if (a >= xs.size()) {
            return {};
        }
        const std::size_t b = last - c0;
        return {XSpan{xs[a], b < xs.size() ? xs[b] : xs.back()}};
    }
    if (last - c0 > vis.size()) {
        return {};
    }
    std::vector<XSpan> spans;
    for (std::uint64_t i = first; i < last; ++i) {
        const VisCl& v = vis[i - c0];
        if (v.w > 0.0f) {
            spans.push_back({v.x, v.x + v.w});
        }
    }
    std::stable_sort(spans.begin(), spans.end(),
                     [](const XSpan& a, const XSpan& b) { return base::total_less(a.left, b.left); });
    std::vector<XSpan> merged;
    for (const XSpan& s : spans) {
        if (!merged.empty() && merged.back().right + 0.01f >= s.left) {
            XSpan& m = merged.back();
            m.right = std::isnan(m.right) ? s.right : std::max(m.right, s.right);
        } else {
            merged.push_back(s);
        }
    }
    return merged;
}

std::optional<float> ParaLayout::caret_x(std::size_t n, std::uint64_t t) const {
    if (n >= lines.size()) {
        return std::nullopt;
    }
    const Line& line = lines[n];
    if (line.vis.empty()) {
        for (std::uint64_t i = line.c0; i < line.c1; ++i) {
            if (i >= clusters.size()) {
                return std::nullopt;
            }
            const Cluster& c = clusters[i];
            if (t <= c.start || t < c.end) {
                const std::size_t k = i - line.c0;
                return k < line.xs.size() ? std::optional<float>(line.xs[k]) : std::nullopt;
            }
        }
        return line.xs.empty() ? std::nullopt : std::optional<float>(line.xs.back());
    }
    std::size_t k = 0;
    for (std::uint64_t i = line.c0; i < line.c1; ++i, ++k) {
        if (i >= clusters.size()) {
            continue;
        }
        const Cluster& c = clusters[i];
        if (t < c.end || t <= c.start) {
            if (k >= line.vis.size()) {
                return std::nullopt;
            }
            if (k == 0 || t > c.start) {
                return leading_edge(line.vis[k]);
            }
            const VisCl& before = line.vis[k - 1];
            if (before.level > line.vis[k].level) {
                return trailing_edge(before);
            }
            return leading_edge(line.vis[k]);
        }
    }
    const float h = line.hyphen ? line.hyphen->width : 0.0f;
    const VisCl& last = line.vis.back();
    return last.level % 2 == 1 ? last.x - h : last.x + last.w + h;
}

std::vector<std::uint64_t> ParaLayout::caret_stops(std::size_t n) const {
    if (n >= lines.size()) {
        return {};
    }
    const Line& line = lines[n];
    std::vector<std::uint64_t> stops;
    for (std::uint64_t i = line.c0; i < line.c1 && i < clusters.size(); ++i) {
        stops.push_back(clusters[i].start);
    }
    if (has_end_stop(*this, n)) {
        stops.push_back(line.stop);
    }
    return stops;
}

std::uint64_t ParaLayout::offset_at_x(std::size_t n, float x) const {
    if (n >= lines.size()) {
        return text_len;
    }
    const Line& line = lines[n];
    std::uint64_t best = line.start;
    float best_d = std::numeric_limits<float>::max();
    auto consider = [&](std::uint64_t offset, float at) {
        const float d = std::fabs(at - x);
        if (d < best_d) {
            best_d = d;
            best = offset;
        }
    };
    if (!line.vis.empty()) {
        for (const std::uint64_t s : caret_stops(n)) {
            if (const auto at = caret_x(n, s)) {
                consider(s, *at);
            }
        }
        return best;
    }
    const bool end_stop = has_end_stop(*this, n);
    for (std::uint64_t b = line.c0; b <= line.c1 && b - line.c0 < line.xs.size(); ++b) {
        if (b == line.c1 && line.c1 > line.c0 && !end_stop) {
            break;
        }
        const bool inside = b < line.c1 && b < clusters.size();
        consider(inside ? clusters[b].start : line.stop, line.xs[b - line.c0]);
    }
    return best;
}

std::vector<XSpan> ParaLayout::selection_spans(std::size_t n, std::uint64_t from,
                                               std::uint64_t to) const {
    if (n >= lines.size()) {
        return {};
    }
    const Line& line = lines[n];
    if (!line.vis.empty()) {
        std::optional<std::uint64_t> first;
        std::uint64_t last = 0;
        for (std::uint64_t i = line.c0; i < line.c1 && i < clusters.size(); ++i) {
            if (clusters[i].start < to && from < clusters[i].end) {
                if (!first) {
                    first = i;
                }
                last = i + 1;
            }
        }
        if (!first) {
            return {};
        }
        return line.visual_spans(*first, last);
    }
    const auto a = caret_x(n, from);
    const auto b = caret_x(n, to);
    if (a && b) {
        return {XSpan{*a, *b}};
    }
    return {};
}

}  // namespace quiltavel::layout
