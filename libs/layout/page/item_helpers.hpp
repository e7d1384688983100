#pragma once

// Small geometric services over page items: moved copies of a list, the
// mapping of wrap-contour points onto the page, and the text item of a
// story near a point.

#include <cstddef>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "doc/position.hpp"
#include "layout/page/page_items.hpp"

namespace quiltavel::layout {

// Appends a copy of every item moved by (dx, dy) to `out`; shared payloads
// stay shared.
void moved_item_copies(std::span<const PageItem> items, float dx, float dy, std::vector<PageItem>& out);

// How contour points in an object's own coordinates reach the page: scaled,
// offset, mirrored about `centre` and turned about it by `spin.deg`.
struct ContourPlacement {
    float sx = 1.0f;
    float sy = 1.0f;
    float ox = 0.0f;
    float oy = 0.0f;
    float cx = 0.0f;
    float cy = 0.0f;
    Spin spin;
};

// Appends the mapped point of every input point to `out`.
void transform_contour_points(std::span<const std::pair<float, float>> points, const ContourPlacement& placement,
                              std::vector<std::pair<float, float>>& out);

// A text item found near a point, and where the search may continue.
struct StoryLinesHit {
    const PageItem::Lines* lines = nullptr;
    std::size_t next = 0;  // position after the match, counting `first` then `second`
};

// Scans `first` then `second` from position `start` for the first `Lines`
// item of `story` whose lines reach the point: within 2 pt above or below
// its lines and 40 pt left or right of its last line.
std::optional<StoryLinesHit> find_story_lines_near(std::span<const PageItem> first, std::span<const PageItem> second,
                                                   const doc::StoryRef& story, float px, float py,
                                                   std::size_t start = 0);

}  // namespace quiltavel::layout
