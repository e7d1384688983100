#include "docx/read/math_markup.hpp"

#include <array>
#include <cstddef>

#include "base/utf8.hpp"
#include "doc/text_helpers.hpp"

namespace quiltavel::docx {

namespace {

constexpr std::string_view kVal = "m:val";

}  // namespace

bool omml_on_off(const XmlElement& element) {
    const auto val = element.attr(kVal);
    if (!val) return true;
    const std::string_view text = doc::trim_unicode_white_space(*val);
    static constexpr std::array<std::string_view, 7> kOff = {"0", "off", "Off", "OFF", "false", "False", "FALSE"};
    for (std::string_view off : kOff) {
        if (text == off) return false;
    }
    return true;
}

bool omml_child_on_off(const XmlElement* parent, std::string_view name, bool fallback) {
    const XmlElement* child = parent != nullptr ? parent->child(name) : nullptr;
    return child != nullptr ? omml_on_off(*child) : fallback;
}

OmmlChar omml_child_char(const XmlElement* parent, std::string_view name) {
    const XmlElement* child = parent != nullptr ? parent->child(name) : nullptr;
    if (child == nullptr) return {};
    OmmlChar result{.present = true, .chr = std::nullopt};
    const auto val = child->attr(kVal);
    if (val && !val->empty()) {
        std::size_t pos = 0;
        result.chr = base::decode_utf8(*val, pos);
    }
    return result;
}

std::optional<std::string_view> omml_child_val(const XmlElement* parent, std::string_view name) {
    const XmlElement* child = parent != nullptr ? parent->child(name) : nullptr;
    if (child == nullptr) return std::nullopt;
    return child->attr(kVal);
}

std::optional<std::uint32_t> omml_decimal(std::string_view text, std::uint32_t cap) {
    text = doc::trim_unicode_white_space(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        if (value > cap) value = static_cast<std::uint64_t>(cap) + 1;  // saturate; still above the cap
    }
    return value > cap ? cap : static_cast<std::uint32_t>(value);
}

doc::FracKind frac_kind_from_val(std::optional<std::string_view> val) {
    if (val == "skw") return doc::FracKind::Skewed;
    if (val == "lin") return doc::FracKind::Linear;
    if (val == "noBar") return doc::FracKind::NoBar;
    return doc::FracKind::Bar;
}

std::optional<std::string_view> frac_kind_val(doc::FracKind kind) {
    switch (kind) {
        case doc::FracKind::Skewed: return "skw";
        case doc::FracKind::Linear: return "lin";
        case doc::FracKind::NoBar: return "noBar";
        case doc::FracKind::Bar: break;
    }
    return std::nullopt;
}

std::optional<doc::LimLoc> lim_loc_from_val(std::optional<std::string_view> val) {
    if (val == "undOvr") return doc::LimLoc::UndOvr;
    if (val == "subSup") return doc::LimLoc::SubSup;
    return std::nullopt;
}

std::string_view lim_loc_val(doc::LimLoc loc) { return loc == doc::LimLoc::UndOvr ? "undOvr" : "subSup"; }

doc::MathScr math_scr_from_val(std::optional<std::string_view> val) {
    if (val == "script") return doc::MathScr::Script;
    if (val == "fraktur") return doc::MathScr::Fraktur;
    if (val == "double-struck") return doc::MathScr::DoubleStruck;
    if (val == "sans-serif") return doc::MathScr::SansSerif;
    if (val == "monospace") return doc::MathScr::Monospace;
    return doc::MathScr::Roman;
}

std::string_view math_scr_val(doc::MathScr scr) {
    switch (scr) {
        case doc::MathScr::Script: return "script";
        case doc::MathScr::Fraktur: return "fraktur";
        case doc::MathScr::DoubleStruck: return "double-struck";
        case doc::MathScr::SansSerif: return "sans-serif";
        case doc::MathScr::Monospace: return "monospace";
        case doc::MathScr::Roman: break;
    }
    return "roman";
}

std::optional<doc::MathSty> math_sty_from_val(std::optional<std::string_view> val) {
    if (val == "p") return doc::MathSty::Plain;
    if (val == "b") return doc::MathSty::Bold;
    if (val == "i") return doc::MathSty::Italic;
    if (val == "bi") return doc::MathSty::BoldItalic;
    return std::nullopt;
}

std::string_view math_sty_val(doc::MathSty sty) {
    switch (sty) {
        case doc::MathSty::Plain: return "p";
        case doc::MathSty::Bold: return "b";
        case doc::MathSty::Italic: return "i";
        case doc::MathSty::BoldItalic: break;
    }
    return "bi";
}

doc::ColJc col_jc_from_val(std::optional<std::string_view> val) {
    if (val == "right") return doc::ColJc::Right;
    if (val == "left") return doc::ColJc::Left;
    return doc::ColJc::Center;
}

std::string_view col_jc_val(doc::ColJc jc) {
    switch (jc) {
        case doc::ColJc::Left: return "left";
        case doc::ColJc::Right: return "right";
        case doc::ColJc::Center: break;
    }
    return "center";
}

doc::MathJc math_jc_from_val(std::optional<std::string_view> val) {
    if (val == "center") return doc::MathJc::Center;
    if (val == "left") return doc::MathJc::Left;
    if (val == "right") return doc::MathJc::Right;
    return doc::MathJc::CenterGroup;
}

std::optional<std::string_view> math_jc_val(doc::MathJc jc) {
    switch (jc) {
        case doc::MathJc::Center: return "center";
        case doc::MathJc::Left: return "left";
        case doc::MathJc::Right: return "right";
        case doc::MathJc::CenterGroup: break;
    }
    return std::nullopt;
}

}  // namespace quiltavel::docx
