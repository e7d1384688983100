#include "layout/page/item_geometry.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "layout/page/layout_state.hpp"
#include "base/numeric.hpp"

namespace quiltavel::layout {

namespace {


Point turn_point(Turn turn, float x, float y, float ox, float oy) {
    if (turn == Turn::Down) {
        return {ox - y, oy + x};
    }
    return {ox + y, oy - x};
}

Rect turn_rect(Turn turn, const Rect& r, float ox, float oy) {
    Rect out = turn == Turn::Down ? Rect{ox - r.y - r.h, oy + r.x, r.h, r.w} : Rect{ox + r.y, oy - r.x - r.w, r.h, r.w};
    return Rect{base::finite_or_zero(out.x), base::finite_or_zero(out.y), base::size_or_zero(out.w), base::size_or_zero(out.h)};
}

Rect* item_rect(PageItem& item) {
    return std::visit(
        [](auto& v) -> Rect* {
            if constexpr (requires { v.rect; }) {
                return &v.rect;
            } else {
                return nullptr;
            }
        },
        item.value);
}

const Rect* item_rect(const PageItem& item) { return item_rect(const_cast<PageItem&>(item)); }

// Page y of the bottom of line k of a Lines item.
float line_bottom(const PageItem::Lines& lines, std::size_t k) {
    const auto& all = lines.para->lines;
    return lines.y + all[k].top - all[lines.l0].top + all[k].height;
}

// The largest `right` of the item's lines, NaN values passed over, at least 0.
float widest_right(const PageItem::Lines& lines) {
    float w = 0.0f;
    for (std::size_t k = lines.l0; k < lines.l1 && k < lines.para->lines.size(); ++k) {
        const float r = lines.para->lines[k].right;
        if (!std::isnan(r) && r > w) {
            w = r;
        }
    }
    return w;
}

bool valid_turned_range(const PageItem::Lines& lines) {
    if (!lines.para) {
        return false;
    }
    const std::size_t n = lines.para->lines.size();
    return lines.l0 < n && lines.l1 >= 1 && lines.l1 - 1 < n;
}

}  // namespace

void PageItem::translate(float dx, float dy) {
    std::visit(
        [dx, dy](auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, Lines>) {
                v.x += dx;
                v.y += dy;
            } else if constexpr (std::is_same_v<T, Rule>) {
                v.x0 += dx;
                v.y0 += dy;
                v.x1 += dx;
                v.y1 += dy;
            } else {
                v.rect.x += dx;
                v.rect.y += dy;
                if constexpr (std::is_same_v<T, Clip>) {
                    for (PageItem& child : v.items) {
                        child.translate(dx, dy);
                    }
                } else if constexpr (std::is_same_v<T, Object>) {
                    v.origin.x += dx;
                    v.origin.y += dy;
                }
            }
        },
        value);
}

void PageItem::quarter_turn(Turn turn, float ox, float oy) {
    PageItem& item = *this;
    if (turn == Turn::Horizontal) {
        item.translate(ox, oy);
        return;
    }
    if (auto* lines = item.get_if<PageItem::Lines>()) {
        const Point p = turn_point(turn, lines->x, lines->y, ox, oy);
        lines->x = p.x;
        lines->y = p.y;
        if (lines->turn == Turn::Horizontal) {
            lines->turn = turn;
        }
        return;
    }
    if (auto* rule = item.get_if<PageItem::Rule>()) {
        const Point a = turn_point(turn, rule->x0, rule->y0, ox, oy);
        const Point b = turn_point(turn, rule->x1, rule->y1, ox, oy);
        rule->x0 = a.x;
        rule->y0 = a.y;
        rule->x1 = b.x;
        rule->y1 = b.y;
        return;
    }
    if (Rect* rect = item_rect(item)) {
        *rect = turn_rect(turn, *rect, ox, oy);
    }
    if (auto* clip = item.get_if<PageItem::Clip>()) {
        for (PageItem& child : clip->items) {
            child.quarter_turn(turn, ox, oy);
        }
    } else if (auto* object = item.get_if<PageItem::Object>()) {
        object->origin = turn_point(turn, object->origin.x, object->origin.y, ox, oy);
    }
}

void quarter_turn(PageItem& item, Turn turn, float ox, float oy) { item.quarter_turn(turn, ox, oy); }

std::optional<Rect> turned_lines_rect(const PageItem::Lines& lines) {
    if (lines.turn == Turn::Horizontal || !valid_turned_range(lines)) {
        return std::nullopt;
    }
    const auto& all = lines.para->lines;
    const Line& last = all[lines.l1 - 1];
    float h = last.top + last.height - all[lines.l0].top;
    float w = lines.l1 <= lines.l0 ? 0.0f : widest_right(lines);
    h = base::size_or_zero(h);
    w = base::size_or_zero(w);
    const Rect r = lines.turn == Turn::Down ? Rect{lines.x - h, lines.y, h, w} : Rect{lines.x, lines.y - w, h, w};
    return Rect{base::finite_or_zero(r.x), base::finite_or_zero(r.y), r.w, r.h};
}

