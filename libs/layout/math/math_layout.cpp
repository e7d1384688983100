#include "layout/math/math_layout.hpp"

#include <algorithm>
#include <cmath>

#include "layout/math/math_boxes.hpp"
#include "layout/math/math_nodes.hpp"

namespace quiltavel::layout {

namespace {

// The family asked for when the document names none for its equations.
constexpr std::string_view kDefaultMathFamily = "Cambria Math";

float finite_non_negative(float v) { return std::isfinite(v) && v > 0.0F ? v : 0.0F; }

}  // namespace

MathLayout layout_equation(const doc::objects::Equation& equation, const doc::ResolvedChar& rc, bool display,
                           float /*available_width*/, const doc::MathProps& /*props*/,
                           std::int32_t& /*equation_state*/) {
    float size = rc.size;
    if (rc.vert_align != doc::VertAlign::Baseline) size *= 0.65F;
    size = std::isnan(size) ? 1.0F : std::clamp(size, 1.0F, 1638.0F);

    math::MathEnv env;
    env.font = fonts::math_font(kDefaultMathFamily);
    env.size = size;
    env.color = rc.color.value_or(doc::Rgb{0, 0, 0});
    env.display = display;

    math::MathBox box;
    if (env.font.face != nullptr) box = math::layout_list(env, equation.math.nodes, 0, 0);
    if (equation.math.nodes.empty()) box.width = std::max(box.width, 0.5F * size);

    MathLayout layout;
    layout.width = finite_non_negative(box.width);
    layout.ascent = std::max(finite_non_negative(box.ascent), 0.75F * size);
    layout.descent = std::max(finite_non_negative(box.descent), 0.25F * size);
    layout.items = std::move(box.items);
    layout.slots.push_back(MathSlot{{}, 0, 0.0F, 0.0F, layout.ascent, layout.descent});
    return layout;
}

}  // namespace quiltavel::layout
