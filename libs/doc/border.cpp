#include "doc/border.hpp"

#include <utility>

namespace quiltavel::doc {

bool Borders::has_visible() const {
    for (const std::optional<Border>* border : {&top, &left, &bottom, &right, &between, &inside_v}) {
        // A NaN width fails the comparison and so is not visible.
        if (*border && (*border)->style != BorderStyle::None && (*border)->width > 0.0f) return true;
    }
    return false;
}

BorderStyle parse_border_style(std::string_view name) {
    static constexpr std::pair<std::string_view, BorderStyle> kNames[] = {
        {"nil", BorderStyle::None},        {"none", BorderStyle::None},
        {"double", BorderStyle::Double},   {"dotted", BorderStyle::Dotted},
        {"dashed", BorderStyle::Dashed},   {"dashSmallGap", BorderStyle::Dashed},
        {"thick", BorderStyle::Thick},     {"triple", BorderStyle::Triple},
        {"dotDash", BorderStyle::DotDash}, {"dotDotDash", BorderStyle::DotDash},
        {"wave", BorderStyle::Wave},       {"doubleWave", BorderStyle::Wave},
    };
    for (const auto& [text, value] : kNames) {
        if (text == name) return value;
    }
    return BorderStyle::Single;
}

bool Border::operator==(const Border&) const = default;
bool Borders::operator==(const Borders&) const = default;

}  // namespace quiltavel::doc
