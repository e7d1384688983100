#include "layout/table/row_footnotes.hpp"

#include <algorithm>

#include "doc/part.hpp"
#include "layout/page/story_blocks.hpp"

namespace quiltavel::layout {

std::vector<std::uint32_t> placed_row_note_ids(const FlowCursor& cursor, const PageItems& items) {
    std::vector<std::uint32_t> ids;
    const auto known = [&](std::uint32_t id) {
        return std::find(ids.begin(), ids.end(), id) != ids.end() ||
               std::any_of(cursor.notes.begin(), cursor.notes.end(),
                           [&](const PlacedNote& note) { return note.part == id; });
    };
    for (const PageItem& item : items) {
        const auto* lines = item.get_if<PageItem::Lines>();
        if (lines == nullptr || !lines->story.is_body() || !lines->para) continue;
        const ParaLayout& para = *lines->para;
        const std::size_t last = lines->l1 == 0 ? 0 : lines->l1 - 1;
        if (lines->l0 >= para.lines.size() || last >= para.lines.size()) continue;
        const std::uint64_t from = para.lines[lines->l0].c0;
        const std::uint64_t to = para.lines[last].c1;
        for (const auto& [cluster, id] : para.notes) {
            if (cluster >= from && cluster < to && !known(id)) ids.push_back(id);
        }
    }
    return ids;
}

std::pair<float, float> collect_page_footnotes(LayoutContext& ctx, FlowCursor& cursor, const PageItems& items) {
    if (cursor.unpaginated) return {0.0f, cursor.col_bottom};
    const std::vector<std::uint32_t> ids = placed_row_note_ids(cursor, items);
    const float before = cursor.note_area_height();
    const doc::SectionProps& s = cursor.section;
    const float width = std::max(kMinBodyWidth, s.page_w - s.margin_left - s.margin_right - s.gutter);
    for (std::uint32_t id : ids) {
        const auto part = ctx.doc->parts.find(id);
        if (part == ctx.doc->parts.end() || part->second.kind != doc::PartKind::Footnote) continue;
        const doc::BlockList blocks = part->second.blocks;
        StoryLayout laid = layout_story_blocks(ctx, doc::StoryRef::part(id), blocks, {}, width, false, nullptr, 0,
                                               AnchorArea::no_page());
        PlacedNote note;
        note.items = std::move(laid.items);
        note.part = id;
        note.height = laid.height;
        note.kind = 0;
        cursor.notes.push_back(std::move(note));
    }
    const float growth = cursor.note_area_height() - before;
    cursor.col_bottom -= growth;
    return {growth, cursor.col_bottom};
}

}  // namespace quiltavel::layout
