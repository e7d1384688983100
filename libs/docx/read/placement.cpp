#include "docx/read/placement.hpp"

#include <algorithm>
#include <memory>

#include "docx/read/attr_values.hpp"
#include "docx/read/reader_helpers.hpp"
#include "docx/read/shape_props.hpp"
#include "docx/text_util.hpp"

namespace quiltavel::docx {

namespace {

constexpr float kMaxPlacementDistance = 1'584.0f;
constexpr std::int64_t kDefaultPolygonSide = 21'600;

doc::WrapSide wrap_side_of(const XmlElement& wrap) {
    const auto text = wrap.attr("wrapText");
    if (text == "left") return doc::WrapSide::Left;
    if (text == "right") return doc::WrapSide::Right;
    if (text == "largest") return doc::WrapSide::Largest;
    return doc::WrapSide::BothSides;
}

doc::FloatRel horizontal_rel(std::optional<std::string_view> from) {
    using R = doc::FloatRel;
    if (from == "page") return R::Page;
    if (from == "margin") return R::Margin;
    if (from == "insideMargin") return R::InsideMargin;
    if (from == "outsideMargin") return R::OutsideMargin;
    if (from == "leftMargin") return R::LeftMargin;
    if (from == "rightMargin") return R::RightMargin;
    if (from == "character") return R::Character;
    return R::Column;
}

doc::FloatRel vertical_rel(std::optional<std::string_view> from) {
    using R = doc::FloatRel;
    if (from == "page") return R::Page;
    if (from == "margin") return R::Margin;
    if (from == "insideMargin") return R::InsideMargin;
    if (from == "outsideMargin") return R::OutsideMargin;
    if (from == "topMargin") return R::TopMargin;
    if (from == "bottomMargin") return R::BottomMargin;
    if (from == "line") return R::Line;
    return R::Paragraph;
}

struct AxisPosition {
    doc::FloatRel rel;
    std::optional<doc::FloatAlign> align;
    float offset = 0;
};

AxisPosition read_position(const XmlElement& position, bool horizontal) {
    const auto from = position.attr("relativeFrom");
    AxisPosition out{horizontal ? horizontal_rel(from) : vertical_rel(from), std::nullopt, 0.0f};
    if (const XmlElement* align = position.child("wp:align"))
        out.align = float_align_from_name(trim_unicode_white_space(align->direct_text()));
    if (const XmlElement* offset = position.child("wp:posOffset"))
        out.offset = parse_length_attr(offset->direct_text(), kEmuDivisor).value_or(0.0f);
    return out;
}

float distance_attr(const XmlElement& anchor, std::string_view name) {
    const auto text = anchor.attr(name);
    const float value = text ? parse_length_attr(*text, kEmuDivisor).value_or(0.0f) : 0.0f;
    return std::clamp(value, 0.0f, kMaxPlacementDistance);
}

bool is_default_square(std::vector<std::pair<std::int64_t, std::int64_t>> points) {
    if (points.size() != 4) return false;
    std::sort(points.begin(), points.end());
    const std::vector<std::pair<std::int64_t, std::int64_t>> expected{
        {0, 0}, {0, kDefaultPolygonSide}, {kDefaultPolygonSide, 0}, {kDefaultPolygonSide, kDefaultPolygonSide}};
    return points == expected;
}

std::shared_ptr<const doc::WrapPolygon> read_wrap_polygon(const XmlElement& wrap) {
    const XmlElement* polygon = wrap.child("wp:wrapPolygon");
    if (!polygon) return nullptr;
    auto points = collect_polygon_vertices(*polygon);
    if (points.size() >= 4 && points.back() == points.front()) points.pop_back();
    const bool edited = attr_flag(*polygon, "edited");
    if (!edited && is_default_square(points)) return nullptr;
    if (points.size() > kMaxPolygonPoints) points.resize(kMaxPolygonPoints);
    if (points.size() < 3) return nullptr;
    auto out = std::make_shared<doc::WrapPolygon>();
    out->edited = edited;
    out->points.reserve(points.size());
    for (const auto& [x, y] : points) {
        out->points.emplace_back(static_cast<std::int32_t>(std::clamp(x, -kMaxPolygonCoordinate, kMaxPolygonCoordinate)),
                                 static_cast<std::int32_t>(std::clamp(y, -kMaxPolygonCoordinate, kMaxPolygonCoordinate)));
    }
    return out;
}

void apply_child(doc::Float& out, const XmlElement& el, bool behind) {
    const std::string_view name = el.name;
    if (name == "wp:wrapNone") {
        out.wrap = behind ? doc::Wrap::BehindText : doc::Wrap::InFrontOfText;
    } else if (name == "wp:wrapSquare") {
        out.wrap = doc::Wrap::Square;
        out.wrap_text = wrap_side_of(el);
    } else if (name == "wp:wrapTight" || name == "wp:wrapThrough") {
        out.wrap = name == "wp:wrapTight" ? doc::Wrap::Tight : doc::Wrap::Through;
        out.wrap_text = wrap_side_of(el);
        out.wrap_polygon = read_wrap_polygon(el);
    } else if (name == "wp:wrapTopAndBottom") {
        out.wrap = doc::Wrap::TopAndBottom;
    } else if (name == "wp:positionH") {
        const AxisPosition p = read_position(el, true);
        out.h_rel = p.rel;
        out.h_align = p.align;
        out.x = p.offset;
    } else if (name == "wp:positionV") {
        const AxisPosition p = read_position(el, false);
        out.v_rel = p.rel;
        out.v_align = p.align;
        out.y = p.offset;
    }
}

}  // namespace

std::optional<doc::FloatAlign> float_align_from_name(std::string_view name) {
    if (name == "left" || name == "top") return doc::FloatAlign::Start;
    if (name == "center") return doc::FloatAlign::Center;
    if (name == "right" || name == "bottom") return doc::FloatAlign::End;
    if (name == "inside") return doc::FloatAlign::Inside;
    if (name == "outside") return doc::FloatAlign::Outside;
    return std::nullopt;
}

std::vector<std::pair<std::int64_t, std::int64_t>> collect_polygon_vertices(const XmlElement& polygon) {
    std::vector<std::pair<std::int64_t, std::int64_t>> out;
    std::size_t seen = 0;
    for (const XmlNode& node : polygon.children) {
        const XmlElement* el = node.element();
        if (!el || (el->name != "wp:start" && el->name != "wp:lineTo")) continue;
        if (seen++ >= kMaxPolygonVertexElements) break;
        const auto x = el->attr("x");
        const auto y = el->attr("y");
        const auto px = x ? parse_int_attr(*x) : std::nullopt;
        const auto py = y ? parse_int_attr(*y) : std::nullopt;
        if (px && py) out.emplace_back(*px, *py);
    }
    return out;
}

doc::Float read_anchor_placement(const XmlElement& anchor) {
    doc::Float out;
    out.wrap = doc::Wrap::Square;
    const bool behind = attr_flag(anchor, "behindDoc");
    for (const XmlNode& node : anchor.children) {
        const XmlElement* el = node.element();
        if (!el) continue;
        if (el->name != "mc:AlternateContent") {
            apply_child(out, *el, behind);
            continue;
        }
        const XmlElement* fallback = el->child("mc:Fallback");
        if (!fallback) continue;
        for (const XmlNode& inner : fallback->children)
            if (const XmlElement* fel = inner.element()) apply_child(out, *fel, behind);
    }
    const float dist_l = distance_attr(anchor, "distL");
    const float dist_r = distance_attr(anchor, "distR");
    out.dist = std::max(dist_l, dist_r);
    out.dist_top = distance_attr(anchor, "distT");
    out.dist_bottom = distance_attr(anchor, "distB");
    const auto layout_in_cell = anchor.attr("layoutInCell");
    out.outside_cell = layout_in_cell && (*layout_in_cell == "0" || *layout_in_cell == "off" || *layout_in_cell == "false");
    return out;
}

}  // namespace quiltavel::docx
