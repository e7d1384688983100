#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "doc/char_props.hpp"
#include "doc/heap_optional.hpp"
#include "doc/inline_object.hpp"
#include "doc/para_props.hpp"
#include "doc/position.hpp"
#include "doc/section_props.hpp"

namespace quiltavel::doc {

// The character that stands for an inline object in a paragraph's text: U+FFFC
// in UTF-8, and its length in bytes.
inline constexpr std::string_view kObjectChar = "\xEF\xBF\xBC";
inline constexpr std::uint64_t kObjectCharLen = 3;

// A stretch of a paragraph's text: `len` bytes formatted with `props`.
struct Run {
    std::uint64_t len = 0;
    CharProps props;
    friend bool operator==(const Run&, const Run&) = default;
};

// A half-open byte range [start, end) of a paragraph's text.
struct ByteRange {
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    friend bool operator==(const ByteRange&, const ByteRange&) = default;
};

// The unit of text of every story and table cell.
//
// `text` is UTF-8 with one U+FFFC per inline object (the n-th U+FFFC is `objects[n]`); `runs` cover the text
// exactly, none empty, no two neighbours equal. `rev` is a change stamp drawn whenever the paragraph is created
// or changed; copies keep it and equality ignores it.
struct Paragraph {
    std::uint64_t rev = 0;
    ParaProps props;
    CharProps mark;
    HeapOptional<SectionProps> section;  // a section break ends here (seldom: held on the heap)
    // The small owning fields last: walks that only look at text, runs or objects stay on one cache line,
    // and inside a Block that line also holds the tag that tells a paragraph from a table.
    std::string text;
    std::vector<Run> runs;
    std::vector<InlineObject> objects;

    // Defined in paragraph.cpp, so that the code that copies, moves and frees this large record is compiled
    // once rather than in every file that handles paragraphs.
    Paragraph() = default;
    Paragraph(const Paragraph& other);
    Paragraph(Paragraph&& other) noexcept;
    Paragraph& operator=(const Paragraph& other);
    Paragraph& operator=(Paragraph&& other) noexcept;
    ~Paragraph();

    // A paragraph of `text` (every U+FFFC removed) in one run of `run_props`, which also become the mark.
    static Paragraph create(std::string_view text, CharProps run_props);
    // An empty paragraph with default properties and a fresh stamp.
    static Paragraph empty();

    // Inserts `text` (U+FFFC removed) formatted exactly with `run_props`; returns the bytes inserted.
    [[nodiscard]] EditResult<std::uint64_t> insert_text(std::uint64_t at, std::string_view text,
                                                        const CharProps& run_props);
    // Inserts one U+FFFC for `obj` at `at`, its run formatted with `run_props`; on error the object is dropped.
    [[nodiscard]] EditResult<void> insert_object(std::uint64_t at, InlineObject obj, const CharProps& run_props);
    // Deletes the bytes between the two offsets (either order) with the objects of the deleted U+FFFC.
    [[nodiscard]] EditResult<void> delete_range(std::uint64_t a, std::uint64_t b);
    // As delete_range, but keeps the U+FFFC (and objects) starting at the listed offsets inside the range.
    [[nodiscard]] EditResult<void> delete_range_keeping(std::uint64_t a, std::uint64_t b,
                                                        std::span<const std::uint64_t> keep);
    // Calls `action` on a copy of the properties of every run piece inside the range, in text order.
    [[nodiscard]] EditResult<void> format_range(std::uint64_t a, std::uint64_t b,
                                                const std::function<void(CharProps&)>& action);
    // Cuts the paragraph at `at`; returns the tail, which takes the section break.
    [[nodiscard]] EditResult<Paragraph> split_off(std::uint64_t at);
    // Appends `other`'s text, runs and objects (and its section break when it has one).
    void append(Paragraph other);
    // Rebuilds the run list so that it covers the text exactly with no empty or equal neighbouring runs.
    void merge_runs();

    // The character properties in effect at `off` (of the character just before it; the mark past all runs).
    const CharProps& run_at(std::uint64_t off) const;
    // The object whose U+FFFC starts at `off`, or none.
    const InlineObject* object_at(std::uint64_t off) const;
    InlineObject* object_at_mut(std::uint64_t off);

    // Replaces the paragraph-mark properties and draws a fresh stamp.
    void set_mark(CharProps new_mark);
    // Draws a fresh stamp; for callers that changed `props`, `mark`, `objects` or `section` in place.
    void renew_stamp();

    // True when `off` is at most the text length and on a character boundary.
    bool is_valid_offset(std::uint64_t off) const;

    // The text as a reader sees it: each U+FFFC replaced by its object's visible text.
    std::string visible_text() const;
    // As visible_text, leaving out every character whose first byte lies in one of `ranges`.
    std::string visible_text_excluding(std::vector<ByteRange> ranges) const;
    // As visible_text, with characters of symbol-font runs mapped to their Unicode pictographs and letters.
    std::string visible_text_unicode() const;

    // Equality ignores `rev`.
    friend bool operator==(const Paragraph& a, const Paragraph& b);

private:
    void insert_run(std::uint64_t at, std::uint64_t len, CharProps run_props);
};

// The number of U+FFFC characters in `text` that start before byte `end`.
std::size_t count_object_chars(std::string_view text, std::uint64_t end);

// True when the three bytes at `off` are U+FFFC (EF BF BC).
bool is_object_char_at(std::string_view text, std::uint64_t off);

}  // namespace quiltavel::doc
