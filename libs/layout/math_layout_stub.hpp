#pragma once

// The laid-out equation record and the equation layout entry that paragraph
// layout calls. Equation layout proper (math faces, the node tree, display
// breaking) replaces this file; until then an equation gets placeholder
// metrics from its size and the length of its linear text, and one caret slot.

#include <cstdint>
#include <utility>
#include <vector>

#include "doc/inline_object.hpp"
#include "doc/math.hpp"
#include "doc/resolved_char.hpp"

namespace quiltavel::layout {

// A caret stop of an equation: the math position and its box relative to the
// equation's origin on the baseline (y up).
struct MathSlot {
    std::vector<std::pair<std::uint64_t, std::uint64_t>> path;
    std::uint64_t off = 0;
    float x = 0;
    float y = 0;
    float a = 0;
    float d = 0;

    bool operator==(const MathSlot&) const = default;
};

// A drawable item of an equation. The placeholder layout draws nothing; the
// item kinds come with equation layout.
struct MathItem {
    bool operator==(const MathItem&) const = default;
};

struct MathLayout {
    float width = 0;
    float ascent = 0;
    float descent = 0;
    std::vector<MathItem> items;
    std::vector<MathSlot> slots;

    bool operator==(const MathLayout&) const = default;
};

// Lays out one equation object in formatting `rc` for an available width
// (at least 12 pt). Never fails; `equation_state` is the paragraph's
// equation counter, which numbered equations advance.
MathLayout layout_equation(const doc::objects::Equation& equation, const doc::ResolvedChar& rc, bool display,
                           float available_width, const doc::MathProps& props, std::int32_t& equation_state);

}  // namespace quiltavel::layout
