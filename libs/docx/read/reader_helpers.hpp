#pragma once

// Small services that the body, run, field, content-control and drawing
// readers share: choosing a branch of mc:AlternateContent, attribute flags,
// clipping texts, recognising TOC and ADDIN instructions, finding the paragraph
// that trailing content goes to, and appending text and objects to a paragraph
// under construction with as few runs as possible. None of them fails.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "doc/block_list.hpp"
#include "doc/char_props.hpp"
#include "doc/content_control.hpp"
#include "doc/inline_object.hpp"
#include "doc/paragraph.hpp"
#include "docx/xml/xml_element.hpp"

namespace quiltavel::docx {

// The paragraph being read: text, runs that tile it, and one object per U+FFFC.
struct ParagraphContent {
  std::string text;
  std::vector<doc::Run> runs;
  std::vector<doc::InlineObject> objects;

  // Appends the text; the last run grows when its properties are equal, else a
  // run is added. Empty text adds nothing.
  void push_text(std::string_view piece, const doc::CharProps& props);
  // Appends U+FFFC and the object, with a 3-byte run (merged like push_text).
  void push_object(doc::InlineObject object, const doc::CharProps& props);
  // The properties of the last run, or none.
  const doc::CharProps* last_run_props() const;
};

// The same appends on a finished paragraph.
void push_text(doc::Paragraph& paragraph, std::string_view text, const doc::CharProps& props);
void push_inline_object(doc::Paragraph& paragraph, doc::InlineObject object, const doc::CharProps& props);

// The child of an mc:AlternateContent to read in its place: the first
// mc:Choice whose Requires prefixes are all understood, else the first
// mc:Fallback, else the first mc:Choice; null when there is none.
const XmlElement* choose_alternate_content(const XmlElement& alternate);
inline const XmlElement* choose_alternate(const XmlElement& alternate) { return choose_alternate_content(alternate); }

// An attribute as a flag: absent, "0", "off" and "false" are false, anything
// else (the empty text too) true. Not trimmed, case-sensitive.
bool attr_flag(const XmlElement& element, std::string_view name);
inline bool read_attr_flag(const XmlElement& element, std::string_view name) { return attr_flag(element, name); }

// The first 1,024 characters, trimmed of white space at both ends.
std::string clip_trimmed_text(std::string_view text);

// The first 1,024 characters with C0 and C1 controls as spaces, trimmed.
std::string placeholder_text_of(std::string_view text);

// A TOC instruction (first word "toc" in any case) or an ADDIN one (begins
// with "addin" in any case after leading white space).
bool is_toc_or_addin_instr(std::string_view instr);
inline bool is_live_field_instr(std::string_view instr) { return is_toc_or_addin_instr(instr); }

// The paragraph that trailing content of the list goes to: the last block
// when it is a paragraph, else the last paragraph of a trailing table's last
// cell, at most 24 tables down. Blocks on the way are made unique. Null when
// there is none.
doc::Paragraph* last_paragraph_mut(doc::BlockList& blocks, unsigned depth = 0);

// The content control that a w:sdtPr describes (null: default properties).
doc::ContentControl read_control_props(const XmlElement* sdt_pr, bool block);

// The longest w:sdtEndPr markup a content control keeps.
inline constexpr std::size_t kMaxEndPropsBytes = 65'536;

// The markup of a w:sdtEndPr when at most kMaxEndPropsBytes long, else empty.
std::string read_end_props_markup(const XmlElement* sdt_end_pr);

}  // namespace quiltavel::docx
