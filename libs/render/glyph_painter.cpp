// Glyph runs of the document and characters of the interface font.

#include <cmath>

#include "base/utf8.hpp"
#include "fonts/face_registry.hpp"
#include "fonts/font_db.hpp"
#include "fonts/font_face.hpp"
#include "fonts/font_resolution.hpp"
#include "render/color_glyphs.hpp"
#include "render/dark_colors.hpp"
#include "render/item_painter.hpp"

namespace quiltavel::render {
namespace {

const fonts::FontFace& interface_face() { return *fonts::fallback_family_for("Source Sans 3", false, false).face; }

// The face and glyph that draw `ch`: the interface face, else a fallback face; none when no face has it.
std::optional<std::pair<const fonts::FontFace*, std::uint32_t>> interface_glyph(std::uint32_t ch) {
    const fonts::FontFace& face = interface_face();
    if (const auto glyph = face.cmap_glyph(ch); glyph && *glyph != 0) return std::pair{&face, *glyph};
    const fonts::FaceRef fallback = fonts::font_db().face_for(ch, face.id(), false, false);
    if (!fallback) return std::nullopt;
    const fonts::FontFace& other = fonts::face_registry_get(fallback);
    return std::pair{&other, other.cmap_glyph(ch).value_or(0)};
}

void fill_glyph(Canvas& canvas, const fonts::FontFace& face, std::uint32_t glyph, const Affine& matrix) {
    const auto outline = fonts::font_db().glyph_cache_get(face, glyph);
    if (!outline || outline->empty()) return;
    canvas.set_transform(cached_outline_transform(matrix));
    canvas.fill_path(outline->elements);
}

}  // namespace

void draw_glyphs(Canvas& canvas, const layout::DrawItem::Glyphs& run, const Affine& t, const CullRect& cull,
                 const RenderOptions& options) {
    if (!(run.opacity > 0) || !run.face) return;
    const fonts::FontFace& face = *run.face;
    const doc::Rgb color = dark_text_color(options, run.color, run.background);
    const SolidPaint text_paint{color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, quantize_alpha(run.opacity)};
    canvas.set_paint(text_paint);
    const double u = std::max(face.units_per_em(), 1.0);
    const double s = run.size / u;
    const double k = run.synth_italic ? -0.21 : 0.0;
    const double det = std::sqrt(std::abs(t.a * t.d - t.b * t.c));
    const double px = det * run.size;
    double darken = 0;
    if (run.opacity >= 1 && options.darken_text && std::isnormal(px) && px > 0 && px <= 72)
        darken = 0.5 * (std::min(0.0121 * px, 0.3) + std::min(0.015125 * px, 0.3));
    double sw = darken > 0 ? 2 * darken / (s * det) : 0.0;
    if (run.synth_bold) sw += 0.03 * face.units_per_em();
    if (sw > 0) canvas.set_stroke({sw, darken > 0 ? LineJoin::Round : LineJoin::Miter, LineCap::Round, 4, {}});
    const bool has_color = face.has_color_glyphs();
    const doc::Rgb fg = dark_map_color(options, run.color);
    for (const layout::PlacedGlyph& g : run.glyphs) {
        if (!(g.x >= cull.x0 - 100 && g.x <= cull.x1 && g.y >= cull.y0 && g.y <= cull.y1 + 200)) continue;
        const Affine matrix{s * t.a, s * t.b, s * (k * t.a + t.c), s * (k * t.b + t.d),
                            t.a * g.x + t.c * g.y + t.e, t.b * g.x + t.d * g.y + t.f};
        if (has_color) {
            if (const auto colour = color_glyph_cached(face, g.gid, px, true)) {
                draw_color_glyph(canvas, *colour, matrix, face.units_per_em(),
                                 {fg.r / 255.0f, fg.g / 255.0f, fg.b / 255.0f, 1.0f}, run.opacity);
                canvas.set_paint(text_paint);
                continue;
            }
        }
        const auto outline = fonts::font_db().glyph_cache_get(face, g.gid);
        if (!outline || outline->empty()) continue;
        canvas.set_transform(cached_outline_transform(matrix));
        canvas.fill_path(outline->elements);
        if (sw > 0) canvas.stroke_path(outline->elements);
    }
}

void draw_mark(Canvas& canvas, const layout::DrawItem::Mark& mark, const Affine& t, const RenderOptions& options) {
    const auto found = interface_glyph(mark.ch);
    if (!found) return;
    const auto [face, glyph] = *found;
    const doc::Rgb c = dark_map_color(options, mark.color.value_or(options.mark_color));
    canvas.set_solid(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1);
    const double scale = mark.size / std::max(face->units_per_em(), 1.0);
    fill_glyph(canvas, *face, glyph, t.then(Affine::translate(mark.x, mark.y)).then(Affine::scale(scale, scale)));
}

void draw_label(Canvas& canvas, const layout::DrawItem::Label& label, const Affine& t, const RenderOptions& options) {
    const fonts::FontFace& base = interface_face();
    const doc::Rgb c = dark_map_color(options, options.mark_color);
    canvas.set_solid(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1);
    double pen = label.x;
    std::size_t pos = 0;
    while (pos < label.text.size()) {
        const char32_t ch = base::decode_utf8(label.text, pos);
        const auto found = interface_glyph(static_cast<std::uint32_t>(ch));
        const fonts::FontFace& face = found ? *found->first : base;
        const std::uint32_t glyph = found ? found->second : 0;
        const double k = label.size / std::max(face.units_per_em(), 1.0);
        fill_glyph(canvas, face, glyph, t.then(Affine::translate(pen, label.baseline)).then(Affine::scale(k, k)));
        pen += face.glyph_advance(glyph) * k;
    }
}

}  // namespace quiltavel::render
