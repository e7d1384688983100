#include "layout/proofing_stub.hpp"

#include <unicode/uchar.h>

#include <string>

#include "base/utf8.hpp"
#include "doc/text_helpers.hpp"

namespace quiltavel::layout {
namespace {

std::string ascii_lower(std::string_view text) {
    std::string out(text);
    for (char& ch : out) {
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    }
    return out;
}

// Letters, digits and the combining diacritics that Vietnamese stacks on vowels.
bool is_vietnamese_word_char(char32_t c) {
    if (c >= 0x0300 && c <= 0x036F) return true;
    const auto u = static_cast<UChar32>(c);
    return u_isalpha(u) || u_isdigit(u);
}

}  // namespace

ProofLanguage proof_language_from_tag(std::optional<std::string_view> tag) {
    if (!tag) return ProofLanguage::English;
    const std::string_view trimmed = doc::trim_unicode_white_space(*tag);
    if (trimmed.empty()) return ProofLanguage::English;
    const std::string_view primary = trimmed.substr(0, trimmed.find_first_of("_-"));
    if (primary.size() < 2 || primary.size() > 3) return ProofLanguage::None;
    struct Entry {
        std::string_view code;
        ProofLanguage language;
    };
    static constexpr Entry kCodes[] = {
        {"en", ProofLanguage::English},    {"eng", ProofLanguage::English},    {"pl", ProofLanguage::Polish},
        {"pol", ProofLanguage::Polish},    {"bg", ProofLanguage::Bulgarian},   {"bul", ProofLanguage::Bulgarian},
        {"pt", ProofLanguage::Portuguese}, {"por", ProofLanguage::Portuguese}, {"it", ProofLanguage::Italian},
        {"ita", ProofLanguage::Italian},   {"hr", ProofLanguage::Croatian},    {"hrv", ProofLanguage::Croatian},
        {"tr", ProofLanguage::Turkish},    {"tur", ProofLanguage::Turkish},    {"ru", ProofLanguage::Russian},
        {"rus", ProofLanguage::Russian},   {"cs", ProofLanguage::Czech},       {"ces", ProofLanguage::Czech},
        {"cze", ProofLanguage::Czech},     {"id", ProofLanguage::Indonesian},  {"ind", ProofLanguage::Indonesian},
        {"in", ProofLanguage::Indonesian},
    };
    const std::string lowered = ascii_lower(primary);
    for (const Entry& entry : kCodes) {
        if (entry.code == lowered) return entry.language;
    }
    return ProofLanguage::None;
}

std::vector<std::size_t> hyphenate(std::string_view /*word*/, HyphenLanguage /*language*/) {
    // No hyphenation patterns or word lists are part of this build; a
    // language without patterns gives no points.
    return {};
}

bool looks_vietnamese_word(std::string_view word) {
    std::size_t pos = 0;
    while (pos < word.size()) {
        const char32_t c = base::decode_utf8(word, pos);
        switch (c) {
            case 0x01A0: case 0x01A1: case 0x01AF: case 0x01B0:
            case 0x0128: case 0x0129: case 0x0168: case 0x0169:
                return true;
            default:
                if (c >= 0x1EA0 && c <= 0x1EF9) return true;
        }
    }
    return false;
}

bool looks_vietnamese_text(std::string_view text) {
    std::size_t words = 0;
    std::size_t vietnamese = 0;
    std::size_t pos = 0;
    std::size_t word_start = std::string_view::npos;
    auto end_word = [&](std::size_t end) {
        if (word_start == std::string_view::npos) return;
        ++words;
        if (looks_vietnamese_word(text.substr(word_start, end - word_start))) ++vietnamese;
        word_start = std::string_view::npos;
    };
    while (pos < text.size()) {
        const std::size_t here = pos;
        const char32_t c = base::decode_utf8(text, pos);
        if (is_vietnamese_word_char(c)) {
            if (word_start == std::string_view::npos) word_start = here;
        } else {
            end_word(here);
        }
    }
    end_word(text.size());
    if (vietnamese == 0) return false;
    if (words >= 4 && vietnamese < 2) return false;
    return vietnamese * 6 >= words;
}

std::vector<GrammarIssue> check_grammar_en(std::string_view /*text*/, std::span<const ProofingRun> /*runs*/,
                                           std::array<std::uint8_t, 3> /*options*/, bool /*spelling*/,
                                           bool /*list_item*/) {
    // No grammar rules are part of this build.
    return {};
}

}  // namespace quiltavel::layout
