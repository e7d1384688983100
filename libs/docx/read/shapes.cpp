#include "docx/read/shapes.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

#include "docx/read/attr_values.hpp"
#include "docx/read/blocks.hpp"
#include "docx/read/colors.hpp"
#include "docx/read/custom_geometry.hpp"
#include "docx/read/shape_kinds.hpp"
#include "docx/read/shape_props.hpp"
#include "docx/text_util.hpp"

namespace quiltavel::docx {

namespace {

using doc::ShapeKind;

constexpr std::int64_t kDefaultInsetLeftRight = 91'440;
constexpr std::int64_t kDefaultInsetTopBottom = 45'720;
constexpr std::int64_t kMaxCorner = 50'000;
constexpr std::int64_t kMaxConnectionSite = 64;

bool is_line_kind(ShapeKind kind) {
    return kind == ShapeKind::Line || kind == ShapeKind::StraightConnector || kind == ShapeKind::ElbowConnector ||
           kind == ShapeKind::CurvedConnector;
}

std::optional<doc::ConnEnd> read_connection(const XmlElement* cxn, std::set<std::uint32_t>& connector_ids) {
    if (!cxn) return std::nullopt;
    const auto id = int_attr(*cxn, "id");
    if (!id || *id < 1) return std::nullopt;
    doc::ConnEnd end;
    end.id = static_cast<std::uint32_t>(std::min<std::int64_t>(*id, UINT32_MAX));
    end.site = static_cast<std::uint32_t>(std::clamp<std::int64_t>(int_attr(*cxn, "idx").value_or(0), 0,
                                                                    kMaxConnectionSite));
    connector_ids.insert(end.id);
    return end;
}

std::uint32_t inset_value(const XmlElement& body_pr, std::string_view name, std::int64_t fallback) {
    const auto value = int_attr(body_pr, name);
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(value.value_or(fallback), 0, kMaxTextBoxInsetEmu));
}

void apply_body_props(doc::TextBody& body, const XmlElement* body_pr, const XmlElement* style,
                      const std::vector<doc::Rgb>& theme_colors) {
    if (body_pr) {
        if (const auto vert = body_pr->attr("vert")) {
            if (*vert == "vert" || *vert == "eaVert" || *vert == "mongolianVert") {
                body.vert = doc::TextVert::Vert;
            } else if (*vert == "vert270") {
                body.vert = doc::TextVert::Vert270;
            } else if (*vert == "wordArtVert" || *vert == "wordArtVertRtl") {
                body.vert = doc::TextVert::Stacked;
            } else {
                body.vert = doc::TextVert::Horz;
            }
        }
        if (const auto anchor = body_pr->attr("anchor")) {
            if (*anchor == "b") {
                body.anchor = doc::TextAnchor::Bottom;
            } else if (*anchor == "ctr" || *anchor == "dist") {
                body.anchor = doc::TextAnchor::Center;
            } else {
                body.anchor = doc::TextAnchor::Top;
            }
        }
        const std::array<std::uint32_t, 4> inset{inset_value(*body_pr, "lIns", kDefaultInsetLeftRight),
                                                 inset_value(*body_pr, "tIns", kDefaultInsetTopBottom),
                                                 inset_value(*body_pr, "rIns", kDefaultInsetLeftRight),
                                                 inset_value(*body_pr, "bIns", kDefaultInsetTopBottom)};
        constexpr std::array<std::uint32_t, 4> kDefaultInset{kDefaultInsetLeftRight, kDefaultInsetTopBottom,
                                                             kDefaultInsetLeftRight, kDefaultInsetTopBottom};
        body.inset = inset == kDefaultInset ? std::nullopt : std::optional(inset);
        body.auto_fit = body_pr->child("a:spAutoFit") != nullptr;
    }
    if (const XmlElement* font_ref = style ? style->child("a:fontRef") : nullptr) {
        if (const auto colour = read_colour(*font_ref, theme_colors)) body.auto_color = colour;
    }
}

bool has_arrow_head(const XmlElement* ln, std::string_view end_name) {
    const XmlElement* end = ln ? ln->child(end_name) : nullptr;
    const auto type = end ? end->attr("type") : std::nullopt;
    return type && *type != "none";
}

}  // namespace

std::optional<std::uint32_t> parse_u32_attr(std::optional<std::string_view> text) {
    if (!text) return std::nullopt;
    std::string_view digits = trim_unicode_white_space(*text);
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    if (digits.empty()) return std::nullopt;
    for (char c : digits)
        if (c < '0' || c > '9') return std::nullopt;
    std::uint32_t out = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), out);
    if (ec != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
    return out;
}

