#include "layout/page/header_footer_extents.hpp"

#include <algorithm>
#include <cmath>

#include "layout/page/story_blocks.hpp"

namespace quiltavel::layout {

namespace {


// Lays the part out once to measure it; the page-count watch is off so that
// a page-count field in a header never asks for another run.
std::optional<StoryLayout> measure_part(LayoutContext& ctx, const doc::SectionProps& section,
                                        std::optional<std::uint32_t> part_id, const AnchorArea& area) {
    if (!part_id) return std::nullopt;
    const auto it = ctx.doc->parts.find(*part_id);
    if (it == ctx.doc->parts.end()) return std::nullopt;
    const doc::BlockList blocks = it->second.blocks;

    const bool watch = ctx.counts_pages;
    ctx.counts_pages = false;
    const bool has_table = std::any_of(blocks.begin(), blocks.end(), [](const doc::BlockPtr& b) { return b->is_table(); });
    std::optional<CurrentPage> saved_page;
    if (has_table) {
        saved_page = std::move(ctx.page);
        CurrentPage temp;
        temp.section = &section;
        temp.number = 1;
        temp.mirror = ctx.mirrored ? 1 : 0;
        ctx.page = std::move(temp);
    }
    StoryLayout laid = layout_story_blocks(ctx, doc::StoryRef::part(*part_id), blocks, doc::BlockPath{},
                                           section_text_width(section), false, nullptr, 0, area);
    if (has_table) ctx.page = std::move(saved_page);
    ctx.counts_pages = watch;
    return laid;
}

}  // namespace

float section_text_width(const doc::SectionProps& section) {
    const float w = section.page_w - section.margin_left - section.margin_right - section.gutter;
    return std::isnan(w) ? kMinBodyWidth : std::max(kMinBodyWidth, w);
}

float header_body_top(LayoutContext& ctx, const doc::SectionProps& section, std::optional<std::uint32_t> header) {
    AnchorArea area;
    area.section = &section;
    area.area_x = section.margin_left + section.gutter;
    area.area_y = section.header;
    area.page_number = 1;
    area.mirror = ctx.mirrored ? AnchorArea::kMirrored : AnchorArea::kNotMirrored;
    const std::optional<StoryLayout> laid = measure_part(ctx, section, header, area);
    if (!laid) return section.margin_top;
    const float below_header = section.header + laid->height;
    if (std::isnan(section.margin_top)) return below_header;
    return std::max(section.margin_top, below_header);
}

float footer_body_bottom(LayoutContext& ctx, const doc::SectionProps& section, std::optional<std::uint32_t> footer) {
    const std::optional<StoryLayout> laid = measure_part(ctx, section, footer, AnchorArea::no_page());
    if (!laid) return kNoFooterLimit;
    const float top = section.page_h - section.footer - laid->height;

    // A table at the very top of the footer whose top border is drawn on the
    // footer's top edge ends the body at the border's upper edge.
    const doc::BlockList& blocks = ctx.doc->parts.at(*footer).blocks;
    std::vector<Rect> cells;
    for (const PageItem& item : laid->items) {
        const auto* cell = item.get_if<PageItem::Cell>();
        if (cell == nullptr || cell->story != doc::StoryRef::part(*footer) || cell->table.size() != 1) continue;
        const std::size_t index = cell->table[0];
        if (index >= blocks.size()) continue;
        const doc::Table* table = blocks[index]->table();
        if (table == nullptr || table->props.float_) continue;
        cells.push_back(cell->rect);
    }
    float result = top;
    for (const PageItem& item : laid->items) {
        const auto* rule = item.get_if<PageItem::Rule>();
        if (rule == nullptr || rule->border.style == doc::BorderStyle::None || !(rule->border.width > 0.0f)) continue;
        if (!(std::fabs(rule->y0 - rule->y1) < 0.01f)) continue;
        const auto hit = std::find_if(cells.begin(), cells.end(), [&](const Rect& c) {
            return std::fabs(c.y - rule->y0) < 0.01f && rule->x0 <= c.x + 0.01f && rule->x1 >= c.x + c.w - 0.01f;
        });
        if (hit != cells.end()) result = std::min(result, top + rule->y0 - rule->border.width / 2.0f);
    }
    return result;
}

}  // namespace quiltavel::layout
