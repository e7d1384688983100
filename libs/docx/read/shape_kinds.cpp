#include "docx/read/shape_kinds.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "docx/read/attr_values.hpp"
#include "docx/read/colors.hpp"
#include "docx/text_util.hpp"

namespace quiltavel::docx {

namespace {

using doc::ShapeKind;

struct PresetEntry {
    std::string_view name;
    ShapeKind kind;
};

constexpr std::array kPresetKinds{
    PresetEntry{"roundRect", ShapeKind::RoundedRectangle},
    PresetEntry{"round1Rect", ShapeKind::RoundedRectangle},
    PresetEntry{"round2SameRect", ShapeKind::RoundedRectangle},
    PresetEntry{"round2DiagRect", ShapeKind::RoundedRectangle},
    PresetEntry{"snipRoundRect", ShapeKind::RoundedRectangle},
    PresetEntry{"plaque", ShapeKind::RoundedRectangle},
    PresetEntry{"flowChartTerminator", ShapeKind::RoundedRectangle},
    PresetEntry{"flowChartAlternateProcess", ShapeKind::RoundedRectangle},
    PresetEntry{"wedgeRoundRectCallout", ShapeKind::RoundedRectangle},
    PresetEntry{"ellipse", ShapeKind::Ellipse},
    PresetEntry{"cloud", ShapeKind::Ellipse},
    PresetEntry{"donut", ShapeKind::Ellipse},
    PresetEntry{"cloudCallout", ShapeKind::Ellipse},
    PresetEntry{"wedgeEllipseCallout", ShapeKind::Ellipse},
    PresetEntry{"flowChartConnector", ShapeKind::Ellipse},
    PresetEntry{"flowChartOnlineStorage", ShapeKind::Ellipse},
    PresetEntry{"flowChartOr", ShapeKind::FlowchartOr},
    PresetEntry{"triangle", ShapeKind::Triangle},
    PresetEntry{"flowChartMerge", ShapeKind::Triangle},
    PresetEntry{"flowChartExtract", ShapeKind::Triangle},
    PresetEntry{"rtTriangle", ShapeKind::RightTriangle},
    PresetEntry{"diamond", ShapeKind::Diamond},
    PresetEntry{"flowChartDecision", ShapeKind::Diamond},
    PresetEntry{"line", ShapeKind::Line},
    PresetEntry{"lineInv", ShapeKind::Line},
    PresetEntry{"rightArrow", ShapeKind::Arrow},
    PresetEntry{"leftArrow", ShapeKind::Arrow},
    PresetEntry{"upArrow", ShapeKind::Arrow},
    PresetEntry{"downArrow", ShapeKind::Arrow},
    PresetEntry{"leftRightArrow", ShapeKind::Arrow},
    PresetEntry{"upDownArrow", ShapeKind::Arrow},
    PresetEntry{"notchedRightArrow", ShapeKind::Arrow},
    PresetEntry{"stripedRightArrow", ShapeKind::Arrow},
    PresetEntry{"star4", ShapeKind::Star},
    PresetEntry{"star5", ShapeKind::Star},
    PresetEntry{"star6", ShapeKind::Star},
    PresetEntry{"star7", ShapeKind::Star},
    PresetEntry{"star8", ShapeKind::Star},
    PresetEntry{"star10", ShapeKind::Star},
    PresetEntry{"star12", ShapeKind::Star},
    PresetEntry{"star16", ShapeKind::Star},
    PresetEntry{"star24", ShapeKind::Star},
    PresetEntry{"star32", ShapeKind::Star},
    PresetEntry{"heart", ShapeKind::Heart},
    PresetEntry{"straightConnector1", ShapeKind::StraightConnector},
    PresetEntry{"bentConnector2", ShapeKind::ElbowConnector},
    PresetEntry{"bentConnector3", ShapeKind::ElbowConnector},
    PresetEntry{"bentConnector4", ShapeKind::ElbowConnector},
    PresetEntry{"bentConnector5", ShapeKind::ElbowConnector},
    PresetEntry{"curvedConnector2", ShapeKind::CurvedConnector},
    PresetEntry{"curvedConnector3", ShapeKind::CurvedConnector},
    PresetEntry{"curvedConnector4", ShapeKind::CurvedConnector},
    PresetEntry{"curvedConnector5", ShapeKind::CurvedConnector},
};

struct VmlTypeEntry {
    std::uint32_t spt;
    std::string_view preset;
};

constexpr std::array kVmlTypes{
    VmlTypeEntry{2, "roundRect"},           VmlTypeEntry{3, "ellipse"},
    VmlTypeEntry{4, "diamond"},             VmlTypeEntry{5, "triangle"},
    VmlTypeEntry{6, "rtTriangle"},          VmlTypeEntry{12, "star5"},
    VmlTypeEntry{13, "rightArrow"},         VmlTypeEntry{20, "line"},
    VmlTypeEntry{21, "plaque"},             VmlTypeEntry{23, "donut"},
    VmlTypeEntry{32, "line"},               VmlTypeEntry{33, "bentConnector2"},
    VmlTypeEntry{34, "bentConnector3"},     VmlTypeEntry{35, "bentConnector4"},
    VmlTypeEntry{36, "bentConnector5"},     VmlTypeEntry{37, "curvedConnector2"},
    VmlTypeEntry{38, "curvedConnector3"},   VmlTypeEntry{39, "curvedConnector4"},
    VmlTypeEntry{40, "curvedConnector5"},   VmlTypeEntry{58, "star8"},
    VmlTypeEntry{59, "star16"},             VmlTypeEntry{60, "star32"},
    VmlTypeEntry{62, "wedgeRoundRectCallout"}, VmlTypeEntry{63, "wedgeEllipseCallout"},
    VmlTypeEntry{66, "leftArrow"},          VmlTypeEntry{67, "downArrow"},
    VmlTypeEntry{68, "upArrow"},            VmlTypeEntry{69, "leftRightArrow"},
    VmlTypeEntry{70, "upDownArrow"},        VmlTypeEntry{74, "heart"},
    VmlTypeEntry{92, "star24"},             VmlTypeEntry{93, "stripedRightArrow"},
    VmlTypeEntry{94, "notchedRightArrow"},  VmlTypeEntry{106, "cloudCallout"},
    VmlTypeEntry{110, "flowChartDecision"}, VmlTypeEntry{116, "flowChartTerminator"},
    VmlTypeEntry{120, "flowChartConnector"}, VmlTypeEntry{127, "flowChartExtract"},
    VmlTypeEntry{128, "flowChartMerge"},    VmlTypeEntry{130, "flowChartOnlineStorage"},
    VmlTypeEntry{176, "flowChartAlternateProcess"}, VmlTypeEntry{187, "star4"},
};

constexpr std::uint32_t kVmlTextBoxType = 202;
constexpr std::array<float, 3> kLineRefWidths{0.5f, 1.0f, 1.5f};
constexpr float kDefaultLineWidth = 0.75f;
constexpr float kMaxLineWidth = 100.0f;

bool has_fill_child(const XmlElement& element) {
    return element.child("a:gradFill") || element.child("a:pattFill") || element.child("a:solidFill");
}

// A dash-stop value: a decimal u32 (optional "+"), or a percentage times 1000.
std::optional<std::uint32_t> dash_stop_value(std::string_view text) {
    text = trim_unicode_white_space(text);
    if (text.empty()) return std::nullopt;
    if (text.back() == '%') {
        const std::string number(text.substr(0, text.size() - 1));
        if (number.empty()) return std::nullopt;
        double value = 0;
        const char* first = number.data();
        if (*first == '+') ++first;
        const auto [end, ec] = std::from_chars(first, number.data() + number.size(), value);
        if (ec != std::errc{} || end != number.data() + number.size()) return std::nullopt;
        const double scaled = value * 1000.0;
        if (!std::isfinite(scaled) || scaled < 0.0 || scaled > 4'294'967'295.0) return std::nullopt;
        return static_cast<std::uint32_t>(std::round(scaled));
    }
    if (text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    std::uint32_t out = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return out;
}

}  // namespace

doc::ShapeKind shape_kind_of_preset(std::string_view preset) {
    for (const PresetEntry& e : kPresetKinds)
        if (e.name == preset) return e.kind;
    return ShapeKind::Rectangle;
}

std::optional<doc::ShapeKind> shape_kind_of_vml_type(std::uint32_t spt) {
    if (spt == kVmlTextBoxType) return ShapeKind::TextBox;
    for (const VmlTypeEntry& e : kVmlTypes)
        if (e.spt == spt) return shape_kind_of_preset(e.preset);
    const bool unmapped = spt == 0 || (spt >= 24 && spt <= 31) || spt == 75 || (spt >= 136 && spt <= 175) ||
                          spt == 201 || spt > kVmlTextBoxType;
    if (unmapped) return std::nullopt;
    return ShapeKind::Rectangle;
}

ShapeFillLine read_fill_and_line(const XmlElement* sp_pr, const XmlElement* style,
                                 const std::vector<doc::Rgb>& theme_colors) {
    ShapeFillLine out;

    // Fill: the shape's own fill element, else the style's fill reference.
    if (sp_pr && (sp_pr->child("a:noFill") || sp_pr->child("a:blipFill"))) {
        // no fill, and the style is not consulted
    } else if (sp_pr && has_fill_child(*sp_pr)) {
        out.fill = shape_fill_colour(*sp_pr, theme_colors);
    } else if (const XmlElement* fill_ref = style ? style->child("a:fillRef") : nullptr) {
        const auto idx = fill_ref->attr("idx") ? parse_int_attr(*fill_ref->attr("idx")) : std::nullopt;
        if (idx && *idx > 0) out.fill = read_colour(*fill_ref, theme_colors);
    }

    // Line reference of the style.
    const XmlElement* ln_ref = style ? style->child("a:lnRef") : nullptr;
    bool ref_applies = false;
    float ref_width = 0.0f;
    if (ln_ref) {
        const auto idx = ln_ref->attr("idx") ? parse_int_attr(*ln_ref->attr("idx")) : std::nullopt;
        if (idx && *idx >= 1) {
            ref_applies = true;
            ref_width = kLineRefWidths[static_cast<std::size_t>(std::min<std::int64_t>(*idx, 3) - 1)];
        }
    }

    const XmlElement* ln = sp_pr ? sp_pr->child("a:ln") : nullptr;
    if (ln && ln->child("a:noFill")) {
        // no line colour
    } else if (ln && has_fill_child(*ln)) {
        out.line = shape_fill_colour(*ln, theme_colors);
    } else if (ref_applies) {
        out.line = read_colour(*ln_ref, theme_colors);
    }

    std::optional<float> width;
    if (ln && ln->attr("w")) width = parse_length_attr(*ln->attr("w"), 12'700.0f);
    if (!width) width = ref_applies ? ref_width : (out.line ? kDefaultLineWidth : 0.0f);
    out.line_width = std::clamp(*width, 0.0f, kMaxLineWidth);
    return out;
}

std::vector<std::pair<std::uint32_t, std::uint32_t>> collect_dash_stops(const XmlElement& cust_dash) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> out;
    std::size_t seen = 0;
    for (const XmlNode& node : cust_dash.children) {
        const XmlElement* ds = node.element();
        if (!ds || ds->name != "a:ds") continue;
        if (seen++ >= kMaxDashStopElements) break;
        const auto d = ds->attr("d") ? dash_stop_value(*ds->attr("d")) : std::nullopt;
        const auto sp = ds->attr("sp") ? dash_stop_value(*ds->attr("sp")) : std::nullopt;
        if (d && sp) out.emplace_back(*d, *sp);
    }
    return out;
}

doc::LineDash read_line_dash(const XmlElement* ln) {
    if (!ln) return doc::LineDash::Solid{};
    if (const XmlElement* cust = ln->child("a:custDash")) {
        auto stops = collect_dash_stops(*cust);
        if (stops.empty()) return doc::LineDash::Solid{};
        return doc::LineDash::Custom{std::move(stops)};
    }
    if (const XmlElement* prst = ln->child("a:prstDash")) {
        const auto val = prst->attr("val");
        return val ? doc::LineDash::parse(*val) : doc::LineDash{doc::LineDash::Solid{}};
    }
    return doc::LineDash::Solid{};
}

float solid_fill_opacity(const XmlElement* sp_pr) {
    if (!sp_pr) return 1.0f;
    const XmlElement* solid = sp_pr->child("a:solidFill");
    if (!solid) return 1.0f;
    const XmlElement* colour = nullptr;
    for (const XmlNode& node : solid->children) {
        if ((colour = node.element())) break;
    }
    if (!colour) return 1.0f;
    const XmlElement* alpha = colour->child("a:alpha");
    const auto val = alpha ? alpha->attr("val") : std::nullopt;
    const auto n = val ? parse_int_attr(*val) : std::nullopt;
    if (!n) return 1.0f;
    return static_cast<float>(std::clamp<std::int64_t>(*n, 0, 100'000)) / 100'000.0f;
}

}  // namespace quiltavel::docx
