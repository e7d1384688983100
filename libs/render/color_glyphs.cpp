#include "render/color_glyphs.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <tuple>

#include "fonts/font_face.hpp"
#include "layout/image/raster_decode.hpp"
#include "render/dark_colors.hpp"
#include "render/picture_cache.hpp"

namespace quiltavel::render {
namespace {

constexpr std::uint64_t kGlyphCacheBudget = 67'108'864;
constexpr std::size_t kGlyphCacheMaxEntries = 4096;

struct GlyphCache {
    std::mutex mutex;
    std::map<std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>, SharedColorGlyph> entries;
    std::uint64_t budget = 0;
};

GlyphCache& glyph_cache() {
    static GlyphCache* cache = new GlyphCache();
    return *cache;
}

std::optional<ColorGlyph> raster_from_bgra(const fonts::PlacedBitmap& bmp) {
    const std::uint32_t w = bmp.width, h = bmp.height;
    if (w < 1 || h < 1 || w > 65'535 || h > 65'535) return std::nullopt;
    if (bmp.bytes.size() < std::uint64_t{w} * h * 4) return std::nullopt;
    Pixmap pix = Pixmap::create(w, h);
    for (std::size_t i = 0; i < pix.data.size(); i += 4) {
        const std::uint8_t a = bmp.bytes[i + 3];
        pix.data[i + 0] = std::min(bmp.bytes[i + 2], a);
        pix.data[i + 1] = std::min(bmp.bytes[i + 1], a);
        pix.data[i + 2] = std::min(bmp.bytes[i + 0], a);
        pix.data[i + 3] = a;
    }
    return RasterColorGlyph{std::make_shared<const Pixmap>(std::move(pix)), bmp.x0, bmp.y0, bmp.x1, bmp.y1};
}

std::optional<ColorGlyph> raster_from_png(const fonts::PlacedBitmap& bmp) {
    const std::uint32_t dw = bmp.width, dh = bmp.height;
    if (dw < 1 || dh < 1 || dw > 2048 || dh > 2048) return std::nullopt;
    layout::RasterLimits limits;
    limits.max_width = dw;
    limits.max_height = dh;
    limits.max_bytes = std::uint64_t{dw} * dh * 8 + 65'536;
    const auto image = layout::decode_png(bmp.bytes, limits);
    if (!image) return std::nullopt;
    auto pix = pixmap_from_rgba(image->width, image->height, image->rgba);
    if (!pix) return std::nullopt;
    return RasterColorGlyph{std::make_shared<const Pixmap>(std::move(*pix)), bmp.x0, bmp.y0, bmp.x1, bmp.y1};
}

std::uint64_t glyph_cost(const SharedColorGlyph& glyph) {
    if (!glyph) return 0;
    if (const auto* r = std::get_if<RasterColorGlyph>(glyph.get()))
        return r->image ? std::uint64_t{r->image->width} * r->image->height * 4 : 0;
    return std::get<PaintedColorGlyph>(*glyph).commands.size() * 64ull;
}

bool valid(const Affine& m) { return m.finite() && std::abs(m.determinant()) >= 1e-12; }

ForegroundColor resolve(const fonts::ColorValue& value, ForegroundColor fg) {
    if (const auto* c = std::get_if<fonts::Rgba>(&value)) return {c->r / 255.0f, c->g / 255.0f, c->b / 255.0f, c->a / 255.0f};
    float factor = std::get<fonts::Foreground>(value).alpha;
    factor = std::isfinite(factor) ? std::clamp(factor, 0.0f, 1.0f) : 1.0f;
    return {fg.r, fg.g, fg.b, fg.a * factor};
}

std::vector<GradientStop> stops_of(const std::vector<fonts::GradientStop>& stops, ForegroundColor fg) {
    std::vector<GradientStop> out;
    for (const auto& s : stops) {
        const ForegroundColor c = resolve(s.color, fg);
        const float offset = std::isfinite(s.offset) ? std::clamp(s.offset, -1e6f, 1e6f) : 0.0f;
        out.push_back({offset, c.r, c.g, c.b, c.a});
    }
    return out;
}

Extend extend_of(std::uint8_t e) { return e == 1 ? Extend::Repeat : e == 2 ? Extend::Reflect : Extend::Pad; }

bool in_range(double v) { return std::isfinite(v) && std::abs(v) < 1e7; }

// The paint of a brush, or none when nothing is to be drawn.
std::optional<Paint> brush_paint(const fonts::ColorPaint& brush, ForegroundColor fg) {
    auto solid = [](const GradientStop& s) { return Paint{SolidPaint{s.r, s.g, s.b, s.a}}; };
    if (const auto* s = std::get_if<fonts::SolidPaint>(&brush)) {
        const ForegroundColor c = resolve(s->color, fg);
        return SolidPaint{c.r, c.g, c.b, c.a};
    }
    if (const auto* l = std::get_if<fonts::LinearPaint>(&brush)) {
        if (!in_range(l->x0) || !in_range(l->y0) || !in_range(l->x1) || !in_range(l->y1)) return std::nullopt;
        auto stops = stops_of(l->stops, fg);
        if (stops.empty()) return std::nullopt;
        if (stops.size() == 1) return solid(stops[0]);
        return LinearGradient{l->x0, l->y0, l->x1, l->y1, std::move(stops), extend_of(l->extend)};
    }
    if (const auto* r = std::get_if<fonts::RadialPaint>(&brush)) {
        auto stops = stops_of(r->stops, fg);
        const bool ok = in_range(r->cx0) && in_range(r->cy0) && in_range(r->cx1) && in_range(r->cy1) &&
                        in_range(r->r0) && in_range(r->r1) && r->r1 > 0;
        if (!ok) {
            if (stops.empty()) return std::nullopt;
            return solid(stops.back());
        }
        if (stops.empty()) return std::nullopt;
        if (stops.size() == 1) return solid(stops[0]);
        return RadialGradient{r->cx0, r->cy0, std::max(r->r0, 0.0), r->cx1, r->cy1, r->r1, std::move(stops),
                              extend_of(r->extend)};
    }
    const auto& s = std::get<fonts::SweepPaint>(brush);
    if (!in_range(s.cx) || !in_range(s.cy) || !in_range(s.start_angle) || !in_range(s.end_angle)) return std::nullopt;
    if (s.start_angle == s.end_angle && extend_of(s.extend) != Extend::Pad) return std::nullopt;
    auto stops = stops_of(s.stops, fg);
    if (stops.empty()) return std::nullopt;
    if (stops.size() == 1) return solid(stops[0]);
    const double end = s.start_angle == s.end_angle ? s.end_angle + 0.01 : s.end_angle;
    constexpr double kRadians = 0.017453292;
    return SweepGradient{s.cx, s.cy, s.start_angle * kRadians, end * kRadians, std::move(stops), extend_of(s.extend)};
}

void draw_painted(Canvas& canvas, const PaintedColorGlyph& glyph, const Affine& transform, double extent,
                  ForegroundColor fg) {
    const double m = std::isfinite(extent) && extent > 0 ? extent : 1000.0;
    std::vector<Affine> stack{transform.then(Affine::scale(1, -1))};
    int layers = 0;
    for (const auto& command : glyph.commands) {
        if (const auto* t = std::get_if<fonts::PushTransform>(&command)) {
            stack.push_back(stack.back().then(Affine{t->xx, t->yx, t->xy, t->yy, t->dx, t->dy}));
        } else if (std::holds_alternative<fonts::PopTransform>(command)) {
            if (stack.size() > 1) stack.pop_back();
        } else if (const auto* c = std::get_if<fonts::PushClip>(&command)) {
            if (valid(stack.back())) {
                canvas.set_transform(stack.back());
                canvas.push_clip(c->path);
            } else {
                canvas.push_clip({});
            }
            ++layers;
        } else if (const auto* l = std::get_if<fonts::PushLayer>(&command)) {
            Composite mode = Composite::Over;
            if (l->mode <= 12) {
                static constexpr Composite kPorterDuff[] = {
                    Composite::Clear, Composite::Source,  Composite::Dest,     Composite::Over, Composite::DestOver,
                    Composite::In,    Composite::DestIn,  Composite::Out,      Composite::DestOut, Composite::Atop,
                    Composite::DestAtop, Composite::Xor,  Composite::Add};
                mode = kPorterDuff[l->mode];
            } else if (l->mode <= 27) {
                static constexpr Composite kBlends[] = {
                    Composite::Screen,    Composite::Overlay,  Composite::Darken,     Composite::Lighten,
                    Composite::ColorDodge, Composite::ColorBurn, Composite::HardLight, Composite::SoftLight,
                    Composite::Difference, Composite::Exclusion, Composite::Multiply, Composite::Hue,
                    Composite::Saturation, Composite::Color,    Composite::Luminosity};
                mode = kBlends[l->mode - 13];
            }
            canvas.push_composite(mode);
            ++layers;
        } else if (std::holds_alternative<fonts::PopClip>(command) || std::holds_alternative<fonts::PopLayer>(command)) {
            if (layers > 0) {
                canvas.pop_layer();
                --layers;
            }
        } else if (const auto* f = std::get_if<fonts::FillCommand>(&command)) {
            const Affine& top = stack.back();
            if (!valid(top)) continue;
            auto paint = brush_paint(f->paint, fg);
            if (!paint) continue;
            // The rectangle (−M, −M)–(2M, 2M) of the first entry's space, carried into the top's space.
            const Affine to_top = top.inverse().then(stack.front());
            const auto p0 = to_top.apply(-m, -m), p1 = to_top.apply(2 * m, -m), p2 = to_top.apply(2 * m, 2 * m),
                       p3 = to_top.apply(-m, 2 * m);
            canvas.set_transform(top);
            canvas.set_paint(std::move(*paint));
            canvas.fill_path(BezPath{fonts::MoveTo{{p0[0], p0[1]}}, fonts::LineTo{{p1[0], p1[1]}},
                                     fonts::LineTo{{p2[0], p2[1]}}, fonts::LineTo{{p3[0], p3[1]}}, fonts::Close{}});
        }
    }
    while (layers-- > 0) canvas.pop_layer();
}

}  // namespace

std::uint32_t color_glyph_bucket(double size_px) {
    if (!std::isfinite(size_px)) return 64;
    const auto whole = static_cast<std::uint32_t>(std::ceil(std::clamp(size_px, 1.0, 4096.0)));
    std::uint32_t bucket = 1;
    while (bucket < whole) bucket *= 2;
    return bucket;
}

std::optional<ColorGlyph> color_glyph_from_data(const fonts::ColorGlyph& data) {
    if (const auto* painted = std::get_if<fonts::PaintedLayers>(&data)) return PaintedColorGlyph{painted->commands};
    if (const auto* bmp = std::get_if<fonts::PlacedBitmap>(&data))
        return bmp->format == fonts::BitmapFormat::Png ? raster_from_png(*bmp) : raster_from_bgra(*bmp);
    return std::nullopt;
}

std::optional<ColorGlyph> build_color_glyph(const fonts::FontFace& face, std::uint32_t glyph, std::uint32_t bucket) {
    if (glyph > 0xFFFF) return std::nullopt;
    return color_glyph_from_data(face.color_glyph(static_cast<std::uint16_t>(glyph), static_cast<float>(bucket)));
}

SharedColorGlyph color_glyph_cached(const fonts::FontFace& face, std::uint32_t glyph, double size_px, bool use_cache) {
    const std::uint32_t bucket = color_glyph_bucket(size_px);
    auto build = [&]() -> SharedColorGlyph {
        auto built = build_color_glyph(face, glyph, bucket);
        return built ? std::make_shared<const ColorGlyph>(std::move(*built)) : nullptr;
    };
    if (!use_cache) return build();
    GlyphCache& cache = glyph_cache();
    const auto key = std::tuple{face.id(), glyph, bucket};
    {
        std::lock_guard lock(cache.mutex);
        if (const auto it = cache.entries.find(key); it != cache.entries.end()) return it->second;
    }
    SharedColorGlyph value = build();
    const std::uint64_t cost = glyph_cost(value);
    std::lock_guard lock(cache.mutex);
    if (cache.entries.size() > kGlyphCacheMaxEntries - 1 || cache.budget + cost + 64 > kGlyphCacheBudget) {
        cache.entries.clear();
        cache.budget = 0;
    }
    if (cost < kGlyphCacheBudget - 63) {
        cache.entries.insert_or_assign(key, value);
        cache.budget += cost + 64;
    }
    return value;
}

std::size_t color_glyph_cache_len() {
    GlyphCache& cache = glyph_cache();
    std::lock_guard lock(cache.mutex);
    return cache.entries.size();
}

void draw_color_glyph(Canvas& canvas, const ColorGlyph& glyph, const Affine& transform, double extent,
                      ForegroundColor foreground, float opacity) {
    if (!valid(transform)) return;
    const bool layer = std::isfinite(opacity) && std::max(opacity, 0.0f) < 1.0f;
    if (layer) canvas.push_opacity(std::max(opacity, 0.0f));
    if (const auto* raster = std::get_if<RasterColorGlyph>(&glyph)) {
        const double w = std::max<double>(raster->image->width, 1), h = std::max<double>(raster->image->height, 1);
        canvas.set_transform(transform);
        canvas.set_paint(ImagePaint{raster->image, Extend::Pad, ImageQuality::Medium, 1,
                                    Affine::translate(raster->x0, raster->y0)
                                        .then(Affine::scale((raster->x1 - raster->x0) / w, (raster->y1 - raster->y0) / h))});
        canvas.fill_rect(raster->x0, raster->y0, raster->x1, raster->y1);
        canvas.reset_paint_transform();
    } else {
        draw_painted(canvas, std::get<PaintedColorGlyph>(glyph), transform, extent, foreground);
    }
    if (layer) canvas.pop_layer();
}

void map_gradient_stops(const std::vector<PainterStop>& stops, const RenderOptions& options,
                        std::optional<doc::Rgb> text_background, std::vector<GradientStop>& out) {
    for (const PainterStop& s : stops) {
        const float offset = std::isnan(s.offset) ? 0.0f : std::clamp(s.offset, 0.0f, 1.0f);
        doc::Rgb c{s.r, s.g, s.b};
        if (text_background) {
            c = dark_text_color(options, c, text_background);
        } else {
            c = dark_map_color(options, c);
        }
        float alpha = 1.0f;
        if (!(s.alpha > 1.0f)) {
            const float a = std::isnan(s.alpha) ? 0.0f : std::max(s.alpha, 0.0f);
            alpha = std::min(std::floor(a * 255.0f), 255.0f) / 255.0f;
        }
        out.push_back({offset, c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, alpha});
    }
}

}  // namespace quiltavel::render
