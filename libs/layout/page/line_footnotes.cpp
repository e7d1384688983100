#include "layout/page/line_footnotes.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "doc/block.hpp"
#include "doc/part.hpp"
#include "layout/page/float_placement.hpp"
#include "layout/page/item_geometry.hpp"
#include "layout/page/story_blocks.hpp"

namespace quiltavel::layout {

namespace {

// Text-box stories hosted by an object: a shape's story, or those of a group's members.
void hosted_stories(const doc::InlineObject& obj, std::vector<std::uint32_t>& out, int depth) {
    if (const auto* shape = obj.get_if<doc::InlineObject::Shape>()) {
        if (shape->story) out.push_back(*shape->story);
    } else if (const auto* group = obj.get_if<doc::InlineObject::Group>()) {
        if (depth >= 8) return;
        for (const doc::GroupChild& child : group->children) hosted_stories(child.obj, out, depth + 1);
    }
}

const doc::Float* note_float_placement(const doc::InlineObject& obj) {
    if (const auto* shape = obj.get_if<doc::InlineObject::Shape>()) return &shape->float_;
    if (const auto* group = obj.get_if<doc::InlineObject::Group>()) return &group->float_;
    return nullptr;
}

bool has_note(const std::vector<PlacedNote>& notes, std::uint32_t part) {
    return std::any_of(notes.begin(), notes.end(), [part](const PlacedNote& n) { return n.part == part; });
}

float heights(const std::vector<PlacedNote>& notes) {
    float sum = 0.0f;
    for (const PlacedNote& n : notes) sum += n.height;
    return sum;
}

float separator_height_of_kind(const FlowCursor& cursor, std::uint8_t kind) {
    const std::size_t slot = kind == 0 ? 0 : 1;
    const std::optional<SeparatorRecord>& rec = cursor.separators[slot];
    return rec ? rec->height : kAbsentSeparatorHeight;
}

// The piece of a note that must fit when the note is split: its first cut, or
// the whole note when it has no cut or is smaller.
float first_piece(const PlacedNote& note) {
    const std::vector<float> cuts = note_cut_positions(note);
    if (cuts.empty() || note.height < cuts.front()) return note.height;
    return cuts.front();
}

}  // namespace

NoteRefs paragraph_note_refs(LayoutContext& ctx, const doc::Paragraph& para, const ParaLayout& layout) {
    NoteRefs refs(layout.notes.begin(), layout.notes.end());
    if (!ctx.doc || para.objects.empty()) return refs;
    const doc::Document& document = *ctx.doc;

    for (std::uint64_t c = 0; c < layout.clusters.size(); ++c) {
        const Cluster& cluster = layout.clusters[c];
        if (cluster.kind != ClusterKind::Object || cluster.object >= para.objects.size()) continue;
        const doc::InlineObject& obj = para.objects[cluster.object];
        const doc::Float* placement = note_float_placement(obj);
        if (!placement || placement->hidden) continue;

        std::vector<std::uint32_t> stories;
        hosted_stories(obj, stories, 0);
        // A guard per object: an id already visited is refused, at most four are taken.
        StoryVisitGuard guard;
        for (std::uint32_t id : stories) {
            if (!guard.enter(id)) continue;
            auto part = document.parts.find(id);
            if (part == document.parts.end() || part->second.kind != doc::PartKind::TextBox) continue;
            for (const doc::BlockPtr& block : part->second.blocks) {
                block->for_each_paragraph([&](const doc::Paragraph& inner) {
                    for (const doc::InlineObject& o : inner.objects) {
                        if (const auto* ref = o.get_if<doc::InlineObject::NoteRef>()) refs.emplace_back(c, ref->id);
                    }
                });
            }
        }
    }
    return refs;
}

std::vector<PlacedNote> line_new_notes(LayoutContext& ctx, const FlowCursor& cursor, const NoteRefs& refs,
                                       const ParaLayout& layout, std::size_t line,
                                       const std::vector<PlacedNote>& chunk_notes) {
    std::vector<PlacedNote> out;
    if (!ctx.doc || line >= layout.lines.size()) return out;
    const Line& l = layout.lines[line];
    for (const auto& [cluster, id] : refs) {
        if (cluster < l.c0 || cluster >= l.c1) continue;
        if (has_note(cursor.notes, id) || has_note(chunk_notes, id) || has_note(out, id)) continue;
        auto part = ctx.doc->parts.find(id);
        if (part == ctx.doc->parts.end() || part->second.kind != doc::PartKind::Footnote) continue;

        const doc::BlockList blocks = part->second.blocks;
        StoryLayout story = layout_story_blocks(ctx, doc::StoryRef::part(id), blocks, {}, body_text_width(cursor.section),
                                                false, nullptr, 0, AnchorArea::no_page());
        out.push_back(PlacedNote{std::move(story.items), id, story.height, 0});
    }
    return out;
}

float note_separator_height(const FlowCursor& cursor) {
    return separator_height_of_kind(cursor, cursor.notes.empty() ? 0 : cursor.notes.front().kind);
}

bool line_fits_with_notes(const FlowCursor& cursor, float line_bottom, const std::vector<PlacedNote>& chunk_notes,
                          const std::vector<PlacedNote>& line_notes) {
    float room = cursor.col_bottom;
    if (cursor.notes.empty() && (!chunk_notes.empty() || !line_notes.empty())) room -= note_separator_height(cursor);
    room -= heights(chunk_notes) + heights(line_notes);
    return line_bottom <= room + kFitTolerance;
}

bool line_fits_with_split_note(const FlowCursor& cursor, float line_bottom,
                               const std::vector<PlacedNote>& chunk_notes,
                               const std::vector<PlacedNote>& line_notes) {
    if (line_notes.empty()) return false;
    const float above = heights(cursor.notes) + heights(chunk_notes) + heights(line_notes) - line_notes.back().height;
    const float notice = cursor.separators[2] ? cursor.separators[2]->height : 0.0f;
    const float text_bottom = std::max(line_bottom, column_content_bottom(cursor));
    return cursor.page_bottom + kFitTolerance >=
           above + note_separator_height(cursor) + text_bottom + first_piece(line_notes.back()) + notice;
}

void commit_chunk_notes(FlowCursor& cursor, std::vector<PlacedNote> chunk_notes, float last_line_bottom) {
    if (chunk_notes.empty()) return;
    const float area_before = cursor.note_area_height();
    for (PlacedNote& note : chunk_notes) cursor.notes.push_back(std::move(note));
    const float area_after = cursor.note_area_height();

    if (cursor.balance.active) {
        cursor.col_bottom = cursor.page_bottom - area_after;
        if (!cursor.pages.empty() && cursor.pages.size() - 1 == cursor.balance.page) {
            cursor.col_bottom = std::min(cursor.col_bottom, cursor.col_top + cursor.balance.height);
        }
    } else {
        cursor.col_bottom -= area_after - area_before;
    }

    // The text already placed is never covered; notes that no longer fit are
    // left to the page finishing.
    if (!cursor.notes.empty() && !cursor.unpaginated && last_line_bottom > cursor.col_bottom + kFitTolerance) {
        cursor.col_bottom =
            std::min(cursor.page_bottom, std::max(last_line_bottom, column_content_bottom(cursor)));
    }
}

float column_content_bottom(const FlowCursor& cursor) {
    float deepest = cursor.col_top;
    if (cursor.pages.empty()) return deepest;
    // The column's share of the text area reaches half way into the gaps
    // beside it, so that a mirror shift or an indent never moves a line out.
    const float origin = cursor.section.margin_left + cursor.section.gutter;
    float left = -std::numeric_limits<float>::infinity();
    float right = std::numeric_limits<float>::infinity();
    const std::size_t col = cursor.column;
    if (col < cursor.columns.size()) {
        const ColumnSpan& here = cursor.columns[col];
        for (std::size_t k = 0; k < cursor.columns.size(); ++k) {
            const ColumnSpan& other = cursor.columns[k];
            if (other.first < here.first) {
                left = std::max(left, origin + (other.first + other.second + here.first) * 0.5f);
            } else if (other.first > here.first) {
                right = std::min(right, origin + (here.first + here.second + other.first) * 0.5f);
            }
        }
    }
    const PageItems& items = cursor.pages.back().items;
    for (std::size_t i = std::min(cursor.first_content, items.size()); i < items.size(); ++i) {
        const PageItem& item = items[i];
        float x = 0.0f;
        if (const auto* lines = item.get_if<PageItem::Lines>()) {
            if (lines->turn != Turn::Horizontal) continue;
            x = lines->x;
        } else if (const auto* cell = item.get_if<PageItem::Cell>()) {
            if (cell->covered) continue;
            x = cell->rect.x;
        } else {
            continue;
        }
        if (x < left || x >= right) continue;
        const auto [top, bottom] = item_vertical_extent(item);
        if (top < cursor.col_top - kFitTolerance) continue;
        if (std::isfinite(bottom)) deepest = std::max(deepest, bottom);
    }
    return deepest;
}

}  // namespace quiltavel::layout
