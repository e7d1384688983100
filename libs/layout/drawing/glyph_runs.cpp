#include "layout/drawing/glyph_runs.hpp"

#include <algorithm>
#include <cmath>

#include "base/utf8.hpp"
#include "doc/document.hpp"
#include "doc/symbol_fonts.hpp"
#include "doc/text_helpers.hpp"
#include "fonts/font_db.hpp"
#include "fonts/font_face.hpp"
#include "layout/drawing/run_marks.hpp"
#include "layout/shaping.hpp"

namespace quiltavel::layout {

namespace {

using ByteRanges = std::vector<std::pair<std::uint64_t, std::uint64_t>>;

const ShownText* shown_for(const ParaLayout& para, std::uint64_t cluster) {
    const auto it = std::lower_bound(para.shown.begin(), para.shown.end(), cluster,
                                     [](const ShownText& s, std::uint64_t c) { return s.cluster < c; });
    return it != para.shown.end() && it->cluster == cluster ? &*it : nullptr;
}

// An override's characters in capitals: only replacements of the same UTF-8
// length are taken, so the override's byte ranges stay valid.
std::string caps_override(const doc::ResolvedChar& rc, std::string_view text) {
    if (!rc.caps && !rc.small_caps) {
        return std::string(text);
    }
    std::string out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t at = pos;
        const char32_t ch = base::decode_utf8(text, pos);
        const char32_t up = caps_char(rc, ch);
        std::string original(text.substr(at, pos - at));
        std::string replaced;
        base::append_utf8(replaced, up);
        out += replaced.size() == original.size() ? replaced : original;
    }
    return out;
}

// The text a cluster of the paragraph shows.
std::string cluster_text(const LinePaint& lp, const Cluster& cluster, const doc::ResolvedChar& rc, const ShownText* shown) {
    if (shown != nullptr) {
        return caps_override(rc, shown->text);
    }
    if (lp.paragraph == nullptr) {
        return {};
    }
    const std::string_view text = lp.paragraph->text;
    if (cluster.start > cluster.end || cluster.end > text.size() || !base::is_char_boundary(text, cluster.start) ||
        !base::is_char_boundary(text, cluster.end)) {
        return {};
    }
    const std::string_view piece = text.substr(cluster.start, cluster.end - cluster.start);
    if (doc::is_symbol_font(rc.font)) {
        return doc::decode_symbol_font_text(piece, rc.font);
    }
    if (rc.caps || rc.small_caps) {
        std::string out;
        std::size_t pos = 0;
        while (pos < piece.size()) {
            push_caps_char(rc, base::decode_utf8(piece, pos), out);
        }
        return out;
    }
    return std::string(piece);
}

bool has_upright_char(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (is_upright_east_asian(base::decode_utf8(text, pos))) {
            return true;
        }
    }
    return false;
}

// The effects implied by the outline, shadow, emboss and engrave flags, with
// the run's own effects laid over them.
std::optional<doc::TextEffects> run_text_effects(const doc::ResolvedChar& rc, doc::Rgb color) {
    std::optional<doc::TextEffects> implied;
    if (rc.outline) {
        implied = doc::TextEffects{};
        implied->fill = doc::TextFill{doc::TextFill::None{}};
        implied->outline = doc::TextOutline{color, 0.5f, 0.0f};
    }
    if (rc.shadow || rc.emboss || rc.engrave) {
        if (!implied) {
            implied = doc::TextEffects{};
        }
        doc::Shadow shadow;
        shadow.color = doc::Rgb{0x80, 0x80, 0x80};
        shadow.distance = std::min(std::max(rc.size / 20.0f, 0.5f), 6.0f);
        shadow.angle = rc.engrave ? 225.0f : 45.0f;
        shadow.rot_with_shape = false;
        implied->shadow = shadow;
    }
    if (implied) {
        if (rc.text_effects) {
            implied->overlay(*rc.text_effects);
        }
        return implied;
    }
    return rc.text_effects;
}

// Synthetic bold draws an outline around effect text.
void embolden(doc::TextEffects& effects, float size, doc::Rgb run) {
    const float width = std::isfinite(size) ? std::clamp(0.03f * size, 0.0f, 20.0f) : 0.0f;
    if (effects.outline) {
        effects.outline->width += width;
        return;
    }
    doc::Rgb color = run;
    if (effects.fill) {
        if (const auto* solid = std::get_if<doc::TextFill::Solid>(&effects.fill->value)) {
            color = solid->color;
        }
    }
    effects.outline = doc::TextOutline{color, width, 0.0f};
}

// One run of clusters of the same style, being built.
struct RunBuild {
    std::uint32_t style = 0;
    std::uint64_t first = 0;  // first and last cluster of the run
    std::uint64_t last = 0;
    std::vector<PlacedGlyph> glyphs;
    std::string text;
    ByteRanges ranges;
};

