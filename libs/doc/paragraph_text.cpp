#include "doc/paragraph_text.hpp"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>

#include <algorithm>
#include <memory>

#include "base/utf8.hpp"
#include "doc/paragraph.hpp"
#include "doc/symbol_fonts.hpp"

namespace quiltavel::doc {

namespace {

constexpr char32_t kObjectReplacement = 0xFFFC;

// Letters, digits and the joiners and marks that keep a word together.
bool word_char(char32_t c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    if (c == 0x27 || c == 0x5F || c == 0x640 || c == 0x670 || c == 0x200C || c == 0x200D) return true;
    const auto in = [c](char32_t lo, char32_t hi) { return c >= lo && c <= hi; };
    if (in(0x300, 0x36F) || in(0x610, 0x61A) || in(0x64B, 0x65F) || in(0x6D6, 0x6DC) || in(0x6DF, 0x6E8) ||
        in(0x6EA, 0x6ED) || in(0x8D3, 0x8FF)) {
        return true;
    }
    const auto cp = static_cast<UChar32>(c);
    if (c >= 0xAA && u_hasBinaryProperty(cp, UCHAR_ALPHABETIC)) return true;
    if (c >= 0xB2) {
        const auto type = u_charType(cp);
        if (type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER || type == U_OTHER_NUMBER) return true;
    }
    return false;
}

// `off` limited to the text and moved back to the start of its character.
std::size_t char_start(std::string_view text, std::uint64_t off) {
    std::size_t p = static_cast<std::size_t>(std::min<std::uint64_t>(off, text.size()));
    while (p > 0 && p < text.size() && !base::is_char_boundary(text, p)) --p;
    return p;
}

char32_t char_at(std::string_view text, std::size_t pos) {
    std::size_t cursor = pos;
    return base::decode_utf8(text, cursor);
}

std::size_t next_char(std::string_view text, std::size_t pos) { return base::next_char_boundary(text, pos); }
std::size_t prev_char(std::string_view text, std::size_t pos) { return base::prev_char_boundary(text, pos); }

char32_t char_before(std::string_view text, std::size_t pos) { return char_at(text, prev_char(text, pos)); }

bool is_terminator(char32_t c) { return c == '!' || c == '.' || c == '?'; }

// Stacking signs after which no caret stop is allowed.
bool is_stacker(char32_t c) { return c == 0x1039 || c == 0x17D2 || c == 0x1A60; }

// Dependent signs that join the syllable before them.
bool is_dependent_sign(char32_t c) {
    static constexpr std::pair<char32_t, char32_t> kRanges[] = {
        {0x102B, 0x103E}, {0x1056, 0x1059}, {0x105E, 0x1060}, {0x1062, 0x1064}, {0x1067, 0x106D}, {0x1071, 0x1074},
        {0x1082, 0x108D}, {0x108F, 0x108F}, {0x109A, 0x109D}, {0x17B4, 0x17D1}, {0x17D3, 0x17D3}, {0x17DD, 0x17DD},
        {0x1A55, 0x1A5E}, {0x1A61, 0x1A7C}, {0x1A7F, 0x1A7F}, {0xA9E5, 0xA9E5}, {0xAA7B, 0xAA7D},
    };
    return std::any_of(std::begin(kRanges), std::end(kRanges),
                       [c](const auto& r) { return c >= r.first && c <= r.second; });
}

// Scripts in which backspace removes a single code point rather than a whole cluster.
bool is_complex_script(char32_t c) {
    static constexpr std::pair<char32_t, char32_t> kRanges[] = {
        {0x0900, 0x0DFF}, {0x0E00, 0x0FFF}, {0x1000, 0x109F}, {0x1780, 0x17FF},
        {0x1A20, 0x1AAF}, {0x1B00, 0x1B7F}, {0xA980, 0xA9FF}, {0xAA60, 0xAA7F},
    };
    return std::any_of(std::begin(kRanges), std::end(kRanges),
                       [c](const auto& r) { return c >= r.first && c <= r.second; });
}

// The character conditions of a caret stop at an inner cluster boundary.
bool allows_stop(std::string_view text, std::size_t pos) {
    return !is_stacker(char_before(text, pos)) && !is_dependent_sign(char_at(text, pos));
}

// A grapheme cluster iterator over UTF-8 text: boundaries are byte offsets.
class ClusterIterator {
public:
    explicit ClusterIterator(std::string_view text) {
        UErrorCode status = U_ZERO_ERROR;
        utext_ = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
        if (U_FAILURE(status)) return;
        iterator_.reset(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status) || !iterator_) {
            iterator_.reset();
            return;
        }
        iterator_->setText(utext_, status);
        if (U_FAILURE(status)) iterator_.reset();
    }
    ~ClusterIterator() {
        iterator_.reset();
        if (utext_ != nullptr) utext_close(utext_);
    }
    ClusterIterator(const ClusterIterator&) = delete;
    ClusterIterator& operator=(const ClusterIterator&) = delete;

