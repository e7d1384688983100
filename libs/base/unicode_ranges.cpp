#include "base/unicode_ranges.hpp"

#include <algorithm>
#include <span>

#include "base/utf8.hpp"

namespace quiltavel::base {
namespace {

struct CharRange {
    char32_t first;
    char32_t last;
};

bool in_char_ranges(std::span<const CharRange> ranges, char32_t c) {
    return std::any_of(ranges.begin(), ranges.end(), [c](const CharRange& r) { return c >= r.first && c <= r.last; });
}

constexpr CharRange kWhiteSpace[] = {
    {0x0009, 0x000D}, {0x0020, 0x0020}, {0x0085, 0x0085}, {0x00A0, 0x00A0}, {0x1680, 0x1680},
    {0x2000, 0x200A}, {0x2028, 0x2029}, {0x202F, 0x202F}, {0x205F, 0x205F}, {0x3000, 0x3000},
};

constexpr CharRange kEastAsianBlocks[] = {
    {0x2E80, 0x2FFF}, {0x3001, 0x303F}, {0x3040, 0x3098}, {0x309B, 0x30FF}, {0x3100, 0x312F},
    {0x3190, 0x31FF}, {0x3400, 0x4DBF}, {0x4E00, 0x9FFF}, {0xF900, 0xFAFF}, {0xFE30, 0xFE4F},
    {0xFF01, 0xFFEF}, {0x20000, 0x3FFFF},
};

constexpr CharRange kHangulBlocks[] = {
    {0x1100, 0x11FF}, {0x3130, 0x318F}, {0xA960, 0xA97F}, {0xAC00, 0xD7FF}, {0xFFA0, 0xFFDC},
};

constexpr CharRange kHangulSyllableBlocks[] = {
    {0x1100, 0x11FF}, {0x3130, 0x318F}, {0xAC00, 0xD7AF},
};

}  // namespace

bool is_unicode_white_space(char32_t c) { return in_char_ranges(kWhiteSpace, c); }

std::string_view trim_unicode_white_space(std::string_view text) {
    // One forward pass: the kept part runs from the first to the end of the
    // last character that is not white space.
    std::size_t start = text.size();
    std::size_t end = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t here = pos;
        if (!is_unicode_white_space(decode_utf8(text, pos))) {
            if (start == text.size()) start = here;
            end = pos;
        }
    }
    if (start == text.size()) return text.substr(text.size());
    return text.substr(start, end - start);
}

bool in_east_asian_ranges(char32_t c) { return in_char_ranges(kEastAsianBlocks, c); }

bool in_hangul_ranges(char32_t c) { return in_char_ranges(kHangulBlocks, c); }

bool in_hangul_syllable_blocks(char32_t c) { return in_char_ranges(kHangulSyllableBlocks, c); }

}  // namespace quiltavel::base
