#include "layout/east_asian_letters.hpp"

#include <unicode/uchar.h>

#include "layout/internal/field_text.hpp"

namespace quiltavel::layout {
namespace {

struct Range {
    char32_t first;
    char32_t last;
};

constexpr Range kEastAsian[] = {
    {0x2E80, 0x2FFF},   {0x3001, 0x303F}, {0x3040, 0x3098}, {0x309B, 0x30FF}, {0x3100, 0x312F},
    {0x3190, 0x31FF},   {0x3400, 0x4DBF}, {0x4E00, 0x9FFF}, {0xF900, 0xFAFF}, {0xFE30, 0xFE4F},
    {0xFF01, 0xFFEF},   {0x20000, 0x3FFFF},
};

constexpr Range kHangul[] = {
    {0x1100, 0x11FF}, {0x3130, 0x318F}, {0xA960, 0xA97F}, {0xAC00, 0xD7FF}, {0xFFA0, 0xFFDC},
};

template <std::size_t N>
bool in_ranges(const Range (&ranges)[N], char32_t c) {
    for (const Range& r : ranges) {
        if (c >= r.first && c <= r.last) return true;
    }
    return false;
}

}  // namespace

bool in_east_asian_ranges(char32_t c) { return in_ranges(kEastAsian, c); }

bool in_hangul_ranges(char32_t c) { return in_ranges(kHangul, c); }

bool is_east_asian_letter(char32_t c) {
    return in_ranges(kEastAsian, c) && internal::is_alphanumeric(c) && !in_ranges(kHangul, c);
}

bool is_western_letter(char32_t c) {
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                        (c > 0xA9 && u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC));
    return letter && !in_ranges(kEastAsian, c) && !in_ranges(kHangul, c);
}

}  // namespace quiltavel::layout
