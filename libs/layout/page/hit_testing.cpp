#include "layout/page/hit_testing.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "layout/math/math_layout.hpp"
#include "layout/page/caret_geometry.hpp"
#include "layout/page/item_geometry.hpp"
#include "base/numeric.hpp"

namespace quiltavel::layout {

namespace {


bool valid_range(const PageItem::Lines& lines) {
    return lines.para && lines.l0 < lines.para->lines.size() && lines.l0 < lines.l1;
}

// Converts a page point to (along, across) of a Lines item.
std::pair<float, float> to_line_coords(const PageItem::Lines& item, float px, float py) {
    switch (item.turn) {
        case Turn::Down:
            return {py - item.y, item.x - px};
        case Turn::Up:
            return {item.y - py, px - item.x};
        case Turn::Horizontal:
            break;
    }
    return {px - item.x, py - item.y};
}

// The offset under the point in a turned item: the line nearest in the cross
// direction, then the caret stop nearest along it.
std::optional<doc::Pos> hit_turned(const PageItem::Lines& item, float px, float py) {
    if (!valid_range(item)) {
        return std::nullopt;
    }
    const ParaLayout& para = *item.para;
    const auto [along, across] = to_line_coords(item, px, py);
    const float top0 = para.lines[item.l0].top;
    std::size_t best = item.l0;
    float best_d = std::numeric_limits<float>::infinity();
    for (std::size_t k = item.l0; k < item.l1 && k < para.lines.size(); ++k) {
        const float a = para.lines[k].top - top0;
        const float b = a + para.lines[k].height;
        const float d = across < a ? a - across : (across > b ? across - b : 0.0f);
        if (d < best_d) {
            best_d = d;
            best = k;
        }
    }
    return doc::Pos{item.story, item.path, para.offset_at_x(best, along)};
}

bool contains(const Rect& r, float x, float y) { return r.x <= x && x <= r.x + r.w && r.y <= y && y <= r.y + r.h; }

Rect grown(const Rect& r, float by) {
    return Rect{base::finite_or_zero(r.x - by), base::finite_or_zero(r.y - by), base::size_or_zero(r.w + 2 * by),
                base::size_or_zero(r.h + 2 * by)};
}

float distance_to(const Rect& r, float x, float y) {
    const float dx = x < r.x ? r.x - x : (x > r.x + r.w ? x - (r.x + r.w) : 0.0f);
    const float dy = y < r.y ? r.y - y : (y > r.y + r.h ? y - (r.y + r.h) : 0.0f);
    return std::sqrt(dx * dx + dy * dy);
}

float vertical_gap(const LineBox& box, float y) {
    return y < box.top ? box.top - y : (y > box.bottom ? y - box.bottom : 0.0f);
}

float horizontal_gap(const LineBox& box, float x) {
    return x < box.left ? box.left - x : (x > box.right ? x - box.right : 0.0f);
}

doc::Pos box_pos(const LineBox& box, float px) {
    return doc::Pos{box.story, *box.path, box.para->offset_at_x(box.line, px - box.x)};
}

float centre(const LineBox& box) { return (box.top + box.bottom) * 0.5f; }

// Two paths are in sibling cells of one table row when they first differ at a
// cell index (element 2, 5, 8 ...).
bool sibling_cells(const doc::BlockPath& a, const doc::BlockPath& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (a[i] != b[i]) {
            return i % 3 == 2;
        }
    }
    return false;
}

bool nearer_row(const LineBox& a, const LineBox& b, bool up) { return up ? a.top > b.top : a.top < b.top; }

// The row of the box nearest in the direction of movement, then the box of
// that row nearest to the goal.
const LineBox* choose_target_box(const std::vector<const LineBox*>& boxes, float goal, bool up) {
    if (boxes.empty()) {
        return nullptr;
    }
    const LineBox* r = boxes.front();
    for (const LineBox* b : boxes) {
        if (up ? b->top >= r->top : b->top < r->top) {
            r = b;
        }
    }
    const LineBox* best = nullptr;
    float best_d = 0.0f;
    for (const LineBox* b : boxes) {
        const bool in_row = b == r || (b->top == r->top && b->line == r->line && b->para == r->para) ||
                            sibling_cells(*b->path, *r->path);
        if (!in_row) {
            continue;
        }
        const float d = horizontal_gap(*b, goal);
        if (best == nullptr || d < best_d || (d == best_d && nearer_row(*b, *best, up))) {
            best = b;
            best_d = d;
        }
    }
    return best;
}

std::optional<doc::Pos> body_line_start(const LineBox& box) {
    if (box.line >= box.para->lines.size()) {
        return std::nullopt;
    }
    return doc::Pos{doc::StoryRef::body(), *box.path, box.para->lines[box.line].start};
}

}  // namespace

