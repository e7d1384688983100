#pragma once

// A glyph's outline as a path in font units, y pointing down.

#include <variant>
#include <vector>

namespace quiltavel::fonts {

struct PathPoint {
  double x = 0;
  double y = 0;
  bool operator==(const PathPoint&) const = default;
};

struct MoveTo {
  PathPoint p;
  bool operator==(const MoveTo&) const = default;
};
struct LineTo {
  PathPoint p;
  bool operator==(const LineTo&) const = default;
};
struct QuadTo {
  PathPoint c;
  PathPoint p;
  bool operator==(const QuadTo&) const = default;
};
struct CurveTo {
  PathPoint c1;
  PathPoint c2;
  PathPoint p;
  bool operator==(const CurveTo&) const = default;
};
struct Close {
  bool operator==(const Close&) const = default;
};

using PathElement = std::variant<MoveTo, LineTo, QuadTo, CurveTo, Close>;

struct GlyphOutline {
  std::vector<PathElement> elements;
  bool empty() const { return elements.empty(); }
  bool operator==(const GlyphOutline&) const = default;
};

}  // namespace quiltavel::fonts
