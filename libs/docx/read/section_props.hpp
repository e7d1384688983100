#pragma once

// Section properties (w:sectPr) into the model's SectionProps, with the header
// and footer references left for the section reader to resolve.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "doc/note_props.hpp"
#include "doc/section_props.hpp"
#include "docx/xml/xml_element.hpp"

namespace quiltavel::docx {

// One header or footer reference as written in a w:sectPr.
struct HeaderFooterRef {
  std::string ref_type;  // w:type, "default" when absent
  std::string rel_id;    // r:id
  bool is_header = false;

  bool operator==(const HeaderFooterRef&) const = default;
};

// What a w:sectPr without children gives: a 612 x 792 pt portrait page, 72 pt
// margins, 36 pt header and footer distances, one column with 36 pt spacing.
doc::SectionProps default_section_props();

// The SectionProps of a w:sectPr (headers, footers and fmt_change left unset)
// and its header and footer references in document order.
std::pair<doc::SectionProps, std::vector<HeaderFooterRef>> read_section_props(const XmlElement& element);

// A w:footnotePr or w:endnotePr; w:numFmt is read only when `read_num_fmt`.
doc::NoteProps read_note_props(const XmlElement& element, bool read_num_fmt);

// The (width, space) pairs of the first 45 w:col children of a w:cols element,
// in points; values that are absent, invalid or not positive give 0.
std::vector<std::pair<float, float>> read_column_widths(const XmlElement& cols);

}  // namespace quiltavel::docx