void add_cluster(const LinePaint& lp, const Line& line, std::uint64_t k, const StyleRun& style, RunBuild& run) {
    const Cluster& cluster = lp.para.clusters[k];
    const ShownText* shown = shown_for(lp.para, k);
    const std::string text = cluster_text(lp, cluster, *style.rc, shown);
    const std::uint64_t cs = run.text.size();
    run.text += text;
    const std::uint64_t ce = run.text.size();

    const bool valid = cluster.g0 <= cluster.g1 && cluster.g1 <= lp.para.glyphs.size();
    const std::size_t count = valid ? cluster.g1 - cluster.g0 : 0;
    if (count == 0) {
        // The text of a cluster without glyphs belongs to the glyph before it.
        if (!run.ranges.empty()) {
            const std::uint64_t start = run.ranges.back().first;
            for (auto it = run.ranges.rbegin(); it != run.ranges.rend() && it->first == start; ++it) {
                it->second = ce;
            }
        }
        return;
    }
    const float cx = lp.x + cluster_left(line, k);
    for (std::size_t g = cluster.g0; g < cluster.g1; ++g) {
        const Glyph& glyph = lp.para.glyphs[g];
        run.glyphs.push_back(PlacedGlyph{glyph.gid, cx + glyph.dx, lp.baseline - style.shift - glyph.dy});
    }
    const ByteRanges* override_ranges = shown != nullptr ? &shown->ranges : nullptr;
    for (const auto& [a, b] : cluster_glyph_ranges(text, count, override_ranges)) {
        run.ranges.emplace_back(cs + a, cs + b);
    }
}

void finish_run(const LinePaint& lp, RunBuild& run, DrawList& out) {
    const StyleRun& style = lp.para.styles[run.style];
    const doc::ResolvedChar& rc = *style.rc;
    const RunShow show = decide_run(lp.document.revisions, style, lp.options, run_color(rc, lp.story_color));
    if (show.marker == DeletionMarker::Caret) {
        paint_deletion_caret(lp, run.first, style, show, out);
        return;
    }
    if (!show.draw) {
        return;
    }
    if (show.marker == DeletionMarker::Hash && style.face != nullptr) {
        const std::uint32_t hash = style.face->cmap_glyph(U'#').value_or(0);
        for (PlacedGlyph& g : run.glyphs) {
            g.gid = hash;
        }
    }
    const doc::Rgb color = show.color;
    float opacity = lp.opacity;
    const bool effects_allowed = show.marker != DeletionMarker::Hash && !(show.tracked && rc.text_effects);
    if (!run.glyphs.empty() && effects_allowed && style.face != nullptr &&
        !(lp.vertical && has_upright_char(run.text))) {
        if (auto effects = run_text_effects(rc, color); effects && !style.face->has_color_glyphs()) {
            if (show.synth_bold) {
                embolden(*effects, style.size, color);
            }
            out.emplace_back(DrawItem::EffectPath{glyph_run_outline(*style.face, style.size, show.synth_italic,
                                                                    run.glyphs),
                                                  std::move(*effects), run_background(rc), lp.opacity, color});
            opacity = 0.0f;
        }
    }
    if (!run.glyphs.empty()) {
        DrawItem::Glyphs glyphs;
        glyphs.glyphs = std::move(run.glyphs);
        glyphs.text = std::move(run.text);
        glyphs.glyph_text = std::move(run.ranges);
        glyphs.link = rc.link;
        glyphs.face = style.face;
        glyphs.background = run_background(rc);
        glyphs.size = style.size;
        glyphs.opacity = opacity;
        glyphs.synth_bold = show.synth_bold ? 1 : 0;
        glyphs.synth_italic = show.synth_italic ? 1 : 0;
        glyphs.color = color;
        out.emplace_back(std::move(glyphs));
    }
    paint_run_decorations(lp, run.first, run.last, style, show, out);
}

}  // namespace

// The glyph cache holds outlines y up, as in the font: they are flipped onto
// the page, which has y down.
std::vector<fonts::PathElement> glyph_run_outline(const fonts::FontFace& face, float size, bool italic,
                                                  const std::vector<PlacedGlyph>& glyphs) {
    const double k = static_cast<double>(size) / std::max(face.units_per_em(), 1.0);
    const double s = italic ? 0.21 : 0.0;
    std::vector<fonts::PathElement> path;
    for (const PlacedGlyph& g : glyphs) {
        if (!std::isfinite(g.x) || !std::isfinite(g.y)) {
            continue;
        }
        const auto outline = fonts::font_db().glyph_cache_get(face, g.gid);
        if (!outline) {
            continue;
        }
        auto map = [&](fonts::PathPoint p) {
            return fonts::PathPoint{g.x + k * (p.x + s * p.y), g.y - k * p.y};
        };
        for (const fonts::PathElement& e : outline->elements) {
            if (const auto* m = std::get_if<fonts::MoveTo>(&e)) {
                path.emplace_back(fonts::MoveTo{map(m->p)});
            } else if (const auto* l = std::get_if<fonts::LineTo>(&e)) {
                path.emplace_back(fonts::LineTo{map(l->p)});
            } else if (const auto* q = std::get_if<fonts::QuadTo>(&e)) {
                path.emplace_back(fonts::QuadTo{map(q->c), map(q->p)});
            } else if (const auto* c = std::get_if<fonts::CurveTo>(&e)) {
                path.emplace_back(fonts::CurveTo{map(c->c1), map(c->c2), map(c->p)});
            } else {
                path.emplace_back(fonts::Close{});
            }
        }
    }
    return path;
}

