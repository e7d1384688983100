#include "layout/page/table_obstacles.hpp"

#include <algorithm>
#include <cmath>

#include "layout/page/story_blocks.hpp"
#include "base/numeric.hpp"

namespace quiltavel::layout {

namespace {

constexpr int kMaxClearMoves = 64;


bool overlaps(const Rect& o, float l, float t, float r, float b) {
    return o.x < r && l < o.x + o.w && o.y < b && t < o.y + o.h;
}

}  // namespace

ClearedBox float_clear_of_obstacles(const Rect& box, const doc::TableFloat& placement, float shift, float origin_x,
                                    const std::vector<Rect>& obstacles) {
    const float dl = clamp_finite_or(placement.dist[0], 0.0f, kMaxWrapDistance, 0.0f);
    const float dt = clamp_finite_or(placement.dist[1], 0.0f, kMaxWrapDistance, 0.0f);
    const float dr = clamp_finite_or(placement.dist[2], 0.0f, kMaxWrapDistance, 0.0f);
    const float db = clamp_finite_or(placement.dist[3], 0.0f, kMaxWrapDistance, 0.0f);
    ClearedBox out{box, shift == 0.0f && !placement.h_align && placement.x >= 0.0f &&
                            placement.h_rel != doc::FloatRel::Page};
    if (obstacles.empty() || placement.overlap) return out;
    const float outer_w = std::max(0.0f, base::finite_or_zero(box.w + dl + dr));
    const float outer_h = std::max(0.0f, base::finite_or_zero(box.h + dt + db));
    for (int move = 0; move < kMaxClearMoves; ++move) {
        const float l = base::finite_or_zero(out.box.x - dl);
        const float t = base::finite_or_zero(out.box.y - dt);
        const float r = l + outer_w;
        const float b = t + outer_h;
        auto first = std::find_if(obstacles.begin(), obstacles.end(),
                                  [&](const Rect& o) { return overlaps(o, l, t, r, b); });
        if (first == obstacles.end()) break;
        float bottom = first->y + first->h;
        for (auto it = std::next(first); it != obstacles.end(); ++it) {
            if (!overlaps(*it, l, t, r, b)) continue;
            const float other = it->y + it->h;
            bottom = std::isnan(bottom) ? other : std::max(bottom, other);
        }
        out.box.y = bottom + dt;
        if (out.pinned) {
            out.box.x = std::isnan(out.box.x) ? origin_x + dl : std::max(out.box.x, origin_x + dl);
        }
    }
    return out;
}

std::vector<PageObstacle> footer_page_boxes(LayoutContext& ctx, const InheritedWidth& inherited, std::uint32_t part_id,
                                            const doc::BlockList& blocks, const doc::SectionProps& section,
                                            float area_x, std::uint32_t page_number) {
    // The footer's equations are numbered from 0 and do not advance the body's count.
    const std::int32_t saved_equations = ctx.equation_counter;
    const InheritedWidth saved_inherited = ctx.inherited_part;
    ctx.equation_counter = 0;
    ctx.inherited_part = inherited;

    const float width =
        std::max(section.page_w - section.margin_left - section.margin_right - section.gutter, kMinBodyWidth);
    const doc::StoryRef story = doc::StoryRef::part(part_id);
    const float measured =
        layout_story_blocks(ctx, story, blocks, {}, width, false, nullptr, 0, AnchorArea::no_page()).height;
    const float top = section.page_h - section.footer - measured;
    AnchorArea area;
    area.section = &section;
    area.area_x = area_x;
    area.area_y = top;
    area.page_number = page_number;
    area.mirror = ctx.mirrored ? AnchorArea::kMirrored : AnchorArea::kNotMirrored;
    StoryLayout placed = layout_story_blocks(ctx, story, blocks, {}, width, false, nullptr, 0, area);

    std::vector<PageObstacle> out = std::move(placed.page_boxes);
    for (PageObstacle& box : out) {
        box.rect.x += area_x;
        box.rect.y += top;
    }
    ctx.inherited_part = saved_inherited;
    ctx.equation_counter = saved_equations;
    return out;
}

}  // namespace quiltavel::layout
