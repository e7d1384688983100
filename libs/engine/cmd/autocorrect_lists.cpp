#include "engine/cmd/autocorrect_lists.hpp"

#include <algorithm>
#include <array>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include "engine/session/session.hpp"

namespace quiltavel::engine {

namespace {

struct BuiltinReplacement {
    std::string_view from;
    std::string_view to;
};

constexpr std::array<BuiltinReplacement, 42> kBuiltinReplacements = {{
    {"teh", "the"},           {"adn", "and"},           {"recieve", "receive"},     {"recieved", "received"},
    {"seperate", "separate"}, {"definately", "definitely"}, {"occured", "occurred"}, {"untill", "until"},
    {"wich", "which"},        {"becuase", "because"},   {"thier", "their"},         {"alot", "a lot"},
    {"accomodate", "accommodate"}, {"acheive", "achieve"}, {"beleive", "believe"},  {"calender", "calendar"},
    {"goverment", "government"}, {"tommorow", "tomorrow"}, {"wierd", "weird"},     {"i", "I"},
    {"dont", "don't"},        {"cant", "can't"},        {"wont", "won't"},          {"didnt", "didn't"},
    {"doesnt", "doesn't"},    {"isnt", "isn't"},        {"(c)", "\u00A9"},          {"(r)", "\u00AE"},
    {"(tm)", "\u2122"},       {"...", "\u2026"},        {"->", "\u2192"},           {"-->", "\u2192"},
    {"<-", "\u2190"},         {"=>", "\u21D2"},         {":)", "\u263A"},           {":-)", "\u263A"},
    {":(", "\u2639"},         {":-(", "\u2639"},        {":|", "\U0001F610"},       {"1/2", "\u00BD"},
    {"1/4", "\u00BC"},        {"3/4", "\u00BE"},
}};

constexpr std::array<std::string_view, 24> kBuiltinFirstLetterExceptions = {
    "e.g.", "i.e.", "etc.", "vs.", "cf.", "mr.",  "mrs.", "ms.", "dr.", "st.", "no.",  "approx.",
    "fig.", "p.",   "pp.",  "jr.", "sr.", "ca.", "inc.", "ltd.", "co.", "vol.", "a.m.", "p.m."};

// The code points of UTF-8 text (invalid bytes as U+FFFD).
std::vector<UChar32> autocorrect_code_points(std::string_view text) {
    std::vector<UChar32> out;
    std::int32_t i = 0;
    const auto length = static_cast<std::int32_t>(text.size());
    while (i < length) {
        UChar32 c = 0;
        U8_NEXT(reinterpret_cast<const std::uint8_t*>(text.data()), i, length, c);
        out.push_back(c < 0 ? 0xFFFD : c);
    }
    return out;
}

bool autocorrect_is_letter(UChar32 c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= 0xAA && u_isUAlphabetic(c));
}

// A word entry: at least one letter and nothing but letters and apostrophes.
bool autocorrect_is_word_entry(std::string_view from) {
    bool letter = false;
    for (UChar32 c : autocorrect_code_points(from)) {
        if (c == '\'') continue;
        if (!autocorrect_is_letter(c)) return false;
        letter = true;
    }
    return letter;
}

std::string autocorrect_lower(std::string_view text) {
    std::string out;
    icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())))
        .toLower(icu::Locale::getRoot())
        .toUTF8String(out);
    return out;
}

std::string autocorrect_upper(std::string_view text) {
    std::string out;
    icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())))
        .toUpper(icu::Locale::getRoot())
        .toUTF8String(out);
    return out;
}

std::size_t autocorrect_first_char_len(std::string_view text) {
    std::int32_t i = 0;
    UChar32 c = 0;
    U8_NEXT(reinterpret_cast<const std::uint8_t*>(text.data()), i, static_cast<std::int32_t>(text.size()), c);
    return static_cast<std::size_t>(i);
}

bool autocorrect_all_lower(std::string_view text) {
    for (UChar32 c : autocorrect_code_points(text)) {
        if (!u_isULowercase(c)) return false;
    }
    return !text.empty();
}

bool autocorrect_is_blank(std::string_view text) {
    for (UChar32 c : autocorrect_code_points(text)) {
        if (!u_isUWhiteSpace(c)) return false;
    }
    return true;
}

bool autocorrect_iequals_ascii(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
               return lower(x) == lower(y);
           });
}

bool autocorrect_has_line_break(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

bool autocorrect_list_item_ok(std::string_view item) {
    return !autocorrect_is_blank(item) && autocorrect_code_points(item).size() <= kAutoCorrectWordLimit &&
           !autocorrect_has_line_break(item);
}

void autocorrect_normalize_list(std::vector<std::string>& list) {
    std::vector<std::string> kept;
    for (std::string& item : list) {
        if (!autocorrect_list_item_ok(item)) continue;
        if (std::find(kept.begin(), kept.end(), item) != kept.end()) continue;
        kept.push_back(std::move(item));
    }
    if (kept.size() > kAutoCorrectListLimit) kept.resize(kAutoCorrectListLimit);
    list = std::move(kept);
}

template <class List>
bool autocorrect_contains(const List& list, std::string_view word) {
    return std::find(list.begin(), list.end(), word) != list.end();
}

}  // namespace

