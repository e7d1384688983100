#include "layout/drawing/line_painting.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "doc/document.hpp"
#include "layout/drawing/glyph_runs.hpp"
#include "layout/drawing/formatting_marks.hpp"
#include "layout/drawing/item_painting.hpp"
#include "base/numeric.hpp"
#include "layout/drawing/object_drawing.hpp"
#include "layout/drawing/run_marks.hpp"

namespace quiltavel::layout {

namespace {
using doc::kObjectChar;

constexpr doc::Rgb kCommentShade{0xEF, 0xE3, 0xF7};


// Rectangles made here never carry a non-finite coordinate or a negative size.
DrawItem::Rect clean_rect(float x, float y, float w, float h, float opacity, doc::Rgb color,
                          std::uint8_t highlight) {
    return DrawItem::Rect{Rect{base::finite_or_zero(x), base::finite_or_zero(y), base::size_or_zero(w), base::size_or_zero(h)}, opacity,
                          color, highlight};
}

const StyleRun* painted_style_at(const ParaLayout& para, std::uint32_t style) {
    return style < para.styles.size() ? &para.styles[style] : nullptr;
}

doc::Rgb text_color(const StyleRun& style, const std::optional<doc::Rgb>& story_color) {
    if (style.rc && style.rc->color) {
        return *style.rc->color;
    }
    return story_color.value_or(doc::Rgb{0, 0, 0});
}

// The byte ranges of commented text in the paragraph: a start opens a range
// (nested starts ignored), an end closes it or, with none open, marks a
// comment begun in an earlier paragraph; an open range runs to the end.
std::vector<std::pair<std::uint64_t, std::uint64_t>> comment_ranges(const doc::Paragraph& paragraph) {
    std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges;
    std::optional<std::uint64_t> open;
    std::size_t index = 0;
    for (std::size_t at = paragraph.text.find(kObjectChar); at != std::string::npos && index < paragraph.objects.size();
         at = paragraph.text.find(kObjectChar, at + kObjectChar.size()), ++index) {
        const doc::InlineObject& object = paragraph.objects[index];
        if (object.is<doc::InlineObject::CommentStart>()) {
            if (!open) {
                open = at;
            }
        } else if (object.is<doc::InlineObject::CommentEnd>()) {
            ranges.emplace_back(open.value_or(0), at);
            open.reset();
        }
    }
    if (open) {
        ranges.emplace_back(*open, paragraph.text.size());
    }
    return ranges;
}

void paint_comment_shading(const LinePaint& lp, const Line& line, float height, DrawList& out) {
    if (lp.paragraph == nullptr || lp.options.show_markup == 0 || !lp.options.markup.comments) {
        return;
    }
    for (const auto& [start, end] : comment_ranges(*lp.paragraph)) {
        if (!(end > line.start && start < line.stop)) {
            continue;
        }
        const std::uint64_t a = std::max(start, line.start);
        const std::uint64_t b = std::min(end, line.stop);
        for (const XSpan& span : lp.para.selection_spans(lp.line, a, b)) {
            if (span.left < span.right) {
                out.emplace_back(clean_rect(lp.x + span.left, lp.top, span.right - span.left, height, lp.opacity,
                                            kCommentShade, 0));
            }
        }
    }
}

struct BorderBox {
    doc::Border border;
    float left = 0.0f;
    float right = 0.0f;
};

void paint_backgrounds(const LinePaint& lp, const Line& line, float height, DrawList& out) {
    std::optional<BorderBox> box;
    auto close_box = [&] {
        if (box) {
            push_border_box(box->border, lp.x + box->left, lp.x + box->right, lp.top, lp.top + height, lp.opacity,
                            out);
            box.reset();
        }
    };
    for (std::uint64_t k = line.c0; k < line.c1 && k < lp.para.clusters.size(); ++k) {
        const Cluster& cluster = lp.para.clusters[k];
        const StyleRun* style = painted_style_at(lp.para, cluster.style);
        const std::optional<float> right = cluster_right(line, k);
        if (style == nullptr || !right || cluster.kind == ClusterKind::Marker || !style->rc) {
            continue;
        }
        const float left = cluster_left(line, k);
        if (const auto background = run_background(*style->rc)) {
            out.emplace_back(
                clean_rect(lp.x + left, lp.top, std::max(*right - left, 0.0f), height, lp.opacity, *background, 1));
        }
        const std::optional<doc::Border>& border = style->rc->border;
        if (!border) {
            close_box();
            continue;
        }
        if (box && !(box->border == *border)) {
            close_box();
        }
        if (!box) {
            box = BorderBox{*border, left, *right};
        } else {
            box->left = std::min(box->left, left);
            box->right = std::max(box->right, *right);
        }
    }
    close_box();
}

// The label stands on the second line when the first holds nothing but a page
// break (and markers); otherwise on the first.
std::size_t label_line(const ParaLayout& para) {
    if (para.lines.size() < 2) {
        return 0;
    }
    const Line& first = para.lines[0];
    if (first.end != LineEnd::PageBreak || first.c1 > para.clusters.size() || first.c0 > first.c1) {
        return 0;
    }
    for (std::uint64_t k = first.c0; k < first.c1; ++k) {
        const ClusterKind kind = para.clusters[k].kind;
        if (kind != ClusterKind::PageBreak && kind != ClusterKind::Marker) {
            return 0;
        }
    }
    return 1;
}

void paint_label(const LinePaint& lp, DrawList& out) {
    const Label& label = *lp.para.label;
    for (const LabelRun& run : label.runs) {
        const StyleRun* style = painted_style_at(lp.para, run.style);
        if (style == nullptr) {
            continue;
        }
        DrawItem::Glyphs glyphs;
        const auto [a, b] = run.glyphs;
        if (a <= b && b <= label.glyphs.size()) {
            glyphs.glyphs = place_glyphs(std::span<const Glyph>(label.glyphs).subspan(a, b - a), lp.x + label.x,
                                         lp.baseline, *style);
        }
        glyphs.text = run.text;
        glyphs.face = style->face;
        glyphs.size = style->size;
        glyphs.opacity = lp.opacity;
        glyphs.synth_bold = style->synth_bold ? 1 : 0;
        glyphs.synth_italic = style->synth_italic ? 1 : 0;
        glyphs.color = text_color(*style, lp.story_color);
        out.emplace_back(std::move(glyphs));
    }
}

void paint_hyphen(const LinePaint& lp, const Line& line, DrawList& out) {
    const LineHyphen& hyphen = *line.hyphen;
    const StyleRun* style = painted_style_at(lp.para, hyphen.style);
    if (style == nullptr) {
        return;
    }
    float at = 0.0f;
    if (!line.vis.empty()) {
        const VisCl& last = line.vis.back();
        at = last.level % 2 == 1 ? last.x - hyphen.width : last.x + last.w;
    } else {
        at = (line.xs.empty() ? 0.0f : line.xs.back()) - hyphen.width;
    }
    DrawItem::Glyphs glyphs;
    glyphs.glyphs.push_back(PlacedGlyph{hyphen.gid, lp.x + at, lp.baseline - style->shift});
    glyphs.text = "-";
    glyphs.face = style->face;
    glyphs.size = style->size;
    glyphs.opacity = lp.opacity;
    glyphs.synth_bold = style->synth_bold ? 1 : 0;
    glyphs.synth_italic = style->synth_italic ? 1 : 0;
    glyphs.color = text_color(*style, lp.story_color);
    out.emplace_back(std::move(glyphs));
}

std::optional<doc::Rgb> story_default_color(const doc::Document& document, const doc::StoryRef& story) {
    if (story.is_body()) {
        return std::nullopt;
    }
    const auto it = document.parts.find(story.id);
    return it != document.parts.end() ? it->second.body.auto_color : std::nullopt;
}

}  // namespace

float cluster_left(const Line& line, std::uint64_t k) {
    if (k < line.c0) {
        return 0.0f;
    }
    const std::uint64_t i = k - line.c0;
    if (!line.vis.empty()) {
        return i < line.vis.size() ? line.vis[i].x : 0.0f;
    }
    return i < line.xs.size() ? line.xs[i] : 0.0f;
}

std::optional<float> cluster_right(const Line& line, std::uint64_t k) {
    if (k < line.c0) {
        return std::nullopt;
    }
    const std::uint64_t i = k - line.c0;
    if (!line.vis.empty()) {
        if (i >= line.vis.size()) {
            return std::nullopt;
        }
        return line.vis[i].x + line.vis[i].w;
    }
    if (i + 1 >= line.xs.size()) {
        return std::nullopt;
    }
    return line.xs[i + 1];
}

std::vector<PlacedGlyph> place_glyphs(std::span<const Glyph> glyphs, float x, float baseline, const StyleRun& style) {
    std::vector<PlacedGlyph> out;
    out.reserve(glyphs.size());
    for (const Glyph& g : glyphs) {
        out.push_back(PlacedGlyph{g.gid, x + g.dx, baseline - style.shift - g.dy});
    }
    return out;
}

void push_border_box(const doc::Border& border, float x0, float x1, float y0, float y1, float opacity,
                     DrawList& out) {
    const float s = border.space;
    const float width = border_line_width(border);
    const std::uint8_t style = border_line_style(border.style);
    const doc::Rgb color = border.color.value_or(doc::Rgb{0, 0, 0});
    auto side = [&](float ax, float ay, float bx, float by) {
        out.emplace_back(DrawItem::Line{std::nullopt, ax, ay, bx, by, width, opacity, style, color});
    };
    side(x0 - s, y0, x1 + s, y0);
    side(x0 - s, y1, x1 + s, y1);
    side(x0 - s, y0, x0 - s, y1);
    side(x1 + s, y0, x1 + s, y1);
}

std::size_t paint_para_lines(const doc::Document& document, const doc::StoryRef& story, const doc::BlockPath& path,
                             const ParaLayout& para, std::size_t l0, std::size_t l1, float x, float y,
                             const DrawOptions& options, float opacity, bool vertical, DrawList& out) {
    const std::size_t count = para.lines.size();
    if (l0 >= count) {
        return count;
    }
    const std::size_t end = std::min(l1, count);
    const doc::Paragraph* paragraph = document.paragraph(story, path);
    const std::optional<doc::Rgb> story_color = story_default_color(document, story);
    const std::size_t label_at = label_line(para);
    const float top0 = para.lines[l0].top;
    for (std::size_t i = l0; i < end; ++i) {
        const Line& line = para.lines[i];
        const float top = y + (line.top - top0);
        LinePaint lp{document, paragraph, para, i, x, top, top + (line.baseline - line.top), options, opacity,
                     vertical, story_color};
        paint_comment_shading(lp, line, line.height, out);
        paint_backgrounds(lp, line, line.height, out);
        if (para.label && i == label_at) {
            paint_label(lp, out);
        }
        if (line.hyphen) {
            paint_hyphen(lp, line, out);
        }
        paint_glyph_runs(lp, out);
        paint_squiggles(lp, out);
        paint_tab_leaders(lp, out);
        paint_line_objects(lp, story, path, out);
        paint_enclosures(lp, out);
        paint_rubies(lp, out);
        paint_cluster_marks(lp, out);
        paint_paragraph_mark(lp, story, path, out);
    }
    return end;
}

}  // namespace quiltavel::layout
