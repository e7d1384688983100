#pragma once

// Wrap obstacles of floating objects as one paragraph sees them, and the free
// horizontal spans they leave for a line. Coordinates are points in the
// paragraph's frame: x from its left edge, y from the top of its first line.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace quiltavel::layout {

// The outline of an obstacle: a closed polygon, x relative to the
// exclusion's `left`, y relative to its `top`.
struct Contour {
    std::vector<std::pair<float, float>> points;
    float distance = 0.0f;  // added left and right of every interval
    float below = 0.0f;     // widen the band downwards
    float above = 0.0f;     // widen the band upwards
    bool keep_gaps = false; // keep the gaps between separate pieces of the outline
    std::uint64_t hash = 0; // identifies the contour; covers all the fields above

    // A contour with its hash computed from the other fields.
    static Contour create(std::vector<std::pair<float, float>> points, float distance,
                          float below, float above, bool keep_gaps);
};

// The hash that Contour::create stores.
std::uint64_t contour_hash(const Contour& contour);

// Which side of an obstacle text may use.
enum class WrapSide : std::uint8_t {
    BothSides,
    Left,
    Right,
    Largest,
};

// One wrap obstacle.
struct Exclusion {
    float top = 0.0f;
    float bottom = 0.0f;
    float left = 0.0f;
    float right = 0.0f;
    bool top_bottom = false;  // no text beside the obstacle at all
    std::shared_ptr<const Contour> contour;  // replaces the rectangle's horizontal extent
    WrapSide side = WrapSide::BothSides;
};

// A horizontal range blocked in a band, with the bottom of its obstacle.
struct BlockedInterval {
    float x0 = 0.0f;
    float x1 = 0.0f;
    float bottom = 0.0f;
};

// A horizontal range.
struct Span {
    float x0 = 0.0f;
    float x1 = 0.0f;

    bool operator==(const Span&) const = default;
};

struct LineBand {
    float y = 0.0f;           // possibly lowered below floats
    std::vector<Span> spans;  // free spans, left to right
    bool narrowed = false;
};

// Moves of a band below floats, and retries of one line, are capped at this.
inline constexpr int kMaxFloatMoves = 50;
// Free spans narrower than this are not used.
inline constexpr float kMinSpanWidth = 20.0f;

// The band of a line whose top is at `y`, with the estimated line height `h`,
// its normal left x and its right limit.
LineBand line_band(const std::vector<Exclusion>& exclusions, float y, float h, float left,
                   float right);

// The x intervals, relative to the exclusion's left, that the contour occupies
// between y0 and y1 (relative to its top).
std::vector<Span> contour_band_intervals(const Contour& contour, float y0, float y1);

// The exclusions as a right-to-left paragraph of width `width` sees them.
std::vector<Exclusion> mirror_exclusions(const std::vector<Exclusion>& exclusions, float width);

// The smallest bottom among the exclusions overlapping the band, or y + h.
float lowest_free_y(const std::vector<Exclusion>& exclusions, float y, float h, float left,
                    float right);

}  // namespace quiltavel::layout
