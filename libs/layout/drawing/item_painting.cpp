#include "layout/drawing/item_painting.hpp"

#include <cmath>
#include <numbers>

#include "doc/document.hpp"
#include "layout/drawing/graphic_items.hpp"
#include "layout/drawing/item_filters.hpp"
#include "layout/drawing/object_drawing.hpp"
#include "layout/drawing/upright_glyphs.hpp"
#include "layout/drawing/line_painting.hpp"

namespace quiltavel::layout {

namespace {

// Turned text carries no link areas.
void drop_links(DrawList& items) {
    for (DrawItem& item : items) {
        if (auto* glyphs = item.get_if<DrawItem::Glyphs>()) {
            glyphs->link.reset();
        }
    }
}

void draw_lines(const doc::Document& document, const PageItem::Lines& lines, const DrawOptions& options,
                float opacity, DrawList& out) {
    if (!lines.para) {
        return;
    }
    if (lines.turn == Turn::Horizontal) {
        paint_para_lines(document, lines.story, lines.path, *lines.para, lines.l0, lines.l1, lines.x, lines.y,
                         options, opacity, false, out);
        return;
    }
    DrawList turned;
    paint_para_lines(document, lines.story, lines.path, *lines.para, lines.l0, lines.l1, 0.0f, 0.0f, options,
                     opacity, lines.turn == Turn::Down, turned);
    drop_links(turned);
    if (lines.turn == Turn::Down) {
        turned = upright_vertical_glyphs(std::move(turned));
    }
    out.emplace_back(
        DrawItem::Turned{std::move(turned), Point{lines.x, lines.y}, static_cast<std::uint8_t>(lines.turn)});
}

// The shadow angle that keeps its page direction once the shape is turned by
// `total` (mirror, then rotate).
float page_fixed_shadow_angle(float angle, const Spin& total) {
    const double phi = static_cast<double>(total.deg) * std::numbers::pi / 180.0;
    const double theta = static_cast<double>(angle) * std::numbers::pi / 180.0;
    const double sx = total.flip_h ? -1.0 : 1.0;
    const double sy = total.flip_v ? -1.0 : 1.0;
    const double deg = std::atan2(sy * std::sin(theta - phi), sx * std::cos(theta - phi)) * 180.0 / std::numbers::pi;
    return reduce_degrees(static_cast<float>(deg));
}

// The shape record of a page item. The shape painter proper (preset outlines,
// connectors, freeforms, arrow heads) draws from the same fields.
DrawItem::Shape shape_record(const PageItem::Shape& shape, const doc::ShapeEffects& effects) {
    DrawItem::Shape out;
    if (shape.extra) {
        if (shape.extra->dash) {
            out.dash = shape.extra->dash->pattern(shape.stroke_width);
        }
        out.corner = shape.extra->corner;
    }
    out.rect = shape.rect;
    out.effects = effects;
    out.fill = shape.fill;
    out.stroke = shape.stroke;
    out.stroke_width = shape.stroke_width;
    out.kind = shape.kind;
    return out;
}

void draw_shape(const PageItem::Shape& shape, const Spin& parent, bool hide_ink, DrawList& out) {
    const Spin total = compose_orientation(parent, shape.spin);
    doc::ShapeEffects effects = shape.effects;
    if (effects.shadow && !effects.shadow->rot_with_shape &&
        (total.deg != 0.0f || total.flip_h || total.flip_v)) {
        effects.shadow->angle = page_fixed_shadow_angle(effects.shadow->angle, total);
    }
    DrawList inner;
    if (shape.freeform) {
        draw_freeform_paths(*shape.freeform, shape.rect, shape.fill, shape.stroke, shape.stroke_width, hide_ink,
                            inner);
    } else {
        inner.emplace_back(shape_record(shape, effects));
    }
    push_rotated(shape.spin, shape.rect, std::move(inner), out);
}

}  // namespace

Spin compose_orientation(const Spin& parent, const Spin& own) {
    const bool one_flip = parent.flip_h != parent.flip_v;
    const float own_deg = std::isfinite(own.deg) ? own.deg : 0.0f;
    const float parent_deg = std::isfinite(parent.deg) ? parent.deg : 0.0f;
    Spin total;
    total.deg = reduce_degrees(parent_deg + (one_flip ? -own_deg : own_deg));
    total.flip_h = parent.flip_h != own.flip_h;
    total.flip_v = parent.flip_v != own.flip_v;
    return total;
}

std::uint8_t border_line_style(doc::BorderStyle style) {
    switch (style) {
        case doc::BorderStyle::Double:
        case doc::BorderStyle::Triple:
            return 3;
        case doc::BorderStyle::Dotted:
            return 1;
        case doc::BorderStyle::Dashed:
        case doc::BorderStyle::DotDash:
            return 2;
        case doc::BorderStyle::Wave:
            return 4;
        case doc::BorderStyle::None:
        case doc::BorderStyle::Single:
        case doc::BorderStyle::Thick:
            return 0;
    }
    return 0;
}

float border_line_width(const doc::Border& border) {
    const float minimum = border.style == doc::BorderStyle::Thick ? 1.5f : 0.25f;
    if (std::isnan(border.width) || border.width < minimum) {
        return minimum;
    }
    return border.width;
}

void draw_page_item(const doc::Document& document, const PageItem& item, const DrawOptions& options,
                    float opacity, const Spin& parent, DrawList& out) {
    if (const auto* lines = item.get_if<PageItem::Lines>()) {
        draw_lines(document, *lines, options, opacity, out);
    } else if (const auto* fill = item.get_if<PageItem::Fill>()) {
        out.emplace_back(DrawItem::Rect{fill->rect, opacity, fill->color, 0});
    } else if (const auto* rule = item.get_if<PageItem::Rule>()) {
        out.emplace_back(DrawItem::Line{std::nullopt, rule->x0, rule->y0, rule->x1, rule->y1,
                                        border_line_width(rule->border), opacity,
                                        border_line_style(rule->border.style),
                                        rule->border.color.value_or(doc::Rgb{0, 0, 0})});
    } else if (const auto* image = item.get_if<PageItem::Image>()) {
        DrawList inner;
        inner.emplace_back(DrawItem::Image{image->media, std::string{}, image->rect, image->crop, opacity});
        push_rotated(image->spin, image->rect, std::move(inner), out);
    } else if (const auto* shape = item.get_if<PageItem::Shape>()) {
        draw_shape(*shape, parent, options.hide_ink != 0, out);
    } else if (const auto* graphic = item.get_if<PageItem::Graphic>()) {
        if (graphic->graphic) {
            DrawList inner;
            draw_graphic_items(*graphic->graphic, graphic->rect, document.settings.minor_font, opacity, inner);
            push_rotated(graphic->spin, graphic->rect, std::move(inner), out);
        }
    } else if (const auto* clip = item.get_if<PageItem::Clip>()) {
        const Spin inner_orientation = compose_orientation(parent, clip->spin);
        DrawList inner;
        for (const PageItem& child : clip->items) {
            draw_page_item(document, child, options, opacity, inner_orientation, inner);
        }
        DrawList group;
        group.emplace_back(DrawItem::Clip{std::move(inner), clip->rect});
        push_rotated(clip->spin, clip->rect, std::move(group), out);
    }
    // Cell and Object items only serve hit testing and the page's records.
}

DrawList object_preview_content(const doc::Document& document, const Page& page, const doc::InlineObject& object,
                                const Rect& frame, std::optional<std::uint32_t> text_box, const DrawOptions& options) {
    DrawList out;
    if (const auto* image = object.get_if<doc::InlineObject::Image>()) {
        out.emplace_back(DrawItem::Image{image->media, image->alt, frame, image->crop, 1.0f});
    } else if (const auto* shape = object.get_if<doc::InlineObject::Shape>()) {
        PageItem::Shape item;
        item.rect = frame;
        item.kind = shape->kind;
        item.fill = shape->fill;
        item.stroke = shape->stroke;
        item.stroke_width = shape->stroke_width;
        item.freeform = shape->freeform;
        item.effects = shape->effects;
        item.extra = shape->extra;
        out.emplace_back(shape_record(item, shape->effects));
    }
    if (!text_box) {
        return out;
    }
    const Spin upright;
    for (const PageItems* list : {&page.items, &page.header_items, &page.footer_items}) {
        for (const PageItem& item : *list) {
            const auto* lines = item.get_if<PageItem::Lines>();
            if (lines != nullptr && lines->story == doc::StoryRef::part(*text_box)) {
                draw_page_item(document, item, options, 1.0f, upright, out);
            }
        }
    }
    return out;
}

}  // namespace quiltavel::layout
