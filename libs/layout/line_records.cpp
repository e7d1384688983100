#include "layout/line_records.hpp"

#include <algorithm>
#include <cmath>

#include "layout/para_layout.hpp"
#include "layout/shaping.hpp"

namespace quiltavel::layout {

namespace {

// max and min in which a non-finite operand never wins.
float fin_max(float a, float b) {
    if (!std::isfinite(a)) return std::isfinite(b) ? b : a;
    if (!std::isfinite(b)) return a;
    return std::max(a, b);
}
float fin_min(float a, float b) {
    if (!std::isfinite(a)) return std::isfinite(b) ? b : a;
    if (!std::isfinite(b)) return a;
    return std::min(a, b);
}

// The line grid's snap: a whole number of pitches, 1 to 10,000, at most 1e6.
float snap(float x, float pitch) {
    if (!std::isfinite(x)) {
        return x;
    }
    const float cells = std::clamp(std::ceil(x / pitch - 0.001f), 1.0f, 10000.0f);
    return std::min(cells * pitch, 1'000'000.0f);
}

const StyleRun* style_at(const ParaLayout& layout, std::uint32_t style) {
    return style < layout.styles.size() ? &layout.styles[style] : nullptr;
}

bool is_math_object(const ParaLayout& layout, std::uint64_t object) {
    return std::any_of(layout.maths.begin(), layout.maths.end(),
                       [&](const auto& m) { return m.first == object; });
}

float auto_space_of(const ParaLayout& layout, std::uint64_t cluster) {
    const auto it = std::lower_bound(
        layout.auto_space.begin(), layout.auto_space.end(), cluster,
        [](const std::pair<std::uint64_t, float>& e, std::uint64_t c) { return e.first < c; });
    return it != layout.auto_space.end() && it->first == cluster ? it->second : 0.0f;
}

bool is_breakish_or_blank(ClusterKind kind) {
    return kind == ClusterKind::Space || kind == ClusterKind::LineBreak ||
           kind == ClusterKind::PageBreak || kind == ClusterKind::ColumnBreak ||
           kind == ClusterKind::Marker;
}

// Ascent and descent of the paragraph mark's style run; (10, 3) without one.
std::pair<float, float> mark_metrics(const ParaLayout& layout, const ParaConstants& k) {
    if (const StyleRun* s = style_at(layout, k.mark_style)) {
        return {s->ascent, s->descent};
    }
    return {10.0f, 3.0f};
}

}  // namespace

ParaConstants para_constants(const ParaLayout& layout, const ParaContext& ctx,
                             std::uint32_t mark_style) {
    const doc::ResolvedPara& rp = layout.rp;
    const doc::Settings& settings = context_document(ctx).settings;
    ParaConstants k;
    k.width = fin_max(ctx.width, 1.0f);
    k.right_limit = fin_max(k.width - rp.indent_right, 1.0f);
    k.indent_left = rp.indent_left;
    k.indent_right = rp.indent_right;
    k.first_start = rp.indent_left + rp.indent_first;
    k.hanging = rp.indent_first < 0.0f;
    k.default_tab = settings.default_tab > 1.0f ? settings.default_tab : 36.0f;
    const float zone = settings.hyphenation_zone;
    if (zone != 0.0f && (zone < 0.0f || !std::isfinite(zone))) {
        k.hyph_zone = 18.0f;
    } else {
        k.hyph_zone = std::min(zone, 1584.0f);
    }
    k.hyphen_limit = settings.consecutive_hyphen_limit;
    k.compress = rp.align == doc::Align::Justify && settings.compat_mode > 14;
    // A grid without a usable pitch would collapse every line to nothing.
    k.grid = rp.snap_to_grid && ctx.line_grid.kind != 0 && ctx.line_grid.kind != 2 &&
             std::isfinite(ctx.line_grid.pitch) && ctx.line_grid.pitch > 0.0f;
    k.grid_pitch = ctx.line_grid.pitch;
    k.mark_style = mark_style;
    if (const StyleRun* s = style_at(layout, mark_style)) {
        float h = s->ascent + s->descent;
        if (const auto* m = std::get_if<doc::LineSpacing::Multiple>(&rp.line_spacing.value)) {
            h *= m->value;
        }
        k.est_line_height = fin_max(h, 1.0f);
    } else {
        k.est_line_height = 14.0f;
    }
    return k;
}

LineMetrics line_metrics(const ParaLayout& layout, const ParaConstants& k, std::uint64_t c0,
                         std::uint64_t c1, bool first_line) {
    const bool exactly =
        std::holds_alternative<doc::LineSpacing::Exactly>(layout.rp.line_spacing.value);
    const std::uint64_t drop_end = layout.drop_cap ? layout.drop_cap->clusters : 0;
    float a = 0.0f;
    float d = 0.0f;
    float h_obj = 0.0f;
    bool counted = false;
    const std::uint64_t last = std::min<std::uint64_t>(c1, layout.clusters.size());
    for (std::uint64_t i = c0; i < last; ++i) {
        const Cluster& c = layout.clusters[i];
        if (c.kind == ClusterKind::Space || c.kind == ClusterKind::Tab ||
            c.kind == ClusterKind::Marker || i < drop_end) {
            continue;
        }
        if (c.kind == ClusterKind::Object && c.adv == 0.0f && c.obj_h == 0.0f) {
            continue;
        }
        const StyleRun* s = style_at(layout, c.style);
        const float A = s ? s->ascent : 0.0f;
        const float D = s ? s->descent : 0.0f;
        const float sh = s ? s->shift : 0.0f;
        float asc = 0.0f;
        float desc = 0.0f;
        if (c.kind == ClusterKind::Object && c.obj_h > 0.0f) {
            if (is_math_object(layout, c.object)) {
                asc = exactly ? A : c.obj_h;
                desc = exactly ? D : c.obj_d;
            } else {
                asc = A;
                desc = D;
                h_obj = fin_max(h_obj, c.obj_h);
            }
        } else {
            asc = fin_max(c.obj_h + sh, std::max(sh, 0.0f) + A);
            desc = std::max(-sh, 0.0f) + D;
        }
        a = counted ? fin_max(a, asc) : asc;
        d = counted ? fin_max(d, desc) : desc;
        counted = true;
    }
    if (!counted || (a == 0.0f && d == 0.0f)) {
        if (const StyleRun* s = style_at(layout, k.mark_style)) {
            a = s->ascent;
            d = s->descent;
        }
    }
    float a2 = a;
    float d2 = d;
    float extra = 0.0f;
    if (first_line && layout.label) {
        const Label& label = *layout.label;
        if (exactly) {
            for (const LabelRun& run : label.runs) {
                if (const StyleRun* s = style_at(layout, run.style)) {
                    a2 = fin_max(a2, s->ascent);
                    d2 = fin_max(d2, s->descent);
                }
            }
        } else {
            a2 = fin_max(a, label.ascent);
            extra = fin_max(label.ascent - a, 0.0f);
        }
    }
    const float o = a < h_obj ? h_obj + d : 0.0f;
    const float t = a2 + d2;

    LineMetrics m;
    m.ascent = a2;
    m.descent = d2;
    m.text_asc = fin_max(h_obj, a);
    m.text_desc = d;
    const auto& spacing = layout.rp.line_spacing.value;
    if (const auto* ex = std::get_if<doc::LineSpacing::Exactly>(&spacing)) {
        m.height = ex->value;
        m.baseline = m.height - d2;
        return m;
    }
    if (!k.grid) {
        if (const auto* mu = std::get_if<doc::LineSpacing::Multiple>(&spacing)) {
            const float v = mu->value;
            const float f = fin_min(v, 1.0f);
            m.height = fin_max(o, (a + d) * v + extra);
            m.baseline = fin_max(fin_min(m.height - d2, h_obj), f * a2);
        } else {
            const float v = std::get<doc::LineSpacing::AtLeast>(spacing).value;
            m.height = fin_max(v, fin_max(o, t));
            m.baseline = m.height - d2;
        }
        return m;
    }
    const float pitch = k.grid_pitch;
    const float o2 = a2 < h_obj ? h_obj + d2 : 0.0f;
    if (const auto* mu = std::get_if<doc::LineSpacing::Multiple>(&spacing)) {
        m.height = fin_max(snap(o2, pitch), snap(t, pitch) * mu->value);
    } else {
        const float v = std::get<doc::LineSpacing::AtLeast>(spacing).value;
        m.height = fin_max(v, snap(fin_max(o2, t), pitch));
    }
    const float top_part = fin_max(h_obj, a2);
    m.baseline = top_part + fin_max((m.height - top_part - d2) / 2.0f, extra);
    return m;
}

void align_line(const ParaLayout& layout, const ParaConstants& k, Line& line,
                std::optional<std::size_t> last_tab, float* label_x) {
    (void)k;
    const std::size_t n = line.c1 > line.c0 ? line.c1 - line.c0 : 0;
    if (n == 0 || line.xs.size() != n + 1 || line.c1 > layout.clusters.size()) {
        return;
    }
    // Content end: after the last cluster that is not blank or a break.
    float content_end = line.xs.front();
    for (std::size_t j = n; j-- > 0;) {
        const std::uint64_t ci = line.c0 + j;
        if (!is_breakish_or_blank(layout.clusters[ci].kind)) {
            content_end = line.xs[j + 1] - auto_space_of(layout, ci);
            break;
        }
    }
    const float slack = line.right - content_end;
    const std::size_t from = last_tab ? *last_tab + 1 : 0;  // first xs entry that moves
    auto shift_all = [&](float by) {
        for (std::size_t j = from; j < line.xs.size(); ++j) {
            line.xs[j] += by;
        }
    };

    std::optional<std::uint8_t> display;
    for (const auto& [cluster, jc] : layout.displays) {
        if (cluster >= line.c0 && cluster < line.c1) {
            display = jc;
            break;
        }
    }
    if (display) {
        if (slack > 0.0f && *display != 2) {
            shift_all(*display == 3 ? slack : slack / 2.0f);
        }
        return;
    }

    switch (layout.rp.align) {
    case doc::Align::Center:
    case doc::Align::Right:
        if (slack > 0.0f) {
            const float by = layout.rp.align == doc::Align::Center ? slack / 2.0f : slack;
            shift_all(by);
            if (!last_tab && label_x) {
                *label_x += by;
            }
        }
        break;
    case doc::Align::Justify: {
        // Expansion points: spaces after the last tab, before the content end.
        std::vector<std::size_t> points;
        for (std::size_t j = from; j < n; ++j) {
            if (layout.clusters[line.c0 + j].kind == ClusterKind::Space &&
                line.xs[j] < content_end - 0.01f) {
                points.push_back(j);
            }
        }
        if (line.end == LineEnd::Wrap && slack > 0.0f) {
            if (!points.empty()) {
                const float each = slack / static_cast<float>(points.size());
                std::size_t passed = 0;
                for (std::size_t j = from; j < n; ++j) {
                    line.xs[j] += static_cast<float>(passed) * each;
                    if (passed < points.size() && points[passed] == j) {
                        ++passed;
                    }
                }
                line.xs[n] += slack;
            }
        } else if (k.compress && !last_tab && slack < 0.0f && !points.empty()) {
            float total = 0.0f;
            for (std::size_t j : points) {
                total += layout.clusters[line.c0 + j].adv;
            }
            if (total > 0.0f) {
                const float ratio = std::min(0.2f, -slack / total);
                float moved = 0.0f;
                std::size_t passed = 0;
                for (std::size_t j = 0; j <= n; ++j) {
                    line.xs[j] -= moved;
                    if (passed < points.size() && points[passed] == j) {
                        moved += ratio * layout.clusters[line.c0 + j].adv;
                        ++passed;
                    }
                }
            }
        }
        break;
    }
    case doc::Align::Distribute:
        if (slack > 0.0f) {
            const std::size_t count = n - std::min(from, n);
            const float steps = static_cast<float>(std::max<std::size_t>(count, 2) - 1);
            for (std::size_t j = from; j <= n; ++j) {
                const float kth = static_cast<float>(j - from);
                line.xs[j] += slack / steps * std::min(kth, steps);
            }
        }
        break;
    case doc::Align::Left:
        break;
    }
}

void order_line_visually(const ParaLayout& layout, const ParaConstants& k, Line& line) {
    const bool rtl = layout.rp.bidi;
    if (!rtl && layout.bidi_levels.empty()) {
        return;
    }
    const float w_all = k.width;
    if (rtl) {
        const float left = line.left;
        line.left = w_all - line.right;
        line.right = w_all - left;
    }
    const std::size_t n = line.c1 > line.c0 ? line.c1 - line.c0 : 0;
    if (n == 0 || line.xs.size() != n + 1 || line.c1 > layout.clusters.size()) {
        if (rtl) {
            for (float& x : line.xs) {
                x = w_all - x;
            }
        }
        return;
    }
    const std::uint8_t para_level = rtl ? 1 : 0;
    std::vector<std::uint8_t> levels(n, para_level);
    for (std::size_t j = 0; j < n; ++j) {
        const std::uint64_t start = layout.clusters[line.c0 + j].start;
        if (start < layout.bidi_levels.size()) {
            levels[j] = layout.bidi_levels[start];
        }
    }
    // Rule L1: tabs and line breaks, and the blanks before them or at the
    // line's end, take the paragraph level.
    bool trailing = true;
    for (std::size_t j = n; j-- > 0;) {
        const ClusterKind kind = layout.clusters[line.c0 + j].kind;
        if (kind == ClusterKind::Tab || kind == ClusterKind::LineBreak) {
            levels[j] = para_level;
            trailing = true;
        } else if (kind == ClusterKind::Space || kind == ClusterKind::PageBreak ||
                   kind == ClusterKind::ColumnBreak || kind == ClusterKind::Marker) {
            if (trailing) {
                levels[j] = para_level;
            }
        } else {
            trailing = false;
        }
    }
    if (!rtl && std::all_of(levels.begin(), levels.end(), [](std::uint8_t l) { return l == 0; })) {
        return;
    }
    const float hyphen = line.hyphen ? line.hyphen->width : 0.0f;
    std::vector<float> widths(n);
    float total = 0.0f;
    for (std::size_t j = 0; j < n; ++j) {
        widths[j] = line.xs[j + 1] - line.xs[j];
        if (j + 1 == n) {
            widths[j] -= hyphen;
        }
        total += widths[j];
    }
    float x = rtl ? w_all - line.xs.front() - total : line.xs.front();
    line.vis.assign(n, VisCl{});
    for (const std::size_t j : visual_order(levels)) {
        if (j >= n) {
            continue;
        }
        line.vis[j] = VisCl{x, widths[j], levels[j]};
        x += widths[j];
    }
    for (std::size_t j = 0; j < n; ++j) {
        line.xs[j] = line.vis[j].x;
    }
    const VisCl& last = line.vis[n - 1];
    line.xs[n] = (last.level % 2 == 1) ? last.x - hyphen : last.x + last.w + hyphen;
}

void finish_paragraph(ParaLayout& layout, const ParaConstants& k, float& y) {
    const bool rtl = layout.rp.bidi;
    const auto& spacing = layout.rp.line_spacing.value;
    if (!layout.lines.empty()) {
        const LineEnd last_end = layout.lines.back().end;
        if (last_end == LineEnd::LineBreak || last_end == LineEnd::PageBreak ||
            last_end == LineEnd::ColumnBreak) {
            const auto [a, d] = mark_metrics(layout, k);
            Line line;
            line.top = y;
            if (const auto* mu = std::get_if<doc::LineSpacing::Multiple>(&spacing)) {
                line.height = k.grid ? mu->value * snap(a + d, k.grid_pitch) : mu->value * (a + d);
                line.baseline = k.grid ? y + line.height - d : y + fin_min(mu->value, 1.0f) * a;
            } else if (const auto* al = std::get_if<doc::LineSpacing::AtLeast>(&spacing)) {
                line.height = k.grid ? fin_max(al->value, snap(a + d, k.grid_pitch))
                                     : fin_max(al->value, a + d);
                line.baseline = y + line.height - d;
            } else {
                line.height = std::get<doc::LineSpacing::Exactly>(spacing).value;
                line.baseline = y + line.height - d;
            }
            line.text_asc = a;
            line.text_desc = d;
            line.c0 = line.c1 = layout.clusters.size();
            line.start = line.stop = layout.text_len;
            line.xs = {rtl ? k.width - k.indent_left : k.indent_left};
            line.left = rtl ? k.width - k.right_limit : k.indent_left;
            line.right = rtl ? k.width - k.indent_left : k.right_limit;
            line.end = LineEnd::Para;
            line.rtl = rtl;
            y += line.height;
            layout.lines.push_back(std::move(line));
        }
    }

    layout.height = y;

    if (layout.drop_cap && !layout.lines.empty()) {
        const DropCap& cap = *layout.drop_cap;
        const std::size_t lines_n = layout.lines.size();
        const std::size_t span = cap.lines;
        const Line& first = layout.lines.front();
        float down = 0.0f;
        if (lines_n < span) {
            down = static_cast<float>(span - 1) * first.height;
            layout.height = fin_max(layout.height, static_cast<float>(span) * first.height + first.top);
        } else if (span > 0) {
            down = layout.lines[span - 1].baseline - first.baseline;
        }
        // The drop cap's glyphs stand at the start of the first line, which is
        // pushed in beside them; move them back by that push.
        const float first_x = first.xs.empty() ? 0.0f : first.xs.front();
        const float g = (rtl ? k.width - first_x : first_x) - std::max(k.indent_left, k.first_start);
        float across = layout.rp.drop_cap_margin
                           ? layout.rp.drop_cap_distance + std::max(g, 0.0f) + layout.drop_cap_w
                           : std::min(g, cap.indent);
        if (rtl) {
            across = layout.drop_cap_w - across;
        }
        const std::uint64_t cap_clusters = std::min<std::uint64_t>(cap.clusters, layout.clusters.size());
        for (std::uint64_t i = 0; i < cap_clusters; ++i) {
            const Cluster& c = layout.clusters[i];
            for (std::uint32_t gi = c.g0; gi < c.g1 && gi < layout.glyphs.size(); ++gi) {
                layout.glyphs[gi].dx -= across;
                layout.glyphs[gi].dy -= down;
            }
        }
    }

    if (rtl && layout.label) {
        layout.label->x = k.width - layout.label->x - layout.label->width;
    }
}

}  // namespace quiltavel::layout
