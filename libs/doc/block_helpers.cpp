#include "doc/block_helpers.hpp"

#include <algorithm>
#include <string>

#include "doc/inline_object.hpp"
#include "doc/text_helpers.hpp"
#include "base/ascii.hpp"

namespace quiltavel::doc {

namespace {

bool is_web_scheme(std::string_view scheme) {
    return base::equals_ascii_ci(scheme, "http") || base::equals_ascii_ci(scheme, "https") ||
           base::equals_ascii_ci(scheme, "mailto");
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
    if (!base::is_ascii_letter(before[0])) return true;
    for (char c : before.substr(1)) {
        if (!base::is_ascii_letter(c) && !base::is_ascii_digit(c) && c != '+' && c != '-' && c != '.') return true;
    }
    return is_web_scheme(before);
}

bool has_web_scheme(std::string_view text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) return false;
    return is_web_scheme(text.substr(0, colon));
}

bool same_block_list(const BlockPath& a, const BlockPath& b) {
    return a.size() == b.size() && !a.empty() && std::equal(a.begin(), a.end() - 1, b.begin());
}

bool is_control_mark(const InlineObject& object) {
    return object.is<InlineObject::ControlStart>() || object.is<InlineObject::ControlEnd>();
}

}  // namespace quiltavel::doc
