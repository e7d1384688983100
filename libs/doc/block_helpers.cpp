#include "doc/block_helpers.hpp"

#include <string>

#include "doc/text_helpers.hpp"

namespace quiltavel::doc {

namespace {

bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

bool equals_ascii_nocase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

bool is_web_scheme(std::string_view scheme) {
    return equals_ascii_nocase(scheme, "http") || equals_ascii_nocase(scheme, "https") ||
           equals_ascii_nocase(scheme, "mailto");
}

}  // namespace

std::pair<Pos, Pos> order_positions(const Pos& a, const Pos& b) {
    if (b < a) return {b, a};
    return {a, b};
}

bool scan_link_target(std::string_view target) {
    const std::string cleaned = strip_controls_and_spaces(target);
    if (cleaned.size() >= 2) {
        const auto is_slash = [](char c) { return c == '/' || c == '\\'; };
        if (is_slash(cleaned[0]) && is_slash(cleaned[1])) return false;
    }
    const std::size_t colon = cleaned.find(':');
    if (colon == std::string::npos) return !cleaned.empty();
    if (colon == 0) return true;
    const std::string_view before = std::string_view(cleaned).substr(0, colon);
    if (!is_ascii_letter(before[0])) return true;
    for (char c : before.substr(1)) {
        if (!is_ascii_letter(c) && !is_ascii_digit(c) && c != '+' && c != '-' && c != '.') return true;
    }
    return is_web_scheme(before);
}

bool has_web_scheme(std::string_view text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) return false;
    return is_web_scheme(text.substr(0, colon));
}

}  // namespace quiltavel::doc
