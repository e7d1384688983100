#include "layout/line_builder.hpp"
#include "layout/fit_tolerance.hpp"

#include <hb.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>

#include "fonts/font_face.hpp"
#include "layout/float_lines.hpp"

namespace quiltavel::layout {

namespace {

bool is_forced_break(ClusterKind kind) {
    return kind == ClusterKind::LineBreak || kind == ClusterKind::PageBreak ||
           kind == ClusterKind::ColumnBreak;
}

LineEnd end_for(ClusterKind kind) {
    switch (kind) {
    case ClusterKind::LineBreak: return LineEnd::LineBreak;
    case ClusterKind::PageBreak: return LineEnd::PageBreak;
    case ClusterKind::ColumnBreak: return LineEnd::ColumnBreak;
    default: return LineEnd::Wrap;
    }
}

// A line break opportunity met while filling a line.
struct BreakOpp {
    std::size_t cluster = 0;  // the line may end after this cluster
    bool hyphen = false;      // a hyphenation point
};

// A centre, right or decimal tab whose width follows the text after it.
struct PendingTab {
    std::size_t cluster = 0;
    std::size_t xs_index = 0;  // the tab's entry in the line's xs
    doc::TabAlign align = doc::TabAlign::Right;
    float target = 0.0f;
};

// A tab target: position, alignment and leader.
struct TabTarget {
    float pos = 0.0f;
    doc::TabAlign align = doc::TabAlign::Left;
    doc::TabLeader leader = doc::TabLeader::None;
};

// The next default tab stop after x.
float default_tab_after(float x, float interval) {
    float pos = x >= -kFitTolerance ? (std::floor((x + kFitTolerance) / interval) + 1.0f) * interval
                           : std::ceil((x - kFitTolerance) / interval) * interval;
    return std::min(pos, 1'000'000.0f);
}

// The paragraph tab stop, hanging indent or default stop a tab at x goes to.
TabTarget tab_target(const doc::ResolvedPara& rp, const ParaConstants& k, float x) {
    const doc::TabStop* best = nullptr;
    for (const doc::TabStop& stop : rp.tabs) {
        if (stop.pos > x + kFitTolerance && (!best || stop.pos < best->pos)) {
            best = &stop;
        }
    }
    if (k.hanging && x + kFitTolerance < k.indent_left && (!best || k.indent_left < best->pos)) {
        return {k.indent_left, doc::TabAlign::Left, doc::TabLeader::None};
    }
    if (best) {
        return {best->pos, best->align, best->leader};
    }
    return {default_tab_after(x, k.default_tab), doc::TabAlign::Left, doc::TabLeader::None};
}

// Everything one call of build_lines works with.
class LineBuilder {
public:
    LineBuilder(ParaLayout& layout, const ParaContext& ctx, std::uint32_t mark_style,
                const doc::Level* level)
        : layout_(layout),
          rp_(layout.rp),
          k_(para_constants(layout, ctx, mark_style)),
          level_(level),
          exclusions_(rp_.bidi ? mirror_exclusions(ctx.exclusions, k_.width) : ctx.exclusions) {
        for (const auto& [cluster, jc] : layout_.displays) {
            displays_.insert(cluster);
        }
        for (const PositionalTabStop& p : layout_.ptabs) {
            ptabs_.emplace(p.cluster, p);
        }
    }

    void run();

private:
    struct Placement {
        float left = 0.0f;
        float right = 0.0f;
        float normal_left = 0.0f;
        bool narrowed = false;
        bool beside = false;
    };
    struct Filled {
        bool retry = false;
        Line line;
        std::optional<std::size_t> last_tab;  // index within the line
    };

    bool glyphless(std::size_t i) const {
        const Cluster& c = layout_.clusters[i];
        return c.kind == ClusterKind::Text && c.g0 >= c.g1;
    }
    bool in_hyph_after(std::size_t i) const {
        return std::binary_search(layout_.hyph_after.begin(), layout_.hyph_after.end(),
                                  static_cast<std::uint32_t>(std::min<std::size_t>(i, UINT32_MAX)));
    }
    float auto_space_of(std::size_t i) const {
        const auto& list = layout_.auto_space;
        const auto it = std::lower_bound(
            list.begin(), list.end(), static_cast<std::uint64_t>(i),
            [](const std::pair<std::uint64_t, float>& e, std::uint64_t c) { return e.first < c; });
        return it != list.end() && it->first == i ? it->second : 0.0f;
    }
    float normal_left() const;
    Placement next_placement();
    float place_label(float x);
    void settle(const std::optional<PendingTab>& pend, std::vector<float>& xs, float& x,
                std::size_t line_end) const;
    float word_width(std::size_t from) const;
    Filled fill(const Placement& at, bool first_line);
    void close_band();

