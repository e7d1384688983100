#include "layout/drawing/formatting_marks.hpp"

#include <algorithm>
#include <cmath>

#include "base/utf8.hpp"
#include "doc/document.hpp"
#include "fonts/font_face.hpp"
#include "fonts/font_resolution.hpp"
#include "layout/drawing/run_marks.hpp"

namespace quiltavel::layout {

namespace {

constexpr doc::Rgb kBreakLineGrey{0x60, 0x60, 0x60};
constexpr std::uint8_t kDottedLine = 1;

struct MarkSwitches {
    bool tabs = false;
    bool spaces = false;
    bool paragraphs = false;
};

MarkSwitches mark_switches(const DrawOptions& options) {
    const bool all = options.all_marks != 0;
    return MarkSwitches{all || options.marks.tabs, all || options.marks.spaces, all || options.marks.paragraphs};
}

float mark_size(const ParaLayout& para) { return para.styles.empty() ? 11.0f : para.styles.front().size; }

DrawItem::Mark mark_at(char32_t ch, float x, float y, float size) {
    return DrawItem::Mark{static_cast<std::uint32_t>(ch), std::nullopt, x, y, size};
}

std::string_view section_label(doc::SectionStart start) {
    switch (start) {
        case doc::SectionStart::NextPage: return "Section Break (Next Page)";
        case doc::SectionStart::Continuous: return "Section Break (Continuous)";
        case doc::SectionStart::EvenPage: return "Section Break (Even Page)";
        case doc::SectionStart::OddPage: return "Section Break (Odd Page)";
        case doc::SectionStart::NextColumn: return "Section Break (Next Column)";
    }
    return "Section Break (Next Page)";
}

// Where the paragraph mark of the line stands (relative to the line origin).
float paragraph_mark_anchor(const Line& line) {
    const float h = line.hyphen ? line.hyphen->width : 0.0f;
    if (!line.vis.empty()) {
        const VisCl& last = line.vis.back();
        float at = last.level % 2 == 1 ? last.x - h : last.x + last.w + h;
        for (const VisCl& v : line.vis) {
            const float edge = line.rtl ? v.x : v.x + v.w;
            if (std::isnan(edge)) continue;
            at = line.rtl ? std::min(at, edge) : std::max(at, edge);
        }
        return at;
    }
    return line.xs.empty() ? line.left : line.xs.back();
}

// The revision colour of a revised paragraph mark while markup shows it.
std::optional<doc::Rgb> paragraph_mark_color(const LinePaint& lp) {
    if (lp.paragraph == nullptr || lp.options.show_markup == 0 || !lp.options.markup.insertions_deletions) {
        return std::nullopt;
    }
    const std::span<const doc::Revision> revisions = lp.document.revisions;
    const doc::CharProps& mark = lp.paragraph->mark;
    auto side = [&](std::uint32_t index, const std::optional<doc::Rgb>& plain, const std::optional<doc::Rgb>& move) {
        if (index >= revisions.size()) return plain.value_or(kAuthorPalette[0]);
        const bool moved = revisions[index].move_name.has_value();
        return (moved ? move : plain).value_or(author_color(revisions, index));
    };
    if (mark.del) return side(*mark.del, lp.options.markup.delete_color, lp.options.markup.move_from_color);
    if (mark.ins) return side(*mark.ins, lp.options.markup.insert_color, lp.options.markup.move_to_color);
    return std::nullopt;
}

bool paragraph_mark_shown(const LinePaint& lp) {
    if (!mark_switches(lp.options).paragraphs) return false;
    if (lp.paragraph == nullptr || !lp.paragraph->mark.del) return true;
    const MarkupOptions& markup = lp.options.markup;
    if (lp.options.show_markup == 0 || !markup.insertions_deletions) return false;
    const std::uint32_t index = *lp.paragraph->mark.del;
    const bool moved = index < lp.document.revisions.size() && lp.document.revisions[index].move_name.has_value();
    return (moved ? markup.move_from_mark : markup.delete_mark) != DeleteMark::Hidden;
}

// The section that the body paragraph at `path` ends, unless it is the last.
std::optional<doc::SectionStart> ended_section(const doc::Document& document, const doc::StoryRef& story,
                                               const doc::BlockPath& path) {
    if (!story.is_body() || path.size() != 1) return std::nullopt;
    const doc::Paragraph* paragraph = document.paragraph(story, path);
    if (paragraph == nullptr || !paragraph->section) return std::nullopt;
    const std::vector<doc::SectionBreak> breaks = document.section_breaks();
    for (std::size_t i = 0; i + 1 < breaks.size(); ++i) {
        if (breaks[i].first == path[0]) return breaks[i].second.start;
    }
    return std::nullopt;
}

void paint_section_label(const LinePaint& lp, const Line& line, float anchor, float s_def, doc::SectionStart start,
                         DrawList& out) {
    const std::string_view label = section_label(start);
    const float b0 = line.rtl ? lp.x + line.left : anchor + 2.0f;
    const float b1 = line.rtl ? anchor - 2.0f : lp.x + line.right;
    const float t = std::clamp(0.8f * s_def, 6.0f, 11.0f);
    const float wl = ui_text_width(label, t);
    const float p = 0.4f * t;
    if (b1 - b0 <= 4.0f * p + wl) {
        out.emplace_back(DrawItem::Label{std::string(label), b0, lp.baseline, t});
        return;
    }
    const float m = lp.baseline - 0.3f * s_def;
    const float u = m - 1.2f;
    const float l = m + 1.2f;
    const float ls = (b0 + b1 - wl) / 2.0f;
    auto dotted = [&](float x0, float y, float x1) {
        out.emplace_back(DrawItem::Line{std::nullopt, x0, y, x1, y, 0.5f, lp.opacity, kDottedLine, kBreakLineGrey});
    };
    dotted(b0, u, ls - p);
    dotted(b0, l, ls - p);
    dotted(ls + wl + p, u, b1);
    dotted(ls + wl + p, l, b1);
    out.emplace_back(DrawItem::Label{std::string(label), ls, m + 0.33f * t, t});
}

}  // namespace

float ui_text_width(std::string_view text, float size) {
    if (text.empty()) return 0.0f;
    const fonts::FontFace& face = *fonts::fallback_family_for("Source Sans 3", false, false).face;
    const double k = size / std::max(face.units_per_em(), 1.0);
    double width = 0.0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char32_t c = base::decode_utf8(text, pos);
        width += k * face.glyph_advance(face.cmap_glyph(c).value_or(0));
    }
    return static_cast<float>(width);
}

