#pragma once

// The records that come out of metafile playback: the players' raw result
// with its frame, and the played picture in points.

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "metafile/path.hpp"
#include "metafile/playback_state.hpp"

namespace quiltavel::metafile {

// Why a picture could not be played. There is no display text: callers show
// their own placeholder.
enum class MetafileError {
  UnknownFormat,  // neither WMF nor EMF
  BadHeader,      // recognised, but the header is too short or invalid
  NoRecords,      // the header is valid but not one record could be played
};

// Where a player says the picture lies, in device units.
struct Bounds {
  Point origin;
  Point device_size;  // also the natural size, taken as points
};
struct Frame {
  Point natural_size;  // points
  Point origin;
  Point device_size;
};
// The frame must be found from what was drawn.
struct FromContent {};
using PictureFrame = std::variant<Bounds, Frame, FromContent>;

// What a player hands on: its output items in device units and the frame.
struct RawPlayback {
  std::vector<RawItem> items;
  PictureFrame frame;
};

struct PictureStroke {
  Rgba colour;
  float width = 0;  // points

  friend bool operator==(const PictureStroke&, const PictureStroke&) = default;
};

struct PicturePath {
  std::vector<PathCommand> commands;
  std::optional<Rgba> fill;
  bool even_odd = true;
  std::optional<PictureStroke> stroke;
};

struct PictureImage {
  std::uint32_t pixel_width = 0;
  std::uint32_t pixel_height = 0;
  float x = 0, y = 0, width = 0, height = 0;  // points
  std::vector<std::uint8_t> pixels;           // straight RGBA, rows top to bottom
};

using PictureItem = std::variant<PicturePath, PictureImage>;

// A played picture: items in points, x right and y down from the top-left of
// its frame, and its natural size in points.
struct PictureSize {
  float width = 0;
  float height = 0;

  friend bool operator==(const PictureSize&, const PictureSize&) = default;
};

struct PlayedPicture {
  std::vector<PictureItem> items;
  PictureSize size;  // a component that is not finite is stored as 0
};

}  // namespace quiltavel::metafile
