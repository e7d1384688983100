#pragma once

// The children of a w:p (runs, hyperlinks, tracked-change wrappers, simple
// fields, inline content controls, equations, range markers) read into the
// paragraph under construction.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "doc/char_props.hpp"
#include "doc/inline_object.hpp"
#include "docx/read/read_context.hpp"
#include "docx/read/reader_helpers.hpp"
#include "docx/xml/xml_element.hpp"

namespace quiltavel::docx {

// What wrappers hand down to the runs inside them.
struct InheritedRun {
  std::optional<std::string> link;
  std::optional<std::uint32_t> ins;
  std::optional<std::uint32_t> del;
  bool operator==(const InheritedRun&) const = default;
};

// CharProps with only link, ins and del set.
doc::CharProps inherited_char_props(const InheritedRun& inherited);

void read_paragraph_content(ReadContext& ctx, StoryState& story, ParagraphContent& para, const XmlElement& element,
                            const Relationships& rels, const InheritedRun& inherited, std::uint64_t depth);

// Every child element of `element` through read_paragraph_content at `depth`;
// nothing when depth is above 256.
void read_children_content(ReadContext& ctx, StoryState& story, ParagraphContent& para, const XmlElement& element,
                           const Relationships& rels, const InheritedRun& inherited, std::uint64_t depth);

// A run's w:rPr: the run properties with link, ins and del of `inherited` and
// the w:rPrChange among its children.
doc::CharProps read_run_char_props(ReadContext& ctx, const XmlElement& rpr, const InheritedRun& inherited);

// Bookmark, comment-range and permission markers into objects.
std::optional<doc::InlineObject> read_range_marker(ReadContext& ctx, const XmlElement& element);

// The text without Unicode white space at both ends.
std::string trimmed_string(std::string_view text);

}  // namespace quiltavel::docx