const std::vector<std::string_view>& builtin_initial_caps_words() {
    static const std::vector<std::string_view> words = {"CDs", "IDs", "PCs", "TVs", "DJs",
                                                        "GBs", "KBs", "MBs", "TBs", "VMs"};
    return words;
}

std::optional<std::string> lookup_replacement(const AutoCorrectPrefs& prefs, std::string_view word, bool english) {
    for (const auto& [from, to] : prefs.entries) {
        if (from == word) return to;
    }
    const bool first_upper = !word.empty() && [&] {
        const UChar32 c = autocorrect_code_points(word.substr(0, autocorrect_first_char_len(word))).front();
        return (c >= 'A' && c <= 'Z') || u_isUUppercase(c);
    }();
    for (const BuiltinReplacement& entry : kBuiltinReplacements) {
        if (!english && autocorrect_is_word_entry(entry.from)) continue;
        if (autocorrect_contains(prefs.removed, entry.from)) continue;
        if (std::any_of(prefs.entries.begin(), prefs.entries.end(), [&](const auto& e) { return e.first == entry.from; })) {
            continue;
        }
        if (!prefs.fractions && (entry.from == "1/2" || entry.from == "1/4" || entry.from == "3/4")) continue;
        if (entry.from == word) return std::string(entry.to);
        if (first_upper && autocorrect_all_lower(entry.from) && autocorrect_lower(word) == entry.from) {
            const std::size_t first = autocorrect_first_char_len(entry.to);
            const std::string_view head = entry.to.substr(0, first);
            const UChar32 c = autocorrect_code_points(head).front();
            if (u_isULowercase(c)) return autocorrect_upper(head) + std::string(entry.to.substr(first));
            return std::string(entry.to);
        }
    }
    return std::nullopt;
}

std::vector<std::string> first_letter_exceptions(const AutoCorrectPrefs& prefs) {
    std::vector<std::string> out;
    for (std::string_view builtin : kBuiltinFirstLetterExceptions) {
        const bool off = std::any_of(prefs.exceptions_removed.begin(), prefs.exceptions_removed.end(),
                                     [&](const std::string& r) { return autocorrect_iequals_ascii(r, builtin); });
        if (!off) out.emplace_back(builtin);
    }
    out.insert(out.end(), prefs.exceptions.begin(), prefs.exceptions.end());
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

bool is_valid_list_word(std::string_view text) {
    if (autocorrect_is_blank(text)) return false;
    const std::vector<UChar32> chars = autocorrect_code_points(text);
    if (chars.size() > kAutoCorrectWordLimit) return false;
    return std::none_of(chars.begin(), chars.end(), [](UChar32 c) { return u_isUWhiteSpace(c) || c == 0xFFFC; });
}

void add_first_letter_exception(AutoCorrectPrefs& prefs, std::string_view word) {
    if (!is_valid_list_word(word)) return;
    std::erase(prefs.exceptions_removed, word);
    if (autocorrect_contains(kBuiltinFirstLetterExceptions, word)) return;
    if (autocorrect_contains(prefs.exceptions, word) || prefs.exceptions.size() >= kAutoCorrectListLimit) return;
    prefs.exceptions.emplace_back(word);
}

void add_initial_caps_exception(AutoCorrectPrefs& prefs, std::string_view word) {
    if (!is_valid_list_word(word) || autocorrect_contains(builtin_initial_caps_words(), word)) return;
    if (autocorrect_contains(prefs.initial_caps_exceptions, word) ||
        prefs.initial_caps_exceptions.size() >= kAutoCorrectListLimit) {
        return;
    }
    prefs.initial_caps_exceptions.emplace_back(word);
}

AutoCorrectPrefs normalize_autocorrect_prefs(AutoCorrectPrefs prefs) {
    std::vector<std::pair<std::string, std::string>> kept;
    for (auto& [from, to] : prefs.entries) {
        if (!autocorrect_list_item_ok(from)) continue;
        if (autocorrect_code_points(to).size() > kAutoCorrectReplacementLimit || autocorrect_has_line_break(to)) continue;
        if (std::any_of(kept.begin(), kept.end(), [&](const auto& e) { return e.first == from; })) continue;
        kept.emplace_back(std::move(from), std::move(to));
    }
    if (kept.size() > kAutoCorrectListLimit) kept.resize(kAutoCorrectListLimit);
    prefs.entries = std::move(kept);
    autocorrect_normalize_list(prefs.removed);
    autocorrect_normalize_list(prefs.exceptions);
    autocorrect_normalize_list(prefs.exceptions_removed);
    autocorrect_normalize_list(prefs.initial_caps_exceptions);
    return prefs;
}

void autocorrect_undo_hook(AutoCorrectPrefs& prefs, const AutoCorrectRecord& record) {
    if (prefs.auto_add_first_letter && !record.abbreviation.empty()) add_first_letter_exception(prefs, record.abbreviation);
    if (prefs.auto_add_initial_caps && !record.initial_caps_word.empty()) {
        add_initial_caps_exception(prefs, record.initial_caps_word);
    }
}

}  // namespace quiltavel::engine
