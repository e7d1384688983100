#include "doc/text_helpers.hpp"

#include <unicode/uchar.h>

#include "base/utf8.hpp"
#include "doc/symbol_fonts.hpp"

namespace quiltavel::doc {

namespace {

constexpr std::size_t kNameLimit = 255;

bool is_control(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// Keeps the characters for which `keep` answers true.
template <class Keep>
std::string filter_chars(std::string_view text, Keep keep) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        const char32_t c = base::decode_utf8(text, pos);
        if (keep(c)) out.append(text.substr(start, pos - start));
    }
    return out;
}

}  // namespace

std::string replace_c1_controls(std::string_view text, std::size_t n) {
    std::string out;
    std::size_t pos = 0;
    for (std::size_t count = 0; count < n && pos < text.size(); ++count) {
        const std::size_t start = pos;
        const char32_t c = base::decode_utf8(text, pos);
        if (is_control(c)) {
            out += ' ';
        } else {
            out.append(text.substr(start, pos - start));
        }
    }
    return out;
}

std::string limit_text_255(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t next = pos;
        const char32_t c = base::decode_utf8(text, next);
        if (!is_unicode_white_space(c) && !is_control(c)) break;
        pos = next;
    }
    const std::string limited = replace_c1_controls(text.substr(pos), kNameLimit);
    return std::string(trim_unicode_white_space(limited));
}

std::string take_chars(std::string_view text, std::size_t n) {
    std::size_t pos = 0;
    for (std::size_t count = 0; count < n && pos < text.size(); ++count) base::decode_utf8(text, pos);
    return std::string(text.substr(0, pos));
}

std::string strip_object_chars(std::string_view text) {
    return filter_chars(text, [](char32_t c) { return c != 0xFFFC; });
}

std::string decode_symbol_font_text(std::string_view text, std::string_view font) {
    const auto table = is_symbol_font(font);
    if (!table) return std::string(text);
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        const char32_t c = base::decode_utf8(text, pos);
        std::optional<std::size_t> index;
        if (c >= 0xF020 && c <= 0xF0FF) {
            index = c - 0xF020;
        } else if (c >= 0x20 && c <= 0xFF && c != 0xAD) {
            index = c - 0x20;
        }
        if (index) {
            const std::uint32_t mapped = (*table)[*index];
            const bool scalar = mapped != 0 && mapped <= 0x10FFFF && !(mapped >= 0xD800 && mapped <= 0xDFFF);
            if (scalar) {
                base::append_utf8(out, static_cast<char32_t>(mapped));
                continue;
            }
        }
        out.append(text.substr(start, pos - start));
    }
    return out;
}

std::string strip_controls_and_spaces(std::string_view text) {
    return filter_chars(text, [](char32_t c) { return c >= 0x21 && c != 0x7F; });
}

std::string strip_separators(std::string_view text) {
    return filter_chars(text, [](char32_t c) { return !is_unicode_white_space(c) && c != U'-' && c != U'_'; });
}

std::string keep_alphanumeric(std::string_view text) {
    return filter_chars(text, [](char32_t c) {
        const auto cp = static_cast<UChar32>(c);
        if (u_hasBinaryProperty(cp, UCHAR_ALPHABETIC)) return true;
        const auto type = u_charType(cp);
        return type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER || type == U_OTHER_NUMBER;
    });
}

std::string fullwidth_digits(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            base::append_utf8(out, static_cast<char32_t>(0xFF10 + (c - '0')));
        } else {
            out += c;
        }
    }
    return out;
}

std::string map_digits(std::string_view digits, const std::array<char32_t, 10>& table) {
    std::string out;
    for (char c : digits) {
        if (c >= '0' && c <= '9') {
            base::append_utf8(out, table[static_cast<std::size_t>(c - '0')]);
        } else {
            out += c;
        }
    }
    return out;
}

std::string join_camel_case(const std::vector<std::string_view>& words) {
    std::string out;
    for (std::size_t i = 0; i < words.size(); ++i) {
        std::string word(words[i]);
        if (i > 0 && !word.empty() && word[0] >= 'a' && word[0] <= 'z') word[0] = static_cast<char>(word[0] - 'a' + 'A');
        out += word;
    }
    return out;
}

MathList join_with_alignment_marks(std::vector<MathList> rows) {
    MathList joined;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i > 0) joined.push_back(MNode::run(MRun::create("&")));
        for (MNode& node : rows[i]) joined.push_back(std::move(node));
    }
    return merge_adjacent_math_runs(std::move(joined));
}

}  // namespace quiltavel::doc
