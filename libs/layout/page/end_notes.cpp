#include "layout/page/end_notes.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "layout/page/float_placement.hpp"
#include "layout/page/item_geometry.hpp"
#include "layout/page/note_separators.hpp"
#include "layout/page/page_advance.hpp"
#include "layout/page/story_blocks.hpp"

namespace quiltavel::layout {

namespace {

constexpr float kSpaceAboveRule = 12.0f;
constexpr float kSpaceBelowRule = 8.0f;
constexpr float kRuleLength = 144.0f;

float current_column_width(const FlowCursor& cursor) {
    if (cursor.column < cursor.columns.size()) return cursor.columns[cursor.column].second;
    const doc::SectionProps& s = cursor.section;
    return std::max(kMinBodyWidth, s.page_w - s.margin_left - s.margin_right - s.gutter);
}

float current_left_edge(const FlowCursor& cursor) {
    const float offset = cursor.column < cursor.columns.size() ? cursor.columns[cursor.column].first : 0.0f;
    return cursor.section.margin_left + cursor.section.gutter + offset;
}

void append_moved(FlowCursor& cursor, PageItems items, float dx, float dy) {
    if (!cursor.has_page()) return;
    PageItems& page = cursor.page().items;
    for (PageItem& item : items) {
        item.translate(dx, dy);
        page.push_back(std::move(item));
    }
}

void place_piece(FlowCursor& cursor, PlacedNote piece) {
    const float height = piece.height;
    append_moved(cursor, std::move(piece.items), current_left_edge(cursor), cursor.y);
    cursor.y += height;
}

void advance(LayoutContext& ctx, FlowCursor& cursor, std::size_t block_index) {
    if (cursor.column + 1 < cursor.columns.size()) {
        const float depth = cursor.earlier_columns_depth;
        cursor.earlier_columns_depth = std::isnan(depth) ? cursor.y : std::max(depth, cursor.y);
        ++cursor.column;
        cursor.y = cursor.col_top;
    } else {
        new_page(ctx, cursor, block_index, cursor.col_top);
    }
}

void place_separator(LayoutContext& ctx, FlowCursor& cursor) {
    const doc::Document& document = *ctx.doc;
    const float left = current_left_edge(cursor);
    if (!document.endnote_separators.separator) {
        cursor.y += kSpaceAboveRule;
        if (cursor.has_page()) {
            cursor.page().items.emplace_back(
                PageItem::Rule{left, cursor.y, left + kRuleLength, cursor.y, separator_border()});
        }
        cursor.y += kSpaceBelowRule;
        return;
    }
    SeparatorRecord record =
        layout_note_separator(ctx, *document.endnote_separators.separator, current_column_width(cursor));
    append_moved(cursor, std::move(record.items), left, cursor.y);
    cursor.y += record.height;
}

}  // namespace

void place_end_notes(LayoutContext& ctx, FlowCursor& cursor, std::vector<std::uint32_t> notes,
                     std::size_t block_index) {
    if (notes.empty() || cursor.unpaginated || !ctx.doc) return;
    const doc::Document& document = *ctx.doc;
    place_separator(ctx, cursor);

    std::size_t steps = 0;  // shared by all the notes of the call
    for (std::uint32_t id : notes) {
        auto part = document.parts.find(id);
        if (part == document.parts.end()) continue;
        const doc::BlockList blocks = part->second.blocks;
        StoryLayout story = layout_story_blocks(ctx, doc::StoryRef::part(id), blocks, {},
                                                current_column_width(cursor), false, nullptr, 0,
                                                AnchorArea::no_page());
        PlacedNote piece{std::move(story.items), id, story.height, 0};

        while (true) {
            ++steps;
            const float room = cursor.col_bottom - cursor.y + kFitTolerance;
            if (piece.height <= room || steps >= kMaxEndNoteSteps) {
                place_piece(cursor, std::move(piece));
                break;
            }
            const std::vector<float> cuts = note_cut_positions(piece);
            std::optional<float> cut;
            for (float c : cuts) {
                if (c <= room) cut = c;  // ascending: the last that fits is the largest
            }
            if (!cut) {
                const bool at_top = cursor.y <= cursor.col_top + kFitTolerance;
                if (!at_top) {
                    advance(ctx, cursor, block_index);
                    continue;
                }
                if (cuts.empty()) {
                    // Cannot be cut and does not fit even at the top: placed whole.
                    place_piece(cursor, std::move(piece));
                    break;
                }
                cut = cuts.front();
            }
            auto [head, tail] = split_placed_note(std::move(piece), *cut);
            place_piece(cursor, std::move(head));
            piece = std::move(tail);
            advance(ctx, cursor, block_index);
        }
    }
}

}  // namespace quiltavel::layout
