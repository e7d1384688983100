#pragma once

// VML drawings (w:pict, w:object) as the model's inline objects: pictures,
// preset shapes, lines, freeform outlines, text boxes, WordArt and groups
// (whose members are flattened into one list). In headers, a watermark shape
// becomes the document's watermark instead.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "doc/inline_object.hpp"
#include "docx/read/read_context.hpp"

namespace quiltavel::docx {

inline constexpr std::size_t kMaxVmlObjects = 1'000;
inline constexpr std::size_t kMaxVmlGroupMembers = 1'000;
inline constexpr unsigned kMaxVmlGroupNesting = 8;
inline constexpr float kMaxVmlSize = 14'400.0F;
inline constexpr float kMaxVmlStrokeWidth = 100.0F;
inline constexpr float kDefaultVmlStrokeWidth = 0.75F;

// How a group maps its members' coordinates: point = offset + scale × coordinate.
struct VmlTransform {
    bool in_group = false;
    float offset_x = 0;
    float offset_y = 0;
    float scale_x = 1;
    float scale_y = 1;

    bool operator==(const VmlTransform&) const = default;
};

// The objects of a w:pict or w:object, in document order.
std::vector<doc::InlineObject> read_vml_objects(ReadContext& ctx, std::uint64_t depth, bool in_header,
                                                const XmlElement& container, const Relationships& rels);

// One VML element (not a group) as an object, or none.
std::optional<doc::InlineObject> read_vml_shape(ReadContext& ctx, std::uint64_t depth, bool in_header,
                                                const XmlElement& container, const XmlElement& element,
                                                const VmlTransform& transform, const Relationships& rels);

// Appends the members of a v:group, nested groups flattened into the same list.
void read_vml_group_members(ReadContext& ctx, std::uint64_t depth, bool in_header, const XmlElement& container,
                            const XmlElement& group, const VmlTransform& transform, unsigned level,
                            std::vector<doc::GroupChild>& members, const Relationships& rels);

}  // namespace quiltavel::docx
