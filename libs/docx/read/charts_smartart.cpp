#include "docx/read/charts_smartart.hpp"

#include <algorithm>
#include <bit>
#include <string>
#include <utility>
#include <vector>

#include "docx/package/relationships.hpp"
#include "docx/package/package_helpers.hpp"
#include "docx/read/drawings.hpp"
#include "docx/read/embedded_objects.hpp"
#include "docx/xml/xml_parser.hpp"

namespace quiltavel::docx {

namespace {

struct DrawnForm {
    std::vector<doc::GraphicItem> items;
};

// The part a chart or diagram drawing is drawn from, and the relationship ids
// to carry with its markup although the markup does not name them.
struct Target {
    std::string part;
    std::vector<std::string> extra_ids;
};

const Relationship* internal_of_type(const Relationships& rels, std::optional<std::string_view> id,
                                     std::string_view type) {
    if (!id) return nullptr;
    const Relationship* rel = find_relationship(rels, *id);
    if (!rel || rel->external || !same_part_file_name(rel->type, type)) return nullptr;
    return rel;
}

std::string digits_of_file_name(std::string_view path) {
    const auto slash = path.rfind('/');
    const std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
    std::string digits;
    for (char c : file)
        if (c >= '0' && c <= '9') digits += c;
    return digits;
}

const Relationship* data_relationship(const XmlElement& graphic_data, const Relationships& rels) {
    const XmlElement* rel_ids = graphic_data.child("dgm:relIds");
    return rel_ids ? internal_of_type(rels, rel_ids->attr("r:dm"), "diagramData") : nullptr;
}

std::optional<Target> chart_target(const XmlElement& graphic_data, const Relationships& rels) {
    const XmlElement* chart = graphic_data.child("c:chart");
    const Relationship* rel = chart ? internal_of_type(rels, chart->attr("r:id"), "chart") : nullptr;
    if (!rel) return std::nullopt;
    return Target{rel->target, {}};
}

std::optional<Target> diagram_target(ReadContext& ctx, const XmlElement& graphic_data, const Relationships& rels) {
    const Relationship* data = data_relationship(graphic_data, rels);
    if (!data) return std::nullopt;
    const auto data_root = parsed_part(ctx, data->target);
    if (data_root) {
        const XmlElement* ext = data_root->find("dsp:dataModelExt");
        const auto rel_id = ext ? ext->attr("relId") : std::nullopt;
        if (const Relationship* drawing = internal_of_type(rels, rel_id, "diagramDrawing"))
            return Target{drawing->target, {drawing->id}};
    }
    const std::string digits = digits_of_file_name(data->target);
    if (digits.empty()) return std::nullopt;
    for (const Relationship& rel : rels) {
        if (rel.external || !same_part_file_name(rel.type, "diagramDrawing")) continue;
        if (digits_of_file_name(rel.target) == digits) return Target{rel.target, {}};
    }
    return std::nullopt;
}

// The drawn form of a chart or diagram part. The chart and SmartArt drawing
// readers are not part of this library yet: until they are, the graphic has no
// items and keeps its captured markup so that saving puts it back unchanged.
DrawnForm drawn_form(ReadContext&, doc::GraphicKind, const XmlElement&, std::string_view, float, float) {
    return {};
}

// The editable description (ChartSpec or SmartArtSpec); none until the chart and
// SmartArt description readers exist, so every chart and diagram keeps its markup.
void read_description(ReadContext&, doc::GraphicKind, const XmlElement&, const Relationships&, doc::Graphic&) {}

doc::InlineObject finish(std::shared_ptr<const doc::Graphic> graphic, float w, float h, std::string alt,
                         doc::Float placement) {
    for (float& side : placement.effect) side = std::max(side, 0.0f);
    doc::InlineObject::Graphic object;
    object.w = w;
    object.h = h;
    object.alt = std::move(alt);
    object.float_ = std::move(placement);
    object.graphic = std::move(graphic);
    return doc::InlineObject(std::move(object));
}

}  // namespace

std::shared_ptr<const XmlElement> parsed_part(ReadContext& ctx, std::string_view path) {
    if (auto it = ctx.parsed_part_cache.find(path); it != ctx.parsed_part_cache.end()) return it->second;
    std::shared_ptr<const XmlElement> parsed;
    if (const SharedBytes bytes = find_part(ctx.package, path)) {
        if (auto root = parse_xml_part(bytes_view(*bytes))) parsed = std::make_shared<const XmlElement>(std::move(*root));
    }
    ctx.parsed_part_cache.emplace(std::string(path), parsed);
    return parsed;
}

std::uint64_t graphic_item_count(const doc::Graphic& graphic) {
    std::uint64_t count = 0;
    for (const doc::GraphicItem& item : graphic.items) {
        count += 1;
        if (const auto* path = std::get_if<doc::GraphicItem::Path>(&item.value)) count += path->segs.size();
    }
    return count;
}

doc::InlineObject read_chart_or_diagram(ReadContext& ctx, doc::GraphicKind kind, const XmlElement& container,
                                        const XmlElement& graphic_data, const Relationships& rels, float w, float h,
                                        std::string alt, doc::Float placement) {
    const std::optional<Target> target = kind == doc::GraphicKind::Chart ? chart_target(graphic_data, rels)
                                                                         : diagram_target(ctx, graphic_data, rels);
    const XmlElement* graphic_element = container.child("a:graphic");
    std::shared_ptr<const doc::Embedded> capture =
        graphic_element ? capture_embedded(ctx, *graphic_element, rels,
                                           target ? std::span<const std::string>(target->extra_ids)
                                                  : std::span<const std::string>())
                        : nullptr;

    if (!target) {
        auto graphic = std::make_shared<doc::Graphic>();
        graphic->kind = kind;
        graphic->source = std::move(capture);
        graphic->w = w;
        graphic->h = h;
        return finish(std::move(graphic), w, h, std::move(alt), std::move(placement));
    }

    const DrawingGraphicKey key{kind, target->part, std::bit_cast<std::uint32_t>(w), std::bit_cast<std::uint32_t>(h)};
    if (auto it = ctx.drawing_graphic_cache.find(key); it != ctx.drawing_graphic_cache.end())
        return finish(it->second, w, h, std::move(alt), std::move(placement));

    auto graphic = std::make_shared<doc::Graphic>();
    graphic->kind = kind;
    graphic->w = w;
    graphic->h = h;
    if (ctx.drawing_budget > 0) {
        if (const auto part = parsed_part(ctx, target->part)) {
            graphic->items = drawn_form(ctx, kind, *part, target->part, w, h).items;
        }
        const std::uint64_t used = graphic_item_count(*graphic);
        ctx.drawing_budget -= std::min(used, ctx.drawing_budget);
    }
    read_description(ctx, kind, graphic_data, rels, *graphic);
    if (!graphic->chart && !graphic->smart_art) graphic->source = std::move(capture);

    std::shared_ptr<const doc::Graphic> shared = std::move(graphic);
    ctx.drawing_graphic_cache.insert_or_assign(key, shared);
    return finish(std::move(shared), w, h, std::move(alt), std::move(placement));
}

}  // namespace quiltavel::docx
