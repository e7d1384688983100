#include "layout/page/page_advance.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "layout/page/collectors.hpp"
#include "layout/page/item_geometry.hpp"
#include "layout/page/item_helpers.hpp"
#include "layout/page/page_borders.hpp"

namespace quiltavel::layout {

namespace {

constexpr std::uint32_t kMaxPageNumber = std::numeric_limits<std::uint32_t>::max();
constexpr float kDefaultSeparatorLine = 144.0f;
constexpr float kSeparatorRuleDrop = 6.0f;
constexpr float kRuleWidth = 0.5f;

doc::Border thin_rule() {
    doc::Border b;
    b.style = doc::BorderStyle::Single;
    b.width = kRuleWidth;
    b.space = 0.0f;
    return b;
}

float finite_or(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

std::size_t separator_slot(std::uint8_t kind) { return kind < 3 ? kind : 0; }

float separator_height(const FlowCursor& cursor) {
    if (cursor.notes.empty()) return 0.0f;
    const auto& rec = cursor.separators[separator_slot(cursor.notes.front().kind)];
    return rec ? rec->height : kAbsentSeparatorHeight;
}

void move_items_down(PageItems& items, std::size_t from, float dy) {
    for (std::size_t i = from; i < items.size(); ++i) items[i].translate(0.0f, dy);
}

}  // namespace

void align_page_body(FlowCursor& cursor) {
    if (cursor.valign == 0 || !cursor.has_page()) return;
    Page& page = cursor.page();
    const float free = std::max(0.0f, cursor.page_bottom - cursor.note_area_height() - cursor.content_depth);
    if (cursor.valign == 2) {
        if (cursor.unpaginated || cursor.columns.size() >= 2) return;
        const std::size_t behind = cursor.behind_counts.empty() ? 0 : cursor.behind_counts.back();
        const std::size_t limit = page.items.size() >= behind ? page.items.size() - behind : 0;
        std::vector<std::uint64_t> starts(cursor.para_starts.begin(), cursor.para_starts.end());
        std::sort(starts.begin(), starts.end());
        starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
        std::vector<std::uint64_t> gaps = values_between(starts, cursor.first_content, limit);
        if (!(free > 0.0f) || gaps.empty()) return;
        const float n = static_cast<float>(gaps.size());
        for (std::size_t i = behind + cursor.first_content; i < page.items.size(); ++i) {
            const std::uint64_t pos = i - behind;
            const auto k = static_cast<float>(std::upper_bound(gaps.begin(), gaps.end(), pos) - gaps.begin());
            if (k > 0.0f) page.items[i].translate(0.0f, free * k / n);
        }
        return;
    }
    if (cursor.unpaginated) return;
    const float share = cursor.valign == 3 ? 1.0f : 0.5f;
    move_items_down(page.items, cursor.first_content, free * share);
}

void place_page_notes(FlowCursor& cursor) {
    if (cursor.notes.empty()) return;
    const float sep_h = separator_height(cursor);
    float notes_h = 0.0f;
    for (const PlacedNote& note : cursor.notes) notes_h += note.height;
    const doc::SectionProps& sec = cursor.section;
    const float x0 = sec.margin_left + sec.gutter;

    float content_bottom = cursor.y;
    if (cursor.has_page()) {
        const PageItems& items = cursor.page().items;
        for (std::size_t i = cursor.first_content; i < items.size(); ++i) {
            const PageItem& item = items[i];
            bool counts = false;
            if (const auto* lines = item.get_if<PageItem::Lines>()) counts = lines->turn == Turn::Horizontal;
            if (const auto* cell = item.get_if<PageItem::Cell>()) counts = !cell->covered;
            if (counts) content_bottom = std::max(content_bottom, item_vertical_extent(item).second);
        }
    }
    float w = std::max(content_bottom, cursor.col_bottom);
    const bool all_fit = cursor.page_bottom - w + kFitTolerance >= sep_h + notes_h;
    if (all_fit) {
        w = cursor.page_bottom - sep_h - notes_h;
        if (cursor.page_notes_beneath) w = std::min(w, content_bottom);
    }

    const std::uint8_t first_kind = cursor.notes.front().kind;
    std::vector<PlacedNote> notes = std::move(cursor.notes);
    cursor.notes.clear();
    float line = w + sep_h;
    std::vector<std::pair<PlacedNote, float>> set;  // note and its y
    bool split = false;
    const auto& notice = cursor.separators[2];
    const float notice_h = notice ? notice->height : 0.0f;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        PlacedNote& note = notes[i];
        if (note.items.empty()) continue;
        if (!all_fit && note.height > cursor.page_bottom - line + kFitTolerance) {
            const std::vector<float> cuts = note_cut_positions(note);
            std::optional<float> cut;
            for (auto it = cuts.rbegin(); it != cuts.rend(); ++it) {
                if (*it <= cursor.page_bottom - line - notice_h + kFitTolerance) {
                    cut = *it;
                    break;
                }
            }
            if (!cut && set.empty() && !cuts.empty()) cut = cuts.front();
            if (cut) {
                auto [head, tail] = split_placed_note(std::move(note), *cut);
                const float head_h = head.height;
                set.emplace_back(std::move(head), line);
                line += head_h;
                cursor.carried.push_back(std::move(tail));
                split = true;
            } else if (!set.empty()) {
                cursor.carried.push_back(std::move(note));
            } else {
                const float h = note.height;
                set.emplace_back(std::move(note), line);
                line += h;
            }
            for (std::size_t j = i + 1; j < notes.size(); ++j) cursor.carried.push_back(std::move(notes[j]));
            break;
        }
        const float h = note.height;
        set.emplace_back(std::move(note), line);
        line += h;
    }

