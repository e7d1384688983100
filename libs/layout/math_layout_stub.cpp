#include "layout/math_layout_stub.hpp"

#include <algorithm>
#include <cmath>

#include "base/utf8.hpp"

namespace quiltavel::layout {

MathLayout layout_equation(const doc::objects::Equation& equation, const doc::ResolvedChar& rc, bool /*display*/,
                           float available_width, const doc::MathProps& /*props*/, std::int32_t& /*equation_state*/) {
    // Placeholder metrics until equation layout exists: half an em per
    // character of the linear text (the 16 characters of "Type an equation"
    // when it is empty), at most the available width; one caret slot.
    float size = rc.size;
    if (rc.vert_align != doc::VertAlign::Baseline) size *= 0.65F;
    size = std::isnan(size) ? 1.0F : std::clamp(size, 1.0F, 1638.0F);
    const std::size_t chars = equation.linear.empty() ? 16 : base::utf8_length(equation.linear);
    float width = 0.5F * size * static_cast<float>(chars);
    if (std::isfinite(available_width) && available_width > 0.0F) width = std::min(width, available_width);

    MathLayout layout;
    layout.width = width;
    layout.ascent = 0.75F * size;
    layout.descent = 0.25F * size;
    layout.slots.push_back(MathSlot{{}, 0, 0.0F, 0.0F, layout.ascent, layout.descent});
    return layout;
}

}  // namespace quiltavel::layout
