#pragma once

// Placement of a played picture into a rectangle on a page, with its crop.

#include <cstddef>
#include <optional>
#include <variant>
#include <vector>

#include "metafile/path.hpp"
#include "metafile/picture.hpp"
#include "metafile/playback_state.hpp"

namespace quiltavel::metafile {

struct PlacedPath {
  Path64 path;  // page units
  std::optional<Rgba> fill;
  bool even_odd = true;
  std::optional<Stroke> stroke;  // width in page units
};

struct PlacedImage {
  std::size_t index = 0;  // position of the Image item among all the picture's items
  Point min;              // page units
  Point max;
};

using PlacedItem = std::variant<PlacedPath, PlacedImage>;

// The destination rectangle by its corners, in page units.
struct PlaceRect {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// Fractions of the picture's natural width or height cut away at each side.
struct PictureCrop {
  float left = 0, top = 0, right = 0, bottom = 0;
};

// The picture's items scaled and moved so that its uncropped part fills the
// destination; the cropped-away part lies outside it (the renderer clips).
// An unusable destination or picture size gives an empty list.
std::vector<PlacedItem> place_metafile(const PlayedPicture& picture, PlaceRect dest, PictureCrop crop);

}  // namespace quiltavel::metafile