    if (!cursor.has_page()) return;
    PageItems& out = cursor.page().items;
    if (const auto& rec = cursor.separators[separator_slot(first_kind)]) {
        moved_item_copies(rec->items, x0, w, out);
    } else {
        const float len = first_kind == 0 ? kDefaultSeparatorLine
                                          : std::max(kMinBodyWidth, sec.page_w - sec.margin_left -
                                                                        sec.margin_right - sec.gutter);
        out.push_back(PageItem::Rule{x0, w + kSeparatorRuleDrop, x0 + len, w + kSeparatorRuleDrop, thin_rule()});
    }
    for (auto& [note, y] : set) moved_item_copies(note.items, x0, y, out);
    if (split && notice) moved_item_copies(notice->items, x0, line, out);
}

void new_page(LayoutContext& ctx, FlowCursor& cursor, std::size_t first_block, float body_top) {
    (void)ctx;
    align_page_body(cursor);
    place_page_notes(cursor);
    cursor.page_notes_beneath = cursor.notes_beneath;
    cursor.obstacles.clear();
    cursor.float_rects.clear();
    const doc::SectionProps& sec = cursor.section;
    if (sec.line_numbers && sec.line_numbers->restart == doc::LineNumberRestart::Page) cursor.line_number = 0;

    if (cursor.preset) {
        cursor.page_number = cursor.preset_number;
        cursor.preset = false;
    } else if (cursor.page_number != kMaxPageNumber) {
        ++cursor.page_number;
    }

    float v = std::max(body_top + kMinBodyHeight, finite_or(cursor.footer_limit, body_top + kMinBodyHeight));
    const float bottom_margin = sec.page_h - sec.margin_bottom;
    if (!std::isnan(bottom_margin)) v = std::min(v, bottom_margin);

    // Pages of one flow hold about as many items as the ones before, so the new
    // list starts with room for the most a page has held so far (items are
    // large, and growing the list step by step moves them again and again).
    if (!cursor.pages.empty()) {
        cursor.most_page_items = std::max(cursor.most_page_items, cursor.pages.back().items.size());
    }
    const std::size_t expected_items = cursor.most_page_items;
    Page page;
    if (!cursor.unpaginated) {
        page.items = page_border_items(sec);
        const std::vector<ColumnSpan> cols =
            sec.columns.separator ? doc::section_columns(sec) : std::vector<ColumnSpan>{};
        if (cols.size() > 1) {
            for (std::size_t i = 0; i + 1 < cols.size(); ++i) {
                const ColumnSpan& a = cols[i];
                const ColumnSpan& b = cols[i + 1];
                const ColumnSpan& left = a.first <= b.first ? a : b;
                const ColumnSpan& right = a.first <= b.first ? b : a;
                const float x = (left.first + left.second + right.first) * 0.5f + sec.margin_left + sec.gutter;
                page.items.push_back(PageItem::Rule{x, body_top, x, v, thin_rule()});
            }
        }
    }
    page.items.reserve(std::max(expected_items, page.items.size()));
    cursor.first_content = page.items.size();
    cursor.para_starts.clear();
    cursor.valign = static_cast<std::uint8_t>(sec.valign);

    page.section = cursor.section_index;
    page.number = cursor.page_number;
    page.first_block = first_block;
    page.width = sec.page_w;
    page.height = cursor.unpaginated ? kUnboundedPageHeight : sec.page_h;
    const float bx = sec.margin_left + sec.gutter;
    const float bw = sec.page_w - sec.margin_left - sec.margin_right - sec.gutter;
    const float bh = v - body_top;
    page.body = Rect{std::isfinite(bx) ? bx : 0.0f, std::isfinite(body_top) ? body_top : 0.0f,
                     std::isnan(bw) ? kMinBodyWidth : (std::isfinite(bw) ? std::max(kMinBodyWidth, bw) : 0.0f),
                     std::isnan(bh) ? kMinBodyHeight : (std::isfinite(bh) ? std::max(kMinBodyHeight, bh) : 0.0f)};
    cursor.pages.push_back(std::move(page));
    cursor.behind_counts.push_back(0);

    cursor.columns = doc::section_columns(sec);
    cursor.column = 0;
    cursor.earlier_columns_depth = body_top;
    cursor.y = body_top;
    cursor.content_depth = body_top;
    cursor.col_bottom = cursor.unpaginated ? kUnboundedBottom : v;
    cursor.page_bottom = cursor.col_bottom;
    if (!cursor.unpaginated && !cursor.carried.empty()) {
        cursor.notes = std::move(cursor.carried);
        cursor.carried.clear();
    }
    cursor.col_top = body_top;
    if (!cursor.notes.empty()) cursor.col_bottom = cursor.page_bottom - cursor.note_area_height();
    if (cursor.balance.active && cursor.balance.page == cursor.pages.size() - 1) {
        cursor.col_bottom = std::min(cursor.col_bottom, body_top + cursor.balance.height);
    }
}

void next_column_or_page(LayoutContext& ctx, FlowCursor& cursor, std::size_t first_block, float body_top) {
    if (cursor.column + 1 < cursor.columns.size()) {
        cursor.earlier_columns_depth = std::max(cursor.earlier_columns_depth, cursor.y);
        ++cursor.column;
        cursor.y = cursor.col_top;
        return;
    }
    new_page(ctx, cursor, first_block, body_top);
}

}  // namespace quiltavel::layout