    ParaLayout& layout_;
    const doc::ResolvedPara rp_;  // a copy: the builder writes other fields of layout_
    const ParaConstants k_;
    const doc::Level* level_;
    const std::vector<Exclusion> exclusions_;
    std::set<std::uint64_t> displays_;
    std::map<std::uint64_t, PositionalTabStop> ptabs_;
    std::vector<LineHyphen> hyphen_cache_;

    float y_ = 0.0f;
    std::size_t next_ = 0;
    std::vector<Span> pending_spans_;
    std::size_t band_start_ = 0;
    std::size_t hyphen_run_ = 0;  // directly preceding lines ending with a hyphen
    int retries_ = 0;             // of the current line, below or beside floats
};

float LineBuilder::normal_left() const {
    const bool first = layout_.lines.empty();
    float left = first ? k_.first_start : k_.indent_left;
    if (layout_.drop_cap && layout_.drop_cap->indent > 0.0f &&
        layout_.lines.size() < layout_.drop_cap->lines) {
        left = layout_.drop_cap->indent + std::max(k_.indent_left, k_.first_start);
    }
    return left;
}

LineBuilder::Placement LineBuilder::next_placement() {
    Placement p;
    p.normal_left = normal_left();
    if (!pending_spans_.empty()) {
        const Span span = pending_spans_.front();
        pending_spans_.erase(pending_spans_.begin());
        p.left = span.x0;
        p.right = span.x1;
        p.narrowed = true;
        p.beside = true;
        return p;
    }
    const float right = std::max(p.normal_left + 1.0f, k_.right_limit);
    if (exclusions_.empty()) {
        p.left = p.normal_left;
        p.right = right;
    } else {
        LineBand band = line_band(exclusions_, y_, k_.est_line_height, p.normal_left, right);
        y_ = band.y;
        p.left = band.spans.front().x0;
        p.right = std::max(p.left + 1.0f, band.spans.front().x1);
        p.narrowed = band.narrowed;
        pending_spans_.assign(band.spans.begin() + 1, band.spans.end());
    }
    band_start_ = layout_.lines.size();
    return p;
}

// Places the label at x and returns where the first line's text begins.
float LineBuilder::place_label(float x) {
    Label& label = *layout_.label;
    const doc::LevelAlign align = level_ ? level_->align : doc::LevelAlign::Left;
    float content = x;
    switch (align) {
    case doc::LevelAlign::Center:
        label.x = x - label.width / 2.0f;
        content = label.x + label.width;
        break;
    case doc::LevelAlign::Right:
        label.x = x - label.width;
        content = x;
        break;
    default:
        label.x = x;
        content = x + label.width;
        break;
    }
    const doc::LevelSuffix suffix = level_ ? level_->suffix : doc::LevelSuffix::Tab;
    if (suffix == doc::LevelSuffix::Space) {
        const bool has_style = label.style < layout_.styles.size();
        content += has_style ? 0.25f * layout_.styles[label.style].size : 3.0f;
    } else if (suffix == doc::LevelSuffix::Tab) {
        const float end = content;
        const doc::TabStop* best = nullptr;
        for (const doc::TabStop& stop : rp_.tabs) {
            if (stop.pos > end + kFitTolerance && (!best || stop.pos < best->pos)) {
                best = &stop;
            }
        }
        float pos = 0.0f;
        if (k_.hanging && end + kFitTolerance < k_.indent_left && (!best || k_.indent_left < best->pos)) {
            pos = k_.indent_left;
        } else if (best) {
            pos = best->pos;
        } else {
            pos = default_tab_after(end, k_.default_tab);
        }
        if (level_ && level_->tab && std::isfinite(*level_->tab) && *level_->tab > end + kFitTolerance) {
            pos = std::min(pos, *level_->tab);
        }
        content = pos;
    }
    return content;
}

// Gives a pending tab the width that aligns the text after it; shifts the
// later xs entries and x by the change.
void LineBuilder::settle(const std::optional<PendingTab>& pend, std::vector<float>& xs, float& x,
                         std::size_t line_end) const {
    if (!pend || pend->xs_index >= xs.size()) {
        return;
    }
    Cluster& tab = layout_.clusters[pend->cluster];
    const float start = xs[pend->xs_index];
    float text_w = x - start - tab.adv;
    if (pend->align == doc::TabAlign::Decimal) {
        text_w = 0.0f;
        for (std::size_t i = pend->cluster + 1; i < line_end; ++i) {
            if (layout_.clusters[i].dot) {
                break;
            }
            text_w += layout_.clusters[i].adv;
        }
    }
    const float gap = pend->target - start;
    const float width = std::max(
        pend->align == doc::TabAlign::Center ? gap - text_w / 2.0f : gap - text_w, 0.0f);
    const float change = width - tab.adv;
    if (!(std::fabs(change) > 0.001f)) {
        return;
    }
    tab.adv = width;
    for (std::size_t j = pend->xs_index + 1; j < xs.size(); ++j) {
        xs[j] += change;
    }
    x += change;
}

// Width of the word at the line start: its clusters up to the first word
// break, spaces left out.
float LineBuilder::word_width(std::size_t from) const {
    float w = 0.0f;
    for (std::size_t i = from; i < layout_.clusters.size(); ++i) {
        const Cluster& c = layout_.clusters[i];
        if (c.kind != ClusterKind::Space) {
            w += c.adv;
        }
        if (c.break_after && !in_hyph_after(i)) {
            break;
        }
    }
    return w;
}

LineBuilder::Filled LineBuilder::fill(const Placement& at, bool first_line) {
    auto& clusters = layout_.clusters;
    const std::size_t n = clusters.size();
    const float right = at.right;
    Filled out;
    Line& line = out.line;
    line.c0 = next_;

    float x = at.left;
    if (first_line && layout_.label) {
        x = place_label(at.left);
    }
    std::vector<float> xs;
    float space_w = 0.0f;
    bool tab_met = false;
    bool only_empty = true;   // every cluster so far is a marker or an empty object
    bool any_visible = false; // some cluster other than a marker
    bool after_display = false;
    std::optional<BreakOpp> last_opp;
    std::optional<BreakOpp> last_word;
    std::optional<PendingTab> pend;
    std::optional<std::size_t> last_tab;

    std::size_t i = next_;
    std::size_t c1 = n;
    LineEnd end = LineEnd::Para;
    std::optional<BreakOpp> chosen;  // the break the line ended at, when it wrapped there

    for (; i < n; ++i) {
        Cluster& c = clusters[i];
        const float tolerance = (k_.compress && !tab_met) ? 0.2f * space_w : 0.0f;
        if (after_display && c.kind != ClusterKind::Marker) {
            c1 = i;
            end = LineEnd::Wrap;
            break;
        }
        if (is_forced_break(c.kind)) {
            settle(pend, xs, x, i);
            xs.push_back(x);
            x += c.adv;
            c1 = i + 1;
            end = end_for(c.kind);
            break;
        }
        if (c.kind == ClusterKind::Tab) {
            settle(pend, xs, x, i);
            pend.reset();
            TabTarget target;
            const auto ptab = ptabs_.find(i);
            if (ptab != ptabs_.end()) {
                const PositionalTabStop& p = ptab->second;
                const float base = p.relative_to ? k_.indent_left : 0.0f;
                const float edge = p.relative_to ? k_.width - k_.indent_right : k_.width;
                target.pos = p.align == 0 ? base : p.align == 1 ? (base + edge) / 2.0f : edge;
                target.align = p.align == 0   ? doc::TabAlign::Left
                               : p.align == 1 ? doc::TabAlign::Center
                                              : doc::TabAlign::Right;
                target.leader = p.leader <= static_cast<std::uint8_t>(doc::TabLeader::MiddleDot)
                                    ? static_cast<doc::TabLeader>(p.leader)
                                    : doc::TabLeader::None;
                if (x - kFitTolerance > target.pos && any_visible) {
                    c1 = i;
                    end = LineEnd::Wrap;
                    break;
                }
            } else {
                target = tab_target(rp_, k_, x);
            }
            xs.push_back(x);
            const bool left_kind = target.align == doc::TabAlign::Left ||
                                   target.align == doc::TabAlign::Bar ||
                                   target.align == doc::TabAlign::Clear;
            if (ptab == ptabs_.end() && target.pos > right + kFitTolerance &&
                target.align == doc::TabAlign::Left && i != line.c0) {
                c.adv = 0.0f;
                x = std::max(x, right);
            } else if (left_kind) {
                c.adv = std::max(target.pos - x, 0.0f);
                x += c.adv;
            } else {
                c.adv = 0.0f;
                pend = PendingTab{i, xs.size() - 1, target.align, target.pos};
            }
            if (target.leader != doc::TabLeader::None) {
                line.leaders.push_back({i, target.leader});
            }
            tab_met = true;
            last_tab = xs.size() - 1;
            only_empty = false;
            any_visible = true;
            last_opp = last_word = BreakOpp{i, false};
            continue;
        }
        const bool display = displays_.contains(i);
        if (display && any_visible) {
            c1 = i;
            end = LineEnd::Wrap;
            break;
        }

        bool fits = c.kind == ClusterKind::Space || c.kind == ClusterKind::Marker || only_empty;
        if (!fits && pend) {
            const float tab_w = clusters[pend->cluster].adv;
            if (pend->align == doc::TabAlign::Center) {
                fits = tab_w >= c.adv / 2.0f && x + c.adv / 2.0f <= right + kFitTolerance;
            } else {
                fits = tab_w >= c.adv;
            }
        }
        if (!fits) {
            fits = right + tolerance + kFitTolerance >= x + c.adv - auto_space_of(i);
        }
        if (!fits) {
            if (last_opp) {
                BreakOpp pick = *last_opp;
                if (pick.hyphen && last_word) {
                    const std::size_t w = last_word->cluster;
                    const float x_at_word = xs[w - line.c0] + clusters[w].adv;
                    if (k_.hyph_zone >= right - x_at_word) {
                        pick = *last_word;
                    }
                }
                c1 = pick.cluster + 1;
                xs.resize(c1 - line.c0);
                x = xs.back() + clusters[pick.cluster].adv;
                chosen = pick;
            } else if (at.narrowed && retries_ < kMaxFloatMoves &&
                       word_width(line.c0) <= (k_.right_limit - at.normal_left) + kFitTolerance) {
                out.retry = true;
                return out;
            } else {
                std::size_t b = i;
                while (b > line.c0 + 1 && glyphless(b)) {
                    --b;
                }
                if (glyphless(b)) {
                    // The ligature begins the line: keep all of it here.
                    b = i;
                    while (b < n && glyphless(b)) {
                        xs.push_back(x);
                        x += clusters[b].adv;
                        ++b;
                    }
                } else if (b < i) {
                    x = xs[b - line.c0];
                    xs.resize(b - line.c0);
                }
                c1 = b;
            }
            end = LineEnd::Wrap;
            break;
        }

        xs.push_back(x);
        x += c.adv;
        if (c.kind == ClusterKind::Space) {
            space_w += c.adv;
        }
        settle(pend, xs, x, i + 1);
        if (c.kind != ClusterKind::Marker) {
            any_visible = true;
            if (!(c.kind == ClusterKind::Object && c.adv == 0.0f && c.obj_h == 0.0f)) {
                only_empty = false;
            }
        }
        if (display) {
            after_display = true;
        }
        if (c.break_after) {
            bool hyphen = false;
            if (in_hyph_after(i)) {
                const bool allowed_here = k_.hyphen_limit == 0 || hyphen_run_ < k_.hyphen_limit;
                const bool splits = i + 1 < n && glyphless(i + 1);
                if (allowed_here && !splits) {
                    const float hw = hyphen_glyph(layout_.styles, c.style, hyphen_cache_).width;
                    hyphen = x + hw <= right + tolerance + kFitTolerance;
                }
            }
            last_opp = BreakOpp{i, hyphen};
            if (!hyphen) {
                last_word = last_opp;
            }
        }
    }
    if (i >= n && end == LineEnd::Para) {
        c1 = n;
    }
    // The pending tab follows the line's final text.
    if (pend && pend->cluster < c1) {
        settle(pend, xs, x, c1);
    }
    line.c1 = std::max<std::uint64_t>(c1, line.c0);
    line.end = end;
    line.xs = std::move(xs);
    line.xs.push_back(x);
    if (chosen && chosen->hyphen && end == LineEnd::Wrap) {
        line.hyphen = hyphen_glyph(layout_.styles, clusters[chosen->cluster].style, hyphen_cache_);
        line.xs.back() += line.hyphen->width;
    }
    if (last_tab && *last_tab >= line.c1 - line.c0) {
        last_tab.reset();
        for (std::size_t j = line.c1 - line.c0; j-- > 0;) {
            if (clusters[line.c0 + j].kind == ClusterKind::Tab) {
                last_tab = j;
                break;
            }
        }
    }
    std::erase_if(line.leaders, [&](const LineLeader& l) { return l.cluster >= line.c1; });
    out.last_tab = last_tab;
    return out;
}

void LineBuilder::close_band() {
    auto& lines = layout_.lines;
    if (band_start_ >= lines.size()) {
        return;
    }
    float tallest = lines[band_start_].height;
    for (std::size_t j = band_start_ + 1; j < lines.size(); ++j) {
        tallest = std::max(tallest, lines[j].height);
    }
    for (std::size_t j = band_start_; j < lines.size(); ++j) {
        lines[j].baseline += tallest - lines[j].height;
        lines[j].height = tallest;
    }
    if (std::isfinite(tallest)) {
        y_ += tallest;
    }
    band_start_ = lines.size();
}

void LineBuilder::run() {
    auto& lines = layout_.lines;
    lines.clear();
    const std::size_t n = layout_.clusters.size();
    do {
        const bool first_line = lines.empty();
        Filled filled;
        Placement at;
        retries_ = 0;
        for (;;) {
            at = next_placement();
            filled = fill(at, first_line);
            if (!filled.retry) {
                break;
            }
            ++retries_;
            if (!pending_spans_.empty()) {
                continue;
            }
            if (band_start_ < lines.size()) {
                close_band();
            } else {
                const float right = std::max(at.normal_left + 1.0f, k_.right_limit);
                y_ = lowest_free_y(exclusions_, y_, k_.est_line_height, at.normal_left, right);
            }
        }
        Line& line = filled.line;
        line.left = at.left;
        line.right = at.right;
        line.beside = at.beside;
        line.rtl = rp_.bidi;
        if (line.c1 > line.c0) {
            line.start = layout_.clusters[line.c0].start;
            line.stop = layout_.clusters[line.c1 - 1].end;
        } else {
            line.start = line.stop = line.c0 < n ? layout_.clusters[line.c0].start : layout_.text_len;
        }
        const LineMetrics m = line_metrics(layout_, k_, line.c0, line.c1, first_line);
        float* label_x = first_line && layout_.label ? &layout_.label->x : nullptr;
        align_line(layout_, k_, line, filled.last_tab, label_x);
        order_line_visually(layout_, k_, line);
        line.top = y_;
        line.height = m.height;
        line.baseline = y_ + m.baseline;
        line.text_asc = m.text_asc;
        line.text_desc = m.text_desc;
        hyphen_run_ = line.hyphen ? hyphen_run_ + 1 : 0;
        const bool forced = line.end == LineEnd::LineBreak || line.end == LineEnd::PageBreak ||
                            line.end == LineEnd::ColumnBreak;
        next_ = line.c1;
        lines.push_back(std::move(line));
        if (pending_spans_.empty() || forced || next_ >= n) {
            pending_spans_.clear();
            close_band();
        }
    } while (next_ < n && lines.size() <= kMaxLinesPerParagraph);
    close_band();
    finish_paragraph(layout_, k_, y_);
}

}  // namespace

LineHyphen hyphen_glyph(const std::vector<StyleRun>& styles, std::uint32_t style,
                        std::vector<LineHyphen>& cache) {
    for (const LineHyphen& h : cache) {
        if (h.style == style) {
            return h;
        }
    }
    LineHyphen out{style, 0, 0.0f};
    if (style < styles.size() && styles[style].face != nullptr &&
        styles[style].face->shaper_face() != nullptr) {
        const StyleRun& run = styles[style];
        const fonts::FontFace& face = *run.face;
        hb_font_t* font = hb_font_create(face.shaper_face());
        const double upem = std::max(face.units_per_em(), 1.0);
        hb_font_set_scale(font, static_cast<int>(upem), static_cast<int>(upem));
        hb_buffer_t* buf = hb_buffer_create();
        hb_buffer_add_utf8(buf, "-", 1, 0, 1);
        hb_buffer_set_direction(buf, HB_DIRECTION_LTR);
        hb_buffer_guess_segment_properties(buf);
        hb_shape(font, buf, nullptr, 0);
        unsigned int count = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &count);
        const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &count);
        if (count > 0) {
            const float scale = run.rc ? run.rc->scale : 100.0f;
            out.gid = info[0].codepoint;
            out.width = static_cast<float>(pos[0].x_advance * static_cast<double>(run.size) / upem) *
                        scale / 100.0f;
        }
        hb_buffer_destroy(buf);
        hb_font_destroy(font);
    }
    cache.push_back(out);
    return out;
}

void build_lines(ParaLayout& layout, const ParaContext& ctx, std::uint32_t mark_style,
                 const doc::Level* level) {
    LineBuilder builder(layout, ctx, mark_style, level);
    builder.run();
}

}  // namespace quiltavel::layout
