#pragma once

// Word and paragraph counts of stories, with the words of list labels.

#include <cstdint>
#include <string_view>

#include "doc/block_list.hpp"

namespace quiltavel::doc {

struct StyleSheet;
struct Numbering;
struct ListCounters;

// Words of a text: runs between white space (and U+FFFC) that hold at least
// one letter or digit.
std::uint64_t count_words(std::string_view text);

// Words of every paragraph of `blocks` (list labels included), advancing the
// list counters; lists nested more than 16 tables deep count nothing.
std::uint64_t blocks_word_count(const BlockList& blocks, const Numbering& numbering, const StyleSheet& styles,
                                ListCounters& counters, unsigned depth);

}  // namespace quiltavel::doc
