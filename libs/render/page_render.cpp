#include "render/page_render.hpp"

#include <hb.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <thread>

#include "doc/document.hpp"
#include "fonts/font_db.hpp"
#include "fonts/font_face.hpp"
#include "fonts/font_resolution.hpp"
#include "render/canvas.hpp"
#include "render/color_glyphs.hpp"
#include "render/dark_colors.hpp"
#include "render/item_painter.hpp"
#include "render/internal/band_rasterizer.hpp"
#include "render/picture_cache.hpp"

namespace quiltavel::render {
namespace {

struct ShapedGlyph {
    std::uint32_t glyph = 0;
    double x_advance = 0, y_advance = 0, x_offset = 0, y_offset = 0;  // font units
};

std::vector<ShapedGlyph> shape_text(const fonts::FontFace& face, std::string_view text) {
    std::vector<ShapedGlyph> out;
    if (text.empty() || !face.shaper_face()) return out;
    hb_font_t* font = hb_font_create(face.shaper_face());
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf8(buffer, text.data(), static_cast<int>(text.size()), 0, static_cast<int>(text.size()));
    hb_buffer_guess_segment_properties(buffer);
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    hb_shape(font, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
    // Positions come in the font's scale, which HarfBuzz sets to the em size by default.
    int scale_x = 0, scale_y = 0;
    hb_font_get_scale(font, &scale_x, &scale_y);
    const double upem = hb_face_get_upem(face.shaper_face());
    const double kx = scale_x ? upem / scale_x : 1.0, ky = scale_y ? upem / scale_y : 1.0;
    for (unsigned i = 0; i < count; ++i)
        out.push_back({info[i].codepoint, pos[i].x_advance * kx, pos[i].y_advance * ky, pos[i].x_offset * kx,
                       pos[i].y_offset * ky});
    hb_buffer_destroy(buffer);
    hb_font_destroy(font);
    return out;
}

std::uint32_t pixel_side(float points, float scale) {
    const float v = std::ceil(points * scale);
    std::uint32_t side = 0;
    if (std::isnan(v) || v <= 0) side = 0;
    else if (v >= 4294967295.0f) side = 4294967295u;
    else side = static_cast<std::uint32_t>(v);
    return std::clamp<std::uint32_t>(side, 1, kMaxPixmapSide);
}

float sanitize_scale(float scale) { return std::isfinite(scale) && scale > 0 ? scale : 1.0f; }

CullRect cull_for(const Affine& transform, double x0, double y0, double x1, double y1) {
    CullRect c = map_rect_bounds(transform.inverse(), {x0, y0, x1, y1});
    return {c.x0 - 40, c.y0 - 40, c.x1 + 40, c.y1 + 40};
}

// The watermark, shaped once and drawn on every band.
struct WatermarkRun {
    const fonts::FontFace* face = nullptr;
    std::vector<ShapedGlyph> glyphs;
    double u = 1, font_size = 0, theta = 0, px = 0, py = 0;
    SolidPaint paint;
};

std::optional<WatermarkRun> prepare_watermark(const doc::Document& document, const layout::Page& page,
                                              const RenderOptions& options) {
    const auto& wm = document.settings.watermark;
    if (!wm) return std::nullopt;
    WatermarkRun run;
    run.face = fonts::fallback_family_for(wm->font, false, false).face;
    if (!run.face) return std::nullopt;
    run.u = std::max(run.face->units_per_em(), 1.0);
    run.glyphs = shape_text(*run.face, wm->text);
    double advance = 0;
    for (const auto& g : run.glyphs) advance += g.x_advance;
    const double em = advance / run.u;
    if (!(em > 0)) return std::nullopt;
    // The review-markup strip at the right edge is no part of the paper the watermark centres on.
    const float markup = std::isfinite(page.markup_width) ? page.markup_width : 0.0f;
    const float W = std::max(page.width - std::max(markup, 0.0f), 1.0f);
    const float H = std::min(page.height, 2000.0f);
    const double cx = W / 2.0, cy = H / 2.0;
    if (wm->diagonal) {
        run.font_size = std::min(0.5 * std::sqrt(double(W) * W + double(H) * H) / em, 200.0);
        run.theta = -std::atan(double(H) / W);
    } else {
        run.font_size = std::min(0.5 * W / em, 200.0);
    }
    const doc::Rgb c = dark_map_color(options, wm->color);
    run.paint = {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, wm->semitransparent ? 89.0f / 255.0f : 0.8f};
    const double lx = -em * run.font_size / 2, ly = 0.35 * run.font_size;
    run.px = cx + lx * std::cos(run.theta) - ly * std::sin(run.theta);
    run.py = cy + lx * std::sin(run.theta) + ly * std::cos(run.theta);
    return run;
}

void draw_watermark(Canvas& canvas, const WatermarkRun& run, const Affine& transform) {
    canvas.set_paint(run.paint);
    double pen = 0;
    const double k = run.font_size / run.u;
    for (const auto& g : run.glyphs) {
        const auto outline = fonts::font_db().glyph_cache_get(*run.face, g.glyph);
        if (outline && !outline->empty()) {
            canvas.set_transform(cached_outline_transform(
                transform
                    .then(Affine::translate(run.px + pen * std::cos(run.theta), run.py + pen * std::sin(run.theta)))
                    .then(Affine::rotate(run.theta))
                    .then(Affine::scale(k, k))));
            canvas.fill_path(outline->elements);
        }
        pen += g.x_advance * k;
    }
}

}  // namespace

std::pair<std::uint32_t, std::uint32_t> fit_pixmap_size(std::uint32_t width, std::uint32_t height) {
    std::uint64_t w = std::clamp<std::uint32_t>(width, 1, kMaxPixmapSide);
    std::uint64_t h = std::clamp<std::uint32_t>(height, 1, kMaxPixmapSide);
    if (w * h <= kMaxPixmapPixels) return {static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h)};
    const double s = std::sqrt(double(kMaxPixmapPixels) / double(w * h));
    const std::uint64_t h1 = std::clamp<std::uint64_t>(static_cast<std::uint64_t>(std::floor(double(h) * s)), 1, h);
    const std::uint64_t w1 = std::clamp<std::uint64_t>(static_cast<std::uint64_t>(std::floor(double(w) * s)), 1, w);
    const std::uint64_t w2 = std::max<std::uint64_t>(1, std::min(w1, kMaxPixmapPixels / h1));
    const std::uint64_t h2 = std::max<std::uint64_t>(1, std::min(h1, kMaxPixmapPixels / w2));
    return {static_cast<std::uint32_t>(w2), static_cast<std::uint32_t>(h2)};
}

std::uint32_t render_worker_count() {
    const unsigned n = std::thread::hardware_concurrency();
    if (n == 0) return 2;
    if (n == 1) return 1;
    return std::min<std::uint32_t>(n - 1, 8);
}

Pixmap render_page(const doc::Document& document, const layout::Page& page, std::uint32_t width,
                   std::uint32_t height, const Affine& transform_in, const RenderOptions& options) {
    const std::uint32_t cw = std::clamp<std::uint32_t>(width, 1, kMaxPixmapSide);
    const std::uint32_t ch = std::clamp<std::uint32_t>(height, 1, kMaxPixmapSide);
    const auto [fw, fh] = fit_pixmap_size(width, height);
    Affine transform = transform_in;
    if (fw != cw || fh != ch) {
        const double kx = double(fw) / cw, ky = double(fh) / ch;
        transform = {kx * transform.a, ky * transform.b, kx * transform.c, ky * transform.d, kx * transform.e,
                     ky * transform.f};
    }
    const doc::Rgb base = dark_map_color(options, document.settings.page_color.value_or(options.paper));

    // The page picture, when every condition for it holds.
    SharedPixmap picture;
    bool tile = false;
    const float page_h = std::min(page.height, 1'000'000.0f);
    if (const auto& pp = document.settings.page_picture) {
        const auto it = document.media.find(pp->media);
        if (it != document.media.end() && it->second) {
            const auto size = picture_header_size(*it->second);
            if (size && size->first && size->second &&
                std::uint64_t{size->first} * size->second <= kMaxPicturePixels && std::isfinite(page.width) &&
                page.width > 0 && std::isnormal(page_h) && page_h > 0)
                picture = picture_cache_get(document.media, pp->media);
        }
        const std::string& ft = pp->fill_type;
        tile = ft.size() == 4 && std::equal(ft.begin(), ft.end(), "tile",
                                            [](char a, char b) { return (a | 0x20) == b; });
    }
    const DisplayList items = layout::build_drawing_content(document, page, layout::DrawOptions{});
    const CullRect cull = cull_for(transform, 0, 0, fw, fh);
    const auto watermark = prepare_watermark(document, page, options);

    return internal::rasterize_in_bands(fw, fh, render_worker_count(), [&](Canvas& canvas) {
        canvas.set_transform(Affine{});
        canvas.set_solid(base.r / 255.0f, base.g / 255.0f, base.b / 255.0f, 1);
        canvas.fill_rect(0, 0, fw, fh);
        if (picture) {
            canvas.set_transform(transform);
            const Affine paint_map = tile ? Affine::scale(0.75, 0.75)
                                          : Affine::scale(double(page.width) / picture->width,
                                                          double(page_h) / picture->height);
            canvas.set_paint(ImagePaint{picture, tile ? Extend::Repeat : Extend::Pad, ImageQuality::Medium, 1,
                                        paint_map});
            canvas.fill_rect(0, 0, page.width, page_h);
            canvas.reset_paint_transform();
        }
        if (watermark) draw_watermark(canvas, *watermark, transform);
        for (const DisplayItem& item : items) draw_display_list(canvas, document, item, transform, cull, options);
    });
}

Pixmap render_page_at_scale(const doc::Document& document, const layout::Page& page, float scale,
                            const RenderOptions& options) {
    scale = sanitize_scale(scale);
    const std::uint32_t w = pixel_side(page.width, scale);
    const std::uint32_t h = pixel_side(std::min(page.height, 1'000'000.0f), scale);
    return render_page(document, page, w, h, Affine::scale(scale, scale), options);
}

Pixmap render_preview(const doc::Document& document, const DisplayList& items, float x, float y, float w, float h,
                      float scale, const RenderOptions& options) {
    scale = sanitize_scale(scale);
    const std::uint32_t pw = pixel_side(w, scale), ph = pixel_side(h, scale);
    const auto [fw, fh] = fit_pixmap_size(pw, ph);
    const double kx = double(fw) / pw, ky = double(fh) / ph;
    const Affine transform{kx * scale, 0, 0, ky * scale, -x * kx * scale, -y * ky * scale};
    const CullRect cull = cull_for(transform, 0, 0, fw, fh);
    return internal::rasterize_in_bands(fw, fh, 0, [&](Canvas& canvas) {
        for (const DisplayItem& item : items) draw_display_list(canvas, document, item, transform, cull, options);
    });
}

Pixmap render_text_sample(const fonts::FontFace& face, std::string_view text, float size, float box_width,
                          float box_height, float inset, float scale) {
    size = std::isfinite(size) && size >= 0 ? std::min(size, 1000.0f) : 12.0f;
    box_width = std::isfinite(box_width) && box_width >= 0 ? box_width : 1.0f;
    box_height = std::isfinite(box_height) && box_height >= 0 ? box_height : 1.0f;
    inset = std::isfinite(inset) && inset >= 0 ? std::min(inset, 1000.0f) : 0.0f;
    scale = std::isfinite(scale) && scale > 0 ? std::min(scale, 16.0f) : 1.0f;
    const std::uint32_t pw = pixel_side(box_width, scale), ph = pixel_side(box_height, scale);
    const auto [fw, fh] = fit_pixmap_size(pw, ph);
    const Affine transform{double(fw) / pw * scale, 0, 0, double(fh) / ph * scale, 0, 0};
    const double upem = face.units_per_em();
    const double u = std::isnormal(upem) && upem > 0 ? upem : 1000.0;
    const double asc = face.ascent();
    const double A = std::isfinite(asc) ? std::clamp(asc, 0.3 * u, u) : 0.7 * u;
    const double k = size / u;
    const double baseline = (A * k + box_height) / 2;
    const auto glyphs = shape_text(face, text);
    const bool colour = face.has_color_glyphs();
    return internal::rasterize_in_bands(fw, fh, 0, [&](Canvas& canvas) {
        canvas.set_transform(Affine{});
        canvas.set_solid(1, 1, 1, 1);
        canvas.fill_rect(0, 0, fw, fh);
        canvas.set_solid(0, 0, 0, 1);
        double pen = inset;
        for (const auto& g : glyphs) {
            const Affine matrix = transform.then(Affine::translate(pen + g.x_offset * k, baseline - g.y_offset * k))
                                      .then(Affine::scale(k, k));
            const auto glyph = colour ? color_glyph_cached(face, g.glyph, double(size) * scale, false) : nullptr;
            if (glyph) {
                draw_color_glyph(canvas, *glyph, matrix, u, {0, 0, 0, 1}, 1);
                canvas.set_solid(0, 0, 0, 1);
            } else {
                // Drawn afresh, not cached: the face's own outlines have y down already.
                canvas.set_transform(matrix);
                canvas.fill_path(face.glyph_outline(g.glyph).elements);
            }
            pen += g.x_advance * k;
            if (pen > box_width) break;
        }
    });
}

}  // namespace quiltavel::render
