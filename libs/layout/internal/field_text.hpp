#pragma once

// Text helpers shared by the field Parts of the layout library: white-space
// words, the switch boundary test and alphanumeric characters.

#include <string_view>
#include <vector>

namespace quiltavel::layout::internal {

// The words of the text split at Unicode White_Space; never empty words.
std::vector<std::string_view> white_space_words(std::string_view text);

// An ASCII letter or digit, or a character with the Alphabetic property or a numeric general category.
bool is_alphanumeric(char32_t c);

// Whether the text, read from `pos`, ends a switch letter: at the end, or at
// a character that is not alphanumeric.
bool switch_ends_at(std::string_view text, std::size_t pos);

}  // namespace quiltavel::layout::internal
