#pragma once

// The outline that tight and through wrapping follow: from an object's own
// wrap polygon, the outline of a preset shape, or the opaque pixels of a
// picture. Picture outlines are costly (the picture is decoded), so they are
// kept in the layout state from run to run.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "doc/connectors.hpp"  // ShapeKind
#include "doc/document.hpp"
#include "doc/float.hpp"
#include "doc/inline_object.hpp"
#include "layout/float_lines.hpp"  // Contour
#include "layout/image/raster_decode.hpp"  // RgbaPixels
#include "layout/page/float_placement.hpp"
#include "layout/page/layout_state.hpp"  // PictureContourKey

namespace quiltavel::layout {

// The picture outlines kept in the layout state (LayoutState::picture_contours).
using PictureContourCache =
    std::unordered_map<PictureContourKey, std::optional<SharedContourPoints>, PictureContourKeyHasher>;

// The cache is emptied on a miss once it holds more than this many entries.
inline constexpr std::size_t kMaxPictureContours = 255;

// The outline of a tight or through wrapped object, in fractions of its
// size; null when it wraps by its rectangle.
SharedContourPoints object_contour(const doc::InlineObject& object, const doc::Document& document,
                                   PictureContourCache& cache);

// The first 1,024 points of a wrap polygon, each coordinate divided by 21600.
ContourPoints wrap_polygon_points(const doc::WrapPolygon& polygon);

// The outline along which text wraps a preset shape, in fractions of its
// size; none for kinds without one. `adjust` is the shape's corner value
// (1/100000 of the shorter side).
std::optional<ContourPoints> shape_wrap_outline(doc::ShapeKind kind, float width, float height,
                                                std::optional<std::uint32_t> adjust);

// The sampling grid over a cropped picture area.
struct OpaqueGrid {
    std::uint32_t columns = 1;
    std::uint32_t rows = 1;
    std::uint32_t cell = 1;  // pixels per cell side
    std::uint32_t step = 1;  // sampling step inside a cell
    std::uint32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // the cropped area, pixels
};

// The convex outline of the grid cells holding an opaque pixel (alpha of 128
// or more), at most 64 points in fractions of the grid; none when nothing
// is opaque, when every row is opaque from end to end, or fewer than three
// points remain.
std::optional<ContourPoints> trace_opaque_rows(const OpaqueGrid& grid, const RgbaPixels& pixels);

// The outline of a decoded picture with the given crop (left, top, right,
// bottom fractions cut away), in fractions of the cropped picture.
std::optional<ContourPoints> picture_outline(const RgbaPixels& pixels, const std::array<float, 4>& crop);

// Decodes PNG or WebP bytes to RGBA when the picture has an alpha channel;
// none for other formats, pictures without alpha and undecodable bytes.
std::optional<RgbaPixels> decode_alpha_picture(const std::vector<std::uint8_t>& bytes);

// Whether this build links the picture decoders.
bool picture_decoding_available();

// The exclusion contour of a wrap polygon placed on the page (page points):
// the points relative to the top-left of their bounding box widened by
// `dist` left and right and `dist_top` above; the distances widen every band
// of the outline. None for two points or fewer, or a non-finite point.
std::optional<Contour> wrap_contour_from_points(const std::vector<std::pair<float, float>>& points, float dist,
                                                float dist_top, float dist_bottom, bool through);

// The box of `wrap_contour_from_points`: the placed points' bounding box
// widened by the distances.
std::optional<Rect> contour_bounds(const std::vector<std::pair<float, float>>& points, float dist, float dist_top,
                                   float dist_bottom);

// The wrap box of a tight or through object that has an outline: the outline
// mapped into the object's turned and mirrored rectangle, widened by its
// distances. None when no outline results.
std::optional<PageObstacle> contour_wrap_box(const Rect& rect, const doc::Float& placement,
                                             const ContourPoints& contour);

}  // namespace quiltavel::layout