std::optional<Rect> turned_lines_rect(const PageItem& item) {
    const auto* lines = item.get_if<PageItem::Lines>();
    return lines != nullptr ? turned_lines_rect(*lines) : std::nullopt;
}

std::pair<float, float> item_vertical_extent(const PageItem& item) {
    if (const auto* lines = item.get_if<PageItem::Lines>()) {
        if (const auto rect = turned_lines_rect(*lines)) {
            return {rect->y, rect->y + rect->h};
        }
        float bottom = lines->y;
        if (lines->para) {
            const std::size_t n = lines->para->lines.size();
            if (lines->l0 < n && lines->l1 >= 1 && lines->l1 <= n) {
                bottom = line_bottom(*lines, lines->l1 - 1);
            }
        }
        return {lines->y, bottom};
    }
    if (const auto* rule = item.get_if<PageItem::Rule>()) {
        // std::fmin/fmax take the other operand when one is NaN.
        return {std::fmin(rule->y0, rule->y1), std::fmax(rule->y0, rule->y1)};
    }
    const Rect* rect = item_rect(item);
    return rect != nullptr ? std::pair{rect->y, rect->y + rect->h} : std::pair{0.0f, 0.0f};
}

PageItems clip_items_at(PageItems items, float bottom) {
    const float limit = bottom + 0.5f;
    PageItems out;
    bool text_kept = false;
    for (PageItem& item : items) {
        if (auto* fill = item.get_if<PageItem::Fill>()) {
            if (limit > fill->rect.y) {
                Rect& r = fill->rect;
                const float room = limit - r.y;
                r.h = std::isnan(r.h) ? room : std::min(r.h, room);
                r = Rect{base::finite_or_zero(r.x), base::finite_or_zero(r.y), base::size_or_zero(r.w), base::size_or_zero(r.h)};
                out.push_back(std::move(item));
            }
        } else if (auto* rule = item.get_if<PageItem::Rule>()) {
            if (limit > std::fmin(rule->y0, rule->y1)) {
                rule->y0 = std::fmin(rule->y0, limit);
                rule->y1 = std::fmin(rule->y1, limit);
                out.push_back(std::move(item));
            }
        } else if (auto* lines = item.get_if<PageItem::Lines>()) {
            if (!lines->para) {
                continue;
            }
            const std::size_t n = lines->para->lines.size();
            if (lines->turn != Turn::Horizontal && valid_turned_range(*lines)) {
                float top = lines->y;
                if (lines->turn == Turn::Up) {
                    top = lines->y - base::size_or_zero(widest_right(*lines));
                }
                if (limit > base::finite_or_zero(top)) {
                    out.push_back(std::move(item));
                }
                continue;
            }
            if (lines->l0 >= n) {
                continue;
            }
            const std::size_t e = std::min(lines->l1, n);
            if (lines->l0 >= e) {
                continue;
            }
            const bool was_kept = text_kept;
            text_kept = true;
            if (was_kept && lines->y + lines->para->lines[lines->l0].height > limit) {
                continue;
            }
            std::size_t end = e;
            for (std::size_t k = lines->l0 + 1; k < e; ++k) {
                if (line_bottom(*lines, k) > limit) {
                    end = k;
                    break;
                }
            }
            lines->l1 = end;
            out.push_back(std::move(item));
        } else {
            const Rect* rect = item_rect(item);
            if (rect != nullptr && limit > rect->y) {
                out.push_back(std::move(item));
            }
        }
    }
    return out;
}

std::vector<float> note_cut_positions(const PlacedNote& note) {
    const doc::StoryRef own = doc::StoryRef::part(note.part);
    auto is_candidate = [&](const PageItem::Lines& lines) {
        return lines.story == own && lines.turn == Turn::Horizontal && lines.path.size() == 1;
    };
    std::vector<std::pair<float, float>> obstacles;
    for (const PageItem& item : note.items) {
        if (item.is<PageItem::Fill>() || item.is<PageItem::Rule>()) {
            continue;
        }
        if (const auto* lines = item.get_if<PageItem::Lines>();
            lines != nullptr && lines->story == own && lines->turn == Turn::Horizontal && lines->path.size() == 1) {
            continue;
        }
        obstacles.push_back(item_vertical_extent(item));
    }
    std::vector<float> bottoms;
    float highest_top = -3.4028235e38f;
    for (const PageItem& item : note.items) {
        const auto* lines = item.get_if<PageItem::Lines>();
        if (lines == nullptr || !is_candidate(*lines) || !lines->para) {
            continue;
        }
        const std::size_t n = lines->para->lines.size();
        if (!(lines->l0 < n && lines->l0 <= lines->l1 && lines->l1 <= n)) {
            continue;
        }
        const auto& all = lines->para->lines;
        for (std::size_t k = lines->l0; k < lines->l1; ++k) {
            const float top = lines->y + all[k].top - all[lines->l0].top;
            bottoms.push_back(top + all[k].height);
            if (!std::isnan(top) && top > highest_top) {
                highest_top = top;
            }
        }
    }
    if (bottoms.empty()) {
        return {};
    }
    const float m = highest_top + 0.01f;
    std::vector<float> kept;
    for (const float d : bottoms) {
        if (!(d > 0.01f && d <= m)) {
            continue;
        }
        bool through = false;
        for (const auto& [lo, hi] : obstacles) {
            if (d - 0.01f > lo && d + 0.01f < hi) {
                through = true;
                break;
            }
        }
        if (!through) {
            kept.push_back(d);
        }
    }
    std::sort(kept.begin(), kept.end());
    std::vector<float> out;
    for (const float d : kept) {
        if (out.empty() || !(d - out.back() <= 0.01f)) {
            out.push_back(d);
        }
    }
    return out;
}

