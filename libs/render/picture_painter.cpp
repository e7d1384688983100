// Pictures in the page painter: raster pictures through the decoded-picture
// cache, WMF and EMF pictures played once and placed as vector content.

#include <algorithm>
#include <cmath>
#include <mutex>
#include <unordered_map>

#include "base/log.hpp"
#include "doc/document.hpp"
#include "metafile/place_metafile.hpp"
#include "metafile/play_metafile.hpp"
#include "render/dark_colors.hpp"
#include "render/item_painter.hpp"
#include "render/picture_cache.hpp"

namespace quiltavel::render {
namespace {

constexpr std::uint64_t kMetafileCacheBudget = 134'217'728;

struct PreparedPicture {
    metafile::PlayedPicture played;
    std::vector<std::shared_ptr<const Pixmap>> pixmaps;  // one per item; null for paths
};

struct MetafileEntry {
    doc::SharedBytes source;
    std::shared_ptr<const PreparedPicture> picture;
    std::uint64_t cost = 0;
};

struct MetafileCache {
    std::mutex mutex;
    std::unordered_map<std::string, MetafileEntry> entries;
    std::uint64_t total = 0;
};

MetafileCache& metafile_cache() {
    static MetafileCache* cache = new MetafileCache();
    return *cache;
}

std::uint64_t sat_add(std::uint64_t a, std::uint64_t b) { return a > UINT64_MAX - b ? UINT64_MAX : a + b; }

std::shared_ptr<const PreparedPicture> prepared_metafile(const std::string& name, const doc::SharedBytes& bytes) {
    MetafileCache& cache = metafile_cache();
    {
        std::lock_guard lock(cache.mutex);
        const auto it = cache.entries.find(name);
        if (it != cache.entries.end() && it->second.source == bytes) return it->second.picture;
    }
    std::shared_ptr<const PreparedPicture> picture;
    std::uint64_t cost = 0;
    auto played = metafile::play_metafile(*bytes);
    if (played && std::isfinite(played->size.width) && std::isfinite(played->size.height) &&
        played->size.width > 0 && played->size.height > 0) {
        auto prepared = std::make_shared<PreparedPicture>();
        for (const auto& item : played->items) {
            if (const auto* image = std::get_if<metafile::PictureImage>(&item)) {
                auto pix = pixmap_from_rgba(image->pixel_width, image->pixel_height, image->pixels);
                if (pix) cost = sat_add(cost, std::uint64_t{pix->width} * pix->height * 4);
                prepared->pixmaps.push_back(pix ? std::make_shared<const Pixmap>(std::move(*pix)) : nullptr);
            } else {
                cost = sat_add(cost, 28ull * std::get<metafile::PicturePath>(item).commands.size());
                prepared->pixmaps.push_back(nullptr);
            }
        }
        prepared->played = std::move(*played);
        picture = std::move(prepared);
    } else {
        QLOG_WARN("quiltavel_render", "picture `{}` is a metafile that could not be read", name);
    }
    cost = sat_add(cost, bytes->size());
    std::lock_guard lock(cache.mutex);
    if (cost > kMetafileCacheBudget) return picture;
    if (const auto old = cache.entries.find(name); old != cache.entries.end()) {
        cache.total -= std::min(cache.total, old->second.cost);
        cache.entries.erase(old);
    }
    if (cache.entries.size() > 255 || sat_add(cache.total, cost) > kMetafileCacheBudget) {
        cache.entries.clear();
        cache.total = 0;
    }
    cache.entries.insert_or_assign(name, MetafileEntry{bytes, picture, cost});
    cache.total = sat_add(cache.total, cost);
    return picture;
}

BezPath to_bez(const metafile::Path64& path) {
    BezPath out;
    out.reserve(path.size());
    for (const auto& el : path) {
        if (const auto* m = std::get_if<metafile::MoveTo<double>>(&el)) out.push_back(fonts::MoveTo{{m->x, m->y}});
        else if (const auto* l = std::get_if<metafile::LineTo<double>>(&el)) out.push_back(fonts::LineTo{{l->x, l->y}});
        else if (const auto* c = std::get_if<metafile::CubicTo<double>>(&el))
            out.push_back(fonts::CurveTo{{c->x1, c->y1}, {c->x2, c->y2}, {c->x, c->y}});
        else out.push_back(fonts::Close{});
    }
    return out;
}

bool layer_opacity(float opacity, float& factor) {
    if (!std::isfinite(opacity)) return false;
    factor = std::max(opacity, 0.0f);
    return factor < 1.0f;
}

void draw_metafile(Canvas& canvas, const PreparedPicture& picture, const layout::DrawItem::Image& item,
                   const Affine& t) {
    const double x = item.rect.x, y = item.rect.y, x1 = double(item.rect.x + item.rect.w),
                 y1 = double(item.rect.y + item.rect.h);
    canvas.set_transform(t);
    float factor = 1;
    const bool layered = layer_opacity(item.opacity, factor);
    if (layered) canvas.push_opacity(factor);
    canvas.push_clip(BezPath{fonts::MoveTo{{x, y}}, fonts::LineTo{{x1, y}}, fonts::LineTo{{x1, y1}},
                             fonts::LineTo{{x, y1}}, fonts::Close{}});
    const double q = (std::hypot(t.a, t.b) + std::hypot(t.c, t.d)) / 2;
    const double min_width = std::isfinite(q) && q > 1e-9 ? 1 / q : 1;
    const metafile::PictureCrop crop{item.crop[0], item.crop[1], item.crop[2], item.crop[3]};
    for (const auto& placed : metafile::place_metafile(picture.played, {x, y, x1, y1}, crop)) {
        if (const auto* image = std::get_if<metafile::PlacedImage>(&placed)) {
            if (image->index >= picture.pixmaps.size() || !picture.pixmaps[image->index]) continue;
            const auto& pix = picture.pixmaps[image->index];
            const double pw = std::max<double>(pix->width, 1), ph = std::max<double>(pix->height, 1);
            canvas.set_paint(ImagePaint{pix, Extend::Pad, ImageQuality::Bilinear, 1,
                                        Affine::translate(image->min.x, image->min.y)
                                            .then(Affine::scale((image->max.x - image->min.x) / pw,
                                                                (image->max.y - image->min.y) / ph))});
            canvas.fill_rect(image->min.x, image->min.y, image->max.x, image->max.y);
            canvas.reset_paint_transform();
        } else {
            const auto& path = std::get<metafile::PlacedPath>(placed);
            const BezPath bez = to_bez(path.path);
            if (path.fill) {
                canvas.set_solid(path.fill->r / 255.0f, path.fill->g / 255.0f, path.fill->b / 255.0f, path.fill->a / 255.0f);
                canvas.set_fill_rule(path.even_odd ? FillRule::EvenOdd : FillRule::NonZero);
                canvas.fill_path(bez);
            }
            if (path.stroke) {
                const auto& c = path.stroke->colour;
                canvas.set_solid(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
                const double width = std::isnan(path.stroke->width) ? min_width : std::max(path.stroke->width, min_width);
                canvas.set_stroke(StrokeStyle::round(width));
                canvas.stroke_path(bez);
            }
        }
    }
    canvas.set_fill_rule(FillRule::NonZero);
    canvas.pop_layer();
    if (layered) canvas.pop_layer();
}

}  // namespace

void draw_image(Canvas& canvas, const doc::Document& document, const layout::DrawItem::Image& item, const Affine& t,
                const CullRect& cull, const RenderOptions& options) {
    const float x = item.rect.x, y = item.rect.y, w = item.rect.w, h = item.rect.h;
    if (!rect_visible(x, y, w, h, cull)) return;
    const auto it = document.media.find(item.media);
    if (it != document.media.end() && it->second && it->second->size() >= 4 &&
        metafile::detect_metafile_kind(*it->second)) {
        if (const auto picture = prepared_metafile(item.media, it->second)) {
            draw_metafile(canvas, *picture, item, t);
            return;
        }
    }
    const SharedPixmap pix = picture_cache_get(document.media, item.media);
    canvas.set_transform(t);
    if (!pix) {
        const doc::Rgb grey = dark_map_color(options, doc::Rgb{0xD0, 0xD0, 0xD0});
        canvas.set_solid(grey.r / 255.0f, grey.g / 255.0f, grey.b / 255.0f, 1);
        canvas.fill_rect(x, y, double(x + w), double(y + h));
        return;
    }
    const double W = std::max<double>(pix->width, 1), H = std::max<double>(pix->height, 1);
    auto crop = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 0.95f) : 0.0f; };
    const double left = crop(item.crop[0]), top = crop(item.crop[1]), right = crop(item.crop[2]),
                 bottom = crop(item.crop[3]);
    const double fx = std::max(1 - left - right, 0.05), fy = std::max(1 - top - bottom, 0.05);
    float factor = 1;
    const bool layered = layer_opacity(item.opacity, factor);
    if (layered) canvas.push_opacity(factor);
    const double sx = w / (fx * W), sy = h / (fy * H);
    canvas.set_paint(ImagePaint{pix, Extend::Pad, ImageQuality::Bilinear, 1,
                                Affine::translate(x - left * W * sx, y - top * H * sy).then(Affine::scale(sx, sy))});
    canvas.fill_rect(x, y, double(x + w), double(y + h));
    canvas.reset_paint_transform();
    if (layered) canvas.pop_layer();
}

}  // namespace quiltavel::render
