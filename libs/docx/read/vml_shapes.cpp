#include "docx/read/vml_shapes.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "doc/text_helpers.hpp"
#include "docx/read/attr_values.hpp"
#include "docx/read/colors.hpp"
#include "docx/read/media.hpp"
#include "docx/read/shape_kinds.hpp"
#include "docx/read/vml_path.hpp"
#include "docx/read/vml_style.hpp"
#include "docx/read/vml_text.hpp"
#include "base/numeric.hpp"

namespace quiltavel::docx {

namespace {

constexpr float kMaxPosition = 14'400.0F;
constexpr doc::Rgb kBlack{0, 0, 0};
constexpr doc::Rgb kWhite{255, 255, 255};

bool is_vml_element(const XmlElement& element) {
    return element.name.starts_with("v:") && element.name != "v:shapetype";
}


float clamp_size(float value) { return std::clamp(base::finite_or_zero(value), 0.0F, kMaxVmlSize); }

float clamp_position(float value) { return std::clamp(base::finite_or_zero(value), -kMaxPosition, kMaxPosition); }

// A style length in points; unreadable or absent 0.

// The element's attribute, else the shape type's.
std::optional<std::string_view> own_or_type_attr(const XmlElement& element, const XmlElement* shapetype,
                                                 std::string_view name) {
    if (auto own = element.attr(name)) return own;
    return shapetype != nullptr ? shapetype->attr(name) : std::nullopt;
}

// The `type` reference without white space and leading "#".
std::string_view type_reference(const XmlElement& element) {
    std::string_view ref = doc::trim_unicode_white_space(element.attr("type").value_or(""));
    while (ref.starts_with('#')) ref.remove_prefix(1);
    return ref;
}

const XmlElement* find_shapetype(const XmlElement& container, std::string_view ref) {
    if (ref.empty()) return nullptr;
    for (const XmlNode& node : container.children) {
        const XmlElement* child = node.element();
        if (child != nullptr && child->name == "v:shapetype" && child->attr("id") == ref) return child;
    }
    return nullptr;
}

// Stroke or fill colour: switched off by "false", "f" or "0"; an unreadable colour is none.
std::optional<doc::Rgb> paint_colour(const XmlElement& element, const XmlElement* shapetype, std::string_view on_attr,
                                     std::string_view colour_attr, doc::Rgb fallback) {
    if (is_vml_false(own_or_type_attr(element, shapetype, on_attr))) return std::nullopt;
    const auto colour = own_or_type_attr(element, shapetype, colour_attr);
    if (!colour) return fallback;
    return parse_vml_colour(*colour);
}

std::optional<doc::ShapeKind> kind_of(const XmlElement& element, const XmlElement* shapetype, std::string_view ref) {
    const std::string_view local = element.local_name();
    if (local == "rect") return doc::ShapeKind::Rectangle;
    if (local == "roundrect") return doc::ShapeKind::RoundedRectangle;
    if (local == "oval") return doc::ShapeKind::Ellipse;
    if (local == "line") return doc::ShapeKind::Line;
    if (local != "shape") return std::nullopt;
    if (element.attr("path")) return std::nullopt;
    if (const XmlElement* path = element.child("v:path"); path != nullptr && path->attr("v")) return std::nullopt;
    const auto spt = vml_shape_type_number(element, shapetype, ref);
    return spt ? shape_kind_of_vml_type(*spt) : std::nullopt;
}

// A picture, when the element holds image data that the package has.
std::optional<doc::InlineObject> read_picture(ReadContext& ctx, const XmlElement& element, const XmlElement& data,
                                              const VmlShapeBasics& basics, const Relationships& rels) {
    auto id = data.attr("r:id");
    if (!id) id = data.attr("r:pict");
    if (!id) return std::nullopt;
    auto media = read_media(ctx, rels, *id);
    if (!media) return std::nullopt;
    doc::InlineObject::Image image;
    image.media = std::move(*media);
    image.w = basics.w;
    image.h = basics.h;
    image.float_ = basics.placement;
    if (const auto alt = element.attr("alt")) image.alt = std::string(*alt);
    else if (const auto title = data.attr("o:title")) image.alt = std::string(*title);
    return doc::InlineObject(std::move(image));
}

// The opacity of the first v:stroke or v:fill child; none when absent or unreadable.
std::optional<float> child_opacity(const XmlElement& element, std::string_view child_name) {
    const XmlElement* child = element.child(child_name);
    if (child == nullptr) return std::nullopt;
    const auto opacity = child->attr("opacity");
    return opacity ? parse_fraction_attr(*opacity) : std::nullopt;
}

doc::InlineObject::Shape shape_of(const VmlShapeBasics& basics, doc::ShapeKind kind) {
    doc::InlineObject::Shape shape;
    shape.kind = kind;
    shape.w = basics.w;
    shape.h = basics.h;
    shape.fill = basics.fill;
    shape.stroke = basics.stroke;
    shape.stroke_width = basics.stroke_width;
    shape.float_ = basics.placement;
    return shape;
}

// A freeform outline from the `path` attribute; `declined` when the path draws
// something but neither fill nor stroke shows it.
std::optional<doc::InlineObject> read_freeform(const XmlElement& element, const VmlShapeBasics& basics,
                                               bool& declined) {
    const auto path = element.attr("path");
    auto outline = read_vml_path(*path, element.attr("coordsize"), element.attr("coordorigin"), basics.w, basics.h);
    if (!outline) return std::nullopt;
    const auto fill_opacity = child_opacity(element, "v:fill");
    const bool fill_counts = basics.fill && !outline->no_fill && !(fill_opacity && *fill_opacity <= 0.0F);
    const bool stroke_counts = basics.stroke && !outline->no_stroke;
    if (!fill_counts && !stroke_counts) {
        declined = true;
        return std::nullopt;
    }
    outline->freeform.alpha = child_opacity(element, "v:stroke").value_or(1.0F);
    doc::InlineObject::Shape shape = shape_of(basics, doc::ShapeKind::Freeform);
    if (!fill_counts) shape.fill.reset();
    if (!stroke_counts) shape.stroke.reset();
    shape.freeform = std::make_shared<const doc::Freeform>(std::move(outline->freeform));
    return doc::InlineObject(std::move(shape));
}

// One end point of a line ("x,y"; a missing y is 0).
std::pair<float, float> line_point(const XmlElement& element, std::string_view name) {
    const std::string_view text = element.attr(name).value_or("0,0");
    const auto comma = text.find(',');
    const std::string_view x = text.substr(0, comma);
    const std::string_view y = comma == std::string_view::npos ? std::string_view("0") : text.substr(comma + 1);
    auto read = [](std::string_view part) { return clamp_position(parse_length_attr(part, 1.0F).value_or(0.0F)); };
    return {read(x), read(y)};
}

std::optional<doc::InlineObject> read_preset(const XmlElement& element, VmlShapeBasics basics,
                                             const VmlTransform& transform) {
    if (!basics.kind) return std::nullopt;
    const bool line = *basics.kind == doc::ShapeKind::Line;
    doc::InlineObject::Shape shape = shape_of(basics, *basics.kind);
    if (line) {
        if (const XmlElement* stroke = element.child("v:stroke")) {
            const auto start = stroke->attr("startarrow");
            const auto end = stroke->attr("endarrow");
            shape.extra.arrow_start = start && *start != "none";
            shape.extra.arrow_end = end && *end != "none";
        }
        const auto [x1, y1] = line_point(element, "from");
        const auto [x2, y2] = line_point(element, "to");
        const float scale_x = transform.in_group ? transform.scale_x : 1.0F;
        const float scale_y = transform.in_group ? transform.scale_y : 1.0F;
        shape.w = std::min(std::abs(x2 - x1) * scale_x, kMaxVmlSize);
        shape.h = std::min(std::abs(y2 - y1) * scale_y, kMaxVmlSize);
        shape.float_.x = clamp_position(shape.float_.x + std::min(x1, x2));
        shape.float_.y = clamp_position(shape.float_.y + std::min(y1, y2));
        if (x1 > x2) shape.float_.flip_h = !shape.float_.flip_h;
        if (y1 > y2) shape.float_.flip_v = !shape.float_.flip_v;
        shape.fill.reset();
    }
    if (!shape.stroke && (line || !shape.fill)) return std::nullopt;
    return doc::InlineObject(std::move(shape));
}

// A horizontal rule (a VML rectangle marked o:hr): its width, when the style
// gives none, is its share of the line (o:hrpct, tenths of a percent; 0 or
// absent for the whole line) of a 6.5-inch text column, since the reader
// does not know the section it will stand in; its height 1.5 pt unless
// given. A standard rule (no fill colour given) is a grey bar without an
// outline.
doc::InlineObject horizontal_rule(const XmlElement& element, VmlShapeBasics basics) {
    constexpr float kRuleReferenceWidth = 468.0F;
    constexpr doc::Rgb kStandardRuleGrey{0xA0, 0xA0, 0xA0};
    float share = 1.0F;
    if (const auto pct = element.attr("o:hrpct")) {
        const auto tenths = parse_length_attr(*pct, 1.0F);
        if (tenths && *tenths > 0.0F) share = std::min(*tenths / 1000.0F, 1.0F);
    }
    if (!(basics.w > 0.0F)) basics.w = kRuleReferenceWidth * share;
    if (!(basics.h > 0.0F)) basics.h = 1.5F;
    if (!element.attr("fillcolor")) basics.fill = kStandardRuleGrey;
    if (!element.attr("strokecolor")) basics.stroke.reset();
    doc::InlineObject::Shape shape = shape_of(basics, doc::ShapeKind::Rectangle);
    shape.float_.wrap = doc::Wrap::Inline;
    return doc::InlineObject(std::move(shape));
}

// The neutral placement of a group member, keeping rotation, flips and visibility.
doc::Float member_placement(std::string_view style) {
    doc::Float placement;
    const VmlRotation rotation = vml_rotation_flip(style);
    placement.rot = rotation.rot;
    placement.flip_h = rotation.flip_h;
    placement.flip_v = rotation.flip_v;
    const auto visibility = vml_style_value(style, "visibility");
    placement.hidden = visibility && visibility->size() == 6 &&
                       std::equal(visibility->begin(), visibility->end(), "hidden", [](char a, char b) {
                           return (a >= 'A' && a <= 'Z' ? a - 'A' + 'a' : a) == b;
                       });
    return placement;
}

// A group's child coordinate extent: coordsize when both numbers are positive,
// else the group's own size (each at least 1).
std::pair<float, float> child_extent(const XmlElement& group, float w, float h) {
    if (const auto size = parse_point_pair_attr(group, "coordsize"); size && size->first > 0 && size->second > 0) {
        return *size;
    }
    return {std::max(w, 1.0F), std::max(h, 1.0F)};
}

std::pair<float, float> child_origin(const XmlElement& group) {
    return parse_point_pair_attr(group, "coordorigin").value_or(std::pair{0.0F, 0.0F});
}

std::optional<doc::InlineObject> read_group(ReadContext& ctx, std::uint64_t depth, bool in_header,
                                            const XmlElement& container, const XmlElement& group,
                                            const Relationships& rels) {
    const std::string_view style = group.attr("style").value_or("");
    doc::InlineObject::Group result;
    result.w = clamp_size(style_length(style, "width"));
    result.h = clamp_size(style_length(style, "height"));
    result.float_ = read_vml_placement(group, style, in_header);
    std::tie(result.ch_w, result.ch_h) = child_extent(group, result.w, result.h);
    const auto [origin_x, origin_y] = child_origin(group);
    const VmlTransform transform{true, -origin_x, -origin_y, 1.0F, 1.0F};
    read_vml_group_members(ctx, depth, in_header, container, group, transform, 0, result.children, rels);
    if (result.children.empty()) return std::nullopt;
    return doc::InlineObject(std::move(result));
}

doc::Float* placement_of(doc::InlineObject& object) {
    if (auto* image = object.get_if<doc::InlineObject::Image>()) return &image->float_;
    if (auto* shape = object.get_if<doc::InlineObject::Shape>()) return &shape->float_;
    if (auto* group = object.get_if<doc::InlineObject::Group>()) return &group->float_;
    return nullptr;
}

}  // namespace

std::vector<doc::InlineObject> read_vml_objects(ReadContext& ctx, std::uint64_t depth, bool in_header,
                                                const XmlElement& container, const Relationships& rels) {
    std::vector<doc::InlineObject> objects;
    for (const XmlNode& node : container.children) {
        if (objects.size() >= kMaxVmlObjects) break;
        const XmlElement* element = node.element();
        if (element == nullptr || !is_vml_element(*element)) continue;
        if (in_header) {
            if (auto watermark = read_vml_watermark(*element)) {
                if (!ctx.doc.settings.watermark) ctx.doc.settings.watermark = std::move(*watermark);
                continue;
            }
        }
        std::optional<doc::InlineObject> object;
        if (element->local_name() == "group") {
            object = read_group(ctx, depth, in_header, container, *element, rels);
        } else {
            object = read_vml_shape(ctx, depth, in_header, container, *element, VmlTransform{}, rels);
        }
        if (object) objects.push_back(std::move(*object));
    }
    return objects;
}

void read_vml_group_members(ReadContext& ctx, std::uint64_t depth, bool in_header, const XmlElement& container,
                            const XmlElement& group, const VmlTransform& transform, unsigned level,
                            std::vector<doc::GroupChild>& members, const Relationships& rels) {
    for (const XmlNode& node : group.children) {
        if (members.size() >= kMaxVmlGroupMembers) return;
        const XmlElement* element = node.element();
        if (element == nullptr || !is_vml_element(*element)) continue;
        const std::string_view style = element->attr("style").value_or("");
        const float left = style_length(style, "left");
        const float top = style_length(style, "top");

        if (element->local_name() == "group") {
            if (level >= kMaxVmlGroupNesting) continue;
            const float width = style_length(style, "width");
            const float height = style_length(style, "height");
            const auto [extent_w, extent_h] = child_extent(*element, width, height);
            const float scale_x = width / extent_w;
            const float scale_y = height / extent_h;
            const auto [origin_x, origin_y] = child_origin(*element);
            VmlTransform nested;
            nested.in_group = true;
            nested.offset_x = transform.offset_x + transform.scale_x * (left - origin_x * scale_x);
            nested.offset_y = transform.offset_y + transform.scale_y * (top - origin_y * scale_y);
            nested.scale_x = transform.scale_x * scale_x;
            nested.scale_y = transform.scale_y * scale_y;
            read_vml_group_members(ctx, depth, in_header, container, *element, nested, level + 1, members, rels);
            continue;
        }

        auto object = read_vml_shape(ctx, depth, in_header, container, *element, transform, rels);
        if (!object) continue;
        float offset_x = 0;
        float offset_y = 0;
        if (doc::Float* placement = placement_of(*object)) {
            offset_x = placement->x;
            offset_y = placement->y;
            placement->x = 0;
            placement->y = 0;
        }
        doc::GroupChild member;
        member.x = clamp_position(transform.offset_x + transform.scale_x * (left + offset_x));
        member.y = clamp_position(transform.offset_y + transform.scale_y * (top + offset_y));
        member.obj = std::move(*object);
        members.push_back(std::move(member));
    }
}

std::optional<doc::InlineObject> read_vml_shape(ReadContext& ctx, std::uint64_t depth, bool in_header,
                                                const XmlElement& container, const XmlElement& element,
                                                const VmlTransform& transform, const Relationships& rels) {
    VmlShapeBasics basics;
    basics.style = element.attr("style").value_or("");
    basics.w = clamp_size(style_length(basics.style, "width"));
    basics.h = clamp_size(style_length(basics.style, "height"));
    if (transform.in_group) {
        basics.w = clamp_size(basics.w * transform.scale_x);
        basics.h = clamp_size(basics.h * transform.scale_y);
        basics.placement = member_placement(basics.style);
    } else {
        basics.placement = read_vml_placement(element, basics.style, in_header);
    }

    if (const XmlElement* data = element.find("v:imagedata")) return read_picture(ctx, element, *data, basics, rels);

    const std::string_view ref = type_reference(element);
    const XmlElement* shapetype = find_shapetype(container, ref);
    basics.stroke = paint_colour(element, shapetype, "stroked", "strokecolor", kBlack);
    const auto weight = own_or_type_attr(element, shapetype, "strokeweight");
    const auto width = weight ? parse_length_attr(*weight, 1.0F) : std::nullopt;
    basics.stroke_width = std::clamp(width.value_or(kDefaultVmlStrokeWidth), 0.0F, kMaxVmlStrokeWidth);
    basics.fill = paint_colour(element, shapetype, "filled", "fillcolor", kWhite);
    basics.kind = kind_of(element, shapetype, ref);

    if (const auto rule = element.attr("o:hr"); rule && !is_vml_false(rule) && !transform.in_group) {
        return horizontal_rule(element, basics);
    }

    const bool is_shape = element.local_name() == "shape";
    const bool has_textpath = element.child("v:textpath") != nullptr;
    if (is_shape && has_textpath) {
        if (auto wordart = read_vml_wordart(ctx, depth, element, shapetype, ref, basics)) return wordart;
    }
    if (auto text_box = read_vml_text_box(ctx, depth, element, basics, rels)) return text_box;
    if (is_shape && !has_textpath && element.attr("path")) {
        bool declined = false;
        auto freeform = read_freeform(element, basics, declined);
        if (freeform || declined) return freeform;
    }
    return read_preset(element, basics, transform);
}

}  // namespace quiltavel::docx
