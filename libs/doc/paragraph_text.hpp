#pragma once

// Word, sentence and caret-stop helpers over a paragraph's UTF-8 text. Every offset taken is first limited to
// the text length and moved back to the start of the character it falls in; every offset returned lies on a
// character boundary. The text views themselves are members of Paragraph (paragraph.hpp).

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "doc/inline_object.hpp"

namespace quiltavel::doc {

// The text an object shows in the text views: a field's result, an equation's linear text, a ruby's base,
// a tab for a positional tab, an opaque object's text; empty for every other variant.
std::string object_visible_text(const InlineObject& obj);

// The word around `off` with the plain spaces after it; a lone non-word character when no word touches `off`.
std::pair<std::uint64_t, std::uint64_t> word_bounds_at(std::string_view text, std::uint64_t off);

// The start of the word at or before `off` (0 at the start of the text).
std::uint64_t prev_word_start(std::string_view text, std::uint64_t off);

// The start of the next word or punctuation mark after `off` (the text length at the end).
std::uint64_t next_word_start(std::string_view text, std::uint64_t off);

// The sentence around `off`, ending after the spaces that follow its terminator.
std::pair<std::uint64_t, std::uint64_t> sentence_bounds_at(std::string_view text, std::uint64_t off);

// True when the caret may stop at `off`: 0, the length, or a grapheme cluster boundary that does not split
// a Myanmar, Khmer, Tai Tham, Javanese or Myanmar Extended-A syllable.
bool is_caret_stop(std::string_view text, std::uint64_t off);

// The next caret stop after `off` (the text length when none).
std::uint64_t next_cluster_boundary(std::string_view text, std::uint64_t off);

// The previous caret stop before `off` (0 when none).
std::uint64_t prev_cluster_boundary(std::string_view text, std::uint64_t off);

// Where deleting backwards from `off` starts: one code point in complex scripts, else a whole cluster.
std::uint64_t backspace_boundary(std::string_view text, std::uint64_t off);

}  // namespace quiltavel::doc
