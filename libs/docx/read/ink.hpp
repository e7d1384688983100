#pragma once

// Ink content parts (w14:contentPart) and the alternate contents that wrap ink
// drawings and 2014 charts: Graphic objects drawing the fallback picture and
// keeping the markup for writing back.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "doc/graphic.hpp"
#include "doc/inline_object.hpp"
#include "docx/read/read_context.hpp"
#include "docx/xml/xml_element.hpp"

namespace quiltavel::docx {

// What a group needs to build an ink child: the kept markup and the media name
// of the fallback picture, when there is one.
struct GroupInk {
    std::shared_ptr<const doc::Embedded> source;
    std::optional<std::string> media;
};

// True when the relationship `id` is internal, of type customXml, and its part
// is an InkML part.
bool is_ink_relationship(ReadContext& ctx, const Relationships& rels, std::string_view id);

// A bare w14:contentPart as an ink Graphic of size 0 x 0.
std::optional<doc::InlineObject> read_content_part(ReadContext& ctx, const XmlElement& content_part,
                                                   const Relationships& rels);

std::optional<doc::InlineObject> read_ink_alternate_content(ReadContext& ctx, std::uint64_t depth, bool in_header,
                                                            const XmlElement& alternate, const Relationships& rels);

std::optional<doc::InlineObject> read_chartex_alternate_content(ReadContext& ctx, std::uint64_t depth,
                                                                const XmlElement& alternate,
                                                                const Relationships& rels);

// `alternate` is the mc:AlternateContent around the content part, or null.
std::optional<GroupInk> read_group_ink(ReadContext& ctx, const XmlElement& content_part, const XmlElement* alternate,
                                       const Relationships& rels);

// A new mc:AlternateContent with copies of `choice` and `fallback` as its only children.
XmlElement synthetic_alternate_content(const XmlElement& choice, const XmlElement& fallback);

}  // namespace quiltavel::docx
