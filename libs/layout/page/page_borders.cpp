#include "layout/page/page_borders.hpp"

#include <optional>

namespace quiltavel::layout {

namespace {

// Distance from the page edge of a side that has no border.
constexpr float kDefaultSpace = 24.0f;

float side_space(const std::optional<doc::Border>& side) { return side ? side->space : kDefaultSpace; }

bool drawn(const std::optional<doc::Border>& side) {
    return side && side->style != doc::BorderStyle::None && side->width > 0.0f;
}

}  // namespace

PageItems page_border_items(const doc::SectionProps& section) {
    PageItems out;
    if (!section.page_borders) return out;
    const doc::Borders& b = *section.page_borders;

    const float left = side_space(b.left);
    const float top = side_space(b.top);
    const float right = section.page_w - side_space(b.right);
    const float bottom = section.page_h - side_space(b.bottom);

    auto rule = [&out](const doc::Border& border, float x0, float y0, float x1, float y1) {
        out.emplace_back(PageItem::Rule{x0, y0, x1, y1, border});
    };
    if (drawn(b.top)) rule(*b.top, left, top, right, top);
    if (drawn(b.bottom)) rule(*b.bottom, left, bottom, right, bottom);
    if (drawn(b.left)) rule(*b.left, left, top, left, bottom);
    if (drawn(b.right)) rule(*b.right, right, top, right, bottom);
    return out;
}

}  // namespace quiltavel::layout
