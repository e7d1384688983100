#pragma once

// Markup the model cannot interpret is kept as an Embedded payload: the
// element made self-contained with namespace declarations, plus the
// relationships it names. Every part such a payload reaches is carried: its
// bytes go into the document's passthrough map and its content type and kept
// relationships into ctx.carried_parts.

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "doc/graphic.hpp"
#include "docx/read/read_context.hpp"
#include "docx/xml/xml_element.hpp"

namespace quiltavel::docx {

inline constexpr std::size_t kMaxEmbeddedRelIds = 64;
inline constexpr std::size_t kMaxCarriedRelationships = 1'024;
inline constexpr std::size_t kMaxCarriedParts = 4'096;
inline constexpr std::size_t kMaxEmbeddedMarkupBytes = 1'048'576;

// The element as a payload, carrying every internal part its relationship ids
// (and `extra_ids`, which the markup need not name) reach; null when the
// element cannot be kept whole (unknown id, more than 64 ids, a part that
// cannot be carried, markup over 1 MiB).
std::shared_ptr<const doc::Embedded> capture_embedded(ReadContext& ctx, const XmlElement& element,
                                                      const Relationships& rels,
                                                      std::span<const std::string> extra_ids = {});

// Carries the part and, transitively, every part it relates to; true when the
// part itself is carried (now or before).
bool carry_part(ReadContext& ctx, std::string_view part_name);

// Carries the one part without its relationships; true on success.
bool carry_single_part(ReadContext& ctx, std::string_view part_name);

// The element's markup with the 29 transitional namespace declarations after
// its name; none when longer than 1 MiB.
std::optional<std::string> embedded_markup(const XmlElement& element);

}  // namespace quiltavel::docx
