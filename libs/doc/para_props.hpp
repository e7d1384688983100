#pragma once

// Paragraph formatting: every field optional, an absent field inheriting from the
// layer below. Records are plain owned values; copies behave as deep copies. Large,
// seldom set fields are HeapOptional and the style name is SharedText (both one
// pointer wide, used like std::optional).

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "doc/border.hpp"
#include "doc/color.hpp"
#include "doc/heap_optional.hpp"
#include "doc/prop_change.hpp"
#include "doc/shared_text.hpp"

namespace quiltavel::doc {

enum class Align : std::uint8_t {
    Left,
    Center,
    Right,
    Justify,
    Distribute,
};

struct LineSpacing {
    struct Multiple {  // factor of single spacing
        float value = 1.0f;
        bool operator==(const Multiple&) const = default;
    };
    struct AtLeast {  // minimum line height, points
        float value = 0.0f;
        bool operator==(const AtLeast&) const = default;
    };
    struct Exactly {  // fixed line height, points
        float value = 0.0f;
        bool operator==(const Exactly&) const = default;
    };

    std::variant<Multiple, AtLeast, Exactly> value;

    // Spelled out: inside this class, clang does not yet count Multiple (which has member initialisers)
    // as default-constructible, and so deletes a defaulted constructor.
    LineSpacing() : value(Multiple{}) {}
    LineSpacing(Multiple v) : value(v) {}
    LineSpacing(AtLeast v) : value(v) {}
    LineSpacing(Exactly v) : value(v) {}

    bool operator==(const LineSpacing&) const = default;
};

// List membership: `num` 0 means "not numbered" and switches inherited numbering off.
struct NumRef {
    std::uint32_t num = 0;
    std::uint8_t level = 0;

    bool operator==(const NumRef&) const = default;
};

enum class TabAlign : std::uint8_t {
    Left,
    Center,
    Right,
    Decimal,
    Bar,
    Clear,
};

enum class TabLeader : std::uint8_t {
    None,
    Dot,
    Hyphen,
    Underscore,
    MiddleDot,
};

struct TabStop {
    float pos = 0.0f;  // points
    TabAlign align = TabAlign::Left;
    TabLeader leader = TabLeader::None;

    bool operator==(const TabStop&) const = default;
};

// A paragraph frame. Anchor, alignment and wrap hold the WordprocessingML values unchanged.
struct TextFrame {
    std::optional<float> w;
    std::optional<float> h;
    bool h_exact = false;
    float x = 0.0f;
    float y = 0.0f;
    std::optional<std::string> x_align;
    std::optional<std::string> y_align;
    std::string h_anchor;
    std::string v_anchor;
    std::string wrap;
    float h_space = 0.0f;
    float v_space = 0.0f;

    bool operator==(const TextFrame&) const = default;
};

// Tracked change of a paragraph's numbering: the earlier numbering as text.
struct NumChange {
    std::uint32_t rev = 0;
    std::string original;

    bool operator==(const NumChange&) const = default;
};

struct ParaProps {
    // Fields that own memory come first, so that copying and freeing a record touches as few cache
    // lines as possible; the plain values follow in their usual order.
    SharedText style;
    std::optional<std::vector<TabStop>> tabs;
    HeapOptional<Borders> borders;
    HeapOptional<std::string> drop_cap_font;
    HeapOptional<TextFrame> frame;
    HeapOptional<NumChange> num_change;
    Boxed<PropChange<ParaProps>> fmt_change;
    std::optional<Align> align;
    std::optional<float> indent_left;
    std::optional<float> indent_right;
    std::optional<float> indent_first;
    std::optional<float> indent_left_chars;
    std::optional<float> indent_right_chars;
    std::optional<float> indent_first_chars;
    std::optional<float> space_before;
    std::optional<float> space_after;
    std::optional<bool> space_before_auto;
    std::optional<bool> space_after_auto;
    std::optional<LineSpacing> line_spacing;
    std::optional<bool> contextual_spacing;
    std::optional<bool> mirror_indents;
    std::optional<bool> keep_next;
    std::optional<bool> keep_lines;
    std::optional<bool> page_break_before;
    std::optional<bool> widow_control;
    std::optional<std::uint8_t> outline_level;
    std::optional<NumRef> numbering;
    std::optional<Rgb> shading;
    std::optional<bool> suppress_hyphens;
    std::optional<bool> suppress_line_numbers;
    std::optional<bool> bidi;
    std::optional<std::uint8_t> drop_cap;
    std::optional<bool> drop_cap_margin;
    std::optional<float> drop_cap_distance;
    std::optional<bool> kinsoku;
    std::optional<bool> word_wrap;
    std::optional<bool> overflow_punct;
    std::optional<bool> top_line_punct;
    std::optional<bool> auto_space_de;
    std::optional<bool> auto_space_dn;
    std::optional<bool> snap_to_grid;

    // Defined in para_props.cpp, so that the code that copies, moves, compares and frees this large
    // record is compiled once rather than in every file that handles properties.
    ParaProps() = default;
    ParaProps(const ParaProps& other);
    ParaProps(ParaProps&& other) noexcept;
    ParaProps& operator=(const ParaProps& other);
    ParaProps& operator=(ParaProps&& other) noexcept;
    ~ParaProps();

    // Lays `source` over this record: every present field replaces ours whole;
    // num_change and fmt_change are never taken from the source.
    void overlay(const ParaProps& source);

    // A copy without num_change and fmt_change (numbering kept).
    ParaProps clone_without_revisions() const;

    friend bool operator==(const ParaProps&, const ParaProps&);
};

}  // namespace quiltavel::doc
