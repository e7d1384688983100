#include "docx/read/groups.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "docx/read/attr_values.hpp"
#include "docx/read/drawings.hpp"
#include "docx/read/ink.hpp"
#include "docx/read/pictures.hpp"
#include "docx/read/reader_helpers.hpp"
#include "docx/read/shape_props.hpp"
#include "docx/read/shapes.hpp"
#include "base/numeric.hpp"

namespace quiltavel::docx {

namespace {

constexpr float kMaxCanvasStrokeWidth = 100.0f;


// At least 1; a NaN becomes 1.
float at_least_one(float v) { return v >= 1.0f ? v : 1.0f; }

const XmlElement* first_child_element(const XmlElement& element) {
    for (const XmlNode& node : element.children)
        if (const XmlElement* el = node.element()) return el;
    return nullptr;
}

void apply_rotation(doc::Float& placement, const XfrmRotation& rotation) {
    placement.rot = rotation.rot;
    placement.flip_h = rotation.flip_h;
    placement.flip_v = rotation.flip_v;
}

std::optional<doc::Rgb> solid_srgb(const XmlElement* element) {
    const XmlElement* solid = element ? element->child("a:solidFill") : nullptr;
    const XmlElement* srgb = solid ? solid->child("a:srgbClr") : nullptr;
    const auto val = srgb ? srgb->attr("val") : std::nullopt;
    return val ? doc::parse_hex_color(*val) : std::nullopt;
}

bool is_group_element(const XmlElement& el) { return el.name == "wpg:wgp" || el.name == "wpg:grpSp"; }

// The properties element that gives a child its box; null for elements that are not read.
const XmlElement* properties_of(const XmlElement& el) {
    if (el.name == "wps:wsp") return el.child("wps:spPr");
    if (el.name == "pic:pic") return el.child("pic:spPr");
    if (is_group_element(el)) return el.child("wpg:grpSpPr");
    return nullptr;
}

const XmlElement* non_visual_props(const XmlElement& el) {
    if (el.name == "wps:wsp") return el.child("wps:cNvPr");
    if (el.name == "pic:pic") return el.find("pic:cNvPr");
    const XmlElement* nv = el.child("w14:nvContentPartPr");
    return nv ? nv->child("w14:cNvPr") : nullptr;
}

void set_shape_id(ReadContext& ctx, doc::InlineObject& object, const XmlElement* c_nv_pr) {
    auto* shape = object.get_if<doc::InlineObject::Shape>();
    const auto text = c_nv_pr ? c_nv_pr->attr("id") : std::nullopt;
    const auto id = text ? parse_int_attr(*text) : std::nullopt;
    if (!shape || !id || *id <= 0) return;
    shape->extra.id = static_cast<std::uint32_t>(std::min<std::int64_t>(*id, UINT32_MAX));
    ctx.saw_drawing_ids = true;
}

}  // namespace

void read_group_children(ReadContext& ctx, std::uint64_t depth, const XmlElement& container,
                         const Relationships& rels, const ChildTransform& t, std::uint32_t level,
                         std::vector<doc::GroupChild>& out) {
    for (const XmlNode& node : container.children) {
        if (out.size() >= kMaxGroupChildren) return;
        const XmlElement* child = node.element();
        if (!child) continue;

        // The element to read, and the ink it stands for when it is a content part.
        const XmlElement* el = child;
        std::optional<GroupInk> ink;
        if (child->name == "mc:AlternateContent") {
            const XmlElement* branch = choose_alternate_content(*child);
            if (!branch) continue;
            const XmlElement* first = first_child_element(*branch);
            if (branch->name == "mc:Choice" && first && first->name == "w14:contentPart") {
                ink = read_group_ink(ctx, *first, child, rels);
                if (ink) {
                    el = first;
                } else {
                    const XmlElement* fallback = child->child("mc:Fallback");
                    el = fallback ? first_child_element(*fallback) : nullptr;
                }
            } else {
                el = first;
            }
            if (!el) continue;
        } else if (child->name == "w14:contentPart") {
            ink = read_group_ink(ctx, *child, nullptr, rels);
        }

        const bool is_ink = ink.has_value() && el->name == "w14:contentPart";
        const bool readable = el->name == "wps:wsp" || el->name == "pic:pic" || is_group_element(*el) || is_ink;
        if (!readable) continue;
        const XfrmBox x = read_xfrm_box(is_ink ? el : properties_of(*el));

        if (is_group_element(*el)) {
            if (level > kMaxGroupNesting) continue;
            std::pair<float, float> ch{at_least_one(x.ext_cx), at_least_one(x.ext_cy)};
            if (x.ch_ext && x.ch_ext->first > 0.0f && x.ch_ext->second > 0.0f) ch = *x.ch_ext;
            const float kx = x.ext_cx / ch.first;
            const float ky = x.ext_cy / ch.second;
            const auto ch_off = x.ch_off.value_or(std::pair{0.0f, 0.0f});
            const ChildTransform inner{(x.off_x - kx * ch_off.first) * t.sx + t.dx,
                                       (x.off_y - ky * ch_off.second) * t.sy + t.dy, kx * t.sx, ky * t.sy};
            read_group_children(ctx, depth, *el, rels, inner, level + 1, out);
            continue;
        }

        const XmlElement* nv = non_visual_props(*el);
        AltTextResult alt = read_alt_text(nv);
        doc::Float placement = inline_float();
        placement.alt = alt.alt;
        placement.hidden = hidden_attr(nv);
        const float cw = std::clamp(base::finite_or_zero(x.ext_cx * t.sx), 0.0f, kMaxDrawingSize);
        const float chh = std::clamp(base::finite_or_zero(x.ext_cy * t.sy), 0.0f, kMaxDrawingSize);

        std::optional<doc::InlineObject> object;
        if (el->name == "pic:pic") {
            object = read_picture(ctx, *el, rels, cw, chh, std::string(), placement);
            if (!object) continue;
        } else if (is_ink) {
            apply_rotation(placement, read_xfrm_rotation(el->child("w14:xfrm")));
            auto graphic = std::make_shared<doc::Graphic>();
            graphic->kind = doc::GraphicKind::Ink;
            graphic->items.push_back(doc::GraphicItem::Image{{0.0f, 0.0f, cw, chh}, ink->media.value_or("")});
            graphic->source = ink->source;
            graphic->w = cw;
            graphic->h = chh;
            doc::InlineObject::Graphic drawn;
            drawn.w = cw;
            drawn.h = chh;
            drawn.float_ = std::move(placement);
            drawn.graphic = std::move(graphic);
            object = doc::InlineObject(std::move(drawn));
        } else {
            object = read_shape(ctx, depth, *el, rels, cw, chh, placement);
            set_shape_id(ctx, *object, nv);
        }
        doc::set_alt_text_limited(*object, alt.description);

        doc::GroupChild member;
        member.x = std::clamp(base::finite_or_zero(x.off_x * t.sx + t.dx), -kMaxGroupPosition, kMaxGroupPosition);
        member.y = std::clamp(base::finite_or_zero(x.off_y * t.sy + t.dy), -kMaxGroupPosition, kMaxGroupPosition);
        member.obj = std::move(*object);
        out.push_back(std::move(member));
    }
}

std::optional<doc::InlineObject> read_group(ReadContext& ctx, std::uint64_t depth, const XmlElement& wgp,
                                            const Relationships& rels, float w, float h, doc::Float placement) {
    const XmlElement* grp_sp_pr = wgp.child("wpg:grpSpPr");
    const XfrmBox g = read_xfrm_box(grp_sp_pr);
    apply_rotation(placement, read_xfrm_rotation(grp_sp_pr));

    doc::InlineObject::Group group;
    group.w = w;
    group.h = h;
    if (g.ch_ext && g.ch_ext->first > 0.0f && g.ch_ext->second > 0.0f) {
        group.ch_w = g.ch_ext->first;
        group.ch_h = g.ch_ext->second;
    } else {
        group.ch_w = at_least_one(w);
        group.ch_h = at_least_one(h);
    }
    const auto ch_off = g.ch_off.value_or(std::pair{0.0f, 0.0f});
    read_group_children(ctx, depth, wgp, rels, ChildTransform{-ch_off.first, -ch_off.second, 1.0f, 1.0f}, 0,
                        group.children);
    if (group.children.empty()) return std::nullopt;
    group.float_ = std::move(placement);
    return doc::InlineObject(std::move(group));
}

doc::InlineObject read_canvas(ReadContext& ctx, std::uint64_t depth, const XmlElement& wpc, const Relationships& rels,
                              float w, float h, doc::Float placement) {
    if (const XmlElement* ext_lst = wpc.child("wpc:extLst")) {
        for (const XmlNode& node : ext_lst->children) {
            const XmlElement* ext = node.element();
            if (ext && ext->name == "a:ext" && ext->attr("uri") == kCanvasXfrmExtUri) {
                apply_rotation(placement, read_xfrm_rotation(ext));
                break;
            }
        }
    }

    doc::CanvasStyle style;
    const XmlElement* whole = wpc.child("wpc:whole");
    if (const XmlElement* ln = whole ? whole->child("a:ln") : nullptr) {
        style.stroke = solid_srgb(ln);
        const auto width = ln->attr("w") ? parse_length_attr(*ln->attr("w"), kEmuDivisor) : std::nullopt;
        style.stroke_width = std::clamp(width.value_or(0.0f), 0.0f, kMaxCanvasStrokeWidth);
    }
    style.fill = solid_srgb(wpc.child("wpc:bg"));

    doc::InlineObject::Group group;
    group.w = w;
    group.h = h;
    group.ch_w = at_least_one(w);
    group.ch_h = at_least_one(h);
    group.canvas = style;
    read_group_children(ctx, depth, wpc, rels, ChildTransform{}, 0, group.children);
    group.float_ = std::move(placement);
    return doc::InlineObject(std::move(group));
}

}  // namespace quiltavel::docx
