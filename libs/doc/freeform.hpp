#pragma once

// Freeform drawings and ink strokes: the paths of a freeform shape in its own
// coordinate space, their clean-up and the queries of the drawing commands.

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace quiltavel::doc {

enum class PenKind : std::uint8_t {
    Pen,
    Pencil,
    Highlighter,
};

// "pen", "pencil", "highlighter", compared ASCII case-insensitively; otherwise absent.
std::optional<PenKind> parse_pen_kind(std::string_view name);

struct FreePath {
    std::vector<std::pair<float, float>> pts;  // (x, y)
    bool closed = false;

    bool operator==(const FreePath&) const = default;
};

struct Freeform {
    static constexpr std::size_t kMaxPaths = 256;
    static constexpr std::size_t kMaxPoints = 5000;
    static constexpr float kCoordinateLimit = 1'000'000.0f;

    float w = 0.0f;  // coordinate space, points
    float h = 0.0f;
    std::vector<FreePath> paths;
    float alpha = 1.0f;  // opacity 0..1
    std::optional<PenKind> ink;
    std::uint32_t order = 0;  // sequence number among ink strokes; 0 = none

    // The drawing within its limits: sizes, opacity and coordinates clamped,
    // non-finite points and empty paths removed, path and point counts capped.
    static Freeform sanitize(Freeform freeform);

    // The paths mapped into a box of the given position and size.
    std::vector<FreePath> placed_paths(float x, float y, float width, float height) const;

    // Smallest distance from (px, py) to the drawing placed in the box; absent when
    // nothing gives a finite distance.
    std::optional<float> distance_to(float x, float y, float width, float height, float px,
                                     float py) const;

    bool operator==(const Freeform&) const = default;
};

}  // namespace quiltavel::doc
