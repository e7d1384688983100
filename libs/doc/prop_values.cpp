#include "doc/prop_values.hpp"

#include <utility>

namespace quiltavel::doc {
namespace {

Ligatures ligatures_from_bits(unsigned bits) {
    return Ligatures{(bits & 1u) != 0, (bits & 2u) != 0, (bits & 4u) != 0, (bits & 8u) != 0};
}

}  // namespace

std::string Ligatures::name() const {
    const std::pair<bool, std::string_view> flags[] = {
        {standard, "standard"},
        {contextual, "contextual"},
        {historical, "historical"},
        {discretional, "discretional"},
    };
    std::string out;
    int set = 0;
    for (const auto& [on, word] : flags) {
        if (!on) continue;
        if (set == 0) {
            out += word;
        } else {
            out.push_back(static_cast<char>(word[0] - 'a' + 'A'));
            out += word.substr(1);
        }
        ++set;
    }
    if (set == 0) return "none";
    if (set == 4) return "all";
    return out;
}

std::optional<Ligatures> parse_ligatures(std::string_view name) {
    for (unsigned bits = 0; bits < 16; ++bits) {
        Ligatures candidate = ligatures_from_bits(bits);
        if (candidate.name() == name) return candidate;
    }
    return std::nullopt;
}

Underline parse_underline_kind(std::string_view name) {
    static constexpr std::pair<std::string_view, Underline> kNames[] = {
        {"none", Underline::None},
        {"words", Underline::Words},
        {"double", Underline::Double},
        {"thick", Underline::Thick},
        {"dotted", Underline::Dotted},
        {"dottedHeavy", Underline::Dotted},
        {"dash", Underline::Dash},
        {"dashLong", Underline::Dash},
        {"thickDash", Underline::Dash},
        {"dashedHeavy", Underline::Dash},
        {"dashLongHeavy", Underline::Dash},
        {"dotDash", Underline::DotDash},
        {"dashDotHeavy", Underline::DotDash},
        {"dotDotDash", Underline::DotDotDash},
        {"dashDotDotHeavy", Underline::DotDotDash},
        {"wave", Underline::Wave},
        {"wavyHeavy", Underline::Wave},
        {"wavyDouble", Underline::DoubleWave},
    };
    for (const auto& [text, value] : kNames) {
        if (text == name) return value;
    }
    return Underline::Single;
}

std::optional<CombineBrackets> parse_combine_brackets(std::string_view name) {
    static constexpr std::pair<std::string_view, CombineBrackets> kNames[] = {
        {"none", CombineBrackets::None},     {"round", CombineBrackets::Round},
        {"square", CombineBrackets::Square}, {"angle", CombineBrackets::Angle},
        {"curly", CombineBrackets::Curly},
    };
    for (const auto& [text, value] : kNames) {
        if (text == name) return value;
    }
    return std::nullopt;
}

TextDirection parse_text_direction(std::string_view name) {
    static constexpr std::string_view kDown[] = {"tbRl", "rl", "tbRlV", "rlV", "tbLrV", "lrV"};
    static constexpr std::string_view kUp[] = {"btLr", "lr"};
    for (std::string_view text : kDown) {
        if (text == name) return TextDirection::Down;
    }
    for (std::string_view text : kUp) {
        if (text == name) return TextDirection::Up;
    }
    return TextDirection::Horizontal;
}

}  // namespace quiltavel::doc
