#include "layout/table/table_flow.hpp"
#include "layout/fit_tolerance.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "layout/page/page_advance.hpp"
#include "layout/page/page_obstacles.hpp"
#include "layout/page/table_obstacles.hpp"
#include "layout/table/cell_content.hpp"
#include "layout/table/cell_splits.hpp"
#include "layout/table/column_widths.hpp"
#include "layout/table/row_footnotes.hpp"
#include "layout/table/table_layout.hpp"

namespace quiltavel::layout {
namespace {

constexpr int kPushDownPasses = 64;
constexpr int kPlacementAttempts = 1000;
constexpr std::size_t kHeaderRepetitions = 200000;
constexpr float kMaxDistance = 1584.0f;
constexpr float kMaxFloatOffset = 31680.0f;
constexpr float kMaxBox = 100000.0f;

float clamp_or_zero(float v, float lo, float hi) { return std::isfinite(v) ? std::clamp(v, lo, hi) : 0.0f; }

float column_offset(const FlowCursor& cursor) {
    return cursor.column < cursor.columns.size() ? cursor.columns[cursor.column].first : 0.0f;
}

float available_width(const FlowCursor& cursor) {
    if (cursor.column < cursor.columns.size()) return cursor.columns[cursor.column].second;
    return body_text_width(cursor.section);
}

bool at_column_top(const FlowCursor& cursor) { return cursor.y <= cursor.col_top + kFitTolerance; }

// Mirror shift of an even page of a mirrored layout, applied later by the
// page finishing pass; positions anchored to the page subtract it in advance.
float mirror_shift(const FlowCursor& cursor, bool mirror) {
    const doc::SectionProps& s = cursor.section;
    const float diff = s.margin_right - (s.margin_left + s.gutter);
    const bool even = (cursor.page_number & 1u) == 0;
    return (mirror && even && std::isfinite(diff)) ? diff : 0.0f;
}

bool box_overlaps(const Rect& box, float left, float top, float right, float bottom) {
    return box.x < right && box.x + box.w > left && box.y < bottom && box.y + box.h > top;
}

bool box_overlaps(const Rect& box, const Rect& r) { return box_overlaps(box, r.x, r.y, r.x + r.w, r.y + r.h); }

bool cluster_blocks(ClusterKind kind) {
    return kind == ClusterKind::Text || kind == ClusterKind::Space || kind == ClusterKind::Tab ||
           kind == ClusterKind::Object;
}

bool lines_collide(const Rect& box, const PageItem::Lines& lines) {
    if (!lines.para) return false;
    const ParaLayout& para = *lines.para;
    const std::size_t end = std::min(lines.l1, para.lines.size());
    if (lines.l0 >= end) return false;
    const float first_top = para.lines[lines.l0].top;
    for (std::size_t l = lines.l0; l < end; ++l) {
        const Line& line = para.lines[l];
        const float top = lines.y + (line.top - first_top);
        const float height = (std::isfinite(line.height) && line.height > 0.0f) ? line.height : 0.0f;
        if (l == 0 && para.label) {
            if (box_overlaps(box, lines.x + line.left, top, lines.x + line.right, top + height)) return true;
            continue;
        }
        for (std::uint64_t c = line.c0; c < line.c1 && c < para.clusters.size(); ++c) {
            if (!cluster_blocks(para.clusters[c].kind)) continue;
            const std::size_t k = c - line.c0;
            float x0 = 0.0f;
            float x1 = 0.0f;
            if (!line.vis.empty()) {
                if (k >= line.vis.size()) continue;
                x0 = line.vis[k].x;
                x1 = line.vis[k].x + line.vis[k].w;
            } else {
                if (k + 1 >= line.xs.size()) continue;
                x0 = std::min(line.xs[k], line.xs[k + 1]);
                x1 = std::max(line.xs[k], line.xs[k + 1]);
            }
            if (box_overlaps(box, lines.x + x0, top, lines.x + x1, top + height)) return true;
        }
    }
    return false;
}

// Whether a floating table's box meets content already on the page.
bool collides_with_page(const Rect& box, const PageItems& items) {
    for (const PageItem& item : items) {
        if (const auto* lines = item.get_if<PageItem::Lines>()) {
            if (lines_collide(box, *lines)) return true;
        } else if (const auto* rule = item.get_if<PageItem::Rule>()) {
            const float left = std::min(rule->x0, rule->x1);
            const float top = std::min(rule->y0, rule->y1);
            if (box_overlaps(box, left, top, std::max(rule->x0, rule->x1), std::max(rule->y0, rule->y1))) return true;
        } else {
            std::optional<Rect> rect;
            if (const auto* p = item.get_if<PageItem::Fill>()) rect = p->rect;
            if (const auto* p = item.get_if<PageItem::Image>()) rect = p->rect;
            if (const auto* p = item.get_if<PageItem::Shape>()) rect = p->rect;
            if (const auto* p = item.get_if<PageItem::Graphic>()) rect = p->rect;
            if (const auto* p = item.get_if<PageItem::Clip>()) rect = p->rect;
            if (const auto* p = item.get_if<PageItem::Cell>()) rect = p->rect;
            if (const auto* p = item.get_if<PageItem::Object>()) rect = p->rect;
            if (rect && box_overlaps(box, *rect)) return true;
        }
    }
    return false;
}

bool is_exact(const doc::RowProps& props) {
    return props.height_rule == doc::HeightRule::Exact && props.height && *props.height > 0.0f;
}

// The state of one flow_table call.
class TableFlow {
public:
    TableFlow(LayoutContext& ctx, FlowCursor& cursor, const doc::Table& table, std::size_t block_index,
              float body_top)
        : ctx_(ctx), cursor_(cursor), table_(table), block_index_(block_index), body_top_(body_top) {}

