#pragma once

// Group shapes (wpg:wgp) and drawing canvases (wpc:wpc) as Group objects whose
// children, nested groups flattened, sit in the group's own coordinate space.

#include <cstdint>
#include <optional>
#include <vector>

#include "doc/float.hpp"
#include "doc/inline_object.hpp"
#include "docx/read/read_context.hpp"
#include "docx/xml/xml_element.hpp"

namespace quiltavel::docx {

inline constexpr std::size_t kMaxGroupChildren = 1'000;
inline constexpr std::uint32_t kMaxGroupNesting = 7;
inline constexpr float kMaxGroupPosition = 14'400.0f;
// The extension of a canvas that carries its rotation and flips.
inline constexpr std::string_view kCanvasXfrmExtUri = "urn:quiltavel:canvas-xfrm";

// Maps a point p of a child space to p * s + d.
struct ChildTransform {
    float dx = 0;
    float dy = 0;
    float sx = 1;
    float sy = 1;
};

// None when no child could be read.
std::optional<doc::InlineObject> read_group(ReadContext& ctx, std::uint64_t depth, const XmlElement& wgp,
                                            const Relationships& rels, float w, float h, doc::Float placement);

// Always a Group, possibly empty, with its CanvasStyle.
doc::InlineObject read_canvas(ReadContext& ctx, std::uint64_t depth, const XmlElement& wpc, const Relationships& rels,
                              float w, float h, doc::Float placement);

// Appends the children of `container` (wpc:wpc, wpg:wgp or wpg:grpSp) to `out`.
void read_group_children(ReadContext& ctx, std::uint64_t depth, const XmlElement& container,
                         const Relationships& rels, const ChildTransform& transform, std::uint32_t level,
                         std::vector<doc::GroupChild>& out);

}  // namespace quiltavel::docx
