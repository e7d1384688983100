#include "layout/drawing/run_marks.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "layout/drawing/glyph_runs.hpp"

namespace quiltavel::layout {

namespace {

constexpr std::uint8_t kLineSolid = 0;
constexpr std::uint8_t kLineDotted = 1;
constexpr std::uint8_t kLineDashed = 2;
constexpr std::uint8_t kLineDouble = 3;
constexpr std::uint8_t kLineWavy = 4;

bool is_move(std::span<const doc::Revision> revisions, std::uint32_t index) {
    return index < revisions.size() && revisions[index].move_name.has_value();
}

// The colour of a shown insertion or deletion.
doc::Rgb tracked_color(std::span<const doc::Revision> revisions, std::uint32_t index, bool move, bool mark_none,
                       const std::optional<doc::Rgb>& side_color, const std::optional<doc::Rgb>& plain_side_color,
                       const doc::ResolvedChar& rc) {
    if (index >= revisions.size()) {
        return plain_side_color.value_or(kAuthorPalette[0]);
    }
    if (move && mark_none) {
        if (rc.color) {
            return *rc.color;
        }
        // The story colour plays no part here: only the contrast colour.
        return run_color(rc, std::nullopt);
    }
    return side_color.value_or(author_color(revisions, index));
}

std::uint8_t underline_line_style(doc::Underline kind) {
    switch (kind) {
        case doc::Underline::Double:
            return kLineDouble;
        case doc::Underline::Dotted:
            return kLineDotted;
        case doc::Underline::Dash:
        case doc::Underline::DotDash:
        case doc::Underline::DotDotDash:
            return kLineDashed;
        case doc::Underline::Wave:
        case doc::Underline::DoubleWave:
            return kLineWavy;
        case doc::Underline::None:
        case doc::Underline::Single:
        case doc::Underline::Words:
        case doc::Underline::Thick:
            return kLineSolid;
    }
    return kLineSolid;
}

DrawItem::Line horizontal_line(float x0, float x1, float y, float width, std::uint8_t style, doc::Rgb color,
                               const std::optional<doc::Rgb>& background, float opacity) {
    return DrawItem::Line{background, x0, y, x1, y, width, opacity, style, color};
}

}  // namespace

std::uint32_t author_index(std::span<const doc::Revision> revisions, std::string_view name) {
    std::vector<std::string_view> seen;
    for (const doc::Revision& revision : revisions) {
        const std::string_view author = revision.author;
        if (std::find(seen.begin(), seen.end(), author) != seen.end()) {
            continue;
        }
        if (author == name) {
            return static_cast<std::uint32_t>(seen.size());
        }
        seen.push_back(author);
    }
    return 0;
}

doc::Rgb author_color(std::span<const doc::Revision> revisions, std::uint32_t index) {
    if (index >= revisions.size()) {
        return kAuthorPalette[0];
    }
    return kAuthorPalette[author_index(revisions, revisions[index].author) % 6];
}

RunShow decide_run(std::span<const doc::Revision> revisions, const StyleRun& style, const DrawOptions& options,
                   doc::Rgb plain_color) {
    const doc::ResolvedChar& rc = *style.rc;
    const MarkupOptions& markup = options.markup;
    const bool shown = options.show_markup != 0 && markup.insertions_deletions;
    RunShow show;
    show.color = plain_color;
    show.synth_bold = style.synth_bold;
    show.synth_italic = style.synth_italic;
    show.underline = rc.underline;

    if (rc.del) {
        const std::uint32_t index = *rc.del;
        const bool move = is_move(revisions, index);
        const DeleteMark mark = move ? markup.move_from_mark : markup.delete_mark;
        if (!shown || mark == DeleteMark::Hidden) {
            show.draw = false;
            return show;
        }
        show.tracked = true;
        show.color = tracked_color(revisions, index, move, mark == DeleteMark::None,
                                   move ? markup.move_from_color : markup.delete_color, markup.delete_color, rc);
        show.synth_bold = show.synth_bold || mark == DeleteMark::Bold;
        show.synth_italic = show.synth_italic || mark == DeleteMark::Italic;
        if (mark == DeleteMark::Underline) {
            show.underline = doc::Underline::Single;
        } else if (mark == DeleteMark::DoubleUnderline) {
            show.underline = doc::Underline::Double;
        }
        if (rc.double_strike || mark == DeleteMark::DoubleStrikethrough) {
            show.strike = Strike::Double;
        } else if (rc.strike || mark == DeleteMark::Strikethrough) {
            show.strike = Strike::Single;
        }
        if (mark == DeleteMark::Caret) {
            show.marker = DeletionMarker::Caret;
        } else if (mark == DeleteMark::Hash) {
            show.marker = DeletionMarker::Hash;
        }
        return show;
    }
    if (rc.ins && shown) {
        const std::uint32_t index = *rc.ins;
        const bool move = is_move(revisions, index);
        const InsertMark mark = move ? markup.move_to_mark : markup.insert_mark;
        show.tracked = true;
        show.color = tracked_color(revisions, index, move, mark == InsertMark::None,
                                   move ? markup.move_to_color : markup.insert_color, markup.insert_color, rc);
        show.synth_bold = show.synth_bold || mark == InsertMark::Bold;
        show.synth_italic = show.synth_italic || mark == InsertMark::Italic;
        if (mark == InsertMark::Underline) {
            show.underline = doc::Underline::Single;
        } else if (mark == InsertMark::DoubleUnderline) {
            show.underline = doc::Underline::Double;
        }
        if (rc.double_strike) {
            show.strike = Strike::Double;
        } else if (rc.strike || mark == InsertMark::Strikethrough) {
            show.strike = Strike::Single;
        }
        return show;
    }
    if (rc.double_strike) {
        show.strike = Strike::Double;
    } else if (rc.strike) {
        show.strike = Strike::Single;
    }
    return show;
}

void paint_deletion_caret(const LinePaint& lp, std::uint64_t first, const StyleRun& style, const RunShow& show,
                          DrawList& out) {
    const Line& line = lp.para.lines[lp.line];
    if (first < line.c0) {
        return;
    }
    const std::uint64_t i = first - line.c0;
    const bool has_x = line.vis.empty() ? i < line.xs.size() : i < line.vis.size();
    if (!has_x) {
        return;
    }
    const float size = style.size;
    const float xc = lp.x + cluster_left(line, first);
    const float h = 0.3f * size;
    const float half = 0.6f * h;
    const float width = std::max(size / 18.0f, 0.6f);
    const float yb = lp.baseline + 1.0f;
    const std::optional<doc::Rgb> background = run_background(*style.rc);
    out.emplace_back(DrawItem::Line{background, xc - half, yb, xc, yb - h, width, lp.opacity, kLineSolid, show.color});
    out.emplace_back(DrawItem::Line{background, xc, yb - h, xc + half, yb, width, lp.opacity, kLineSolid, show.color});
}

void paint_run_decorations(const LinePaint& lp, std::uint64_t first, std::uint64_t last, const StyleRun& style,
                           const RunShow& show, DrawList& out) {
    if (show.underline == doc::Underline::None && show.strike == Strike::None) {
        return;
    }
    const ParaLayout& para = lp.para;
    const Line& line = para.lines[lp.line];
    if (first > last || last >= para.clusters.size()) {
        return;
    }
    // The line's closing space (or break, or marker) is never decorated.
    if (line.c1 > 0 && last == line.c1 - 1) {
        const ClusterKind kind = para.clusters[last].kind;
        if (kind == ClusterKind::Space || kind == ClusterKind::LineBreak || kind == ClusterKind::Marker) {
            if (last == first) {
                return;
            }
            --last;
        }
    }
    const std::uint64_t from = para.clusters[first].start;
    const std::uint64_t to = para.clusters[last].end;
    const float size = style.size;
    const float t = std::max(size / 18.0f, 0.5f);
    const float underline_y = lp.baseline - style.shift + 0.12f * size;
    const float strike_y = lp.baseline - style.shift - 0.28f * size;
    const doc::Rgb underline_color = style.rc->underline_color.value_or(show.color);
    const std::optional<doc::Rgb> background = run_background(*style.rc);

    for (const XSpan& span : para.selection_spans(lp.line, from, to)) {
        const float x0 = lp.x + span.left;
        const float x1 = lp.x + span.right;
        if (!(x1 > x0)) {
            continue;
        }
        if (show.underline == doc::Underline::Words) {
            for (std::uint64_t k = first; k <= last; ++k) {
                if (para.clusters[k].kind != ClusterKind::Text) {
                    continue;
                }
                const std::optional<float> right = cluster_right(line, k);
                if (!right) {
                    continue;
                }
                const float a = lp.x + cluster_left(line, k);
                const float b = lp.x + *right;
                if (a >= x0 - 0.01f && b <= x1 + 0.01f && b > a) {
                    out.emplace_back(horizontal_line(a, b, underline_y, t, kLineSolid, underline_color, background,
                                                     lp.opacity));
                }
            }
        } else if (show.underline != doc::Underline::None) {
            const float width = show.underline == doc::Underline::Thick ? 2.0f * t : t;
            out.emplace_back(horizontal_line(x0, x1, underline_y, width, underline_line_style(show.underline),
                                             underline_color, background, lp.opacity));
        }
        if (show.strike != Strike::None) {
            out.emplace_back(horizontal_line(x0, x1, strike_y, t,
                                             show.strike == Strike::Double ? kLineDouble : kLineSolid, show.color,
                                             background, lp.opacity));
        }
    }
}

void paint_squiggles(const LinePaint& lp, DrawList& out) {
    const ParaLayout& para = lp.para;
    const Line& line = para.lines[lp.line];
    // The checker behind the paragraph's issues reports grammar.
    constexpr doc::Rgb kGrammarColor{43, 87, 192};
    for (const GrammarIssue& issue : para.issues) {
        if (!(issue.end > line.start && issue.start < line.stop)) {
            continue;
        }
        const std::uint64_t a = std::max(issue.start, line.start);
        const std::uint64_t b = std::min(issue.end, line.stop);
        for (const XSpan& span : para.selection_spans(lp.line, a, b)) {
            if (span.right - span.left < 1.0f) {
                continue;
            }
            const float y = lp.baseline + 2.5f;
            out.emplace_back(DrawItem::Line{std::nullopt, lp.x + span.left, y, lp.x + span.right, y, 0.8f,
                                            lp.opacity, kLineDouble, kGrammarColor});
        }
    }
}

}  // namespace quiltavel::layout