std::vector<const PageItem::Lines*> page_story_items(const Page& page, const doc::StoryRef& story) {
    std::vector<const PageItem::Lines*> out;
    auto scan = [&](const PageItems& items) {
        for (const PageItem& item : items) {
            const auto* lines = item.get_if<PageItem::Lines>();
            if (lines != nullptr && lines->story == story) {
                out.push_back(lines);
            }
        }
    };
    if (!story.is_body()) {
        scan(page.header_items);
        scan(page.footer_items);
    }
    scan(page.items);
    return out;
}

std::vector<LineBox> page_line_boxes(const Page& page, const doc::StoryRef& story) {
    std::vector<LineBox> boxes;
    for (const PageItem::Lines* item : page_story_items(page, story)) {
        if (item->turn != Turn::Horizontal || !item->para || item->l0 >= item->para->lines.size()) {
            continue;
        }
        const ParaLayout& para = *item->para;
        const float top0 = para.lines[item->l0].top;
        for (std::size_t k = item->l0; k < item->l1 && k < para.lines.size(); ++k) {
            const Line& line = para.lines[k];
            const float top = item->y + line.top - top0;
            boxes.push_back(LineBox{item->story, &item->path, &para, k, item->x, top, top + line.height,
                                    item->x + line.left, item->x + line.right});
        }
    }
    return boxes;
}

std::optional<doc::Pos> hit_test(const LayoutResult& layout, std::size_t page_index, float x, float y,
                                 const doc::StoryRef& story) {
    if (page_index >= layout.pages.size()) {
        return std::nullopt;
    }
    const Page& page = layout.pages[page_index];
    const auto items = page_story_items(page, story);
    for (const PageItem::Lines* item : items) {
        if (!valid_range(*item)) {
            continue;
        }
        const auto rect = turned_lines_rect(*item);
        if (rect && contains(grown(*rect, 2.0f), x, y)) {
            return hit_turned(*item, x, y);
        }
    }
    const auto boxes = page_line_boxes(page, story);
    if (!boxes.empty()) {
        const LineBox* best = nullptr;
        float best_score = 0.0f;
        for (const LineBox& box : boxes) {
            const float dy = vertical_gap(box, y);
            const float dx = x < box.left - 4.0f ? (box.left - 4.0f) - x : (x > box.right + 4.0f ? x - (box.right + 4.0f) : 0.0f);
            const float score = 4.0f * dy + dx;
            if (best == nullptr || score < best_score) {
                best = &box;
                best_score = score;
            }
        }
        return box_pos(*best, x);
    }
    const PageItem::Lines* nearest = nullptr;
    float nearest_d = 0.0f;
    for (const PageItem::Lines* item : items) {
        const auto rect = turned_lines_rect(*item);
        if (!rect) {
            continue;
        }
        const float d = distance_to(*rect, x, y);
        if (nearest == nullptr || d < nearest_d) {
            nearest = item;
            nearest_d = d;
        }
    }
    return nearest != nullptr ? hit_turned(*nearest, x, y) : std::nullopt;
}

std::optional<LineBox> nearest_line_box(const Page& page, float y, bool top_level_only) {
    std::optional<LineBox> best;
    float best_d = 0.0f;
    for (const LineBox& box : page_line_boxes(page, doc::StoryRef::body())) {
        if (top_level_only && box.path->size() > 1) {
            continue;
        }
        const float d = vertical_gap(box, y);
        if (!best || d < best_d || (d == best_d && box.left < best->left)) {
            best = box;
            best_d = d;
        }
    }
    return best;
}

std::optional<doc::Pos> line_start_near(const LayoutResult& layout, std::size_t page, float y) {
    if (page >= layout.pages.size() || !std::isfinite(y)) {
        return std::nullopt;
    }
    const auto box = nearest_line_box(layout.pages[page], y, true);
    return box ? body_line_start(*box) : std::nullopt;
}

