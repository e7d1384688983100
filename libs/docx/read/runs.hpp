#pragma once

// The children of a w:r: text, tabs, symbols, breaks, field characters,
// references, separators, pictures and drawings, ruby.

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

// A note reference waiting inside one run (its custom mark may still be collecting).
struct PendingNoteMark {
  std::uint32_t id = 0;
  bool endnote = false;
  std::optional<std::string> custom;
  bool operator==(const PendingNoteMark&) const = default;
};

// The NoteRef of a pending mark.
doc::InlineObject note_ref_of(const PendingNoteMark& mark);

void read_run_content(ReadContext& ctx, StoryState& story, ParagraphContent& para, const XmlElement& child,
                      const doc::CharProps& props, const Relationships& rels, std::optional<PendingNoteMark>& pending,
                      std::uint64_t depth);

void read_ruby(ReadContext& ctx, StoryState& story, ParagraphContent& para, const XmlElement& ruby,
               const doc::CharProps& props);

// A w:object: its VML object (a picture keeps the OLE data), else its drawing.
std::optional<doc::InlineObject> read_object_element(ReadContext& ctx, std::uint64_t depth, bool in_header,
                                                     const XmlElement& object, const Relationships& rels);

// Trimmed, optional "+", one or more hex digits, at most 32 bits.
std::optional<std::uint32_t> parse_hex_u32(std::string_view text);

}  // namespace quiltavel::docx
