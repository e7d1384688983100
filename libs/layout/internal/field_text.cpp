#include "layout/internal/field_text.hpp"

#include <unicode/uchar.h>

#include "base/utf8.hpp"
#include "doc/text_helpers.hpp"

namespace quiltavel::layout::internal {

std::vector<std::string_view> white_space_words(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t pos = 0;
    std::size_t word_start = std::string_view::npos;
    while (pos < text.size()) {
        const std::size_t here = pos;
        const char32_t c = base::decode_utf8(text, pos);
        if (doc::is_unicode_white_space(c)) {
            if (word_start != std::string_view::npos) {
                words.push_back(text.substr(word_start, here - word_start));
                word_start = std::string_view::npos;
            }
        } else if (word_start == std::string_view::npos) {
            word_start = here;
        }
    }
    if (word_start != std::string_view::npos) words.push_back(text.substr(word_start));
    return words;
}

bool is_alphanumeric(char32_t c) {
    if (c < 0x80) return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    const auto u = static_cast<UChar32>(c);
    if (u_hasBinaryProperty(u, UCHAR_ALPHABETIC)) return true;
    const auto category = u_charType(u);
    return category == U_DECIMAL_DIGIT_NUMBER || category == U_LETTER_NUMBER || category == U_OTHER_NUMBER;
}

bool switch_ends_at(std::string_view text, std::size_t pos) {
    if (pos >= text.size()) return true;
    return !is_alphanumeric(base::decode_utf8(text, pos));
}

}  // namespace quiltavel::layout::internal
