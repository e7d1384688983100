#pragma once

// The writers of the package's single parts. Each returns the part's bytes
// (the XML declaration included); none of them fails.

#include <string>

#include "docx/package/part_map.hpp"
#include "docx/write/relationship_set.hpp"

namespace quiltavel::doc {
class Document;
struct StyleSheet;
struct Numbering;
}  // namespace quiltavel::doc

namespace quiltavel::docx {

std::string write_styles_part(const doc::StyleSheet& styles);
// "word/numbering.xml" is written only when the document has list definitions.
bool numbering_part_needed(const doc::Numbering& numbering);
std::string write_numbering_part(const doc::Numbering& numbering);
// The generated settings, merged with the kept source settings when the
// document holds them and the merge succeeds. The flags say whether the
// notes parts were written; the attached template's relationship is added
// to `relationships`.
std::string write_settings_part(const doc::Document& document, bool footnotes_written, bool endnotes_written,
                                RelationshipSet& relationships);
std::string write_theme_part(const doc::Document& document);
std::string write_core_props_part(const doc::Document& document);
std::string write_app_props_part(const doc::Document& document);
// Empty when the document has no custom properties.
std::string write_custom_props_part(const doc::Document& document);
// The bibliography sources as a custom XML item, and that item's properties.
std::string write_bibliography_item(const doc::Document& document);
std::string write_bibliography_item_props();

}  // namespace quiltavel::docx

namespace quiltavel::doc {
struct MathProps;
}

namespace quiltavel::docx {
class XmlWriter;
// m:mathPr, the last child of w:settings.
void write_math_props(XmlWriter& writer, const doc::MathProps& props);
}  // namespace quiltavel::docx
