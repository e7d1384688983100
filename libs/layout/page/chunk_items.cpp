#include "layout/page/chunk_items.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

namespace quiltavel::layout {

namespace {

// Default widening of the shading beside a bordered paragraph without a left border.
constexpr float kShadingPad = 4.0f;

bool border_drawn(const std::optional<doc::Border>& side) {
    return side && side->style != doc::BorderStyle::None && side->width > 0.0f;
}

float space_of(const std::optional<doc::Border>& side) { return side ? side->space : 0.0f; }

Rect sane_rect(float x, float y, float w, float h) {
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(w) || !std::isfinite(h)) return Rect{};
    return Rect{x, y, std::max(w, 0.0f), std::max(h, 0.0f)};
}

}  // namespace

void paragraph_chunk_items(PageItems& out, const doc::StoryRef& story, const doc::BlockPath& path,
                           const std::shared_ptr<const ParaLayout>& para, std::size_t first, std::size_t end, float x,
                           float y, float column_width) {
    if (!para) return;
    const ParaLayout& p = *para;
    const std::size_t n = p.lines.size();
    if (end == 0 || end > n || first >= n) return;

    // 1. Text edges; the hanging first line counts towards the left indent.
    const float inner = std::min(p.rp.indent_left, p.rp.indent_left + p.rp.indent_first);
    float left = x + inner;
    float right = x + column_width - p.rp.indent_right;
    if (p.rp.bidi) {
        left = x + p.rp.indent_right;
        right = x + column_width - inner;
    }
    const Line& last = p.lines[end - 1];
    const float height = last.top + last.height - p.lines[first].top;

    // 2. Shading behind the text.
    if (p.rp.shading) {
        float pad = 0.0f;
        if (p.rp.borders) pad = p.rp.borders->left ? p.rp.borders->left->space : kShadingPad;
        out.emplace_back(PageItem::Fill{sane_rect(left - pad, y, (right - left) + 2.0f * pad, height), *p.rp.shading});
    }

    // 3. The lines.
    out.emplace_back(PageItem::Lines{story, path, para, first, end, x, y, Turn::Horizontal});

    // 4. Borders around the chunk.
    if (!p.rp.borders) return;
    const doc::Borders& b = *p.rp.borders;
    const float bl = left - space_of(b.left);
    const float br = right + space_of(b.right);
    const float bt = y - space_of(b.top);
    const float bb = y + height + space_of(b.bottom);
    auto rule = [&out](const doc::Border& border, float x0, float y0, float x1, float y1) {
        out.emplace_back(PageItem::Rule{x0, y0, x1, y1, border});
    };
    if (first == 0 && border_drawn(b.top)) rule(*b.top, bl, bt, br, bt);
    if (end == n && border_drawn(b.bottom)) rule(*b.bottom, bl, bb, br, bb);
    if (border_drawn(b.left)) rule(*b.left, bl, bt, bl, bb);
    if (border_drawn(b.right)) rule(*b.right, br, bt, br, bb);
}

}  // namespace quiltavel::layout