    bool ok() const { return iterator_ != nullptr; }
    // The next boundary after `pos`, or none.
    std::optional<std::size_t> following(std::size_t pos) { return wrap(iterator_->following(static_cast<int32_t>(pos))); }
    std::optional<std::size_t> preceding(std::size_t pos) { return wrap(iterator_->preceding(static_cast<int32_t>(pos))); }
    bool is_boundary(std::size_t pos) { return iterator_->isBoundary(static_cast<int32_t>(pos)) != 0; }

private:
    static std::optional<std::size_t> wrap(int32_t v) {
        if (v == icu::BreakIterator::DONE || v < 0) return std::nullopt;
        return static_cast<std::size_t>(v);
    }
    UText* utext_ = nullptr;
    std::unique_ptr<icu::BreakIterator> iterator_;
};

// The font whose symbol table a run's characters go through: a non-blank symbol font, else the font.
std::optional<std::string_view> symbol_font_of(const CharProps& props) {
    if (props.sym_font) {
        const std::string_view name = *props.sym_font;
        if (name.find_first_not_of(" \t\r\n\f\v") != std::string_view::npos) return name;
    }
    if (props.font) return std::string_view(*props.font);
    return std::nullopt;
}

}  // namespace

std::string object_visible_text(const InlineObject& obj) {
    if (const auto* field = obj.get_if<InlineObject::Field>()) return field->result;
    if (const auto* equation = obj.get_if<InlineObject::Equation>()) return equation->linear;
    if (const auto* ruby = obj.get_if<InlineObject::Ruby>()) return ruby->base;
    if (obj.is<InlineObject::PositionalTab>()) return "\t";
    if (const auto* opaque = obj.get_if<InlineObject::Opaque>()) return opaque->text;
    return {};
}

std::string Paragraph::visible_text() const { return visible_text_excluding({}); }

std::string Paragraph::visible_text_excluding(std::vector<ByteRange> ranges) const {
    std::sort(ranges.begin(), ranges.end(), [](const ByteRange& a, const ByteRange& b) { return a.start < b.start; });
    std::string out;
    out.reserve(text.size());
    std::size_t range = 0;
    std::size_t object = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        const char32_t c = base::decode_utf8(text, pos);
        while (range < ranges.size() && ranges[range].end <= start) ++range;
        const bool excluded = range < ranges.size() && ranges[range].start <= start && start < ranges[range].end;
        if (c == kObjectReplacement) {
            // The object count advances even for a left-out placeholder, so later ones keep their objects.
            if (!excluded && object < objects.size()) out += object_visible_text(objects[object]);
            ++object;
        } else if (!excluded) {
            out.append(text, start, pos - start);
        }
    }
    return out;
}

std::string Paragraph::visible_text_unicode() const {
    std::string out;
    out.reserve(text.size());
    std::size_t object = 0;
    std::size_t run = 0;
    std::uint64_t run_start = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        const char32_t c = base::decode_utf8(text, pos);
        if (c == kObjectReplacement) {
            if (object < objects.size()) out += object_visible_text(objects[object]);
            ++object;
            continue;
        }
        while (run < runs.size() && run_start + runs[run].len <= start) run_start += runs[run++].len;
        std::optional<char32_t> mapped;
        if (run < runs.size()) {
            if (auto font = symbol_font_of(runs[run].props)) mapped = symbol_to_unicode(*font, c);
        }
        if (mapped) {
            base::append_utf8(out, *mapped);
        } else {
            out.append(text, start, pos - start);
        }
    }
    return out;
}

