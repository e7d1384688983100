#pragma once

// The laid-out equation record and the equation layout entry that paragraph
// layout calls: an equation's node tree laid out in a math face into
// positioned glyphs and rules, with the caret stops of the equation.

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "doc/color.hpp"

#include "doc/inline_object.hpp"
#include "doc/math.hpp"
#include "doc/resolved_char.hpp"

namespace quiltavel::fonts {
class FontFace;
}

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

struct MathItem;

namespace math_items {

// One glyph of an equation; its origin on its baseline, y up.
struct MathGlyph {
    std::uint32_t gid = 0;
    float x = 0;
    float y = 0;

    bool operator==(const MathGlyph&) const = default;
};

struct Glyphs {
    const fonts::FontFace* face = nullptr;  // lives as long as the process
    float size = 0;
    doc::Rgb color;
    bool synth_bold = false;
    bool synth_italic = false;
    std::vector<MathGlyph> glyphs;
    std::string text;

    bool operator==(const Glyphs&) const = default;
};

// A filled rectangle whose bottom-left corner is (x, y).
struct Rect {
    float x = 0;
    float y = 0;
    float w = 0;
    float h = 0;
    doc::Rgb color;

    bool operator==(const Rect&) const = default;
};

struct Line {
    float x0 = 0;
    float y0 = 0;
    float x1 = 0;
    float y1 = 0;
    float width = 0;
    doc::Rgb color;
    bool dotted = false;

    bool operator==(const Line&) const = default;
};

// One item drawn on the screen only (placeholder boxes); print leaves it out.
struct ScreenOnly {
    std::shared_ptr<const MathItem> item;

    bool operator==(const ScreenOnly& other) const;
};

}  // namespace math_items

// A drawable item of an equation, in layout coordinates (origin at the left
// end of the baseline, y up).
struct MathItem {
    using Glyphs = math_items::Glyphs;
    using Rect = math_items::Rect;
    using Line = math_items::Line;
    using ScreenOnly = math_items::ScreenOnly;
    using Kind = std::variant<Glyphs, Rect, Line, ScreenOnly>;

    Kind value;

    MathItem() : value(Rect{}) {}
    template <class T>
        requires std::is_constructible_v<Kind, T&&> && (!std::is_same_v<std::remove_cvref_t<T>, MathItem>)
    MathItem(T&& v) : value(std::forward<T>(v)) {}

    template <class T>
    const T* get_if() const { return std::get_if<T>(&value); }

    bool operator==(const MathItem&) const = default;
};

inline bool math_items::ScreenOnly::operator==(const ScreenOnly& other) const {
    if (!item || !other.item) {
        return !item && !other.item;
    }
    return *item == *other.item;
}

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
// equation counter, which numbered equations advance. Lines of a display
// equation are not broken, and equation numbers are not yet set.
MathLayout layout_equation(const doc::objects::Equation& equation, const doc::ResolvedChar& rc, bool display,
                           float available_width, const doc::MathProps& props, std::int32_t& equation_state);

}  // namespace quiltavel::layout