void paint_cluster_marks(const LinePaint& lp, DrawList& out) {
    const MarkSwitches on = mark_switches(lp.options);
    if (!on.tabs && !on.spaces && !on.paragraphs) return;
    const ParaLayout& para = lp.para;
    const Line& line = para.lines[lp.line];
    const float s_def = mark_size(para);
    for (std::uint64_t k = line.c0; k < line.c1 && k < para.clusters.size(); ++k) {
        const Cluster& cluster = para.clusters[k];
        const float x0 = lp.x + cluster_left(line, k);
        const float x1 = lp.x + cluster_right(line, k).value_or(cluster_left(line, k));
        const float s = cluster.style < para.styles.size() ? para.styles[cluster.style].size : s_def;
        switch (cluster.kind) {
            case ClusterKind::Space:
                if (on.spaces) out.emplace_back(mark_at(U'\u00B7', (x0 + x1) / 2 - 0.12f * s, lp.baseline - 0.08f * s, s));
                break;
            case ClusterKind::Tab:
                if (on.tabs) {
                    out.emplace_back(mark_at(line.rtl ? U'\u2190' : U'\u2192',
                                             x0 + std::max((x1 - x0) / 2 - 0.3f * s, 0.0f), lp.baseline, s));
                }
                break;
            case ClusterKind::LineBreak:
                if (on.paragraphs) out.emplace_back(mark_at(U'\u21B5', x0 + 1, lp.baseline, s));
                break;
            case ClusterKind::PageBreak:
            case ClusterKind::ColumnBreak:
                if (on.paragraphs) {
                    const float y = lp.baseline - 0.3f * s;
                    out.emplace_back(DrawItem::Line{std::nullopt, x0 + 2, y, lp.x + line.right, y, 0.5f, lp.opacity,
                                                    kDottedLine, kBreakLineGrey});
                    out.emplace_back(mark_at(cluster.kind == ClusterKind::PageBreak ? U'\u2913' : U'\u21E5', x0 + 1,
                                             lp.baseline, s));
                }
                break;
            default:
                break;
        }
    }
}

void paint_paragraph_mark(const LinePaint& lp, const doc::StoryRef& story, const doc::BlockPath& path,
                          DrawList& out) {
    const Line& line = lp.para.lines[lp.line];
    if (line.end != LineEnd::Para || !paragraph_mark_shown(lp)) return;
    const float s_def = mark_size(lp.para);
    const float anchor = lp.x + paragraph_mark_anchor(line);
    if (const auto section = ended_section(lp.document, story, path)) {
        paint_section_label(lp, line, anchor, s_def, *section, out);
        return;
    }
    const float x = line.rtl ? anchor - 1.0f - 0.6f * s_def : anchor + 1.0f;
    DrawItem::Mark mark = mark_at(U'\u00B6', x, lp.baseline, s_def);
    mark.color = paragraph_mark_color(lp);
    out.emplace_back(mark);
}

}  // namespace quiltavel::layout
