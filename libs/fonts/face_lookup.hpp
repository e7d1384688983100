#pragma once

// Style names as face lookup compares and ranks them.

#include <string>
#include <string_view>

namespace quiltavel::fonts {

// The style's letters and digits only, fully lower-cased: "Semi-Bold",
// "semi bold" and "SemiBold" give the same key.
std::string normalized_style_key(std::string_view style);

// Lower is more regular: −1 for book, roman, normal and regular; otherwise
// the distance of the style's weight from 400, plus 1000 for a slanted style.
float style_score(std::string_view style);

}  // namespace quiltavel::fonts
