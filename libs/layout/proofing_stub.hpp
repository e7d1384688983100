#pragma once

// The proofing services that paragraph layout needs (proofing language of a
// run, hyphenation points, the Vietnamese text tests), in the smallest form
// that layout can rely on. The proofing library replaces this file; the
// names and results stay the same.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "layout/para_text.hpp"  // ProofingRun, GrammarIssue

namespace quiltavel::layout {

// The proofing languages, in their fixed order; None selects no language.
enum class ProofLanguage : std::uint8_t {
    English,
    Polish,
    Bulgarian,
    Portuguese,
    Italian,
    Croatian,
    Turkish,
    Russian,
    Czech,
    Indonesian,
    None,
};

// The language a tag such as "en-US", "pl_PL" or "ces" names by its primary
// subtag (two or three letters, ASCII case ignored). An absent or blank tag
// gives English; a tag of no supported language gives None.
ProofLanguage proof_language_from_tag(std::optional<std::string_view> tag);

// The language a run's words are hyphenated in, with the run's skip flag.
struct HyphenLanguage {
    ProofLanguage language = ProofLanguage::English;
    bool skip = false;

    bool operator==(const HyphenLanguage&) const = default;
};

// Character indexes within `word` before which a hyphen may break it, in
// ascending order. No language has patterns in this build, so the list is
// empty until the proofing library provides them.
std::vector<std::size_t> hyphenate(std::string_view word, HyphenLanguage language);

// True when the word holds a letter that only Vietnamese uses (U+01A0,
// U+01A1, U+01AF, U+01B0, U+0128, U+0129, U+0168, U+0169, U+1EA0-U+1EF9).
bool looks_vietnamese_word(std::string_view word);

// True when the text's words (runs of letters, digits and U+0300-U+036F)
// look Vietnamese: at least one does, at least 2 do unless there are fewer
// than 4 words, and those make up at least a sixth of all words.
bool looks_vietnamese_text(std::string_view text);

// The grammar and style issues of a paragraph's proofing text with its runs,
// the caller's three option bytes, its spelling flag and whether the
// paragraph is a list item. No grammar rules exist in this build, so the
// list is empty until the proofing library provides them.
std::vector<GrammarIssue> check_grammar_en(std::string_view text, std::span<const ProofingRun> runs,
                                           std::array<std::uint8_t, 3> options, bool spelling, bool list_item);

}  // namespace quiltavel::layout
