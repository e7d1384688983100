#include "docx/read/drawings.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "docx/read/attr_values.hpp"
#include "docx/read/charts_smartart.hpp"
#include "docx/read/custom_geometry.hpp"
#include "docx/read/embedded_objects.hpp"
#include "docx/read/groups.hpp"
#include "docx/read/ink.hpp"
#include "docx/read/pictures.hpp"
#include "docx/read/placement.hpp"
#include "docx/read/reader_helpers.hpp"
#include "docx/read/shape_props.hpp"
#include "docx/read/shapes.hpp"

namespace quiltavel::docx {

namespace {

float clamped_length(const XmlElement* element, std::string_view name, float lo, float hi) {
    const auto text = element ? element->attr(name) : std::nullopt;
    const float value = text ? parse_length_attr(*text, kEmuDivisor).value_or(0.0f) : 0.0f;
    return std::clamp(value, lo, hi);
}

// Ink pen kind and order from the docPr name of a freeform shape.
void apply_ink_name(doc::InlineObject& object, const XmlElement* doc_pr) {
    auto* shape = object.get_if<doc::InlineObject::Shape>();
    if (!shape || !shape->freeform || !doc_pr) return;
    const std::string_view name = doc_pr->attr("name").value_or("");
    const auto pen = ink_pen_of_name(name);
    if (!pen) return;
    doc::Freeform outline = *shape->freeform;
    outline.ink = pen;
    outline.order = ink_order_of_name(name).value_or(0);
    shape->freeform = std::make_shared<const doc::Freeform>(std::move(outline));
}

void apply_drawing_id(ReadContext& ctx, doc::InlineObject& object, const XmlElement* doc_pr) {
    auto* shape = object.get_if<doc::InlineObject::Shape>();
    if (!shape || !doc_pr) return;
    const auto text = doc_pr->attr("id");
    const auto id = text ? parse_int_attr(*text) : std::nullopt;
    if (!id || *id <= 0) return;
    shape->extra.id = static_cast<std::uint32_t>(std::min<std::int64_t>(*id, UINT32_MAX));
    ctx.saw_drawing_ids = true;
}

doc::Float* float_of(doc::InlineObject& object) {
    if (auto* o = object.get_if<doc::InlineObject::Image>()) return &o->float_;
    if (auto* o = object.get_if<doc::InlineObject::Graphic>()) return &o->float_;
    if (auto* o = object.get_if<doc::InlineObject::Shape>()) return &o->float_;
    if (auto* o = object.get_if<doc::InlineObject::Group>()) return &o->float_;
    return nullptr;
}

// An ink drawing: a w14:contentPart naming an InkML part, kept as markup.
std::optional<doc::InlineObject> read_ink_drawing(ReadContext& ctx, const XmlElement& graphic, const XmlElement& graphic_data,
                                                  const Relationships& rels, float w, float h, std::string alt,
                                                  doc::Float placement) {
    const XmlElement* content_part = graphic_data.child("w14:contentPart");
    const auto id = content_part ? content_part->attr("r:id") : std::nullopt;
    if (!id || !is_ink_relationship(ctx, rels, *id)) return std::nullopt;
    auto source = capture_embedded(ctx, graphic, rels);
    if (!source) return std::nullopt;

    const XfrmRotation rotation = read_xfrm_rotation(content_part->child("w14:xfrm"));
    placement.rot = rotation.rot;
    placement.flip_h = rotation.flip_h;
    placement.flip_v = rotation.flip_v;
    remove_rotation_overhang(placement, w, h);

    auto drawn = std::make_shared<doc::Graphic>();
    drawn->kind = doc::GraphicKind::Ink;
    drawn->items.push_back(doc::GraphicItem::Image{{0.0f, 0.0f, w, h}, std::string()});
    drawn->w = w;
    drawn->h = h;
    drawn->source = std::move(source);

    doc::InlineObject::Graphic object;
    object.w = w;
    object.h = h;
    object.alt = std::move(alt);
    object.float_ = std::move(placement);
    object.graphic = std::move(drawn);
    return doc::InlineObject(std::move(object));
}

}  // namespace

doc::Float inline_float() { return doc::Float{}; }

bool hidden_attr(const XmlElement* element) { return element && attr_flag(*element, "hidden"); }

void remove_rotation_overhang(doc::Float& placement, float w, float h) {
    const auto [dx, dy] = placement.rotation_overhang(w, h);
    const std::array<float, 4> reduce{dx, dy, dx, dy};
    for (std::size_t i = 0; i < placement.effect.size(); ++i) {
        float& side = placement.effect[i];
        if (side == 0.0f) continue;  // a NaN is not 0 and is reduced (then clamped) too
        const float reduced = side - reduce[i];
        side = std::isnan(reduced) ? 0.0f : std::clamp(reduced, 0.0f, kMaxEffectExtent);
    }
}

std::optional<doc::InlineObject> read_drawing(ReadContext& ctx, std::uint64_t depth, const XmlElement& drawing,
                                              const Relationships& rels) {
    const XmlElement* container = drawing.child("wp:inline");
    const bool anchored = container == nullptr;
    if (!container) container = drawing.child("wp:anchor");
    if (!container) return std::nullopt;

    const XmlElement* extent = container->child("wp:extent");
    const float w = clamped_length(extent, "cx", 0.0f, kMaxDrawingSize);
    const float h = clamped_length(extent, "cy", 0.0f, kMaxDrawingSize);

    const XmlElement* doc_pr = container->child("wp:docPr");
    AltTextResult alt = read_alt_text(doc_pr);

    doc::Float placement = anchored ? read_anchor_placement(*container) : inline_float();
    placement.alt = alt.alt;
    placement.hidden = hidden_attr(doc_pr);
    const XmlElement* effect = container->child("wp:effectExtent");
    placement.effect = {clamped_length(effect, "l", -kMaxEffectExtent, kMaxEffectExtent),
                        clamped_length(effect, "t", -kMaxEffectExtent, kMaxEffectExtent),
                        clamped_length(effect, "r", -kMaxEffectExtent, kMaxEffectExtent),
                        clamped_length(effect, "b", -kMaxEffectExtent, kMaxEffectExtent)};

    const XmlElement* graphic = container->child("a:graphic");
    const XmlElement* graphic_data = graphic ? graphic->child("a:graphicData") : nullptr;
    if (!graphic_data) return std::nullopt;
    const std::string_view uri = graphic_data->attr("uri").value_or("");

    if (uri == kInkGraphicUri)
        return read_ink_drawing(ctx, *graphic, *graphic_data, rels, w, h, std::move(alt.description),
                                std::move(placement));
    if (uri.ends_with("/chart"))
        return read_chart_or_diagram(ctx, doc::GraphicKind::Chart, *container, *graphic_data, rels, w, h,
                                     std::move(alt.description), std::move(placement));
    if (uri.ends_with("/diagram"))
        return read_chart_or_diagram(ctx, doc::GraphicKind::Diagram, *container, *graphic_data, rels, w, h,
                                     std::move(alt.description), std::move(placement));

    std::optional<doc::InlineObject> object;
    if (const XmlElement* canvas = graphic_data->child("wpc:wpc")) {
        object = read_canvas(ctx, depth, *canvas, rels, w, h, placement);
    } else if (const XmlElement* group = graphic_data->child("wpg:wgp")) {
        object = read_group(ctx, depth, *group, rels, w, h, placement);
    } else if (graphic_data->find("a:blip")) {
        object = read_picture(ctx, *graphic_data, rels, w, h, std::string(), placement);
    } else if (const XmlElement* wsp = graphic_data->find("wps:wsp")) {
        object = read_shape(ctx, depth, *wsp, rels, w, h, placement);
    }
    if (!object) return std::nullopt;

    doc::set_alt_text_limited(*object, alt.description);
    apply_ink_name(*object, doc_pr);
    apply_drawing_id(ctx, *object, doc_pr);
    if (doc::Float* fl = float_of(*object)) remove_rotation_overhang(*fl, w, h);
    return object;
}

}  // namespace quiltavel::docx
