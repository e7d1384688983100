#include "layout/page/anchored_floats.hpp"

#include <algorithm>

#include "layout/page/hidden_mask.hpp"
#include "layout/page/page_obstacles.hpp"
#include "layout/page/para_cache.hpp"
#include "layout/page/wrap_contour.hpp"
#include "layout/page/wrap_exclusions.hpp"

namespace quiltavel::layout {

FloatPlacement place_anchored_floats(LayoutContext& ctx, FlowCursor& cursor, const doc::Paragraph& para, float top,
                                     float space, std::size_t keep, const std::optional<ParaLabel>& label) {
    // A paragraph laid out again drops the obstacles its earlier layout added.
    if (cursor.obstacles.size() > keep) cursor.obstacles.resize(keep);
    ctx.page_fields.page = cursor.page_number;

    const doc::SectionProps& section = cursor.section;
    float region_x = section.margin_left + section.gutter;
    float region_w = std::max(kMinBodyWidth, section.page_w - section.margin_left - section.margin_right - section.gutter);
    if (cursor.column < cursor.columns.size()) {
        region_x += cursor.columns[cursor.column].first;
        region_w = cursor.columns[cursor.column].second;
    }

    FloatPlacement out;
    if (!cursor.unpaginated && !para.objects.empty()) {
        const doc::Document& document = ctx.document();
        const ObjectMask mask =
            object_hidden_mask(document, para, nullptr, MaskView{ctx.opts().show_hidden, ctx.display_a, ctx.display_b});
        AnchorArea area;
        area.section = &section;
        area.page_number = cursor.page_number;
        area.mirror = ctx.mirrored ? AnchorArea::kMirrored : AnchorArea::kNotMirrored;
        for (std::size_t i = 0; i < para.objects.size(); ++i) {
            const doc::InlineObject& object = para.objects[i];
            const doc::Float* placement = drawing_float(object);
            if (!placement || placement->wrap == doc::Wrap::Inline || placement->hidden || mask.hidden(i)) continue;
            const auto [w, h] = *drawing_size(object);
            const Rect rect = position_float(area, region_x, region_w, top - space, w, h, *placement);
            out.placed.emplace(i, rect);
            PictureContourCache empty_cache;
            PictureContourCache& cache = ctx.state ? ctx.state->picture_contours : empty_cache;
            const SharedContourPoints contour = object_contour(object, document, cache);
            if (auto box = float_wrap_box(rect, *placement, contour)) cursor.obstacles.push_back(std::move(*box));
        }
    }

    const std::vector<PageObstacle> obstacles = page_obstacles(ctx, cursor);
    out.exclusions = paragraph_exclusions(obstacles, region_x, top);
    out.layout = cached_paragraph_layout(ctx, para, region_w, nullptr, out.exclusions, label);
    return out;
}

}  // namespace quiltavel::layout