std::optional<doc::Pos> margin_line_start(const LayoutResult& layout, std::size_t page, float x, float y) {
    if (page >= layout.pages.size() || !std::isfinite(x) || !std::isfinite(y)) {
        return std::nullopt;
    }
    const Rect& body = layout.pages[page].body;
    if (!(0.0f <= x && x < body.x && body.y <= y && y <= body.y + body.h)) {
        return std::nullopt;
    }
    const auto box = nearest_line_box(layout.pages[page], y, false);
    if (!box || box->left < body.x - 0.5f || box->path->size() > 1) {
        return std::nullopt;
    }
    return body_line_start(*box);
}

std::optional<BandHit> header_footer_band_at(const LayoutResult& layout, std::size_t page_index, float y) {
    if (page_index >= layout.pages.size() || !std::isfinite(y)) {
        return std::nullopt;
    }
    const Page& page = layout.pages[page_index];
    auto band = [](const std::optional<std::uint32_t>& part, bool header) {
        return part ? BandHit{BandHit::WithPart{*part, header}} : BandHit{BandHit::NoPart{header}};
    };
    if (y < page.body.y) {
        return band(page.header_part, true);
    }
    if (y > page.body.y + page.body.h) {
        return band(page.footer_part, false);
    }
    return std::nullopt;
}

std::optional<std::uint32_t> text_box_at_point(const Page& page, float x, float y, bool behind) {
    for (auto it = page.items.rbegin(); it != page.items.rend(); ++it) {
        const auto* object = it->get_if<PageItem::Object>();
        if (object == nullptr || !object->text_box || (object->wrap == doc::Wrap::BehindText) != behind) {
            continue;
        }
        if (contains(object->rect, x, y)) {
            return object->text_box;
        }
    }
    return std::nullopt;
}

std::optional<doc::StoryRef> text_story_at_point(const Page& page, float x, float y) {
    std::vector<std::uint32_t> boxes;
    for (const PageItem& item : page.items) {
        if (const auto* object = item.get_if<PageItem::Object>(); object != nullptr && object->text_box) {
            boxes.push_back(*object->text_box);
        }
    }
    for (const PageItem& item : page.items) {
        const auto* lines = item.get_if<PageItem::Lines>();
        if (lines == nullptr || !lines->para) {
            continue;
        }
        if (!lines->story.is_body() &&
            (lines->story.id == kNoteSeparatorStory ||
             std::find(boxes.begin(), boxes.end(), lines->story.id) != boxes.end())) {
            continue;
        }
        if (lines->turn != Turn::Horizontal) {
            const auto rect = turned_lines_rect(*lines);
            if (rect && contains(grown(*rect, 2.0f), x, y)) {
                return lines->story;
            }
            continue;
        }
        const auto& all = lines->para->lines;
        if (lines->l0 >= all.size() || lines->l1 == 0 || lines->l1 - 1 >= all.size()) {
            continue;
        }
        const Line& last = all[lines->l1 - 1];
        const float bottom = lines->y + (last.top + last.height - all[lines->l0].top);
        if (lines->y - 2.0f <= y && y <= bottom + 2.0f && lines->x - 40.0f <= x &&
            x <= lines->x + last.right + 40.0f) {
            return lines->story;
        }
    }
    return std::nullopt;
}

std::optional<doc::StoryRef> story_at_point(const LayoutResult& layout, std::size_t page_index, float x, float y) {
    if (page_index >= layout.pages.size()) {
        return std::nullopt;
    }
    const Page& page = layout.pages[page_index];
    if (const auto front = text_box_at_point(page, x, y, false)) {
        return doc::StoryRef::part(*front);
    }
    if (const auto story = text_story_at_point(page, x, y)) {
        return story;
    }
    if (const auto behind = text_box_at_point(page, x, y, true)) {
        return doc::StoryRef::part(*behind);
    }
    return std::nullopt;
}