doc::Rgb run_color(const doc::ResolvedChar& rc, const std::optional<doc::Rgb>& story_color) {
    if (rc.color) {
        return *rc.color;
    }
    if (story_color) {
        return *story_color;
    }
    // The automatic colour contrasts with the shading first, the highlight second.
    const std::optional<doc::Rgb> behind = rc.shading ? rc.shading : rc.highlight;
    if (!behind) {
        return doc::Rgb{0, 0, 0};
    }
    const double luminance = 0.299 * behind->r + 0.587 * behind->g + 0.114 * behind->b;
    return luminance < 100.0 ? doc::Rgb{0xFF, 0xFF, 0xFF} : doc::Rgb{0, 0, 0};
}

std::optional<doc::Rgb> run_background(const doc::ResolvedChar& rc) {
    return rc.highlight ? rc.highlight : rc.shading;
}

bool is_upright_east_asian(char32_t c) {
    struct Range {
        char32_t lo;
        char32_t hi;
    };
    static constexpr Range kRanges[] = {
        {0x1100, 0x11FF}, {0x2E80, 0x2FFF}, {0x3001, 0x3007}, {0x3012, 0x3013}, {0x3020, 0x302F},
        {0x3031, 0x303F}, {0x3040, 0x30FB}, {0x30FD, 0x30FF}, {0x3100, 0x31EF}, {0x31F0, 0x4DBF},
        {0x4E00, 0x9FFF}, {0xA960, 0xA97F}, {0xAC00, 0xD7FF}, {0xF900, 0xFAFF}, {0xFE30, 0xFE4F},
        {0xFF01, 0xFF07}, {0xFF0A, 0xFF0C}, {0xFF0E, 0xFF3A}, {0xFF3C, 0xFF3C}, {0xFF3E, 0xFF5A},
        {0xFFE0, 0xFFE6}, {0x20000, 0x3FFFF},
    };
    for (const Range& r : kRanges) {
        if (c >= r.lo && c <= r.hi) {
            return true;
        }
    }
    return false;
}

ByteRanges cluster_glyph_ranges(std::string_view text, std::size_t glyph_count, const ByteRanges* override_ranges) {
    const std::uint64_t end = text.size();
    ByteRanges out;
    if (override_ranges == nullptr || glyph_count <= 1) {
        out.assign(glyph_count, {0, end});
        return out;
    }
    if (override_ranges->size() == glyph_count) {
        for (const auto& [a, b] : *override_ranges) {
            const std::uint64_t start = std::min(a, end);
            out.emplace_back(start, std::max(std::min(b, end), start));
        }
        return out;
    }
    std::vector<std::uint64_t> starts;
    for (std::size_t pos = 0; pos < text.size();) {
        starts.push_back(pos);
        base::decode_utf8(text, pos);
    }
    for (std::size_t j = 0; j < glyph_count; ++j) {
        std::uint64_t start = 0;
        if (!starts.empty()) {
            start = j < starts.size() ? starts[j] : starts.back();
        }
        std::uint64_t stop = end;
        if (j + 1 < glyph_count && j + 1 < starts.size()) {
            stop = starts[j + 1];
        }
        out.emplace_back(start, std::max(stop, start));
    }
    return out;
}

void paint_glyph_runs(const LinePaint& lp, DrawList& out) {
    const Line& line = lp.para.lines[lp.line];
    std::optional<RunBuild> run;
    for (std::uint64_t k = line.c0; k < line.c1 && k < lp.para.clusters.size(); ++k) {
        const Cluster& cluster = lp.para.clusters[k];
        const bool valid = cluster.style < lp.para.styles.size() && lp.para.styles[cluster.style].rc;
        if (run && (!valid || run->style != cluster.style)) {
            finish_run(lp, *run, out);
            run.reset();
        }
        if (!valid) {
            continue;
        }
        if (!run) {
            run = RunBuild{cluster.style, k, k, {}, {}, {}};
        }
        run->last = k;
        if (cluster.kind == ClusterKind::Text || cluster.kind == ClusterKind::Space) {
            add_cluster(lp, line, k, lp.para.styles[cluster.style], *run);
        }
    }
    if (run) {
        finish_run(lp, *run, out);
    }
}

}  // namespace quiltavel::layout
