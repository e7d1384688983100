#pragma once

// The user's AutoCorrect settings: switches, replacements and exception lists.

#include <string>
#include <utility>
#include <vector>

namespace quiltavel::engine {

struct AutoCorrectPrefs {
    bool enabled = true;
    bool replace_text = true;
    bool two_initial_caps = true;
    bool cap_sentences = true;
    bool cap_cells = true;
    bool cap_days = true;
    bool caps_lock = true;
    bool smart_quotes = true;
    bool fractions = true;
    bool ordinals = true;
    bool dashes = true;
    bool links = true;
    bool bullets = true;
    bool numbering = true;
    bool border_lines = true;
    std::vector<std::pair<std::string, std::string>> entries;  // the user's (from, to) replacements
    std::vector<std::string> removed;                          // built-in `from`s switched off
    std::vector<std::string> exceptions;                       // first-letter exceptions added
    std::vector<std::string> exceptions_removed;               // built-in first-letter exceptions switched off
    std::vector<std::string> initial_caps_exceptions;          // words that keep two initial capitals
    bool auto_add_first_letter = true;
    bool auto_add_initial_caps = true;

    friend bool operator==(const AutoCorrectPrefs&, const AutoCorrectPrefs&) = default;
};

}  // namespace quiltavel::engine
