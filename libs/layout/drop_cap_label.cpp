#include "layout/drop_cap_label.hpp"

#include <algorithm>
#include <cmath>

#include "base/utf8.hpp"
#include "doc/document.hpp"
#include "doc/symbol_fonts.hpp"
#include "doc/text_helpers.hpp"
#include "fonts/face_metrics.hpp"
#include "fonts/font_face.hpp"
#include "fonts/font_resolution.hpp"
#include "layout/para_text.hpp"

namespace quiltavel::layout {
namespace {

bool is_private_use(char32_t c) { return (c >= 0xE000 && c <= 0xF8FF) || c >= 0xF0000; }

bool is_valid_scalar(std::uint32_t c) { return c != 0 && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

// Whether the label's font can show the private-use bullet character c.
bool font_shows_private_char(const doc::ResolvedChar& rc, char32_t c) {
    if (const auto table = doc::is_symbol_font(rc.font); table && c >= 0xF020 && c <= 0xF0FF) {
        return is_valid_scalar((*table)[c - 0xF020]);
    }
    const fonts::ResolvedFace resolved = fonts::fallback_family_for(rc.font, rc.bold, rc.italic);
    return resolved.face != nullptr && !resolved.substituted && resolved.face->glyph_for_char(c);
}

// A bullet whose private-use characters the font lacks becomes a default
// bullet chosen by the list level.
std::string label_text(const ParaLabel& label, const doc::ResolvedChar& rc, const doc::ResolvedPara& rp) {
    if (label.level.format != doc::NumFormat::Bullet || label.text.empty()) return label.text;
    std::size_t pos = 0;
    while (pos < label.text.size()) {
        const char32_t c = base::decode_utf8(label.text, pos);
        if (!is_private_use(c) || font_shows_private_char(rc, c)) continue;
        static constexpr std::string_view kDefaultBullets[] = {"\u2022", "\u25CB", "\u25AA"};
        const unsigned level = rp.numbering ? rp.numbering->level : 0;
        return std::string(kDefaultBullets[level % 3]);
    }
    return label.text;
}

// A paragraph of nothing but page breaks and markers, with at least one page break, gets no label.
bool only_page_breaks(const std::vector<Cluster>& clusters) {
    bool page_break = false;
    for (const Cluster& cluster : clusters) {
        if (cluster.kind == ClusterKind::PageBreak) {
            page_break = true;
        } else if (cluster.kind != ClusterKind::Marker) {
            return false;
        }
    }
    return page_break;
}

float style_ascent(const StyleRun& style) {
    if (style.face == nullptr) return std::max(style.shift, 0.0F);
    const fonts::LineMetrics metrics = fonts::face_line_metrics(*style.face);
    const double upem = std::max(style.face->units_per_em(), 1.0);
    return std::max(style.shift, 0.0F) + static_cast<float>(metrics.ascent * style.size / upem);
}

}  // namespace

std::optional<std::size_t> drop_cap_char_len(std::string_view text, std::uint8_t drop_cap_lines) {
    if (drop_cap_lines == 0 || text.empty()) return std::nullopt;
    std::size_t len = 0;
    const char32_t c = base::decode_utf8(text, len);
    switch (c) {
        case 0x0009: case 0x000A: case 0x000C: case 0x000D: case 0x000E: case 0x0020: case 0xFFFC:
            return std::nullopt;
        default:
            break;
    }
    if (len >= text.size()) return std::nullopt;
    return len;
}

DropCapResult make_drop_cap(ShapeBuilder& builder, const doc::ResolvedPara& rp, const SharedChar& rc,
                            std::string_view para_text, std::size_t char_len) {
    // 1. Enlarge the letter so that it spans the drop cap's lines, never below the run size.
    auto style = std::make_shared<doc::ResolvedChar>(*rc);
    const float z = rc->size;
    const float lines = static_cast<float>(rp.drop_cap);
    const float spanned = (0.7F * z + (lines - 1.0F) * std::max(1.2F * z, 1.0F)) / 0.7F;
    style->size = std::max(z, std::min(1000.0F, spanned));
    if (rp.drop_cap_font) style->font = *rp.drop_cap_font;

    // 2. Shape the letter alone at offset 0 with the paragraph's levels.
    const std::size_t first = builder.clusters.size();
    builder.add_text(para_text.substr(0, char_len), 0, style, LevelSource::paragraph());

    // 3-4. The line builder places the drop cap, so its clusters take no room on the line.
    float width = 0.0F;
    for (std::size_t i = first; i < builder.clusters.size(); ++i) {
        width += builder.clusters[i].adv;
        builder.clusters[i].adv = 0.0F;
    }
    DropCapResult result;
    result.drop_cap.clusters = builder.clusters.size() - first;
    result.drop_cap.lines = rp.drop_cap;
    result.drop_cap.indent = rp.drop_cap_margin ? 0.0F : rp.drop_cap_distance + width;
    result.width = width;
    return result;
}

std::optional<Label> make_label(ShapeBuilder& builder, const ParaContext& ctx, const doc::Paragraph& para,
                                const doc::ResolvedPara& rp, std::uint32_t mark_style) {
    if (!ctx.label || only_page_breaks(builder.clusters)) return std::nullopt;

    // Formatting: the mark's properties with the level's laid over them.
    const doc::Document& document = context_document(ctx);
    doc::CharProps props = para.mark;
    props.overlay(ctx.label->level.chr);
    const std::optional<std::string_view> para_style =
        para.props.style ? std::optional<std::string_view>(*para.props.style) : std::nullopt;
    const auto label_rc = std::make_shared<const doc::ResolvedChar>(document.styles.resolve_char(
        para_style, ctx.style_override != nullptr ? &ctx.style_override->chr : nullptr, props));
    const bool symbol = doc::is_symbol_font(label_rc->font).has_value();

    const std::string text = label_text(*ctx.label, *label_rc, rp);

    // Shape the label on its own, then take its clusters out of the paragraph's.
    const std::size_t first_cluster = builder.clusters.size();
    const std::size_t first_glyph = builder.glyphs.size();
    builder.add_text(text, 0, label_rc, LevelSource::none());
    std::vector<Cluster> clusters(builder.clusters.begin() + static_cast<std::ptrdiff_t>(first_cluster),
                                  builder.clusters.end());
    builder.clusters.resize(first_cluster);

    std::vector<std::size_t> order(clusters.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    if (rp.bidi) {
        const std::vector<std::uint8_t> text_levels = compute_bidi_levels(text, true);
        std::vector<std::uint8_t> levels;
        levels.reserve(clusters.size());
        for (const Cluster& cluster : clusters) {
            levels.push_back(cluster.start < text_levels.size() ? text_levels[cluster.start] : 1);
        }
        order = visual_order(levels);
    }

    Label label;
    label.style = mark_style;
    float pen = 0.0F;
    for (std::size_t i : order) {
        const Cluster& cluster = clusters[i];
        if (cluster.style < builder.styles.size()) {
            label.ascent = std::max(label.ascent, style_ascent(builder.styles[cluster.style]));
        }
        const auto glyph_start = static_cast<std::uint32_t>(label.glyphs.size());
        for (std::uint32_t g = cluster.g0; g < cluster.g1 && g < builder.glyphs.size(); ++g) {
            Glyph glyph = builder.glyphs[g];
            glyph.dx += pen;
            label.glyphs.push_back(glyph);
        }
        std::string piece;
        if (cluster.start <= cluster.end && cluster.end <= text.size() &&
            base::is_char_boundary(text, cluster.start) && base::is_char_boundary(text, cluster.end)) {
            piece = text.substr(cluster.start, cluster.end - cluster.start);
            if (symbol) piece = doc::decode_symbol_font_text(piece, label_rc->font);
        }
        const auto glyph_end = static_cast<std::uint32_t>(label.glyphs.size());
        if (!label.runs.empty() && label.runs.back().style == cluster.style) {
            label.runs.back().glyphs.second = glyph_end;
            label.runs.back().text += piece;
        } else {
            label.runs.push_back(LabelRun{cluster.style, {glyph_start, glyph_end}, std::move(piece)});
        }
        label.style = cluster.style;
        pen += cluster.adv;
    }
    builder.glyphs.resize(first_glyph);

    label.text = symbol ? doc::decode_symbol_font_text(text, label_rc->font) : text;
    label.x = 0.0F;
    label.width = pen;
    return label;
}

}  // namespace quiltavel::layout
