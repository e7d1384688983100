#pragma once

// Colours, points and path elements shared by the metafile players, the
// played picture and its placement.

#include <cstdint>
#include <variant>
#include <vector>

namespace quiltavel::metafile {

// A colour as four bytes red, green, blue, alpha (straight alpha).
struct Rgba {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 255;

  friend bool operator==(const Rgba&, const Rgba&) = default;
};

// The colour of a metafile colour reference 0x00BBGGRR; the top byte (palette
// and flag bits) is ignored and the colour is opaque.
constexpr Rgba colour_from_colorref(std::uint32_t ref) {
  return Rgba{static_cast<std::uint8_t>(ref & 0xFF), static_cast<std::uint8_t>((ref >> 8) & 0xFF),
              static_cast<std::uint8_t>((ref >> 16) & 0xFF), 255};
}

struct Point {
  double x = 0;
  double y = 0;

  friend bool operator==(const Point&, const Point&) = default;
};

// Path elements, templated on the coordinate type: 64-bit in device and page
// units, 32-bit in the played picture.
template <typename T>
struct MoveTo {
  T x{}, y{};
  friend bool operator==(const MoveTo&, const MoveTo&) = default;
};
template <typename T>
struct LineTo {
  T x{}, y{};
  friend bool operator==(const LineTo&, const LineTo&) = default;
};
template <typename T>
struct CubicTo {
  T x1{}, y1{}, x2{}, y2{}, x{}, y{};
  friend bool operator==(const CubicTo&, const CubicTo&) = default;
};
struct Close {
  friend bool operator==(const Close&, const Close&) = default;
};

// A path element with 64-bit coordinates (device or page units).
using PathElement = std::variant<MoveTo<double>, LineTo<double>, CubicTo<double>, Close>;
// A path command of a played picture: 32-bit coordinates in points.
using PathCommand = std::variant<MoveTo<float>, LineTo<float>, CubicTo<float>, Close>;

using Path64 = std::vector<PathElement>;

}  // namespace quiltavel::metafile
