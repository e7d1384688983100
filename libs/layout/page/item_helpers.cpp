#include "layout/page/item_helpers.hpp"

#include <cmath>

#include "layout/page/float_placement.hpp"

namespace quiltavel::layout {

void moved_item_copies(std::span<const PageItem> items, float dx, float dy, std::vector<PageItem>& out) {
    out.reserve(out.size() + items.size());
    for (const PageItem& item : items) {
        PageItem copy = item;
        copy.translate(dx, dy);
        out.push_back(std::move(copy));
    }
}

void transform_contour_points(std::span<const std::pair<float, float>> points, const ContourPlacement& placement,
                              std::vector<std::pair<float, float>>& out) {
    const float a = reduced_degrees(placement.spin.deg) * kRadiansPerDegree;
    const float c = std::cos(a);
    const float s = std::sin(a);
    out.reserve(out.size() + points.size());
    for (const auto& [x, y] : points) {
        float dx = x * placement.sx + placement.ox - placement.cx;
        float dy = y * placement.sy + placement.oy - placement.cy;
        if (placement.spin.flip_h) dx = -dx;
        if (placement.spin.flip_v) dy = -dy;
        out.emplace_back(placement.cx + dx * c - dy * s, placement.cy + dx * s + dy * c);
    }
}

namespace {

bool lines_near(const PageItem::Lines& item, const doc::StoryRef& story, float px, float py) {
    if (!(item.story == story) || !item.para) return false;
    const auto& lines = item.para->lines;
    const std::size_t last = item.l1 == 0 ? 0 : item.l1 - 1;
    if (item.l0 >= lines.size() || last >= lines.size()) return false;
    const float height = lines[last].top + lines[last].height - lines[item.l0].top;
    if (!(py >= item.y - 2.0f && py <= item.y + height + 2.0f)) return false;
    const float width = lines[last].right;
    return px >= item.x - 40.0f && px <= item.x + width + 40.0f;
}

}  // namespace

std::optional<StoryLinesHit> find_story_lines_near(std::span<const PageItem> first, std::span<const PageItem> second,
                                                   const doc::StoryRef& story, float px, float py, std::size_t start) {
    const std::size_t total = first.size() + second.size();
    for (std::size_t i = start; i < total; ++i) {
        const PageItem& item = i < first.size() ? first[i] : second[i - first.size()];
        const auto* lines = item.get_if<PageItem::Lines>();
        if (lines && lines_near(*lines, story, px, py)) return StoryLinesHit{lines, i + 1};
    }
    return std::nullopt;
}

}  // namespace quiltavel::layout
