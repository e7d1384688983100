#include "docx/read/vml_text.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "doc/block.hpp"
#include "doc/text_helpers.hpp"
#include "docx/read/attr_values.hpp"
#include "docx/read/blocks.hpp"
#include "docx/read/colors.hpp"
#include "docx/read/vml_style.hpp"
#include "base/ascii.hpp"

namespace quiltavel::docx {

namespace {

constexpr std::size_t kMaxWordArtChars = 200;
constexpr float kMinWordArtSize = 8.0F;
constexpr float kMaxWordArtSize = 200.0F;
constexpr std::uint32_t kFirstWarpType = 136;

// The text-warp presets of the VML shape types 136 to 175, in number order.
constexpr std::array<std::string_view, 40> kWarpPresets = {
    "textPlain",         "textStop",           "textTriangle",        "textTriangleInverted", "textChevron",
    "textChevronInverted", "textRingInside",   "textRingOutside",     "textArchUp",           "textArchDown",
    "textCircle",        "textButton",         "textArchUpPour",      "textArchDownPour",     "textCirclePour",
    "textButtonPour",    "textCurveUp",        "textCurveDown",       "textCascadeUp",        "textCascadeDown",
    "textWave1",         "textWave2",          "textDoubleWave1",     "textWave4",            "textInflate",
    "textDeflate",       "textInflateBottom",  "textDeflateBottom",   "textInflateTop",       "textDeflateTop",
    "textDeflateInflate", "textDeflateInflateDeflate", "textFadeRight", "textFadeLeft",       "textFadeUp",
    "textFadeDown",      "textSlantUp",        "textSlantDown",       "textCanUp",            "textCanDown"};

// Default text-box insets in EMU: left, top, right, bottom.
constexpr std::array<std::uint32_t, 4> kDefaultInsets = {91'440, 45'720, 91'440, 45'720};
constexpr double kMaxInsetEmu = 20'116'800.0;

// Rectangles, lines, connectors and shapes of no kind hold their text as text boxes.
doc::ShapeKind text_box_kind(std::optional<doc::ShapeKind> kind) {
    if (!kind) return doc::ShapeKind::TextBox;
    switch (*kind) {
        case doc::ShapeKind::Rectangle:
        case doc::ShapeKind::Line:
        case doc::ShapeKind::StraightConnector:
        case doc::ShapeKind::ElbowConnector:
        case doc::ShapeKind::CurvedConnector: return doc::ShapeKind::TextBox;
        default: return *kind;
    }
}

std::optional<std::array<std::uint32_t, 4>> read_insets(const XmlElement& textbox) {
    const auto mode = textbox.attr("o:insetmode");
    if (mode && base::equals_ascii_ci(*mode, "auto")) return std::nullopt;
    const auto inset = textbox.attr("inset");
    if (!inset) return std::nullopt;
    std::array<std::uint32_t, 4> values = kDefaultInsets;
    std::size_t pos = 0;
    for (std::size_t item = 0; item < 4 && pos <= inset->size(); ++item) {
        const std::size_t comma = std::min(inset->find(',', pos), inset->size());
        const auto points = parse_length_attr(inset->substr(pos, comma - pos), kEmuDivisor);
        pos = comma + 1;
        if (!points) continue;
        const double emu = std::round(static_cast<double>(std::max(*points, 0.0F)) * kEmuDivisor);
        values[item] = static_cast<std::uint32_t>(std::min(emu, kMaxInsetEmu));
    }
    if (values == kDefaultInsets) return std::nullopt;
    return values;
}

std::optional<doc::TextAnchor> read_anchor(std::string_view style) {
    const auto value = vml_style_value(style, "v-text-anchor");
    if (!value) return std::nullopt;
    if (value->starts_with("middle")) return doc::TextAnchor::Center;
    if (value->starts_with("bottom")) return doc::TextAnchor::Bottom;
    return doc::TextAnchor::Top;
}

doc::InlineObject::Shape shape_from(const VmlShapeBasics& basics, doc::ShapeKind kind) {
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

}  // namespace

std::optional<std::string_view> vml_text_warp_preset(std::uint32_t spt) {
    if (spt < kFirstWarpType || spt >= kFirstWarpType + kWarpPresets.size()) return std::nullopt;
    return kWarpPresets[spt - kFirstWarpType];
}

std::optional<doc::InlineObject> read_vml_wordart(ReadContext& ctx, std::uint64_t depth, const XmlElement& shape,
                                                  const XmlElement* shapetype, std::string_view type_ref,
                                                  const VmlShapeBasics& basics) {
    const XmlElement* textpath = shape.child("v:textpath");
    if (textpath == nullptr || is_vml_false(textpath->attr("on"))) return std::nullopt;
    const auto string = textpath->attr("string");
    if (!string || depth >= kMaxVmlTextBoxDepth) return std::nullopt;
    const std::string text = doc::take_chars(*string, kMaxWordArtChars);
    if (doc::trim_unicode_white_space(text).empty()) return std::nullopt;

    doc::CharProps props;
    if (const auto family = vml_style_value(textpath->attr("style").value_or(""), "font-family")) {
        std::string font = vml_font_family(*family);
        if (!font.empty()) props.font = std::move(font);
    }
    props.size = std::clamp(basics.h * 0.75F, kMinWordArtSize, kMaxWordArtSize);
    auto fill = shape.attr("fillcolor");
    if (!fill && shapetype != nullptr) fill = shapetype->attr("fillcolor");
    if (fill) {
        if (const auto colour = parse_vml_colour(*fill)) props.color = doc::Color(*colour);
    }

    doc::BlockList blocks;
    blocks.push_back(doc::make_block(doc::Paragraph::create(text, props)));
    const std::uint32_t id = ctx.doc.add_part_for_import(doc::PartKind::TextBox, std::move(blocks));
    if (const auto part = ctx.doc.parts.find(id); id != 0 && part != ctx.doc.parts.end()) {
        part->second.body.inset = std::array<std::uint32_t, 4>{0, 0, 0, 0};
        part->second.body.anchor = doc::TextAnchor::Center;
    }

    doc::InlineObject::Shape result = shape_from(basics, doc::ShapeKind::TextBox);
    result.fill.reset();
    result.stroke.reset();
    if (id != 0) result.story = id;
    if (const auto spt = vml_shape_type_number(shape, shapetype, type_ref)) {
        if (const auto preset = vml_text_warp_preset(*spt)) result.extra.warp = doc::TextWarp::from_preset(*preset);
    }
    return doc::InlineObject(std::move(result));
}

std::optional<doc::InlineObject> read_vml_text_box(ReadContext& ctx, std::uint64_t depth, const XmlElement& shape,
                                                   const VmlShapeBasics& basics, const Relationships& rels) {
    if (depth >= kMaxVmlTextBoxDepth) return std::nullopt;
    const XmlElement* textbox = find_vml_textbox(shape);
    if (textbox == nullptr) return std::nullopt;
    const XmlElement* content = textbox->child("w:txbxContent");
    const std::uint32_t id = read_text_box_story(ctx, depth, *content, rels);
    if (const auto part = ctx.doc.parts.find(id); id != 0 && part != ctx.doc.parts.end()) {
        doc::TextBody& body = part->second.body;
        body.inset = read_insets(*textbox);
        const auto fit = vml_style_value(textbox->attr("style").value_or(""), "mso-fit-shape-to-text");
        body.auto_fit = fit && (base::equals_ascii_ci(*fit, "t") || base::equals_ascii_ci(*fit, "true"));
        if (const auto anchor = read_anchor(basics.style)) body.anchor = *anchor;
    }
    doc::InlineObject::Shape result = shape_from(basics, text_box_kind(basics.kind));
    if (id != 0) result.story = id;
    return doc::InlineObject(std::move(result));
}

}  // namespace quiltavel::docx
