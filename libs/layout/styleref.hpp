#pragma once

// STYLEREF fields: parsing the instruction, searching the style reference
// index from the field's place, the result forms, and the helpers by which
// the layout driver decides whether STYLEREF fields need work.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "doc/position.hpp"
#include "layout/field_results.hpp"
#include "layout/style_ref_index.hpp"

namespace quiltavel::doc {
class Document;
struct Paragraph;
}

namespace quiltavel::layout {

// The text every failed STYLEREF search shows.
inline constexpr std::string_view kStyleRefNotFound = "Error: no paragraph in this style.";

enum class StyleRefMode : std::uint8_t { Text, Number, FullContext, LastWord };

// A parsed STYLEREF instruction.
struct StyleRefArgs {
    std::string name;
    bool from_bottom = false;  // \l
    bool position = false;     // \p
    bool suppress = false;     // \t
    StyleRefMode mode = StyleRefMode::Text;

    bool operator==(const StyleRefArgs&) const = default;
};

// The instruction's style name and switches; never fails.
StyleRefArgs parse_styleref(std::string_view instr);

// The field's text found from `scope` (which must not be None), or
// kStyleRefNotFound. Never fails.
std::string styleref_result(const StyleRefIndex& index, std::string_view instr, const StyleRefScope& scope);

// One run of lines placed on a page, as the scope of a page sees it: whether
// the lines belong to the body and the block path of their paragraph.
struct PageLinesRef {
    bool body = false;
    doc::BlockPath path;
};

// The scope of the headers and footers of a page from the lines placed on it
// and the index of the page's first top-level block.
StyleRefScope styleref_scope_for_page(const StyleRefIndex& index, std::span<const PageLinesRef> lines,
                                      std::size_t first_block);

// Whether a Field object of the paragraph has the keyword STYLEREF.
bool has_styleref(const doc::Paragraph& paragraph);

// Whether any story other than the body holds a paragraph with a STYLEREF field.
bool parts_have_styleref(const doc::Document& document);

// A fingerprint of the paragraph's STYLEREF results in the context: 0 when
// the scope is None, never 0 otherwise.
std::uint64_t styleref_fingerprint(const FieldContext& ctx, const doc::Paragraph& paragraph);

}  // namespace quiltavel::layout
