#include "layout/page/text_box_layout.hpp"

#include <algorithm>
#include <cmath>
#include <set>

#include "doc/document.hpp"
#include "layout/page/item_geometry.hpp"
#include "layout/page/story_blocks.hpp"
#include "layout/page/text_prep.hpp"
#include "base/numeric.hpp"

namespace quiltavel::layout {

namespace {

constexpr float kEmuPerPoint = 12700.0f;
constexpr std::uint32_t kMaxInsetEmu = 20116800;  // 1584 pt
constexpr float kMinLayoutWidth = 12.0f;


const doc::Part* find_part(const doc::Document& document, std::uint32_t id) {
    const auto it = document.parts.find(id);
    return it == document.parts.end() ? nullptr : &it->second;
}

// Where a chained box continues the chain's text: a paragraph and a byte offset.
struct Continuation {
    doc::BlockPath path;
    std::uint64_t offset = 0;
};

bool valid_line_range(const PageItem::Lines& lines) {
    const std::size_t n = lines.para ? lines.para->lines.size() : 0;
    return lines.l0 < n && lines.l1 >= 1 && lines.l1 <= n;
}

float line_top(const ParaLayout& para, std::size_t line) { return para.lines[line].top; }

// The items of a later box of a chain: those at or below the continuation
// point, moved up to the top of the box. Empty when the point is not found.
std::optional<PageItems> cut_at_continuation(const PageItems& content, const Continuation& point) {
    std::optional<float> shift;
    for (const PageItem& item : content) {
        const auto* lines = item.get_if<PageItem::Lines>();
        if (!lines || !lines->para || lines->path != point.path) continue;
        const ParaLayout& para = *lines->para;
        const std::size_t n = para.lines.size();
        if (lines->l0 >= n) continue;
        std::optional<std::size_t> found;
        for (std::size_t j = lines->l0; j < lines->l1 && j < n; ++j) {
            if (para.lines[j].stop > point.offset) {
                found = j;
                break;
            }
        }
        const std::size_t j = found ? *found : std::max(lines->l0, lines->l1 == 0 ? std::size_t{0} : lines->l1 - 1);
        if (j >= n) continue;
        shift = lines->y + line_top(para, j) - line_top(para, lines->l0);
        break;
    }
    if (!shift) return std::nullopt;
    const float s = *shift;
    const float m = s - 0.5f;
    PageItems out;
    for (const PageItem& item : content) {
        std::optional<PageItem> kept;
        if (const auto* lines = item.get_if<PageItem::Lines>()) {
            const bool turned_valid = lines->turn != Turn::Horizontal && valid_line_range(*lines) &&
                                      turned_lines_rect(*lines).has_value();
            if (!turned_valid) {
                if (!lines->para) continue;
                const ParaLayout& para = *lines->para;
                const std::size_t end = std::min(lines->l1, para.lines.size());
                for (std::size_t j = lines->l0; j < end; ++j) {
                    const float top = lines->y + line_top(para, j) - line_top(para, lines->l0);
                    if (top >= m) {
                        PageItem::Lines cut = *lines;
                        cut.l0 = j;
                        cut.y = top;
                        kept = PageItem(std::move(cut));
                        break;
                    }
                }
            } else {
                float top = lines->y;
                if (lines->turn == Turn::Up) {
                    float widest = 0.0f;
                    for (std::size_t j = lines->l0; j < lines->l1; ++j) widest = std::max(widest, lines->para->lines[j].right);
                    if (!std::isfinite(widest) || widest < 0.0f) widest = 0.0f;
                    top = lines->y - widest;
                }
                if (!std::isfinite(top)) top = 0.0f;
                if (top >= m) kept = item;
            }
        } else if (const auto* fill = item.get_if<PageItem::Fill>()) {
            const float bottom = fill->rect.y + fill->rect.h;
            if (bottom > m) {
                PageItem::Fill cut = *fill;
                if (!(cut.rect.y >= s)) {
                    cut.rect.y = s;
                    cut.rect.h = bottom - s;
                }
                cut.rect.x = base::finite_or_zero(cut.rect.x);
                cut.rect.y = base::finite_or_zero(cut.rect.y);
                cut.rect.w = base::finite_or_zero(cut.rect.w);
                cut.rect.h = base::finite_or_zero(cut.rect.h);
                kept = PageItem(std::move(cut));
            }
        } else if (const auto* rule = item.get_if<PageItem::Rule>()) {
            float lowest = std::isnan(rule->y0) ? rule->y1 : std::isnan(rule->y1) ? rule->y0 : std::max(rule->y0, rule->y1);
            if (lowest >= m) kept = item;
        } else {
            float y = 0.0f;
            std::visit(
                [&y](const auto& v) {
                    if constexpr (requires { v.rect; }) y = v.rect.y;
                },
                item.value);
            if (y >= m) kept = item;
        }
        if (kept) {
            kept->translate(0.0f, -s);
            out.push_back(std::move(*kept));
        }
    }
    return out;
}

// The first line that runs past the box's cross extent, as a continuation
// point; none when everything fits.
std::optional<Continuation> first_overflow(const PageItems& items, float cross) {
    std::optional<Continuation> best;
    float best_top = 0.0f;
    bool first_item = true;
    for (const PageItem& item : items) {
        const auto* lines = item.get_if<PageItem::Lines>();
        if (!lines || !lines->para || turned_lines_rect(*lines)) continue;
        const ParaLayout& para = *lines->para;
        const std::size_t n = para.lines.size();
        if (lines->l0 >= n || lines->l0 >= lines->l1) continue;
        const std::size_t end = std::min(lines->l1, n);
        for (std::size_t j = lines->l0; j < end; ++j) {
            const float top = lines->y + line_top(para, j) - line_top(para, lines->l0);
            const float bottom = top + para.lines[j].height;
            if (first_item && j == lines->l0) continue;  // the box's first line never overflows
            if (bottom > cross + 0.5f) {
                if (!best || top < best_top) {
                    best = Continuation{lines->path, para.lines[j].start};
                    best_top = top;
                }
                break;
            }
        }
        first_item = false;
    }
    return best;
}

// The item lists of the boxes of chain `c`, in box coordinates.
std::vector<PageItems> chain_flow(LayoutContext& ctx, std::size_t c, std::size_t depth) {
    const TextBoxChainIndex& index = text_box_chain_index(ctx);
    if (c >= index.chains.size() || index.chains[c].empty()) return {};
    const std::vector<std::uint32_t> ids = index.chains[c];
    const std::size_t n = ids.size();
    std::vector<PageItems> boxes(n);
    const std::uint32_t head = ids.front();
    if (!ctx.story_guard.enter(head)) return boxes;

    const doc::Document& document = ctx.document();
    const auto sizes = document.text_box_sizes(std::set<std::uint32_t>(ids.begin(), ids.end()));
    const doc::Part* head_part = find_part(document, head);
    const doc::BlockList blocks = head_part ? head_part->blocks : doc::BlockList{};
    const NumberingCounters start_numbering = ctx.numbering;
    const std::int32_t start_equations = ctx.equation_counter;
    std::optional<std::pair<NumberingCounters, std::int32_t>> after_first;
    std::vector<std::tuple<float, doc::TextVert, PageItems>> layouts;

    std::optional<Continuation> point;
    bool ended = false;
    for (std::size_t i = 0; i < n && !ended; ++i) {
        const doc::Part* part = find_part(document, ids[i]);
        const auto size = sizes.find(ids[i]);
        const auto [fw, fh] = size == sizes.end() ? std::pair<float, float>{0.0f, 0.0f} : size->second;
        const TextBoxMetrics metrics = text_box_metrics(part ? &part->body : nullptr, fw, fh);

        PageItems content;
        const auto same = std::find_if(layouts.begin(), layouts.end(), [&](const auto& entry) {
            return std::get<0>(entry) == metrics.layout_width && std::get<1>(entry) == metrics.vert;
        });
        if (same != layouts.end()) {
            content = std::get<2>(*same);
        } else {
            ctx.numbering = start_numbering;
            ctx.equation_counter = start_equations;
            content = text_box_block_layout(ctx, head, blocks, metrics.layout_width, metrics.vert, depth);
            if (!after_first) after_first.emplace(ctx.numbering, ctx.equation_counter);
            layouts.emplace_back(metrics.layout_width, metrics.vert, content);
        }
        if (i > 0) {
            auto cut = point ? cut_at_continuation(content, *point) : std::nullopt;
            if (!cut) break;  // this box and the ones after it show nothing
            content = std::move(*cut);
        }
        point = first_overflow(content, metrics.cross);
        boxes[i] = clip_items_at(std::move(content), metrics.cross);
        ended = !point;
    }
    ctx.story_guard.leave(head);
    if (after_first) {
        ctx.numbering = after_first->first;
        ctx.equation_counter = after_first->second;
    }
    return boxes;
}

}  // namespace

FloatRunCaches& float_caches(LayoutContext& ctx) {
    if (!ctx.floats) ctx.floats = std::make_shared<FloatRunCaches>();
    return *ctx.floats;
}

const TextBoxChainIndex& text_box_chain_index(LayoutContext& ctx) {
    FloatRunCaches& caches = float_caches(ctx);
    if (!caches.chains) {
        TextBoxChainIndex index;
        index.chains = ctx.document().text_box_chains();
        for (std::size_t c = 0; c < index.chains.size(); ++c) {
            for (std::size_t k = 0; k < index.chains[c].size(); ++k) index.index.try_emplace(index.chains[c][k], c, k);
        }
        caches.chains = std::move(index);
    }
    return *caches.chains;
}

TextBoxMetrics text_box_metrics(const doc::TextBody* body, float w, float h) {
    TextBoxMetrics m;
    if (body) {
        if (body->inset) {
            m.left = static_cast<float>(std::min((*body->inset)[0], kMaxInsetEmu)) / kEmuPerPoint;
            m.top = static_cast<float>(std::min((*body->inset)[1], kMaxInsetEmu)) / kEmuPerPoint;
            m.right = static_cast<float>(std::min((*body->inset)[2], kMaxInsetEmu)) / kEmuPerPoint;
            m.bottom = static_cast<float>(std::min((*body->inset)[3], kMaxInsetEmu)) / kEmuPerPoint;
        }
        m.vert = body->vert;
        m.anchor = body->anchor;
        m.auto_fit = body->auto_fit;
    }
    const float inner_w = base::finite_or_zero(w) - m.left - m.right;
    const float inner_h = base::finite_or_zero(h) - m.top - m.bottom;
    const bool turned = m.vert == doc::TextVert::Vert || m.vert == doc::TextVert::Vert270;
    m.layout_width = turned ? inner_h : inner_w;
    m.cross = turned ? inner_w : inner_h;
    if (!(m.layout_width >= kMinLayoutWidth)) m.layout_width = kMinLayoutWidth;
    return m;
}

PageItems text_box_block_layout(LayoutContext& ctx, std::uint32_t part_id, const doc::BlockList& blocks, float width,
                                doc::TextVert vert, std::size_t depth) {
    doc::BlockList prepared;
    const doc::BlockList* used = &blocks;
    if (vert == doc::TextVert::Stacked) {
        std::vector<doc::BlockPtr> source(blocks.begin(), blocks.end());
        for (doc::BlockPtr& block : prepared_block_copies(source)) prepared.push_back(std::move(block));
        used = &prepared;
        width = kMinLayoutWidth;
    }
    return layout_story_blocks(ctx, doc::StoryRef::part(part_id), *used, {}, width, false, nullptr, depth + 1,
                               AnchorArea::no_page())
        .items;
}

float items_bottom(const PageItems& items) {
    float lowest = 0.0f;
    for (const PageItem& item : items) {
        if (const auto* lines = item.get_if<PageItem::Lines>()) {
            if (!turned_lines_rect(*lines) && !valid_line_range(*lines)) continue;
        }
        const float bottom = item_vertical_extent(item).second;
        if (std::isfinite(bottom)) lowest = std::max(lowest, bottom);
    }
    return lowest;
}

PageItems layout_text_box_content(LayoutContext& ctx, std::uint32_t part_id, const Rect& frame, std::size_t depth) {
    const doc::Part* part = find_part(ctx.document(), part_id);
    const TextBoxMetrics metrics = text_box_metrics(part ? &part->body : nullptr, frame.w, frame.h);
    const TextBoxChainIndex& index = text_box_chain_index(ctx);

    PageItems items;
    if (const auto at = index.index.find(part_id); at != index.index.end()) {
        const auto [chain, position] = at->second;
        FloatRunCaches& caches = float_caches(ctx);
        auto entry = caches.chain_layouts.find(chain);
        if (entry == caches.chain_layouts.end()) {
            std::vector<PageItems> boxes = chain_flow(ctx, chain, depth);
            entry = float_caches(ctx).chain_layouts.insert_or_assign(chain, std::move(boxes)).first;
        }
        if (position < entry->second.size()) items = entry->second[position];
    } else {
        if (!ctx.story_guard.enter(part_id)) return {};
        const doc::BlockList blocks = part ? part->blocks : doc::BlockList{};
        items = text_box_block_layout(ctx, part_id, blocks, metrics.layout_width, metrics.vert, depth);
        ctx.story_guard.leave(part_id);
        if (!metrics.auto_fit) items = clip_items_at(std::move(items), metrics.cross);
    }

    const float free = metrics.cross - items_bottom(items);
    float shift = 0.0f;
    if (metrics.anchor == doc::TextAnchor::Center) {
        shift = std::max(free * 0.5f, 0.0f);
    } else if (metrics.anchor != doc::TextAnchor::Top) {
        shift = std::max(free, 0.0f);
    }
    Turn turn = Turn::Horizontal;
    float ox = frame.x + metrics.left;
    float oy = frame.y + metrics.top + shift;
    if (metrics.vert == doc::TextVert::Vert) {
        turn = Turn::Down;
        ox = frame.x + frame.w - metrics.right - shift;
        oy = frame.y + metrics.top;
    } else if (metrics.vert == doc::TextVert::Vert270) {
        turn = Turn::Up;
        ox = frame.x + metrics.left + shift;
        oy = frame.y + frame.h - metrics.bottom;
    }
    for (PageItem& item : items) quarter_turn(item, turn, ox, oy);
    return items;
}

}  // namespace quiltavel::layout
