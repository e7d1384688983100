#pragma once

// VML path texts (the "path" attribute of v:shape) as the model's freeform
// outline: curves flattened, arcs and quadrant ellipses drawn as straight
// segments, formula references refused.

#include <cstddef>
#include <optional>
#include <string_view>

#include "doc/freeform.hpp"

namespace quiltavel::docx {

inline constexpr std::size_t kMaxVmlPathChars = 1'048'576;
inline constexpr std::size_t kMaxVmlPathValues = 40'000;

struct VmlPath {
    doc::Freeform freeform;
    bool no_fill = false;    // the path holds "nf"
    bool no_stroke = false;  // the path holds "ns"

    bool operator==(const VmlPath&) const = default;
};

// The outline of `path` in the coordinate space of `coordsize` and
// `coordorigin`, scaled to a `width` x `height` point shape; none when the path
// names a formula ("@") or draws nothing.
std::optional<VmlPath> read_vml_path(std::string_view path, std::optional<std::string_view> coordsize,
                                     std::optional<std::string_view> coordorigin, float width, float height);

}  // namespace quiltavel::docx
