#include "doc/counts.hpp"
#include "base/numeric.hpp"

#include <limits>
#include <optional>

#include <unicode/uchar.h>

#include "base/unicode_ranges.hpp"
#include "base/utf8.hpp"
#include "doc/document.hpp"
#include "doc/list_label.hpp"
#include "doc/resolved_para.hpp"

namespace quiltavel::doc {

namespace {

// White_Space characters and the object placeholder.
bool is_separator(char32_t c) { return c == 0xFFFC || base::is_unicode_white_space(c); }

bool is_word_char(char32_t c) {
    if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    const auto cp = static_cast<UChar32>(c);
    if (u_hasBinaryProperty(cp, UCHAR_ALPHABETIC)) return true;
    const auto type = u_charType(cp);
    return type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER || type == U_OTHER_NUMBER;
}


std::optional<NumRef> numbering_of(const Paragraph& para, const StyleSheet& styles) {
    if (para.props.numbering) return para.props.numbering;
    return styles.resolve_para(para.props, nullptr).numbering;
}

std::uint64_t paragraph_words(const Paragraph& para, const Numbering& numbering, const StyleSheet& styles,
                              ListCounters& counters) {
    std::uint64_t words = 0;
    if (const auto ref = numbering_of(para, styles); ref && ref->num != 0) {
        // Called for every numbered paragraph: it also advances the counters.
        const auto label = numbering_label(counters, numbering, ref->num, ref->level);
        if (label && label->level.format != NumFormat::Bullet && label->level.format != NumFormat::None) {
            words = count_words(label->text);
        }
    }
    return base::saturating_add(words, count_words(para.visible_text()));
}

}  // namespace

std::uint64_t count_words(std::string_view text) {
    std::uint64_t words = 0;
    bool in_candidate = false;
    bool counted = false;
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = base::decode_utf8(text, pos);
        if (is_separator(c)) {
            in_candidate = false;
            continue;
        }
        if (!in_candidate) {
            in_candidate = true;
            counted = false;
        }
        if (!counted && is_word_char(c)) {
            counted = true;
            ++words;
        }
    }
    return words;
}

std::uint64_t blocks_word_count(const BlockList& blocks, const Numbering& numbering, const StyleSheet& styles,
                                ListCounters& counters, unsigned depth) {
    if (depth > kMaxTableDepth) return 0;
    std::uint64_t words = 0;
    for (const BlockPtr& block : blocks) {
        if (const Paragraph* para = block->para()) {
            words = base::saturating_add(words, paragraph_words(*para, numbering, styles, counters));
            continue;
        }
        for (const Row& row : block->table()->rows) {
            for (const Cell& cell : row.cells) {
                words = base::saturating_add(words, blocks_word_count(cell.blocks, numbering, styles, counters, depth + 1));
            }
        }
    }
    return words;
}

std::size_t Document::word_count(const StoryRef& story) const {
    const BlockList* blocks = story_blocks(story);
    if (!blocks) return 0;
    ListCounters counters;
    return blocks_word_count(*blocks, numbering, styles, counters, 0);
}

std::size_t Document::total_word_count() const {
    std::uint64_t total = 0;
    for (const StoryRef& story : reachable_stories({StoryRef::body()}, StoryExtractor::WordCount)) {
        total = base::saturating_add(total, word_count(story));
    }
    return total;
}

std::size_t Document::paragraph_count() const {
    std::vector<BlockPath> paths;
    BlockPath working;
    collect_paragraph_paths(body, working, paths, 0);
    return paths.size();
}

}  // namespace quiltavel::doc