std::pair<std::uint64_t, std::uint64_t> word_bounds_at(std::string_view text, std::uint64_t off) {
    const std::size_t p = char_start(text, off);
    std::size_t start = p;
    while (start > 0 && word_char(char_before(text, start))) start = prev_char(text, start);
    std::size_t end = p;
    while (end < text.size() && word_char(char_at(text, end))) end = next_char(text, end);
    if (start == p && end == p && p < text.size()) end = next_char(text, p);
    while (end < text.size() && text[end] == ' ') ++end;
    return {start, end};
}

std::uint64_t prev_word_start(std::string_view text, std::uint64_t off) {
    std::size_t q = char_start(text, off);
    while (q > 0 && !word_char(char_before(text, q))) q = prev_char(text, q);
    while (q > 0 && word_char(char_before(text, q))) q = prev_char(text, q);
    return q;
}

std::uint64_t next_word_start(std::string_view text, std::uint64_t off) {
    const std::size_t p = char_start(text, off);
    if (p >= text.size()) return text.size();
    const auto is_space = [](char32_t c) { return c == 0x20 || c == 0xA0; };
    const char32_t first = char_at(text, p);
    std::size_t q = p;
    if (word_char(first) && first != '\'') {
        while (q < text.size() && word_char(char_at(text, q))) q = next_char(text, q);
    } else if (!is_space(first)) {
        q = next_char(text, q);  // punctuation (or a lone apostrophe) is a word by itself
    }
    while (q < text.size() && is_space(char_at(text, q))) q = next_char(text, q);
    return q;
}

std::pair<std::uint64_t, std::uint64_t> sentence_bounds_at(std::string_view text, std::uint64_t off) {
    const std::size_t p = char_start(text, off);
    std::size_t start = 0;
    bool after_terminator = false;
    for (std::size_t pos = 0; pos < text.size() && pos <= p; pos = next_char(text, pos)) {
        const char32_t c = char_at(text, pos);
        if (c == ' ') continue;
        if (after_terminator) start = pos;
        after_terminator = is_terminator(c);
    }

    bool passed = p > 0 && p < text.size() && is_terminator(char_before(text, p)) && text[p] == ' ';
    for (std::size_t pos = p; pos < text.size(); pos = next_char(text, pos)) {
        const char32_t c = char_at(text, pos);
        if (passed && c != ' ') return {start, pos};
        if (is_terminator(c)) passed = true;
    }
    return {start, text.size()};
}

bool is_caret_stop(std::string_view text, std::uint64_t off) {
    if (off == 0 || off == text.size()) return true;
    if (off > text.size() || !base::is_char_boundary(text, static_cast<std::size_t>(off))) return false;
    ClusterIterator clusters(text);
    if (!clusters.ok()) return true;
    return clusters.is_boundary(static_cast<std::size_t>(off)) && allows_stop(text, static_cast<std::size_t>(off));
}

std::uint64_t next_cluster_boundary(std::string_view text, std::uint64_t off) {
    const std::size_t p = char_start(text, off);
    if (p >= text.size()) return text.size();
    ClusterIterator clusters(text);
    if (!clusters.ok()) return next_char(text, p);
    for (auto q = clusters.following(p); q; q = clusters.following(*q)) {
        if (*q >= text.size()) return text.size();
        if (allows_stop(text, *q)) return *q;
    }
    return text.size();
}

std::uint64_t prev_cluster_boundary(std::string_view text, std::uint64_t off) {
    const std::size_t p = char_start(text, off);
    if (p == 0) return 0;
    ClusterIterator clusters(text);
    if (!clusters.ok()) return prev_char(text, p);
    for (auto q = clusters.preceding(p); q; q = clusters.preceding(*q)) {
        if (*q == 0) return 0;
        if (allows_stop(text, *q)) return *q;
    }
    return 0;
}

std::uint64_t backspace_boundary(std::string_view text, std::uint64_t off) {
    const std::size_t p = char_start(text, off);
    if (p == 0) return 0;
    if (is_complex_script(char_before(text, p))) return prev_char(text, p);
    return prev_cluster_boundary(text, p);
}

}  // namespace quiltavel::doc
