#pragma once

// The replacement list and the exception lists of AutoCorrect: built-in data
// combined with the user's settings.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/autocorrect_prefs.hpp"

namespace quiltavel::engine {

struct AutoCorrectRecord;

// Most items of a user list, and the longest list word and replacement (in characters).
inline constexpr std::size_t kAutoCorrectListLimit = 10'000;
inline constexpr std::size_t kAutoCorrectWordLimit = 255;
inline constexpr std::size_t kAutoCorrectReplacementLimit = 2'000;

// The replacement of `word`: the user's entries first, then the built-in
// list (word entries only when `english`).
std::optional<std::string> lookup_replacement(const AutoCorrectPrefs& prefs, std::string_view word, bool english);
// The built-in first-letter exceptions not switched off, with the user's, sorted and unique.
std::vector<std::string> first_letter_exceptions(const AutoCorrectPrefs& prefs);
void add_first_letter_exception(AutoCorrectPrefs& prefs, std::string_view word);
void add_initial_caps_exception(AutoCorrectPrefs& prefs, std::string_view word);
// Not blank, at most 255 characters, no white space and no U+FFFC.
bool is_valid_list_word(std::string_view text);
// The settings with unusable, repeated and surplus list items dropped.
AutoCorrectPrefs normalize_autocorrect_prefs(AutoCorrectPrefs prefs);
// An undone automatic correction teaches the exception lists, as the options allow.
void autocorrect_undo_hook(AutoCorrectPrefs& prefs, const AutoCorrectRecord& record);

// The built-in initial-capitals words.
const std::vector<std::string_view>& builtin_initial_caps_words();

}  // namespace quiltavel::engine
