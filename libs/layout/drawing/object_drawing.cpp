#include "layout/drawing/object_drawing.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "doc/document.hpp"
#include "doc/form_fields.hpp"
#include "doc/graphic.hpp"
#include "doc/inline_object.hpp"
#include "fonts/font_face.hpp"
#include "layout/drawing/glyph_runs.hpp"
#include "layout/drawing/graphic_items.hpp"
#include "layout/drawing/item_painting.hpp"
#include "layout/page/drawing_items.hpp"
#include "layout/page/line_objects.hpp"

namespace quiltavel::layout {

namespace {

constexpr std::size_t kMaxLeaderGlyphs = 2000;
constexpr float kMaxDrawnSide = 4000.0f;

float object_finite_or(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

// A rectangle whose non-finite parts are 0 and whose sizes are not negative.
Rect object_draw_rect_of(float x, float y, float w, float h) {
    auto size = [](float v) { return std::isfinite(v) && v > 0.0f ? v : 0.0f; };
    return Rect{object_finite_or(x, 0.0f), object_finite_or(y, 0.0f), size(w), size(h)};
}

Spin own_spin(const doc::Float& placement) {
    return Spin{reduce_degrees(placement.rot), placement.flip_h, placement.flip_v};
}

// The shadow angle that keeps its page direction once the shape is turned by
// `total` (mirror, then rotate).
float shadow_angle_on_page(float angle, const Spin& total) {
    const double theta = static_cast<double>(total.deg) * std::numbers::pi / 180.0;
    const double g = static_cast<double>(angle) * std::numbers::pi / 180.0;
    const double fh = total.flip_h ? -1.0 : 1.0;
    const double fv = total.flip_v ? -1.0 : 1.0;
    const double deg = std::atan2(fv * std::sin(g - theta), fh * std::cos(g - theta)) * 180.0 / std::numbers::pi;
    return reduce_degrees(static_cast<float>(deg));
}

float group_scale(float frame_side, float child_side) {
    if (!(std::isfinite(child_side) && child_side > 0.0f)) {
        return 1.0f;
    }
    return object_finite_or(frame_side, 0.0f) / child_side;
}

void draw_diagram_pictures(const doc::Graphic& graphic, const Rect& frame, float opacity, DrawList& out) {
    auto scale = [](float frame_side, float own) {
        if (!(std::isfinite(own) && own > 0.0f) || !std::isfinite(frame_side)) {
            return 1.0f;
        }
        return std::max(0.0f, frame_side / own);
    };
    const float sx = scale(frame.w, graphic.w);
    const float sy = scale(frame.h, graphic.h);
    for (const doc::GraphicItem& item : graphic.items) {
        const auto* image = std::get_if<doc::GraphicItem::Image>(&item.value);
        if (image == nullptr) {
            continue;
        }
        const auto& r = image->rect;
        out.emplace_back(DrawItem::Image{image->media, std::string{},
                                         object_draw_rect_of(frame.x + r[0] * sx, frame.y + r[1] * sy, r[2] * sx, r[3] * sy),
                                         {}, opacity});
    }
}

void draw_shape_object(const doc::InlineObject::Shape& shape, const Rect& frame, const Spin& outer, bool hide_ink,
                       DrawList& out) {
    const Spin spin = own_spin(shape.float_);
    const Spin total = compose_orientation(outer, spin);
    doc::ShapeEffects effects = shape.effects;
    if (effects.shadow && !effects.shadow->rot_with_shape &&
        ((total.deg > 0.0f && total.deg < 360.0f) || total.flip_h || total.flip_v)) {
        effects.shadow->angle = shadow_angle_on_page(effects.shadow->angle, total);
    }
    DrawList inner;
    if (shape.freeform) {
        draw_freeform_paths(*shape.freeform, frame, shape.fill, shape.stroke, shape.stroke_width, hide_ink, inner);
    } else {
        DrawItem::Shape item;
        if (shape.extra.dash) {
            item.dash = shape.extra.dash->pattern(shape.stroke_width);
        }
        item.corner = shape.extra.corner;
        item.rect = frame;
        item.effects = effects;
        item.fill = shape.fill;
        item.stroke = shape.stroke;
        item.stroke_width = shape.stroke_width;
        item.kind = shape.kind;
        inner.emplace_back(std::move(item));
    }
    push_rotated(spin, frame, std::move(inner), out);
}

void draw_group_object(const doc::InlineObject::Group& group, const Rect& frame, const Spin& outer, float opacity,
                       bool hide_ink, DrawList& out) {
    const Spin spin = own_spin(group.float_);
    const Spin inner_outer = compose_orientation(outer, spin);
    const float sx = group_scale(frame.w, group.ch_w);
    const float sy = group_scale(frame.h, group.ch_h);
    DrawList members;
    for (const auto& [child, child_frame] : group_member_frames(group.children, frame.x, frame.y, sx, sy)) {
        const doc::Float* placement = drawing_float(child->obj);
        if (placement != nullptr && placement->hidden) {
            continue;
        }
        draw_inline_object(child->obj, object_draw_rect_of(child_frame.x, child_frame.y, child_frame.w, child_frame.h),
                           inner_outer, opacity, hide_ink, members);
    }
    if (!group.canvas) {
        push_rotated(spin, frame, std::move(members), out);
        return;
    }
    DrawList framed;
    DrawItem::Shape canvas;
    canvas.kind = doc::ShapeKind::Rectangle;
    canvas.rect = frame;
    canvas.fill = group.canvas->fill;
    canvas.stroke = group.canvas->stroke;
    canvas.stroke_width = group.canvas->stroke_width;
    framed.emplace_back(std::move(canvas));
    framed.emplace_back(DrawItem::Clip{std::move(members), frame});
    push_rotated(spin, frame, std::move(framed), out);
}

const MathLayout* math_of(const ParaLayout& para, std::uint64_t object) {
    for (const auto& [index, layout] : para.maths) {
        if (index == object) {
            return layout.get();
        }
    }
    return nullptr;
}

bool is_hidden_object(const DrawOptions& options, const doc::StoryRef& story, const doc::BlockPath& path,
                      std::uint64_t off) {
    return options.hidden_object && options.hidden_object->story == story && options.hidden_object->path == path &&
           options.hidden_object->off == off;
}

doc::Rgb style_color(const StyleRun& style, const std::optional<doc::Rgb>& story_color) {
    if (style.rc && style.rc->color) {
        return *style.rc->color;
    }
    return story_color.value_or(doc::Rgb{0, 0, 0});
}

}  // namespace

void draw_freeform_paths(const doc::Freeform& freeform, const Rect& frame, const std::optional<doc::Rgb>& fill,
                   const std::optional<doc::Rgb>& stroke, float stroke_width, bool hide_ink, DrawList& out) {
    if (hide_ink && freeform.ink) {
        return;
    }
    for (const doc::FreePath& path : freeform.placed_paths(frame.x, frame.y, frame.w, frame.h)) {
        if (path.pts.empty()) {
            continue;
        }
        if (freeform.ink || !path.closed) {
            if (stroke) {
                out.emplace_back(DrawItem::Polyline{path.pts, std::max(stroke_width, 0.25f),
                                                    std::clamp(freeform.alpha, 0.0f, 1.0f), *stroke});
            }
            continue;
        }
        DrawItem::Path item;
        item.segs.push_back(doc::PathSeg{doc::PathSeg::Move{path.pts.front().first, path.pts.front().second}});
        for (std::size_t i = 1; i < path.pts.size(); ++i) {
            item.segs.push_back(doc::PathSeg{doc::PathSeg::Line{path.pts[i].first, path.pts[i].second}});
        }
        item.segs.push_back(doc::PathSeg{doc::PathSeg::Close{}});
        item.fill = fill;
        item.stroke = stroke;
        item.stroke_width = stroke_width;
        out.emplace_back(std::move(item));
    }
}

void draw_inline_object(const doc::InlineObject& object, const Rect& frame, const Spin& outer, float opacity,
                        bool hide_ink, DrawList& out) {
    if (const auto* image = object.get_if<doc::InlineObject::Image>()) {
        DrawList inner;
        inner.emplace_back(DrawItem::Image{image->media, image->alt, frame, image->crop, opacity});
        push_rotated(own_spin(image->float_), frame, std::move(inner), out);
    } else if (const auto* graphic = object.get_if<doc::InlineObject::Graphic>()) {
        if (graphic->graphic && graphic->graphic->kind == doc::GraphicKind::Diagram) {
            DrawList inner;
            draw_diagram_pictures(*graphic->graphic, frame, opacity, inner);
            push_rotated(own_spin(graphic->float_), frame, std::move(inner), out);
        }
    } else if (const auto* shape = object.get_if<doc::InlineObject::Shape>()) {
        draw_shape_object(*shape, frame, outer, hide_ink, out);
    } else if (const auto* group = object.get_if<doc::InlineObject::Group>()) {
        draw_group_object(*group, frame, outer, opacity, hide_ink, out);
    }
}

Rect inline_object_draw_rect(const doc::InlineObject& object, float left, float baseline, float advance,
                             float height) {
    Rect box = object_draw_rect_of(left, baseline - height, advance, height);
    const doc::Float* placement = drawing_float(object);
    if (placement == nullptr) {
        return box;
    }
    const auto [el, et, er, eb] = placement->effect_extents();
    box = object_draw_rect_of(box.x + el, box.y + et, box.w - el - er, box.h - et - eb);
    const float rot = reduce_degrees(placement->rot);
    if (rot == 0.0f) {
        return box;
    }
    const auto size = drawing_size(object);
    if (!size) {
        return box;
    }
    const float w = std::clamp(object_finite_or(size->first, 1.0f), 1.0f, kMaxDrawnSide);
    const float h = std::clamp(object_finite_or(size->second, 1.0f), 1.0f, kMaxDrawnSide);
    const double theta = static_cast<double>(rot) * std::numbers::pi / 180.0;
    const float turned_w =
        static_cast<float>(w * std::fabs(std::cos(theta)) + h * std::fabs(std::sin(theta)));
    const float k = turned_w > 0.0f ? box.w / turned_w : 1.0f;
    const float dw = w * k;
    const float dh = h * k;
    return object_draw_rect_of(box.x + (box.w - dw) / 2.0f, box.y + (box.h - dh) / 2.0f, dw, dh);
}

void paint_check_box(const Rect& rect, bool checked, doc::Rgb color, float opacity, DrawList& out) {
    const float d = std::max(std::min({rect.h / 4.0f, rect.w / 4.0f, 1.16f}), 0.0f);
    auto side = [](float v) {
        if (std::isnan(v)) {
            return 0.5f;
        }
        if (std::isinf(v)) {
            return 0.0f;
        }
        return std::max(v, 0.5f);
    };
    float x = rect.x + d;
    float y = rect.y + d;
    if (!std::isfinite(x) || !std::isfinite(y)) {
        x = 0.0f;
        y = 0.0f;
    }
    const Rect box{x, y, side(rect.w - 2.0f * d), side(rect.h - 2.0f * d)};
    DrawItem::Shape shape;
    shape.kind = doc::ShapeKind::Rectangle;
    shape.rect = box;
    shape.stroke = color;
    shape.stroke_width = 0.72f;
    out.emplace_back(std::move(shape));
    if (checked) {
        out.emplace_back(
            DrawItem::Line{std::nullopt, box.x, box.y, box.x + box.w, box.y + box.h, 0.48f, opacity, 0, color});
        out.emplace_back(
            DrawItem::Line{std::nullopt, box.x + box.w, box.y, box.x, box.y + box.h, 0.48f, opacity, 0, color});
    }
}

void paint_math_items(std::span<const MathItem> items, float origin_x, float baseline, float opacity, bool screen,
                      DrawList& out) {
    for (const MathItem& item : items) {
        if (const auto* glyphs = item.get_if<MathItem::Glyphs>()) {
            DrawItem::Glyphs run;
            run.glyphs.reserve(glyphs->glyphs.size());
            for (const auto& g : glyphs->glyphs) {
                run.glyphs.push_back(PlacedGlyph{g.gid, origin_x + g.x, baseline - g.y});
            }
            run.text = glyphs->text;
            run.face = glyphs->face;
            run.size = glyphs->size;
            run.opacity = opacity;
            run.synth_bold = glyphs->synth_bold ? 1 : 0;
            run.synth_italic = glyphs->synth_italic ? 1 : 0;
            run.color = glyphs->color;
            out.emplace_back(std::move(run));
        } else if (const auto* rect = item.get_if<MathItem::Rect>()) {
            const float x = origin_x + rect->x;
            const float y = baseline - rect->y - rect->h;
            Rect r{};
            if (std::isfinite(rect->x) && std::isfinite(rect->y)) {
                r = object_draw_rect_of(x, y, rect->w, rect->h);
                r.x = x;
                r.y = y;
            }
            out.emplace_back(DrawItem::Rect{r, opacity, rect->color, 0});
        } else if (const auto* line = item.get_if<MathItem::Line>()) {
            out.emplace_back(DrawItem::Line{std::nullopt, origin_x + line->x0, baseline - line->y0, origin_x + line->x1,
                                            baseline - line->y1, line->width, opacity,
                                            static_cast<std::uint8_t>(line->dotted ? 1 : 0), line->color});
        } else if (const auto* screen_only = item.get_if<MathItem::ScreenOnly>()) {
            if (screen && screen_only->item) {
                paint_math_items(std::span<const MathItem>(screen_only->item.get(), 1), origin_x, baseline, opacity,
                                 screen, out);
            }
        }
    }
}

void paint_tab_leaders(const LinePaint& lp, DrawList& out) {
    const ParaLayout& para = lp.para;
    const Line& line = para.lines[lp.line];
    for (const LineLeader& leader : line.leaders) {
        const std::uint64_t k = leader.cluster;
        if (k >= para.clusters.size() || k < line.c0) {
            continue;
        }
        const std::optional<float> right = cluster_right(line, k);
        const std::uint32_t style_index = para.clusters[k].style;
        if (!right || style_index >= para.styles.size() || para.styles[style_index].face == nullptr) {
            continue;
        }
        char32_t ch = 0;
        switch (leader.leader) {
            case doc::TabLeader::Dot:
                ch = U'.';
                break;
            case doc::TabLeader::Hyphen:
                ch = U'-';
                break;
            case doc::TabLeader::Underscore:
                ch = U'_';
                break;
            case doc::TabLeader::MiddleDot:
                ch = U'\u00B7';
                break;
            default:
                continue;
        }
        const StyleRun& style = para.styles[style_index];
        const fonts::FontFace& face = *style.face;
        const std::uint32_t gid = face.cmap_glyph(ch).value_or(0);
        const double advance = face.glyph_advance(gid);
        const float step =
            std::max(static_cast<float>(advance * style.size / std::max(face.units_per_em(), 1.0)), 1.0f);
        const float left = lp.x + cluster_left(line, k);
        const float first = std::ceil((left + 0.5f * step) / step) * step;
        const float limit = lp.x + *right - 1.2f * step;
        DrawItem::Glyphs glyphs;
        for (std::size_t i = 0; i < kMaxLeaderGlyphs; ++i) {
            const float at = first + static_cast<float>(i) * step;
            if (!(at < limit)) {
                break;
            }
            glyphs.glyphs.push_back(PlacedGlyph{gid, at, lp.baseline});
        }
        if (glyphs.glyphs.empty()) {
            continue;
        }
        glyphs.face = style.face;
        glyphs.size = style.size;
        glyphs.opacity = lp.opacity;
        glyphs.color = style_color(style, lp.story_color);
        out.emplace_back(std::move(glyphs));
    }
}

void paint_line_objects(const LinePaint& lp, const doc::StoryRef& story, const doc::BlockPath& path, DrawList& out) {
    const ParaLayout& para = lp.para;
    const Line& line = para.lines[lp.line];
    for (std::uint64_t k = line.c0; k < line.c1 && k < para.clusters.size(); ++k) {
        const Cluster& cluster = para.clusters[k];
        if (cluster.kind != ClusterKind::Object || cluster.obj_h <= 0.0f ||
            is_hidden_object(lp.options, story, path, cluster.start)) {
            continue;
        }
        if (lp.paragraph == nullptr || cluster.object >= lp.paragraph->objects.size()) {
            continue;
        }
        const doc::InlineObject& object = lp.paragraph->objects[cluster.object];
        const float left = lp.x + cluster_left(line, k);
        if (const auto* graphic = object.get_if<doc::InlineObject::Graphic>()) {
            if (graphic->float_.wrap != doc::Wrap::Inline || !graphic->graphic) {
                continue;  // floating objects are page items of their own
            }
            const Rect frame = inline_object_draw_rect(object, left, lp.baseline, cluster.adv, cluster.obj_h);
            DrawList items;
            draw_graphic_items(*graphic->graphic, frame, lp.document.settings.minor_font, lp.opacity, items);
            DrawList turned;
            push_rotated(own_spin(graphic->float_), frame, std::move(items), turned);
            out.emplace_back(DrawItem::Graphic{graphic->alt, std::move(turned),
                                               static_cast<std::uint8_t>(graphic->graphic->kind)});
        } else if (object.is<doc::InlineObject::Image>() || object.is<doc::InlineObject::Shape>() ||
                   object.is<doc::InlineObject::Group>()) {
            const doc::Float* placement = drawing_float(object);
            if (placement != nullptr && placement->wrap != doc::Wrap::Inline) {
                continue;  // floating objects are page items of their own
            }
            const Rect frame = inline_object_draw_rect(object, left, lp.baseline, cluster.adv, cluster.obj_h);
            draw_inline_object(object, frame, Spin{}, lp.opacity, lp.options.hide_ink != 0, out);
        } else if (const auto* field = object.get_if<doc::InlineObject::Field>()) {
            const auto form = doc::parse_legacy_form_field(field->form);
            const auto* box = form ? std::get_if<doc::LegacyCheckBox>(&form->value) : nullptr;
            if (box == nullptr) {
                continue;
            }
            const StyleRun* style = cluster.style < para.styles.size() ? &para.styles[cluster.style] : nullptr;
            const doc::Rgb color = style != nullptr && style->rc && style->rc->color ? *style->rc->color
                                                                                     : doc::Rgb{0, 0, 0};
            paint_check_box(object_draw_rect_of(left, lp.baseline - cluster.obj_h, cluster.adv, cluster.obj_h + cluster.obj_d),
                            box->checked, color, lp.opacity, out);
        } else if (object.is<doc::InlineObject::Equation>()) {
            if (const MathLayout* math = math_of(para, cluster.object)) {
                paint_math_items(math->items, left, lp.baseline, lp.opacity, lp.options.math_screen != 0, out);
            }
        }
    }
}

void paint_enclosures(const LinePaint& lp, DrawList& out) {
    const ParaLayout& para = lp.para;
    const Line& line = para.lines[lp.line];
    for (const auto& [k, enclosed] : para.enclosures) {
        if (k >= para.clusters.size() || k < line.c0 || k >= line.c1) {
            continue;
        }
        const std::uint32_t style_index = para.clusters[k].style;
        if (style_index >= para.styles.size()) {
            continue;
        }
        const StyleRun& style = para.styles[style_index];
        const float x = lp.x + cluster_left(line, k) + enclosed.x;
        const float y = lp.baseline - style.shift - enclosed.top;
        Rect rect = std::isfinite(x) && std::isfinite(y) ? object_draw_rect_of(x, y, enclosed.w, enclosed.h) : Rect{};
        DrawItem::Shape shape;
        shape.kind = enclosed.kind;
        shape.rect = rect;
        shape.stroke = style_color(style, lp.story_color);
        shape.stroke_width = enclosed.stroke;
        out.emplace_back(std::move(shape));
    }
}

}  // namespace quiltavel::layout

namespace quiltavel::layout {

void paint_rubies(const LinePaint& lp, DrawList& out) {
    const ParaLayout& para = lp.para;
    const Line& line = para.lines[lp.line];
    for (const RubyLayout& ruby : para.rubies) {
        const std::uint64_t k = ruby.cluster;
        if (k < line.c0 || k >= line.c1 || k >= para.clusters.size()) continue;
        const std::uint32_t base_style = para.clusters[k].style;
        if (base_style >= para.styles.size()) continue;
        const StyleRun& base = para.styles[base_style];
        if (lp.options.show_markup == 0 && base.rc && base.rc->del) continue;
        const float dh = lp.x + cluster_left(line, k);
        const float base_y = lp.baseline - base.shift - ruby.raise;
        std::size_t g = 0;
        while (g < ruby.glyphs.size()) {
            const std::uint32_t style_index = ruby.glyphs[g].style;
            std::size_t end = g;
            while (end < ruby.glyphs.size() && ruby.glyphs[end].style == style_index) ++end;
            if (style_index < para.styles.size() && para.styles[style_index].rc) {
                const StyleRun& style = para.styles[style_index];
                DrawItem::Glyphs run;
                for (std::size_t i = g; i < end; ++i) {
                    run.glyphs.push_back(PlacedGlyph{ruby.glyphs[i].gid, dh + ruby.glyphs[i].dx, base_y - ruby.glyphs[i].dy});
                }
                run.text = ruby.text;
                if (end <= ruby.ranges.size()) {
                    run.glyph_text.assign(ruby.ranges.begin() + static_cast<std::ptrdiff_t>(g),
                                          ruby.ranges.begin() + static_cast<std::ptrdiff_t>(end));
                }
                run.face = style.face;
                run.size = style.size;
                run.synth_bold = style.synth_bold ? 1 : 0;
                run.synth_italic = style.synth_italic ? 1 : 0;
                run.background = run_background(*style.rc);
                run.color = run_color(*style.rc, lp.story_color);
                run.opacity = lp.opacity;
                out.emplace_back(std::move(run));
            }
            g = end;
        }
    }
}

}  // namespace quiltavel::layout
