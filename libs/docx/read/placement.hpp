#pragma once

// The placement of a floating drawing (wp:anchor) as the model's Float.

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "doc/float.hpp"
#include "docx/xml/xml_element.hpp"

namespace quiltavel::docx {

inline constexpr std::size_t kMaxPolygonVertexElements = 1'025;
inline constexpr std::size_t kMaxPolygonPoints = 1'024;
inline constexpr std::int64_t kMaxPolygonCoordinate = 86'400;

// Never fails: every missing or unreadable value keeps its default.
doc::Float read_anchor_placement(const XmlElement& anchor);

// "left"/"top" Start, "center" Center, "right"/"bottom" End, "inside", "outside";
// exact comparison, none for anything else.
std::optional<doc::FloatAlign> float_align_from_name(std::string_view name);

// The points of the wp:start and wp:lineTo children of a wp:wrapPolygon, among
// the first 1,025 such elements.
std::vector<std::pair<std::int64_t, std::int64_t>> collect_polygon_vertices(const XmlElement& polygon);

}  // namespace quiltavel::docx