std::optional<EquationHit> equation_hit(const LayoutResult& layout, std::size_t page, float px, float py,
                                        const doc::StoryRef& story) {
    if (page >= layout.pages.size()) {
        return std::nullopt;
    }
    for (const LineBox& box : page_line_boxes(layout.pages[page], story)) {
        const ParaLayout& para = *box.para;
        const Line& line = para.lines[box.line];
        for (std::uint64_t k = line.c0; k < line.c1 && k < para.clusters.size(); ++k) {
            const Cluster& cluster = para.clusters[k];
            if (cluster.kind != ClusterKind::Object) {
                continue;
            }
            const auto math = std::find_if(para.maths.begin(), para.maths.end(),
                                           [&](const auto& m) { return m.first == cluster.object; });
            if (math == para.maths.end() || !math->second) {
                continue;
            }
            const std::size_t i = k - line.c0;
            float at = 0.0f;
            if (!line.vis.empty()) {
                at = i < line.vis.size() ? line.vis[i].x : 0.0f;
            } else {
                at = i < line.xs.size() ? line.xs[i] : 0.0f;
            }
            const MathLayout& m = *math->second;
            const float cx = box.x + at;
            const float by = box.top + line.baseline - line.top;
            if (!(cx - 2.0f <= px && px <= cx + m.width + 2.0f && by - m.ascent - 2.0f <= py &&
                  py <= by + m.descent + 2.0f)) {
                continue;
            }
            // The slot nearest to the point, measured up from the baseline.
            const float lx = px - cx;
            const float ly = by - py;
            const MathSlot* best = nullptr;
            float best_d = 0.0f;
            for (const MathSlot& slot : m.slots) {
                const float dx = lx - slot.x;
                const float dy = ly < slot.y - slot.d ? slot.y - slot.d - ly : (ly > slot.y + slot.a ? ly - slot.y - slot.a : 0.0f);
                const float d = dx * dx + dy * dy;
                if (best == nullptr || d < best_d) {
                    best = &slot;
                    best_d = d;
                }
            }
            if (best == nullptr) {
                return std::nullopt;
            }
            return EquationHit{doc::Pos{box.story, *box.path, cluster.start}, best->path, best->off};
        }
    }
    return std::nullopt;
}

std::optional<std::pair<doc::Pos, float>> vertical_caret_move(const LayoutResult& layout, const doc::Pos& pos,
                                                              std::optional<float> goal_x, int direction,
                                                              std::size_t page_hint) {
    const auto caret = caret_rect_at(layout, pos, page_hint);
    if (!caret || caret->page >= layout.pages.size()) {
        return std::nullopt;
    }
    const bool up = direction < 0;
    const float goal = goal_x.value_or(caret->x);
    const float mid = caret->y + caret->height * 0.5f;
    const auto boxes = page_line_boxes(layout.pages[caret->page], pos.story);
    std::vector<const LineBox*> candidates;
    for (const LineBox& box : boxes) {
        const float c = centre(box);
        if (up ? (c < mid - 1.0f && box.bottom <= mid) : (c > mid + 1.0f && box.top >= mid)) {
            candidates.push_back(&box);
        }
    }
    const LineBox* target = nullptr;
    if (!candidates.empty()) {
        const LineBox* u = nullptr;
        for (const LineBox* box : candidates) {
            if (box->left - 2.0f <= goal && goal <= box->right + 2.0f) {
                if (u == nullptr || (up ? box->top >= u->top : box->top < u->top)) {
                    u = box;
                }
            }
        }
        if (u == nullptr) {
            target = choose_target_box(candidates, goal, up);
        } else {
            // Lines of paragraphs lying between the caret's and u's (a table
            // row skipped over, for example) come first, cells of the caret's
            // row and of u's row left aside.
            const doc::BlockPath& from = pos.path;
            const doc::BlockPath& to = *u->path;
            const auto& low = std::min(from, to);
            const auto& high = std::max(from, to);
            std::vector<const LineBox*> between;
            for (const LineBox* box : candidates) {
                const bool nearer = up ? box->top > u->top : box->top < u->top;
                const doc::BlockPath& p = *box->path;
                if (nearer && low < p && p < high && !sibling_cells(p, from) && !sibling_cells(p, to)) {
                    between.push_back(box);
                }
            }
            target = between.empty() ? u : choose_target_box(between, goal, up);
        }
    }
    if (target != nullptr) {
        return std::pair{box_pos(*target, goal), goal};
    }
    const std::size_t next = up ? caret->page - 1 : caret->page + 1;
    if ((up && caret->page == 0) || next >= layout.pages.size()) {
        return std::nullopt;
    }
    const auto others = page_line_boxes(layout.pages[next], pos.story);
    const LineBox* pick = nullptr;
    for (const LineBox& box : others) {
        if (pick == nullptr || (up ? box.top >= pick->top : box.top < pick->top)) {
            pick = &box;
        }
    }
    if (pick == nullptr) {
        return std::nullopt;
    }
    return std::pair{box_pos(*pick, goal), goal};
}

}  // namespace quiltavel::layout
