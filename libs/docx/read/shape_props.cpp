#include "docx/read/shape_props.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "doc/text_helpers.hpp"
#include "docx/read/attr_values.hpp"
#include "docx/read/reader_helpers.hpp"
#include "docx/text_util.hpp"

namespace quiltavel::docx {

namespace {

constexpr float kMaxLength = 14'400.0f;
constexpr std::int64_t kAngleUnitsPerTurn = 21'600'000;
constexpr std::size_t kMaxTextChars = 10'000;
constexpr doc::Rgb kDefaultGlowColor{21, 96, 130};

// A DrawingML length attribute in points, 0 when missing or unreadable.
float length_or_zero(const XmlElement& element, std::string_view name) {
    const auto text = element.attr(name);
    if (!text) return 0.0f;
    return parse_length_attr(*text, kEmuDivisor).value_or(0.0f);
}

float clamp_offset(float v) { return std::clamp(v, -kMaxLength, kMaxLength); }

float clamp_extent(float v) {
    v = std::clamp(v, -kMaxLength, kMaxLength);
    return v > 0.0f ? v : 0.0f;
}

// A signed decimal integer (optional "+" or "-") that fits in 64 bits.
std::optional<std::int64_t> strict_int64(std::string_view text) {
    if (text.empty()) return std::nullopt;
    bool negative = false;
    if (text.front() == '+' || text.front() == '-') {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    // Parse the magnitude as unsigned so that the 64-bit minimum fits.
    std::uint64_t magnitude = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    constexpr std::uint64_t kMax = static_cast<std::uint64_t>(INT64_MAX);
    if (negative) {
        if (magnitude > kMax + 1) return std::nullopt;
        return magnitude == kMax + 1 ? INT64_MIN : -static_cast<std::int64_t>(magnitude);
    }
    if (magnitude > kMax) return std::nullopt;
    return static_cast<std::int64_t>(magnitude);
}

std::optional<doc::Rgb> preset_effect_color(std::string_view name) {
    if (name == "gray" || name == "grey") return doc::Rgb{0x80, 0x80, 0x80};
    if (name == "black") return doc::Rgb{0, 0, 0};
    if (name == "white") return doc::Rgb{0xFF, 0xFF, 0xFF};
    return std::nullopt;
}

}  // namespace

float angle_attr_degrees(std::optional<std::string_view> text) {
    if (!text) return 0.0f;
    const auto value = parse_int_attr(*text);
    if (!value) return 0.0f;
    std::int64_t rem = *value % kAngleUnitsPerTurn;
    if (rem < 0) rem += kAngleUnitsPerTurn;
    float degrees = static_cast<float>(rem) / 60'000.0f;
    degrees = std::fmod(degrees, 360.0f);
    return (degrees >= 0.0f && degrees < 360.0f) ? degrees : 0.0f;
}

XfrmBox read_xfrm_box(const XmlElement* element) {
    XfrmBox box;
    if (!element) return box;
    const XmlElement* xfrm = element->child("a:xfrm");
    if (!xfrm) xfrm = element->child("w14:xfrm");
    if (!xfrm) return box;
    if (const XmlElement* off = xfrm->child("a:off")) {
        box.off_x = clamp_offset(length_or_zero(*off, "x"));
        box.off_y = clamp_offset(length_or_zero(*off, "y"));
    }
    if (const XmlElement* ext = xfrm->child("a:ext")) {
        box.ext_cx = clamp_extent(length_or_zero(*ext, "cx"));
        box.ext_cy = clamp_extent(length_or_zero(*ext, "cy"));
    }
    if (const XmlElement* ch_off = xfrm->child("a:chOff"))
        box.ch_off = std::pair{clamp_offset(length_or_zero(*ch_off, "x")), clamp_offset(length_or_zero(*ch_off, "y"))};
    if (const XmlElement* ch_ext = xfrm->child("a:chExt"))
        box.ch_ext = std::pair{clamp_extent(length_or_zero(*ch_ext, "cx")), clamp_extent(length_or_zero(*ch_ext, "cy"))};
    return box;
}

XfrmRotation read_xfrm_rotation(const XmlElement* element) {
    XfrmRotation out;
    if (!element) return out;
    const XmlElement* xfrm =
        (element->name == "a:xfrm" || element->name == "w14:xfrm") ? element : element->child("a:xfrm");
    if (!xfrm) return out;
    out.rot = angle_attr_degrees(xfrm->attr("rot"));
    out.flip_h = attr_flag(*xfrm, "flipH");
    out.flip_v = attr_flag(*xfrm, "flipV");
    return out;
}

std::optional<std::int64_t> guide_formula_value(std::string_view fmla) {
    fmla = trim_unicode_white_space(fmla);
    if (!fmla.starts_with("val")) return std::nullopt;
    return strict_int64(trim_unicode_white_space(fmla.substr(3)));
}

std::optional<std::int64_t> avlst_guide_value(const XmlElement& element, std::string_view name) {
    const XmlElement* av_lst = element.child("a:avLst");
    if (!av_lst) return std::nullopt;
    for (const XmlNode& node : av_lst->children) {
        const XmlElement* gd = node.element();
        if (!gd || gd->name != "a:gd" || gd->attr("name") != name) continue;
        const auto fmla = gd->attr("fmla");
        return fmla ? guide_formula_value(*fmla) : std::nullopt;
    }
    return std::nullopt;
}

std::optional<doc::TextWarp> read_text_warp(const XmlElement* prst_tx_warp) {
    if (!prst_tx_warp) return std::nullopt;
    const auto prst = prst_tx_warp->attr("prst");
    if (!prst) return std::nullopt;
    auto warp = doc::TextWarp::from_preset(*prst);
    if (!warp) return std::nullopt;
    if (const XmlElement* av_lst = prst_tx_warp->child("a:avLst")) {
        for (const XmlNode& node : av_lst->children) {
            const XmlElement* gd = node.element();
            if (!gd || gd->name != "a:gd") continue;
            const auto name = gd->attr("name");
            const auto fmla = gd->attr("fmla");
            if (!name || !fmla) continue;
            if (const auto value = guide_formula_value(*fmla)) warp->set_adj(*name, *value);
        }
    }
    return warp;
}

EffectColor read_effect_color(std::span<const XmlNode> children) {
    EffectColor out;
    for (const XmlNode& node : children) {
        const XmlElement* el = node.element();
        if (!el) continue;
        const std::string_view name = el->name;
        if (name == "a:srgbClr") {
            out.color = el->attr("val") ? doc::parse_hex_color(*el->attr("val")) : std::nullopt;
        } else if (name == "a:prstClr") {
            out.color = el->attr("val") ? preset_effect_color(*el->attr("val")) : std::nullopt;
        } else if (name == "a:sysClr") {
            out.color = el->attr("lastClr") ? doc::parse_hex_color(*el->attr("lastClr")) : std::nullopt;
        } else if (name != "a:scrgbClr" && name != "a:schemeClr" && name != "a:hslClr") {
            continue;
        }
        float opacity = 100.0f;
        if (const XmlElement* alpha = el->child("a:alpha")) {
            if (const auto val = alpha->attr("val")) {
                if (const auto n = parse_int_attr(*val))
                    opacity = static_cast<float>(std::clamp<std::int64_t>(*n, 0, 100'000)) / 1'000.0f;
            }
        }
        out.transparency = 100.0f - opacity;
        return out;
    }
    return out;
}

doc::ShapeEffects read_shape_effects(const XmlElement* effect_list) {
    doc::ShapeEffects raw;
    if (!effect_list) return raw;
    if (const XmlElement* shadow = effect_list->child("a:outerShdw")) {
        doc::Shadow s;
        s.angle = angle_attr_degrees(shadow->attr("dir"));
        s.rot_with_shape = !shadow->attr("rotWithShape") || attr_flag(*shadow, "rotWithShape");
        s.blur = length_or_zero(*shadow, "blurRad");
        s.distance = length_or_zero(*shadow, "dist");
        const EffectColor color = read_effect_color(shadow->children);
        s.color = color.color.value_or(doc::Rgb{0, 0, 0});
        s.transparency = color.transparency;
        raw.shadow = s;
    }
    if (const XmlElement* glow = effect_list->child("a:glow")) {
        doc::Glow g;
        g.size = length_or_zero(*glow, "rad");
        const EffectColor color = read_effect_color(glow->children);
        g.color = color.color.value_or(kDefaultGlowColor);
        g.transparency = color.transparency;
        raw.glow = g;
    }
    if (const XmlElement* soft_edge = effect_list->child("a:softEdge")) raw.soft_edge = length_or_zero(*soft_edge, "rad");
    return doc::clamp_effect_params(raw);
}

bool is_decorative_ext(const XmlElement& element) {
    const XmlElement* ext_lst = element.child("a:extLst");
    if (!ext_lst) return false;
    for (const XmlNode& node : ext_lst->children) {
        const XmlElement* ext = node.element();
        if (!ext || ext->name != "a:ext") continue;
        for (const XmlNode& inner : ext->children) {
            const XmlElement* candidate = inner.element();
            if (candidate && candidate->local_name() == "decorative" && attr_flag(*candidate, "val")) return true;
        }
    }
    return false;
}

AltTextResult read_alt_text(const XmlElement* element) {
    AltTextResult out;
    if (!element) return out;
    out.alt.title = doc::take_chars(element->attr("title").value_or(""), kMaxTextChars);
    const auto descr = element->attr("descr");
    out.description = (descr && !descr->empty()) ? doc::take_chars(*descr, kMaxTextChars) : out.alt.title;
    out.alt.decorative = is_decorative_ext(*element);
    return out;
}

}  // namespace quiltavel::docx
