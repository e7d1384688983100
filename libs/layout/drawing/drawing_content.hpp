#pragma once

// The drawing content of a laid-out page: an ordered list of device-independent
// drawing commands (`DrawItem`) that the rasteriser, PDF export and the canvas
// paint first to last, and the options that steer one painting. The content is
// built on demand from the page's items and dropped after use; it borrows the
// faces of the laid-out paragraphs and must not outlive the layout.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "doc/color.hpp"
#include "doc/connectors.hpp"  // ShapeKind, PathSeg
#include "doc/position.hpp"
#include "doc/shape_effects.hpp"
#include "doc/text_effects.hpp"
#include "fonts/glyph_outline.hpp"
#include "layout/page/page_items.hpp"

namespace quiltavel::doc {
class Document;
}
namespace quiltavel::fonts {
class FontFace;
}

namespace quiltavel::layout {

// One glyph placed on the page; y is the baseline.
struct PlacedGlyph {
    std::uint32_t gid = 0;
    float x = 0.0f;
    float y = 0.0f;

    bool operator==(const PlacedGlyph&) const = default;
};

// One drawing command. Coordinates are page points, y down; angles are degrees
// clockwise on the page; opacities are 1 for opaque (consumers clamp them).
struct DrawItem {
    // A run of glyphs of one face and size. `glyph_text` holds, per glyph, the
    // byte range of `text` it shows. A run with opacity <= 0 is not painted but
    // keeps its text and link for extraction.
    struct Glyphs {
        std::vector<PlacedGlyph> glyphs;
        std::string text;
        std::vector<std::pair<std::uint64_t, std::uint64_t>> glyph_text;
        std::optional<std::string> link;
        const fonts::FontFace* face = nullptr;
        std::optional<doc::Rgb> background;
        float size = 0.0f;
        float opacity = 1.0f;
        std::uint8_t synth_bold = 0;
        std::uint8_t synth_italic = 0;
        doc::Rgb color;

        bool operator==(const Glyphs&) const = default;
    };
    // A filled rectangle; `highlight` is 1 for text highlighting and shading.
    struct Rect {
        layout::Rect rect;
        float opacity = 1.0f;
        doc::Rgb color;
        std::uint8_t highlight = 0;

        bool operator==(const Rect&) const = default;
    };
    // A stroked segment; style 0 solid, 1 dotted, 2 dashed, 3 double, 4 wavy.
    struct Line {
        std::optional<doc::Rgb> background;
        float x0 = 0.0f;
        float y0 = 0.0f;
        float x1 = 0.0f;
        float y1 = 0.0f;
        float width = 0.0f;
        float opacity = 1.0f;
        std::uint8_t style = 0;
        doc::Rgb color;

        bool operator==(const Line&) const = default;
    };
    // A picture of the media store drawn into `rect` after cropping.
    struct Image {
        std::string media;
        std::string alt;
        layout::Rect rect;
        std::array<float, 4> crop{};
        float opacity = 1.0f;

        bool operator==(const Image&) const = default;
    };
    // A preset shape fitted to `rect`.
    struct Shape {
        std::vector<float> dash;
        std::optional<float> corner;
        layout::Rect rect;
        doc::ShapeEffects effects;
        std::optional<doc::Rgb> fill;
        std::optional<doc::Rgb> stroke;
        float stroke_width = 0.0f;
        doc::ShapeKind kind = doc::ShapeKind::Rectangle;

        bool operator==(const Shape&) const = default;
    };
    // An open polyline (ink strokes).
    struct Polyline {
        std::vector<std::pair<float, float>> points;
        float width = 0.0f;
        float opacity = 1.0f;
        doc::Rgb color;

        bool operator==(const Polyline&) const = default;
    };
    // A path of the document model's segments, filled and stroked.
    struct Path {
        std::vector<doc::PathSeg> segs;
        std::vector<float> dash;
        std::optional<doc::Rgb> fill;
        std::optional<doc::Rgb> stroke;
        float stroke_width = 0.0f;

        bool operator==(const Path&) const = default;
    };
    // The drawn content of one inline graphic, painted as `items` in order.
    struct Graphic {
        std::string alt;
        std::vector<DrawItem> items;
        std::uint8_t kind = 0;

        bool operator==(const Graphic&) const = default;
    };
    // One formatting-mark symbol at baseline point (x, y) in the interface font;
    // no colour means the consumer's marks colour.
    struct Mark {
        std::uint32_t ch = 0;
        std::optional<doc::Rgb> color;
        float x = 0.0f;
        float y = 0.0f;
        float size = 0.0f;

        bool operator==(const Mark&) const = default;
    };
    // Items drawn in a frame turned a quarter: turn 0 maps (x, y) to
    // (x + ox, y + oy), 1 to (y + ox, -x + oy), 2 to (-y + ox, x + oy).
    struct Turned {
        std::vector<DrawItem> items;
        Point origin;
        std::uint8_t turn = 0;

        bool operator==(const Turned&) const = default;
    };
    // Items mirrored, then rotated clockwise by spin.deg, about `center`.
    struct Rotated {
        std::vector<DrawItem> items;
        Spin spin;
        Point center;

