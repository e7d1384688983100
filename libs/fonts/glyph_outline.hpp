#pragma once

// A glyph's outline as a path in font units. FontFace::glyph_outline draws it
// with y pointing down; the glyph cache keeps it the font's way up (y up, the
// origin on the baseline at the pen position), and painters flip it.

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

// The path mirrored across the baseline (every y negated): turns a y-down
// outline into a y-up one and back.
inline std::vector<PathElement> flip_y(const std::vector<PathElement>& path) {
  auto flip = [](PathPoint p) { return PathPoint{p.x, -p.y}; };
  std::vector<PathElement> out;
  out.reserve(path.size());
  for (const PathElement& element : path) {
    if (const auto* m = std::get_if<MoveTo>(&element)) out.emplace_back(MoveTo{flip(m->p)});
    else if (const auto* l = std::get_if<LineTo>(&element)) out.emplace_back(LineTo{flip(l->p)});
    else if (const auto* q = std::get_if<QuadTo>(&element)) out.emplace_back(QuadTo{flip(q->c), flip(q->p)});
    else if (const auto* c = std::get_if<CurveTo>(&element))
      out.emplace_back(CurveTo{flip(c->c1), flip(c->c2), flip(c->p)});
    else out.emplace_back(Close{});
  }
  return out;
}

}  // namespace quiltavel::fonts