std::pair<PlacedNote, PlacedNote> split_placed_note(PlacedNote note, float cut) {
    PageItems head;
    PageItems tail;
    for (PageItem& item : note.items) {
        const auto [top, bottom] = item_vertical_extent(item);
        if (bottom <= cut + 0.01f) {
            head.push_back(std::move(item));
            continue;
        }
        if (top >= cut - 0.01f) {
            tail.push_back(std::move(item));
            continue;
        }
        if (auto* lines = item.get_if<PageItem::Lines>()) {
            if (!lines->para || lines->l0 >= lines->para->lines.size()) {
                continue;
            }
            const auto& all = lines->para->lines;
            const std::size_t e = std::min(lines->l1, all.size());
            std::size_t i = e;
            for (std::size_t k = lines->l0; k < e; ++k) {
                if (line_bottom(*lines, k) > cut + 0.01f) {
                    i = k;
                    break;
                }
            }
            const std::size_t s = std::min(i, lines->l1);
            if (lines->l0 < s) {
                PageItem::Lines first = *lines;
                first.l1 = s;
                head.emplace_back(std::move(first));
            }
            if (i < lines->l1) {
                PageItem::Lines rest = *lines;
                rest.l0 = s;
                if (s < all.size()) {
                    rest.y = lines->y + all[s].top - all[lines->l0].top;
                }
                tail.emplace_back(std::move(rest));
            }
        } else if (const auto* fill = item.get_if<PageItem::Fill>()) {
            const Rect& r = fill->rect;
            auto clean = [](Rect v) {
                return Rect{base::finite_or_zero(v.x), base::finite_or_zero(v.y), base::finite_or_zero(v.w), base::finite_or_zero(v.h)};
            };
            head.emplace_back(PageItem::Fill{clean(Rect{r.x, r.y, r.w, cut - r.y}), fill->color});
            tail.emplace_back(PageItem::Fill{clean(Rect{r.x, cut, r.w, r.y + r.h - cut}), fill->color});
        } else if (const auto* rule = item.get_if<PageItem::Rule>()) {
            head.emplace_back(PageItem::Rule{rule->x0, std::fmin(rule->y0, cut), rule->x1, std::fmin(rule->y1, cut),
                                             rule->border});
            tail.emplace_back(PageItem::Rule{rule->x0, std::fmax(rule->y0, cut), rule->x1, std::fmax(rule->y1, cut),
                                             rule->border});
        } else {
            head.push_back(std::move(item));
        }
    }
    std::optional<float> lowest_top;
    for (const PageItem& item : tail) {
        if (item.is<PageItem::Lines>()) {
            const float top = item_vertical_extent(item).first;
            if (!lowest_top || top < *lowest_top) {
                lowest_top = top;
            }
        }
    }
    const float shift = lowest_top ? std::fmax(cut, *lowest_top) : cut;
    for (PageItem& item : tail) {
        item.translate(0.0f, -shift);
        if (auto* fill = item.get_if<PageItem::Fill>(); fill != nullptr && fill->rect.y < 0.0f) {
            fill->rect.h = std::max(0.0f, fill->rect.h + fill->rect.y);
            fill->rect.y = 0.0f;
        }
    }
    PlacedNote first{std::move(head), note.part, cut, note.kind};
    PlacedNote rest{std::move(tail), note.part, std::max(0.0f, note.height - shift), 1};
    return {std::move(first), std::move(rest)};
}

std::optional<std::uint32_t> outline_toggle_at(const LayoutResult& result, std::size_t page, float x, float y) {
    if (page >= result.pages.size()) {
        return std::nullopt;
    }
    for (const PageItem& item : result.pages[page].items) {
        const auto* lines = item.get_if<PageItem::Lines>();
        if (lines == nullptr || !lines->story.is_body() || lines->l0 != 0 || lines->path.size() != 1 ||
            !lines->para || lines->para->lines.empty()) {
            continue;
        }
        const float c = base::finite_or_zero(lines->x - 16.0f);
        const float e = base::finite_or_zero(lines->y);
        const float h = lines->para->lines[0].height;
        float d = 8.0f;
        if (std::isinf(h)) {
            d = 0.0f;
        } else if (!std::isnan(h)) {
            d = std::max(h, 8.0f);
        }
        if (c <= x && x <= c + 16.0f && e <= y && y <= e + d) {
            return lines->path[0];
        }
    }
    return std::nullopt;
}

}  // namespace quiltavel::layout
