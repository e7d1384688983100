#include "layout/drawing/graphic_items.hpp"

#include <algorithm>
#include <cmath>

#include "doc/graphic.hpp"
#include "fonts/face_metrics.hpp"
#include "fonts/font_face.hpp"
#include "fonts/font_resolution.hpp"
#include "layout/plain_shaping.hpp"

namespace quiltavel::layout {

namespace {

float graphic_axis_scale(float frame_side, float own) {
    if (!(std::isfinite(own) && own > 0.0f) || !std::isfinite(frame_side)) {
        return 1.0f;
    }
    return std::max(0.0f, frame_side / own);
}

float zero_unless_finite(float v) { return std::isfinite(v) ? v : 0.0f; }

struct GraphicMap {
    Rect frame;
    float sx = 1.0f;
    float sy = 1.0f;

    Rect rect(const std::array<float, 4>& r) const {
        auto size = [](float v) { return std::isfinite(v) && v > 0.0f ? v : 0.0f; };
        return Rect{zero_unless_finite(frame.x + r[0] * sx), zero_unless_finite(frame.y + r[1] * sy),
                    size(r[2] * sx), size(r[3] * sy)};
    }
};

std::vector<doc::PathSeg> mapped_segments(const std::vector<doc::PathSeg>& segs, const GraphicMap& map) {
    std::vector<doc::PathSeg> out;
    bool pen_down = false;
    auto px = [&](float x) { return map.frame.x + x * map.sx; };
    auto py = [&](float y) { return map.frame.y + y * map.sy; };
    auto finite = [](std::initializer_list<float> values) {
        return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
    };
    for (const doc::PathSeg& seg : segs) {
        if (const auto* m = std::get_if<doc::PathSeg::Move>(&seg.value)) {
            const float x = px(m->x);
            const float y = py(m->y);
            pen_down = finite({x, y});
            if (pen_down) out.emplace_back(doc::PathSeg::Move{x, y});
        } else if (const auto* l = std::get_if<doc::PathSeg::Line>(&seg.value)) {
            const float x = px(l->x);
            const float y = py(l->y);
            if (pen_down && finite({x, y})) out.emplace_back(doc::PathSeg::Line{x, y});
        } else if (const auto* c = std::get_if<doc::PathSeg::Cubic>(&seg.value)) {
            const doc::PathSeg::Cubic mapped{px(c->x1), py(c->y1), px(c->x2), py(c->y2), px(c->x), py(c->y)};
            if (pen_down && finite({mapped.x1, mapped.y1, mapped.x2, mapped.y2, mapped.x, mapped.y})) {
                out.emplace_back(mapped);
            }
        } else {
            if (pen_down) out.emplace_back(doc::PathSeg::Close{});
            pen_down = false;
        }
    }
    return out;
}

void draw_graphic_text(const doc::GraphicItem::Text& text, const GraphicMap& map, float length_scale,
                       std::string_view default_family, float opacity, DrawList& out) {
    const auto& r = text.rect;
    if (!std::isfinite(r[0]) || !std::isfinite(r[1]) || !std::isfinite(r[2]) || !std::isfinite(r[3]) ||
        !std::isfinite(text.size * length_scale)) {
        return;
    }
    const float x0 = zero_unless_finite(map.frame.x + r[0] * map.sx);
    const float y0 = zero_unless_finite(map.frame.y + r[1] * map.sy);
    const float width = zero_unless_finite(std::max(0.0f, r[2] * map.sx));
    const std::string_view family = text.font && !text.font->empty() ? std::string_view(*text.font) : default_family;
    const fonts::ResolvedFace resolved = fonts::fallback_family_for(family, text.bold, false);
    const std::vector<PlainGlyph> shaped = shape_plain_text(*resolved.face, text.text);
    if (shaped.empty()) {
        return;
    }
    const float size = std::clamp(text.size * length_scale, 1.0f, 400.0f);
    const double s = size / std::max(resolved.face->units_per_em(), 1.0);
    double total = 0.0;
    for (const PlainGlyph& g : shaped) total += g.x_advance * s;
    double pen = x0;
    if (text.align == doc::GraphicTextAlign::Right) {
        pen = x0 + width - total;
    } else if (text.align != doc::GraphicTextAlign::Left) {
        pen = x0 + (width - total) / 2.0;
    }
    const fonts::LineMetrics metrics = fonts::face_line_metrics(*resolved.face);
    const float half = zero_unless_finite(std::max(0.0f, r[3] * map.sy) / 2.0f);
    const double baseline = y0 + half + (metrics.ascent - metrics.descent) * s / 2.0;
    DrawItem::Glyphs glyphs;
    for (const PlainGlyph& g : shaped) {
        glyphs.glyphs.push_back(PlacedGlyph{g.gid, static_cast<float>(pen + g.x_offset * s),
                                            static_cast<float>(baseline - g.y_offset * s)});
        pen += g.x_advance * s;
    }
    glyphs.text = text.text;
    glyphs.face = resolved.face;
    glyphs.size = size;
    glyphs.opacity = opacity;
    glyphs.synth_bold = resolved.synth_bold ? 1 : 0;
    glyphs.color = text.color;
    out.emplace_back(std::move(glyphs));
}

}  // namespace

void draw_graphic_items(const doc::Graphic& graphic, const Rect& frame, std::string_view default_family,
                        float opacity, DrawList& out) {
    const GraphicMap map{frame, graphic_axis_scale(frame.w, graphic.w), graphic_axis_scale(frame.h, graphic.h)};
    const float length_scale = (map.sx + map.sy) / 2.0f;
    for (const doc::GraphicItem& item : graphic.items) {
        if (const auto* shape = std::get_if<doc::GraphicItem::Shape>(&item.value)) {
            DrawItem::Shape drawn;
            drawn.kind = shape->kind;
            drawn.rect = map.rect(shape->rect);
            drawn.fill = shape->fill;
            drawn.stroke = shape->stroke;
            drawn.stroke_width = shape->stroke_width * length_scale;
            out.emplace_back(std::move(drawn));
        } else if (const auto* path = std::get_if<doc::GraphicItem::Path>(&item.value)) {
            DrawItem::Path drawn;
            drawn.segs = mapped_segments(path->segs, map);
            drawn.fill = path->fill;
            drawn.stroke = path->stroke;
            drawn.stroke_width = path->stroke_width * length_scale;
            out.emplace_back(std::move(drawn));
        } else if (const auto* image = std::get_if<doc::GraphicItem::Image>(&item.value)) {
            out.emplace_back(DrawItem::Image{image->media, std::string{}, map.rect(image->rect), {}, opacity});
        } else if (const auto* text = std::get_if<doc::GraphicItem::Text>(&item.value)) {
            draw_graphic_text(*text, map, length_scale, default_family, opacity, out);
        }
    }
}

}  // namespace quiltavel::layout
