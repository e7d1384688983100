#include "docx/read/vml_style.hpp"
#include "base/numeric.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/utf8.hpp"
#include "doc/text_helpers.hpp"
#include "docx/read/attr_values.hpp"
#include "docx/read/colors.hpp"
#include "docx/read/placement.hpp"
#include "base/ascii.hpp"

namespace quiltavel::docx {

namespace {

constexpr float kMaxOffset = 14400.0F;
constexpr float kMaxWrapDistance = 1584.0F;
constexpr std::size_t kMaxTextboxSearchDepth = 256;
constexpr std::size_t kMaxWatermarkChars = 200;
constexpr std::size_t kMaxWatermarkFontChars = 100;
constexpr std::string_view kWatermarkIdPrefix = "PowerPlusWaterMarkObject";
constexpr doc::Rgb kWatermarkDefaultColor{0xC0, 0xC0, 0xC0};

std::string_view trim(std::string_view text) { return doc::trim_unicode_white_space(text); }

bool style_is(std::string_view style, std::string_view name, std::string_view wanted) {
    const auto value = vml_style_value(style, name);
    return value && base::equals_ascii_ci(*value, wanted);
}

// A style length in points; unreadable or absent 0.

doc::FloatRel horizontal_relation(std::optional<std::string_view> value) {
    if (value == "page") return doc::FloatRel::Page;
    if (value == "char") return doc::FloatRel::Character;
    if (value == "margin") return doc::FloatRel::Margin;
    if (value == "left-margin-area") return doc::FloatRel::LeftMargin;
    if (value == "right-margin-area") return doc::FloatRel::RightMargin;
    if (value == "inner-margin-area") return doc::FloatRel::InsideMargin;
    if (value == "outer-margin-area") return doc::FloatRel::OutsideMargin;
    return doc::FloatRel::Column;
}

doc::FloatRel vertical_relation(std::optional<std::string_view> value) {
    if (value == "page") return doc::FloatRel::Page;
    if (value == "line") return doc::FloatRel::Line;
    if (value == "margin") return doc::FloatRel::Margin;
    if (value == "top-margin-area") return doc::FloatRel::TopMargin;
    if (value == "bottom-margin-area") return doc::FloatRel::BottomMargin;
    if (value == "inner-margin-area") return doc::FloatRel::InsideMargin;
    if (value == "outer-margin-area") return doc::FloatRel::OutsideMargin;
    return doc::FloatRel::Paragraph;
}

std::optional<std::uint32_t> unsigned_decimal(std::optional<std::string_view> raw) {
    if (!raw) return std::nullopt;
    std::string_view text = trim(*raw);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        if (value > 0xFFFFFFFFULL) return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

const XmlElement* find_textbox_in(const XmlElement& element, std::size_t depth) {
    if (depth > kMaxTextboxSearchDepth) return nullptr;
    for (const XmlNode& node : element.children) {
        const XmlElement* child = node.element();
        if (child == nullptr) continue;
        if (child->name == "v:textbox" && child->child("w:txbxContent") != nullptr) return child;
        if (const XmlElement* found = find_textbox_in(*child, depth + 1)) return found;
    }
    return nullptr;
}

// A font-family value without surrounding white space and quotation marks, cut to 100 characters.
std::string font_family_without_quotes(std::string_view value) {
    auto strip = [](char32_t c) { return c == U'"' || c == U'\'' || doc::is_unicode_white_space(c); };
    std::size_t begin = value.size();
    std::size_t end = 0;
    for (std::size_t pos = 0; pos < value.size();) {
        const std::size_t at = pos;
        if (strip(base::decode_utf8(value, pos))) continue;
        begin = std::min(begin, at);
        end = pos;
    }
    if (begin >= end) return {};
    return doc::take_chars(value.substr(begin, end - begin), kMaxWatermarkFontChars);
}

// One number of a coordinate pair. Coordinate spaces are commonly 21600 units
// wide, beyond the range of lengths, so a bare number is taken as it is; a
// number with a unit is a length.
std::optional<float> coordinate(std::string_view text) {
    const std::string copy(text);
    char* end = nullptr;
    const double value = copy.empty() ? 0.0 : std::strtod(copy.c_str(), &end);
    if (!copy.empty() && end == copy.c_str() + copy.size()) {
        const auto single = static_cast<float>(value);
        return std::isfinite(single) ? std::optional<float>(single) : std::nullopt;
    }
    return parse_length_attr(text, 1.0F);
}

}  // namespace

std::optional<std::string_view> vml_style_value(std::string_view style, std::string_view name) {
    std::size_t pos = 0;
    while (pos <= style.size()) {
        const std::size_t semi = std::min(style.find(';', pos), style.size());
        const std::string_view piece = style.substr(pos, semi - pos);
        pos = semi + 1;
        const auto colon = piece.find(':');
        if (colon == std::string_view::npos) continue;
        if (base::equals_ascii_ci(trim(piece.substr(0, colon)), name)) return trim(piece.substr(colon + 1));
    }
    return std::nullopt;
}

doc::Float read_vml_placement(const XmlElement& shape, std::string_view style, bool outside_cell) {
    doc::Float placement;
    placement.hidden = style_is(style, "visibility", "hidden");
    const VmlRotation rotation = vml_rotation_flip(style);
    placement.rot = rotation.rot;
    placement.flip_h = rotation.flip_h;
    placement.flip_v = rotation.flip_v;
    if (!style_is(style, "position", "absolute")) return placement;

    const auto z_index = vml_style_value(style, "z-index");
    const auto z = z_index ? parse_int_attr(*z_index) : std::nullopt;
    placement.wrap = z && *z < 0 ? doc::Wrap::BehindText : doc::Wrap::InFrontOfText;
    if (const XmlElement* wrap = shape.child("w10:wrap")) {
        const auto type = wrap->attr("type");
        if (type == "square") placement.wrap = doc::Wrap::Square;
        else if (type == "tight") placement.wrap = doc::Wrap::Tight;
        else if (type == "through") placement.wrap = doc::Wrap::Through;
        else if (type == "topAndBottom") placement.wrap = doc::Wrap::TopAndBottom;
    }
    placement.h_rel = horizontal_relation(vml_style_value(style, "mso-position-horizontal-relative"));
    placement.v_rel = vertical_relation(vml_style_value(style, "mso-position-vertical-relative"));
    placement.x = std::clamp(style_length(style, "left") + style_length(style, "margin-left"), -kMaxOffset, kMaxOffset);
    placement.y = std::clamp(style_length(style, "top") + style_length(style, "margin-top"), -kMaxOffset, kMaxOffset);
    if (const auto h = vml_style_value(style, "mso-position-horizontal")) placement.h_align = float_align_from_name(*h);
    if (const auto v = vml_style_value(style, "mso-position-vertical")) placement.v_align = float_align_from_name(*v);
    auto distance = [&](std::string_view name) {
        return std::clamp(style_length(style, name), 0.0F, kMaxWrapDistance);
    };
    placement.dist = std::max(distance("mso-wrap-distance-left"), distance("mso-wrap-distance-right"));
    placement.dist_top = distance("mso-wrap-distance-top");
    placement.dist_bottom = distance("mso-wrap-distance-bottom");
    placement.outside_cell = outside_cell;
    return placement;
}

VmlRotation vml_rotation_flip(std::string_view style) {
    VmlRotation result;
    if (const auto value = vml_style_value(style, "rotation")) {
        double angle = 0;
        std::string_view number = *value;
        bool fixed = false;
        if (number.ends_with("fd")) {
            number = trim(number.substr(0, number.size() - 2));
            fixed = true;
        }
        const std::string text(number);
        char* end = nullptr;
        const double parsed = text.empty() ? 0.0 : std::strtod(text.c_str(), &end);
        if (!text.empty() && end == text.c_str() + text.size()) angle = fixed ? parsed / 65536.0 : parsed;
        if (!std::isfinite(angle)) angle = 0;
        angle = std::fmod(angle, 360.0);
        if (angle < 0) angle += 360.0;
        const auto rot = static_cast<float>(angle);
        result.rot = rot >= 0.0F && rot < 360.0F ? rot : 0.0F;
    }
    if (const auto flip = vml_style_value(style, "flip")) {
        result.flip_h = flip->find('x') != std::string_view::npos;
        result.flip_v = flip->find('y') != std::string_view::npos;
    }
    return result;
}

std::optional<std::pair<float, float>> parse_point_pair_attr(const XmlElement& element, std::string_view name) {
    const auto value = element.attr(name);
    if (!value) return std::nullopt;
    const auto comma = value->find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    const auto x = coordinate(trim(value->substr(0, comma)));
    const auto y = coordinate(trim(value->substr(comma + 1)));
    if (!x || !y) return std::nullopt;
    return std::pair{*x, *y};
}

std::optional<std::uint32_t> vml_shape_type_number(const XmlElement& shape, const XmlElement* shapetype,
                                                   std::string_view type_ref) {
    if (const auto own = unsigned_decimal(shape.attr("o:spt"))) return own;
    if (shapetype != nullptr) {
        if (const auto inherited = unsigned_decimal(shapetype->attr("o:spt"))) return inherited;
    }
    constexpr std::string_view kTypePrefix = "_x0000_t";
    if (type_ref.size() >= kTypePrefix.size() && type_ref.starts_with(kTypePrefix)) {
        return unsigned_decimal(type_ref.substr(kTypePrefix.size()));
    }
    return std::nullopt;
}

const XmlElement* find_vml_textbox(const XmlElement& element) { return find_textbox_in(element, 1); }

std::optional<float> parse_fraction_attr(std::string_view raw) {
    std::string_view text = trim(raw);
    double divisor = 1.0;
    if (text.ends_with('%')) {
        text = trim(text.substr(0, text.size() - 1));
        divisor = 100.0;
    } else if (text.ends_with('f')) {
        text = trim(text.substr(0, text.size() - 1));
        divisor = 65536.0;
    }
    if (text.empty()) return std::nullopt;
    const std::string copy(text);
    char* end = nullptr;
    const float number = std::strtof(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size()) return std::nullopt;
    const auto value = static_cast<float>(number / divisor);
    if (!std::isfinite(number) || !std::isfinite(value)) return std::nullopt;
    return std::clamp(value, 0.0F, 1.0F);
}

std::string vml_font_family(std::string_view value) { return font_family_without_quotes(value); }

bool is_vml_false(std::optional<std::string_view> value) { return value == "false" || value == "f" || value == "0"; }

std::optional<doc::Watermark> read_vml_watermark(const XmlElement& shape) {
    const XmlElement* textpath = shape.child("v:textpath");
    if (textpath == nullptr || is_vml_false(textpath->attr("on"))) return std::nullopt;
    const std::string_view style = shape.attr("style").value_or("");
    const std::string_view id = shape.attr("id").value_or("");
    const bool named = id.size() >= kWatermarkIdPrefix.size() && id.starts_with(kWatermarkIdPrefix);
    const bool centred = style_is(style, "position", "absolute") && style_is(style, "mso-position-horizontal", "center") &&
                         style_is(style, "mso-position-vertical", "center");
    if (!named && !centred) return std::nullopt;

    const auto string = textpath->attr("string");
    if (!string) return std::nullopt;
    doc::Watermark mark;
    mark.text = doc::take_chars(*string, kMaxWatermarkChars);
    if (trim(mark.text).empty()) return std::nullopt;

    const auto family = vml_style_value(textpath->attr("style").value_or(""), "font-family");
    mark.font = family ? vml_font_family(*family) : std::string();
    if (mark.font.empty()) mark.font = "Aptos";

    const auto fill = shape.attr("fillcolor");
    mark.color = (fill ? parse_vml_colour(*fill) : std::nullopt).value_or(kWatermarkDefaultColor);

    if (const XmlElement* fill_el = shape.child("v:fill")) {
        const auto opacity = fill_el->attr("opacity");
        const auto fraction = opacity ? parse_fraction_attr(*opacity) : std::nullopt;
        mark.semitransparent = fraction && *fraction < 1.0F;
    }
    mark.diagonal = vml_rotation_flip(style).rot != 0.0F;
    return mark;
}

float style_length(std::string_view style, std::string_view name) {
    const auto value = vml_style_value(style, name);
    return value ? base::finite_or_zero(parse_length_attr(*value, 1.0F).value_or(0.0F)) : 0.0F;
}

}  // namespace quiltavel::docx
