#include "docx/read/ink.hpp"
#include "docx/read/attr_values.hpp"

#include <utility>

#include "docx/package/package_helpers.hpp"
#include "docx/read/drawings.hpp"
#include "docx/read/embedded_objects.hpp"
#include "docx/read/pictures.hpp"
#include "docx/read/reader_helpers.hpp"
#include "docx/text_util.hpp"

namespace quiltavel::docx {

namespace {

// The graphic-data URI of the first w:drawing child of a branch, when it has one.
std::optional<std::string_view> drawing_uri(const XmlElement& branch) {
    const XmlElement* drawing = branch.child("w:drawing");
    const XmlElement* graphic_data = drawing ? drawing->find("a:graphicData") : nullptr;
    if (!graphic_data) return std::nullopt;
    return graphic_data->attr("uri").value_or("");
}

doc::InlineObject graphic_object(std::shared_ptr<const doc::Graphic> graphic, float w, float h, std::string alt,
                                 doc::Float placement) {
    doc::InlineObject::Graphic object;
    object.w = w;
    object.h = h;
    object.alt = std::move(alt);
    object.float_ = std::move(placement);
    object.graphic = std::move(graphic);
    return doc::InlineObject(std::move(object));
}

}  // namespace

XmlElement synthetic_alternate_content(const XmlElement& choice, const XmlElement& fallback) {
    XmlElement out;
    out.name = "mc:AlternateContent";
    out.children.push_back(XmlNode{choice});
    out.children.push_back(XmlNode{fallback});
    return out;
}

bool is_ink_relationship(ReadContext& ctx, const Relationships& rels, std::string_view id) {
    const Relationship* rel = find_relationship(rels, id);
    if (!rel || rel->external || !same_part_file_name(rel->type, "customXml")) return false;
    return ctx.content_types_table().content_type_of(rel->target) == kInkContentType;
}

std::optional<doc::InlineObject> read_content_part(ReadContext& ctx, const XmlElement& content_part,
                                                   const Relationships& rels) {
    const auto id = content_part.attr("r:id");
    if (!id || !is_ink_relationship(ctx, rels, *id)) return std::nullopt;
    auto source = capture_embedded(ctx, content_part, rels);
    if (!source) return std::nullopt;
    auto graphic = std::make_shared<doc::Graphic>();
    graphic->kind = doc::GraphicKind::Ink;
    graphic->source = std::move(source);
    return graphic_object(std::move(graphic), 0.0f, 0.0f, std::string(), inline_float());
}

std::optional<doc::InlineObject> read_ink_alternate_content(ReadContext& ctx, std::uint64_t depth, bool in_header,
                                                            const XmlElement& alternate, const Relationships& rels) {
    const XmlElement* choice = choose_alternate_content(alternate);
    if (!choice || choice->name != "mc:Choice" || !has_child_element(*choice)) return std::nullopt;
    const XmlElement* drawing = choice->child("w:drawing");
    if (!drawing || drawing_uri(*choice) != kInkGraphicUri) return std::nullopt;

    const XmlElement* fallback = alternate.child("mc:Fallback");
    const XmlElement* pict = fallback ? fallback->child("w:pict") : nullptr;
    std::optional<doc::InlineObject> fallback_object;
    if (pict) fallback_object = first_vml_object(ctx, depth, in_header, *pict, rels);

    std::optional<doc::InlineObject> object = read_drawing(ctx, depth, *drawing, rels);
    if (!object) return fallback_object;

    auto* drawn = object->get_if<doc::InlineObject::Graphic>();
    if (!drawn || !drawn->graphic) return object;

    auto graphic = std::make_shared<doc::Graphic>(*drawn->graphic);
    if (fallback_object) {
        if (const auto* picture = fallback_object->get_if<doc::InlineObject::Image>()) {
            graphic->items.clear();
            graphic->items.push_back(doc::GraphicItem::Image{{0.0f, 0.0f, drawn->w, drawn->h}, picture->media});
        }
    }
    if (fallback) {
        if (auto source = capture_embedded(ctx, synthetic_alternate_content(*choice, *fallback), rels))
            graphic->source = std::move(source);
    }
    drawn->graphic = std::move(graphic);
    return object;
}

std::optional<doc::InlineObject> read_chartex_alternate_content(ReadContext& ctx, std::uint64_t depth,
                                                                const XmlElement& alternate,
                                                                const Relationships& rels) {
    const XmlElement* choice = nullptr;
    for (const XmlNode& node : alternate.children) {
        const XmlElement* el = node.element();
        if (el && el->name == "mc:Choice" && has_child_element(*el) && drawing_uri(*el) == kChartexGraphicUri) {
            choice = el;
            break;
        }
    }
    if (!choice) return std::nullopt;

    const auto words = split_unicode_white_space(choice->attr("Requires").value_or(""));
    if (words.empty()) return std::nullopt;
    for (std::string_view word : words)
        if (word == "?") return std::nullopt;

    const XmlElement* fallback = alternate.child("mc:Fallback");
    if (!fallback) return std::nullopt;
    auto source = capture_embedded(ctx, synthetic_alternate_content(*choice, *fallback), rels);
    if (!source) return std::nullopt;

    const XmlElement* fallback_drawing = fallback->child("w:drawing");
    if (!fallback_drawing) return std::nullopt;
    std::optional<doc::InlineObject> picture_object = read_drawing(ctx, depth, *fallback_drawing, rels);
    auto* picture = picture_object ? picture_object->get_if<doc::InlineObject::Image>() : nullptr;
    if (!picture) return std::nullopt;

    auto graphic = std::make_shared<doc::Graphic>();
    graphic->kind = doc::GraphicKind::Chart;
    graphic->items.push_back(doc::GraphicItem::Image{{0.0f, 0.0f, picture->w, picture->h}, picture->media});
    graphic->w = picture->w;
    graphic->h = picture->h;
    graphic->source = std::move(source);
    return graphic_object(std::move(graphic), picture->w, picture->h, std::move(picture->alt),
                          std::move(picture->float_));
}

std::optional<GroupInk> read_group_ink(ReadContext& ctx, const XmlElement& content_part, const XmlElement* alternate,
                                       const Relationships& rels) {
    const auto object = read_content_part(ctx, content_part, rels);
    const auto* drawn = object ? object->get_if<doc::InlineObject::Graphic>() : nullptr;
    if (!drawn || !drawn->graphic || !drawn->graphic->source) return std::nullopt;

    GroupInk out{drawn->graphic->source, std::nullopt};
    if (!alternate) return out;
    const XmlElement* choice = choose_alternate_content(*alternate);
    const XmlElement* fallback = alternate->child("mc:Fallback");
    if (!choice || choice->name != "mc:Choice" || !fallback) return out;
    auto source = capture_embedded(ctx, synthetic_alternate_content(*choice, *fallback), rels);
    if (!source) return out;
    out.source = std::move(source);
    if (const XmlElement* pic = fallback->child("pic:pic")) {
        const auto picture = read_fallback_picture(ctx, rels, *pic);
        if (const auto* image = picture ? picture->get_if<doc::InlineObject::Image>() : nullptr) out.media = image->media;
    }
    return out;
}

}  // namespace quiltavel::docx
