#pragma once

// Field texts computed while a paragraph is laid out: page numbers, page
// counts, page references, STYLEREF and document information, the field
// keyword, the link target of REF fields, the field-code text and note marks.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "doc/number_format.hpp"
#include "layout/style_ref_index.hpp"

namespace quiltavel::layout {

// A later page of a paragraph that continues over pages: the text offset at
// which the page begins and its number.
struct PageStart {
    std::uint64_t offset = 0;
    std::uint32_t page = 0;

    bool operator==(const PageStart&) const = default;
};

// A number as shown, with its format (note marks, bookmark pages).
struct FormattedNumber {
    std::uint32_t number = 0;
    doc::NumFormat format = doc::NumFormat::Decimal;

    bool operator==(const FormattedNumber&) const = default;
};

using NoteNumbers = std::map<std::uint32_t, FormattedNumber>;
using BookmarkPages = std::map<std::string, FormattedNumber, std::less<>>;

// What layout knows about the place where a paragraph is laid out. Shared
// parts are never changed here; a null pointer reads as empty.
struct FieldContext {
    std::shared_ptr<const StyleRefIndex> styleref_index;
    StyleRefScope styleref_scope;
    // Ascending offsets; empty when the paragraph stays on one page.
    std::vector<PageStart> page_starts;
    std::shared_ptr<const NoteNumbers> note_numbers;
    std::shared_ptr<const std::string> title;
    std::shared_ptr<const std::string> author;
    std::shared_ptr<const std::string> file_name;
    std::shared_ptr<const BookmarkPages> bookmark_pages;
    std::uint32_t page = 1;
    std::uint32_t total_pages = 1;
    std::uint32_t section_pages = 1;
    std::uint32_t section = 1;
    doc::NumFormat page_format = doc::NumFormat::Decimal;
};

struct FieldResult {
    std::string text;
    // The text depends on pagination (PAGE, SECTION, NUMPAGES, SECTIONPAGES,
    // a resolved PAGEREF, STYLEREF).
    bool page_dependent = false;

    bool operator==(const FieldResult&) const = default;
};

// The first word of the instruction without leading "=", ASCII letters upper-cased; empty when there is none.
std::string field_keyword(std::string_view instr);

// The page a field at this text offset stands on: that of the last page
// start at or before the offset, else the context's page.
std::uint32_t field_page_at(const FieldContext& ctx, std::uint64_t offset);

// The text to show for a field on page `page`; whatever cannot be computed
// gives a copy of the stored result with the flag clear. Never fails.
FieldResult field_result_text(std::string_view instr, std::string_view stored, const FieldContext& ctx,
                              std::uint32_t page);

// "#" and the bookmark name for a REF field with the `\h` switch; none otherwise.
std::optional<std::string> ref_link_target(std::string_view instr);

// "{ " + the trimmed instruction + " }".
std::string field_code_text(std::string_view instr);

// The mark of the note in its number and format, or 1 in `default_format`
// when the context does not know the note.
std::string note_mark_text(const FieldContext& ctx, std::uint32_t note_id, doc::NumFormat default_format);

}  // namespace quiltavel::layout
