#include "docx/read/pictures.hpp"

#include <algorithm>
#include <utility>

#include "docx/read/attr_values.hpp"
#include "docx/read/drawings.hpp"
#include "docx/read/media.hpp"
#include "docx/read/shape_props.hpp"
#include "docx/read/vml_shapes.hpp"

namespace quiltavel::docx {

namespace {

constexpr std::int64_t kWholeSide = 100'000;

float crop_side(const XmlElement* src_rect, std::string_view name) {
    if (!src_rect) return 0.0f;
    const auto text = src_rect->attr(name);
    const auto value = text ? parse_int_attr(*text) : std::nullopt;
    if (!value) return 0.0f;
    return static_cast<float>(std::clamp<std::int64_t>(*value, 0, kWholeSide)) / static_cast<float>(kWholeSide);
}

}  // namespace

std::optional<doc::InlineObject> read_picture(ReadContext& ctx, const XmlElement& element, const Relationships& rels,
                                              float w, float h, std::string alt, doc::Float placement) {
    const XmlElement* blip = element.find("a:blip");
    if (!blip) return std::nullopt;

    const XfrmRotation rotation = read_xfrm_rotation(element.find("pic:spPr"));
    placement.rot = rotation.rot;
    placement.flip_h = rotation.flip_h;
    placement.flip_v = rotation.flip_v;

    const auto embed = blip->attr("r:embed");
    if (!embed) return std::nullopt;
    auto media = read_media(ctx, rels, *embed);
    if (!media) return std::nullopt;

    const XmlElement* src_rect = element.find("a:srcRect");
    doc::InlineObject::Image image;
    image.media = std::move(*media);
    image.w = w;
    image.h = h;
    image.alt = std::move(alt);
    image.float_ = std::move(placement);
    image.crop = {crop_side(src_rect, "l"), crop_side(src_rect, "t"), crop_side(src_rect, "r"), crop_side(src_rect, "b")};
    return doc::InlineObject(std::move(image));
}

std::optional<doc::InlineObject> read_fallback_picture(ReadContext& ctx, const Relationships& rels,
                                                       const XmlElement& pic) {
    return read_picture(ctx, pic, rels, 0.0f, 0.0f, std::string(), inline_float());
}

std::optional<doc::InlineObject> first_vml_object(ReadContext& ctx, std::uint64_t depth, bool in_header,
                                                  const XmlElement& pict, const Relationships& rels) {
    std::vector<doc::InlineObject> objects = read_vml_objects(ctx, depth, in_header, pict, rels);
    if (objects.empty()) return std::nullopt;
    return std::move(objects.front());
}

}  // namespace quiltavel::docx
