#include "doc/color.hpp"
#include "base/unicode_ranges.hpp"

#include <array>
#include <utility>

#include "base/ascii.hpp"

namespace quiltavel::doc {
namespace {

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string Rgb::to_hex() const {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(6);
    for (std::uint8_t v : {r, g, b}) {
        out.push_back(kDigits[v >> 4]);
        out.push_back(kDigits[v & 0x0F]);
    }
    return out;
}

std::optional<Rgb> parse_hex_color(std::string_view text) {
    std::string_view rest = base::trim_unicode_white_space(text);
    while (!rest.empty() && rest.front() == '#') rest.remove_prefix(1);
    if (rest.size() != 6) return std::nullopt;
    std::array<std::uint8_t, 3> parts{};
    for (std::size_t i = 0; i < 3; ++i) {
        int hi = hex_digit(rest[2 * i]);
        int lo = hex_digit(rest[2 * i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        parts[i] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return Rgb{parts[0], parts[1], parts[2]};
}

std::optional<Color> parse_color(std::string_view text) {
    if (base::equals_ascii_ci(text, "auto") || base::equals_ascii_ci(text, "automatic")) return Color{Color::Auto{}};
    if (auto rgb = parse_hex_color(text)) return Color{*rgb};
    return std::nullopt;
}

Highlight parse_highlight(std::string_view name) {
    static constexpr std::pair<std::string_view, Highlight> kNames[] = {
        {"none", Highlight::None},          {"yellow", Highlight::Yellow},
        {"green", Highlight::BrightGreen},  {"cyan", Highlight::Turquoise},
        {"magenta", Highlight::Pink},       {"blue", Highlight::Blue},
        {"red", Highlight::Red},            {"darkBlue", Highlight::DarkBlue},
        {"darkCyan", Highlight::Teal},      {"darkGreen", Highlight::Green},
        {"darkMagenta", Highlight::Violet}, {"darkRed", Highlight::DarkRed},
        {"darkYellow", Highlight::DarkYellow}, {"darkGray", Highlight::Gray50},
        {"lightGray", Highlight::Gray25},   {"black", Highlight::Black},
        {"white", Highlight::White},
    };
    for (const auto& [text, value] : kNames) {
        if (text == name) return value;
    }
    return Highlight::None;
}

}  // namespace quiltavel::doc