    void run();

private:
    const doc::RowProps* row_props(std::size_t row) const {
        return row < table_.rows.size() ? &table_.rows[row].props : nullptr;
    }
    bool is_header(std::size_t row) const { return row < header_count_; }

    void advance();
    float table_left() const;
    void place_piece(const RowLayout& piece, bool collect_notes);
    void repeat_headers();
    void push_down();
    void compute_row_groups();
    bool start_must_move();
    void place_row(std::size_t row, bool first_at_top);
    bool group_must_move(std::size_t row);
    bool place_floating();
    void sort_page_level_items(PageItems behind, PageItems front, std::size_t table_depth);
    void put_page_level_items(std::size_t row);

    LayoutContext& ctx_;
    FlowCursor& cursor_;
    const doc::Table& table_;
    std::size_t block_index_;
    float body_top_;

    TableLayout laid_;
    std::size_t header_count_ = 0;
    float header_height_ = 0.0f;
    std::vector<std::pair<std::size_t, float>> groups_;  // (end row, height before it)
    std::size_t repeated_ = 0;
    // Per row, the items of objects its cells place against the page (page
    // coordinates): those behind the text, then the others.
    std::vector<std::pair<PageItems, PageItems>> page_level_;
};

void TableFlow::advance() {
    if (cursor_.column + 1 < cursor_.columns.size()) {
        cursor_.earlier_columns_depth = nan_max(cursor_.earlier_columns_depth, cursor_.y);
        cursor_.column += 1;
        cursor_.y = cursor_.col_top;
    } else {
        new_page(ctx_, cursor_, block_index_, body_top_);
    }
}

float TableFlow::table_left() const {
    const doc::SectionProps& s = cursor_.section;
    return s.margin_left + s.gutter + column_offset(cursor_) + laid_.x;
}

void TableFlow::place_piece(const RowLayout& piece, bool collect_notes) {
    const float dx = table_left();
    const float dy = cursor_.y;
    PageItems& page = cursor_.page().items;
    for (const PageItem& item : piece.items) {
        PageItem copy = item;
        copy.translate(dx, dy);
        page.push_back(std::move(copy));
    }
    cursor_.y += piece.height;
    cursor_.content_depth = nan_max(cursor_.content_depth, cursor_.y);
    if (collect_notes) collect_page_footnotes(ctx_, cursor_, piece.items);
}

void TableFlow::repeat_headers() {
    for (std::size_t h = 0; h < header_count_ && h < laid_.rows.size(); ++h) {
        if (repeated_ >= kHeaderRepetitions) return;
        place_piece(laid_.rows[h], false);
        ++repeated_;
    }
}

void TableFlow::push_down() {
    const std::vector<PageObstacle> obstacles = page_obstacles(ctx_, cursor_);
    const float left = table_left();
    const float right = left + laid_.width;
    for (int pass = 0; pass < kPushDownPasses; ++pass) {
        std::optional<float> lowest;
        for (const PageObstacle& obstacle : obstacles) {
            const Rect& r = obstacle.rect;
            const float bottom = r.y + r.h;
            if (r.y <= cursor_.y + kFitTolerance && bottom > cursor_.y && r.x < right && r.x + r.w > left) {
                lowest = lowest ? std::max(*lowest, bottom) : bottom;
            }
        }
        if (!lowest) break;
        cursor_.y = *lowest;
    }
}

void TableFlow::compute_row_groups() {
    const std::size_t n = laid_.rows.size();
    groups_.resize(n);
    for (std::size_t i = 0; i < n; ++i) groups_[i] = {i, 0.0f};
    if (n < 2) return;
    for (std::size_t p = n - 1; p-- > 0;) {
        if (is_header(p)) continue;
        const RowLayout& row = laid_.rows[p];
        if (row.cells.empty()) continue;
        const CellItems& first = row.cells.front();
        if (first.start >= first.end || first.end > row.items.size()) continue;
        const PageItem::Cell* outer = nullptr;
        for (std::uint64_t k = first.start; k < first.end; ++k) {
            const auto* box = row.items[k].get_if<PageItem::Cell>();
            if (box != nullptr && (outer == nullptr || box->table.size() < outer->table.size())) outer = box;
        }
        if (outer == nullptr) continue;
        bool keep = false;
        for (std::uint64_t k = first.start; k < first.end && !keep; ++k) {
            const auto* lines = row.items[k].get_if<PageItem::Lines>();
            if (lines == nullptr || !(lines->story == outer->story) || !lines->para) continue;
            if (lines->path.size() != outer->table.size() + 3 || lines->path.back() != 0) continue;
            keep = lines->para->rp.keep_next;
            if (!keep) break;
        }
        if (!keep) continue;
        groups_[p] = {groups_[p + 1].first, groups_[p + 1].second + row.height};
    }
}

bool TableFlow::start_must_move() {
    const std::size_t first = header_count_;
    if (first >= laid_.rows.size()) return false;
    const RowLayout& row = laid_.rows[first];
    const float room = cursor_.col_bottom - cursor_.y - header_height_;
    if (row.height <= room + kFitTolerance) return false;
    if (const doc::RowProps* props = row_props(first)) {
        // A row that place_row never splits moves whole: the header rows must go with it.
        if (props->cant_split || is_exact(*props)) return true;
        if (props->height_rule == doc::HeightRule::AtLeast && props->height && *props->height > room + kFitTolerance) {
            return true;
        }
    }
    return !split_table_row(row, room).has_value();
}

bool TableFlow::group_must_move(std::size_t row) {
    const bool starts_group = row == 0 || groups_[row - 1].first < row;
    const std::size_t e = groups_[row].first;
    if (!starts_group || e == row || e >= laid_.rows.size()) return false;
    const doc::RowProps* props = row_props(e);
    if (props == nullptr) return false;
    const float group = groups_[row].second;
    const float fresh = cursor_.col_bottom - body_top_ - header_height_;
    const float left = cursor_.col_bottom - cursor_.y - group;
    if (!(group <= fresh + kFitTolerance && left + kFitTolerance < laid_.rows[e].height)) return false;
    if (is_header(e) || props->cant_split || is_exact(*props)) return true;
    if (props->height_rule == doc::HeightRule::AtLeast && props->height && *props->height > left + kFitTolerance &&
        *props->height <= fresh + kFitTolerance) {
        return true;
    }
    return !split_table_row(laid_.rows[e], left).has_value();
}

void TableFlow::place_row(std::size_t row, bool first_at_top) {
    const doc::RowProps* props = row_props(row);
    const bool header = is_header(row);
    const bool no_split = header || (props != nullptr && (props->cant_split || is_exact(*props)));
    const bool at_top_first = first_at_top && row == header_count_;
    std::optional<RowLayout> remainder;
    bool moved = false;
    for (int attempt = 0; attempt < kPlacementAttempts;) {
        const RowLayout& piece = remainder ? *remainder : laid_.rows[row];
        const bool whole = !remainder.has_value();
        const float bottom = cursor_.y + piece.height;
        const float limit = cursor_.col_bottom;
        bool must_move = false;
        if (bottom <= limit + kFitTolerance && !cursor_.unpaginated && whole && !at_column_top(cursor_) && !moved) {
            must_move = group_must_move(row);
        }
        if (bottom <= limit + kFitTolerance && !must_move) {
            place_piece(piece, true);
            return;
        }
        const float room = cursor_.col_bottom - cursor_.y;
        bool split = false;
        if (!whole) {
            split = true;
        } else if (moved || at_column_top(cursor_) || at_top_first) {
            split = !(must_move || no_split);
        } else if (props != nullptr && props->height_rule == doc::HeightRule::AtLeast && props->height) {
            split = !(must_move || no_split || *props->height > room + kFitTolerance);
        } else {
            split = !(must_move || no_split);
        }
        bool advance_now = false;
        if (split) {
            if (std::optional<TableRowSplit> parts = split_table_row(piece, room)) {
                place_piece(parts->first, true);
                remainder = std::move(parts->rest);
                advance_now = true;
            }
        }
        if (!advance_now) {
            if (at_column_top(cursor_) || moved) {
                place_piece(piece, true);
                return;
            }
        }
        advance();
        ++attempt;
        if (!header) repeat_headers();
        moved = true;
    }
    place_piece(remainder ? *remainder : laid_.rows[row], true);
}

bool TableFlow::place_floating() {
    const doc::TableFloat& placement = *table_.props.float_;
    const doc::SectionProps& s = cursor_.section;
    const float shift = ctx_.doc->settings.compat_mode < 15 ? table_first_cell_margin(ctx_.doc->styles, table_) : 0.0f;
    float total = 0.0f;
    for (const RowLayout& row : laid_.rows) total += row.height;
    const float notes = cursor_.note_area_height();
    if (total > cursor_.page_bottom - notes - cursor_.col_top + kFitTolerance) {
        const float left = floating_table_x(cursor_, laid_.width, placement, shift, ctx_.mirrored);
        laid_.x = left - (s.margin_left + s.gutter + column_offset(cursor_));
        return false;
    }
    const float dl = clamp_or_zero(placement.dist[0], 0.0f, kMaxDistance);
    const float dt = clamp_or_zero(placement.dist[1], 0.0f, kMaxDistance);
    const float dr = clamp_or_zero(placement.dist[2], 0.0f, kMaxDistance);
    const float db = clamp_or_zero(placement.dist[3], 0.0f, kMaxDistance);
    const float oy = clamp_or_zero(placement.y, -kMaxFloatOffset, kMaxFloatOffset);
    const float w = std::isfinite(laid_.width) ? std::clamp(laid_.width, 1.0f, kMaxBox) : 1.0f;
    const float h = clamp_or_zero(total, 0.0f, kMaxBox);

    bool first_attempt = true;
    Rect box;
    for (;;) {
        const float m = mirror_shift(cursor_, ctx_.mirrored);
        float origin = 0.0f;
        switch (placement.h_rel) {
            case doc::FloatRel::Margin: origin = s.margin_left + s.gutter; break;
            case doc::FloatRel::Page: origin = -m; break;
            default: origin = s.margin_left + s.gutter + column_offset(cursor_); break;
        }
        float area_top = cursor_.y;
        float area_h = 0.0f;
        switch (placement.v_rel) {
            case doc::FloatRel::Margin:
                area_top = s.margin_top;
                area_h = std::max(kMinBodyWidth, s.page_h - s.margin_top - s.margin_bottom);
                break;
            case doc::FloatRel::Page:
                area_top = 0.0f;
                area_h = s.page_h;
                break;
            default: break;
        }
        const float x = floating_table_x(cursor_, w, placement, shift, ctx_.mirrored);
        float y = area_top + oy;
        if (placement.v_align) {
            switch (*placement.v_align) {
                case doc::FloatAlign::Start:
                case doc::FloatAlign::Inside: y = area_top; break;
                case doc::FloatAlign::Center: y = area_top + (area_h - h) / 2.0f; break;
                case doc::FloatAlign::End:
                case doc::FloatAlign::Outside: y = area_top + area_h - h; break;
            }
        }
        std::vector<Rect> obstacles;
        if (!placement.overlap) {
            for (const PageObstacle& obstacle : footer_obstacles(ctx_, cursor_)) obstacles.push_back(obstacle.rect);
            obstacles.insert(obstacles.end(), cursor_.float_rects.begin(), cursor_.float_rects.end());
        }
        box = float_clear_of_obstacles(Rect{x, y, w, h}, placement, shift, origin, obstacles).box;
        const bool beyond = cursor_.y + h > cursor_.col_bottom + kFitTolerance;
        bool retry = false;
        if (placement.v_rel != doc::FloatRel::Paragraph) {
            retry = first_attempt && collides_with_page(box, cursor_.page().items) && beyond &&
                    !at_column_top(cursor_);
        } else {
            retry = first_attempt && box.y + h > cursor_.col_bottom + kFitTolerance && !at_column_top(cursor_);
        }
        if (!retry) break;
        advance();
        first_attempt = false;
    }

    float above = 0.0f;
    PageItems& page = cursor_.page().items;
    for (const RowLayout& row : laid_.rows) {
        for (const PageItem& item : row.items) {
            PageItem copy = item;
            copy.translate(box.x, box.y + above);
            page.push_back(std::move(copy));
        }
        above += row.height;
    }
    const auto finite = [](float v) { return std::isfinite(v) ? v : 0.0f; };
    Rect wrap{finite(box.x - dl), finite(box.y - dt), finite(w + dl + dr), finite(h + dt + db)};
    wrap.w = std::max(wrap.w, 0.0f);
    wrap.h = std::max(wrap.h, 0.0f);
    PageObstacle obstacle;
    obstacle.rect = wrap;
    obstacle.top_bottom = false;
    obstacle.side = doc::WrapSide::BothSides;
    cursor_.obstacles.push_back(obstacle);
    cursor_.float_rects.push_back(wrap);
    return true;
}

// The row an item of a cell belongs to: the path element after the table's own.
std::optional<std::size_t> cell_item_row(const PageItem& item, std::size_t table_depth) {
    const doc::BlockPath* path = nullptr;
    if (const auto* image = item.get_if<PageItem::Image>()) path = &image->path;
    else if (const auto* graphic = item.get_if<PageItem::Graphic>()) path = &graphic->path;
    else if (const auto* object = item.get_if<PageItem::Object>()) path = &object->path;
    else if (const auto* shape = item.get_if<PageItem::Shape>(); shape != nullptr && shape->anchor) path = &shape->anchor->path;
    if (path == nullptr || path->size() <= table_depth) return std::nullopt;
    return (*path)[table_depth];
}

void TableFlow::sort_page_level_items(PageItems behind, PageItems front, std::size_t table_depth) {
    page_level_.assign(laid_.rows.size(), {});
    if (page_level_.empty()) return;
    auto sort = [&](PageItems& items, bool behind_text) {
        std::size_t row = 0;  // text box content follows its object's items
        for (PageItem& item : items) {
            if (const auto found = cell_item_row(item, table_depth)) row = std::min(*found, page_level_.size() - 1);
            PageItems& target = behind_text ? page_level_[row].first : page_level_[row].second;
            target.push_back(std::move(item));
        }
    };
    sort(behind, true);
    sort(front, false);
}

void TableFlow::put_page_level_items(std::size_t row) {
    if (row >= page_level_.size()) return;
    auto& [behind, front] = page_level_[row];
    PageItems& page = cursor_.page().items;
    // Behind-text objects go after those already behind the text, as a body paragraph's do.
    std::size_t behind_before = 0;
    if (!cursor_.behind_counts.empty()) {
        behind_before = std::min(cursor_.behind_counts.back(), page.size());
        cursor_.behind_counts.back() += behind.size();
    }
    page.insert(page.begin() + static_cast<std::ptrdiff_t>(behind_before), std::make_move_iterator(behind.begin()),
                std::make_move_iterator(behind.end()));
    std::move(front.begin(), front.end(), std::back_inserter(page));
    behind.clear();
    front.clear();
}

void TableFlow::run() {
    cursor_.memo.style.reset();
    doc::BlockPath path{static_cast<std::uint32_t>(std::min<std::size_t>(block_index_, 0xFFFFFFFFu))};
    // Objects of the cells that are placed against the page need the page
    // the table starts on; they come back in page coordinates.
    std::optional<CurrentPage> saved_page = std::move(ctx_.page);
    CurrentPage record;
    record.section = &cursor_.section;
    record.number = cursor_.page_number;
    record.mirror = ctx_.mirrored ? 1 : 0;
    record.keep_story_placed = true;
    ctx_.page = std::move(record);
    laid_ = layout_table(ctx_, doc::StoryRef::body(), table_, path, available_width(cursor_), 1);
    sort_page_level_items(std::move(ctx_.page->behind), std::move(ctx_.page->front), path.size());
    ctx_.page = std::move(saved_page);

    if (table_.props.float_ && !cursor_.unpaginated) {
        if (place_floating()) {
            for (std::size_t row = 0; row < laid_.rows.size(); ++row) put_page_level_items(row);
            return;
        }
    }

    push_down();
    while (header_count_ < laid_.rows.size() && header_count_ < table_.rows.size() &&
           table_.rows[header_count_].props.header) {
        header_height_ += laid_.rows[header_count_].height;
        ++header_count_;
    }
    compute_row_groups();
    if (header_count_ > 0 && !at_column_top(cursor_)) {
        bool move = start_must_move();
        if (!move && header_count_ < laid_.rows.size()) {
            // The first body row's group is judged as it will stand: below the header rows.
            const float y = cursor_.y;
            cursor_.y += header_height_;
            move = group_must_move(header_count_);
            cursor_.y = y;
        }
        if (move) advance();
    }
    const bool first_at_top = at_column_top(cursor_);
    for (std::size_t row = 0; row < laid_.rows.size(); ++row) {
        place_row(row, first_at_top);
        put_page_level_items(row);
    }
}

}  // namespace

void flow_table(LayoutContext& ctx, FlowCursor& cursor, const doc::Table& table, std::size_t block_index,
                float body_top) {
    TableFlow(ctx, cursor, table, block_index, body_top).run();
}

float floating_table_x(const FlowCursor& cursor, float width, const doc::TableFloat& placement, float shift,
                       bool mirror) {
    const doc::SectionProps& s = cursor.section;
    const bool odd = (cursor.page_number & 1u) != 0;
    const float lead = s.margin_left + s.gutter;
    const float m = mirror_shift(cursor, mirror);
    std::optional<doc::FloatAlign> align = placement.h_align;
    if (align == doc::FloatAlign::Inside) align = odd ? doc::FloatAlign::Start : doc::FloatAlign::End;
    if (align == doc::FloatAlign::Outside) align = odd ? doc::FloatAlign::End : doc::FloatAlign::Start;
    float a = lead;
    float area = body_text_width(s);
    switch (placement.h_rel) {
        case doc::FloatRel::Margin: break;
        case doc::FloatRel::Page:
            a = -m;
            area = s.page_w;
            break;
        default:
            if (cursor.column < cursor.columns.size()) {
                a = lead + cursor.columns[cursor.column].first;
                area = cursor.columns[cursor.column].second;
            }
            break;
    }
    if (!align) return a + clamp_or_zero(placement.x, -kMaxFloatOffset, kMaxFloatOffset) - shift;
    switch (*align) {
        case doc::FloatAlign::Center: return a + (area - width) / 2.0f;
        case doc::FloatAlign::End: return a + area - width;
        default: return a;
    }
}

}  // namespace quiltavel::layout
