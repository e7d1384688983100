#include "layout/east_asian_letters.hpp"

#include <unicode/uchar.h>

#include "layout/internal/field_text.hpp"

namespace quiltavel::layout {
namespace {

}  // namespace

bool is_east_asian_letter(char32_t c) {
    return in_east_asian_ranges(c) && internal::is_alphanumeric(c) && !in_hangul_ranges(c);
}

bool is_western_letter(char32_t c) {
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                        (c > 0xA9 && u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC));
    return letter && !in_east_asian_ranges(c) && !in_hangul_ranges(c);
}

}  // namespace quiltavel::layout