doc::InlineObject read_shape(ReadContext& ctx, std::uint64_t depth, const XmlElement& wsp, const Relationships& rels,
                             float w, float h, doc::Float placement) {
    const XmlElement* sp_pr = wsp.child("wps:spPr");
    const XmlElement* style = wsp.child("wps:style");
    const XmlElement* body_pr = wsp.child("wps:bodyPr");
    const XmlElement* ln = sp_pr ? sp_pr->child("a:ln") : nullptr;

    const XfrmRotation rotation = read_xfrm_rotation(sp_pr);
    placement.rot = rotation.rot;
    placement.flip_h = rotation.flip_h;
    placement.flip_v = rotation.flip_v;

    const XmlElement* prst_geom = sp_pr ? sp_pr->child("a:prstGeom") : nullptr;
    const std::string_view preset = prst_geom ? prst_geom->attr("prst").value_or("rect") : "rect";

    const XmlElement* txbx = wsp.child("wps:txbx");
    const XmlElement* content = txbx ? txbx->child("w:txbxContent") : nullptr;

    doc::InlineObject::Shape shape;
    shape.w = w;
    shape.h = h;
    shape.kind = shape_kind_of_preset(preset);
    const XmlElement* c_nv_sp_pr = wsp.child("wps:cNvSpPr");
    const auto tx_box = c_nv_sp_pr ? c_nv_sp_pr->attr("txBox") : std::nullopt;
    if (tx_box == "true" || tx_box == "1" || (shape.kind == ShapeKind::Rectangle && content))
        shape.kind = ShapeKind::TextBox;

    const ShapeFillLine colours = read_fill_and_line(sp_pr, style, ctx.theme_colors);
    shape.fill = is_line_kind(shape.kind) ? std::nullopt : colours.fill;
    shape.stroke = colours.line;
    shape.stroke_width = colours.line_width;

    shape.effects = read_shape_effects(sp_pr ? sp_pr->child("a:effectLst") : nullptr);

    // The text-box story: the box's own content, or an empty story of a linked chain.
    std::uint32_t story = 0;
    if (content) {
        if (depth < kMaxTextBoxDepth) story = read_text_box_story(ctx, depth, *content, rels);
    } else if (const XmlElement* linked = wsp.child("wps:linkedTxbx")) {
        const auto chain = parse_u32_attr(linked->attr("id"));
        const auto sequence = parse_u32_attr(linked->attr("seq"));
        if (chain && sequence) {
            story = ctx.doc.add_part_for_import(doc::PartKind::TextBox, doc::BlockList{});
            if (story != 0) ctx.text_box_links.push_back(TextBoxLink{*chain, *sequence, story});
        }
    }
    if (story != 0) {
        shape.story = story;
        if (content) {
            if (const auto chain = parse_u32_attr(txbx->attr("id")))
                ctx.text_box_links.push_back(TextBoxLink{*chain, 0, story});
        }
        if (auto it = ctx.doc.parts.find(story); it != ctx.doc.parts.end())
            apply_body_props(it->second.body, body_pr, style, ctx.theme_colors);
    }

    shape.extra.arrow_start = has_arrow_head(ln, "a:headEnd");
    shape.extra.arrow_end = has_arrow_head(ln, "a:tailEnd");
    if (ln) shape.extra.dash = read_line_dash(ln);

    if (preset == "roundRect" && prst_geom) {
        if (const auto adj = avlst_guide_value(*prst_geom, "adj"))
            shape.extra.corner = static_cast<float>(std::clamp<std::int64_t>(*adj, 0, kMaxCorner));
    }

    if (const XmlElement* cxn = wsp.child("wps:cNvCnPr")) {
        shape.extra.start = read_connection(cxn->child("a:stCxn"), ctx.connector_ids);
        shape.extra.end = read_connection(cxn->child("a:endCxn"), ctx.connector_ids);
    }

    shape.extra.warp = read_text_warp(body_pr ? body_pr->child("a:prstTxWarp") : nullptr);

    if (auto outline = read_custom_geometry(sp_pr, w, h)) {
        outline->alpha = solid_fill_opacity(ln);
        shape.freeform = std::make_shared<const doc::Freeform>(std::move(*outline));
        shape.kind = ShapeKind::Freeform;
    }

    shape.float_ = std::move(placement);
    return doc::InlineObject(std::move(shape));
}

}  // namespace quiltavel::docx
