#include "layout/east_asian_breaks.hpp"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>

#include <algorithm>
#include <memory>

#include "base/unicode_ranges.hpp"
#include "base/utf8.hpp"

namespace quiltavel::layout {

namespace {

bool is_alnum(char32_t c) {
    if (c < 0x80) {
        return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9');
    }
    const auto u = static_cast<UChar32>(c);
    if (c >= 0xAA && u_hasBinaryProperty(u, UCHAR_ALPHABETIC)) {
        return true;
    }
    return c >= 0xB2 && u_getNumericValue(u) != U_NO_NUMERIC_VALUE;
}

bool contains(std::u32string_view table, char32_t c) {
    return table.find(c) != std::u32string_view::npos;
}

void sort_unique_breaks(std::vector<std::uint64_t>& breaks) {
    if (breaks.size() < 2) {
        return;
    }
    std::sort(breaks.begin(), breaks.end());
    breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());
}

struct BreakUTextCloser {
    void operator()(UText* t) const { utext_close(t); }
};

// Byte offsets of the grapheme cluster boundaries of `text`, 0 and the end included.
std::vector<std::uint64_t> grapheme_break_offsets(std::string_view text) {
    std::vector<std::uint64_t> out;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UText, BreakUTextCloser> ut(
        utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status));
    std::unique_ptr<icu::BreakIterator> it(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status) || !ut || !it) {
        // Without the segmenter every character stands alone.
        out = {};
        for (std::size_t pos = 0; pos < text.size();) {
            out.push_back(pos);
            base::decode_utf8(text, pos);
        }
        out.push_back(text.size());
        return out;
    }
    it->setText(ut.get(), status);
    for (int32_t b = it->first(); b != icu::BreakIterator::DONE; b = it->next()) {
        out.push_back(static_cast<std::uint64_t>(b));
    }
    return out;
}

}  // namespace

bool may_break_at(std::string_view text, std::uint64_t pos) {
    if (pos > text.size() || !base::is_char_boundary(text, pos)) {
        return true;
    }
    if (pos < text.size()) {
        std::size_t p = pos;
        if (contains(NO_LINE_START, base::decode_utf8(text, p))) {
            return false;
        }
    }
    if (pos > 0) {
        std::size_t p = base::prev_char_boundary(text, pos);
        if (contains(NO_LINE_END, base::decode_utf8(text, p))) {
            return false;
        }
    }
    return true;
}

bool starts_with_non_cjk_alnum(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    std::size_t pos = 0;
    const char32_t c = base::decode_utf8(text, pos);
    return is_alnum(c) && !base::in_east_asian_ranges(c);
}

void refine_breaks(std::string_view text, std::vector<std::uint64_t>& breaks, bool kinsoku,
                   bool word_wrap) {
    if (kinsoku) {
        std::erase_if(breaks, [&](std::uint64_t p) { return !may_break_at(text, p); });
    } else {
        bool prev_east_asian = false;
        for (std::size_t pos = 0; pos < text.size();) {
            const std::size_t start = pos;
            const bool east_asian = base::in_east_asian_ranges(base::decode_utf8(text, pos));
            if (start > 0 && east_asian && prev_east_asian) {
                breaks.push_back(start);
            }
            prev_east_asian = east_asian;
        }
    }
    if (!word_wrap) {
        const std::vector<std::uint64_t> bounds = grapheme_break_offsets(text);
        for (std::size_t i = 1; i + 1 < bounds.size(); ++i) {
            const std::string_view before = text.substr(bounds[i - 1], bounds[i] - bounds[i - 1]);
            const std::string_view after = text.substr(bounds[i], bounds[i + 1] - bounds[i]);
            if (starts_with_non_cjk_alnum(before) && starts_with_non_cjk_alnum(after)) {
                breaks.push_back(bounds[i]);
            }
        }
    }
    sort_unique_breaks(breaks);
}

}  // namespace quiltavel::layout