        bool operator==(const Rotated&) const = default;
    };
    // Items clipped to `rect`.
    struct Clip {
        std::vector<DrawItem> items;
        layout::Rect rect;

        bool operator==(const Clip&) const = default;
    };
    // A filled outline painted as the paint layers of `effects`, with `color`
    // as the run colour. Coordinates are page points, y down.
    struct EffectPath {
        std::vector<fonts::PathElement> path;
        doc::TextEffects effects;
        std::optional<doc::Rgb> background;
        float opacity = 1.0f;
        doc::Rgb color;

        bool operator==(const EffectPath&) const = default;
    };
    // A text in the interface font (section-break labels), in the marks colour.
    struct Label {
        std::string text;
        float x = 0.0f;
        float baseline = 0.0f;
        float size = 0.0f;

        bool operator==(const Label&) const = default;
    };

    using Kind = std::variant<Glyphs, Rect, Line, Image, Shape, Polyline, Path, Graphic, Mark, Turned, Rotated, Clip,
                              EffectPath, Label>;

    Kind value;

    // Spelled out: inside this class, clang does not yet count Glyphs (which has member initialisers)
    // as default-constructible, and so deletes a defaulted constructor.
    DrawItem() : value(Glyphs{}) {}
    template <class T>
        requires std::is_constructible_v<Kind, T&&> && (!std::is_same_v<std::remove_cvref_t<T>, DrawItem>)
    DrawItem(T&& v) : value(std::forward<T>(v)) {}  // implicit from any variant

    template <class T>
    bool is() const { return std::holds_alternative<T>(value); }
    template <class T>
    const T* get_if() const { return std::get_if<T>(&value); }
    template <class T>
    T* get_if() { return std::get_if<T>(&value); }

    bool operator==(const DrawItem&) const = default;
};

using DrawList = std::vector<DrawItem>;

// Where change bars stand.
enum class ChangeBar : std::uint8_t { Outside, Left, Right, None };

// How insertions (and moved-to text) are marked.
enum class InsertMark : std::uint8_t { Underline, DoubleUnderline, Bold, Italic, Strikethrough, ColorOnly, None };

// How deletions (and moved-from text) are marked.
enum class DeleteMark : std::uint8_t {
    Strikethrough,
    DoubleStrikethrough,
    Hidden,
    Caret,
    Hash,
    Underline,
    ColorOnly,
    None,
    Bold,
    Italic,
    DoubleUnderline,
};

// The tracked-changes display options of one painting, copied from the
// interface preferences by the caller. Absent colours mean the author's colour.
struct MarkupOptions {
    bool insertions_deletions = true;
    bool formatting = true;
    bool comments = true;
    ChangeBar changed_lines = ChangeBar::Outside;
    std::optional<doc::Rgb> changed_lines_color;
    std::optional<doc::Rgb> insert_color;
    std::optional<doc::Rgb> delete_color;
    std::optional<doc::Rgb> move_from_color;
    std::optional<doc::Rgb> move_to_color;
    InsertMark insert_mark = InsertMark::Underline;
    InsertMark move_to_mark = InsertMark::DoubleUnderline;
    DeleteMark delete_mark = DeleteMark::Strikethrough;
    DeleteMark move_from_mark = DeleteMark::DoubleStrikethrough;

    bool operator==(const MarkupOptions&) const = default;
};

// Which formatting marks are shown.
struct FormattingMarks {
    bool tabs = false;
    bool spaces = false;
    bool paragraphs = false;
    bool hidden = false;

    bool operator==(const FormattingMarks&) const = default;
};

// The one drawing object a painting leaves out (the object being dragged).
struct HiddenObject {
    doc::BlockPath path;
    doc::StoryRef story;
    std::uint64_t off = 0;  // byte offset of the object's placeholder character

    bool operator==(const HiddenObject&) const = default;
};

// The switches of one painting; built by the caller, read only here.
struct DrawOptions {
    std::optional<HiddenObject> hidden_object;
    MarkupOptions markup;
    FormattingMarks marks;
    std::uint8_t all_marks = 0;
    std::uint8_t dim_header_footer = 0;
    std::uint8_t dim_body = 0;
    std::uint8_t show_markup = 0;
    std::uint8_t math_screen = 0;
    std::uint8_t hide_ink = 0;
};

// Opacity of faded content (the body, or the header and footer).
inline constexpr float kFadedOpacity = 0.45f;

// The drawing content of one page: header, footer and body items in that
// order, then the change bars of tracked changes. Never fails; an empty page
// gives an empty list.
DrawList build_drawing_content(const doc::Document& document, const Page& page, const DrawOptions& options);

// The path elements (double precision) of a segment list, one per segment, in
// order; never holds a quad-to.
std::vector<fonts::PathElement> segs_to_bez(std::span<const doc::PathSeg> segs);

// Appends `items` to `out` as they are when `spin` turns by no angle in
// (0, 360) and mirrors nothing; otherwise appends one Rotated group about the
// centre of `rect` carrying the spin unchanged.
void push_rotated(const Spin& spin, const Rect& rect, DrawList items, DrawList& out);

// An angle reduced modulo 360 into [0, 360); 0 for a non-finite angle.
float reduce_degrees(float deg);

}  // namespace quiltavel::layout
