#pragma once

// The layout result: laid-out pages of one document under one set of layout
// options. Each page carries its size, body area, header and footer part ids
// and three lists of drawable items in page coordinates (points, origin at the
// top-left corner of the paper, y down). A finished result is immutable and
// shared read-only between the session's view cache and its readers.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "doc/border.hpp"
#include "doc/color.hpp"
#include "doc/connectors.hpp"  // ShapeKind, ShapeExtra
#include "doc/float.hpp"       // Wrap
#include "doc/freeform.hpp"
#include "doc/graphic.hpp"
#include "doc/position.hpp"  // StoryRef, BlockPath
#include "doc/shape_effects.hpp"
#include "layout/para_layout.hpp"

namespace quiltavel::layout {

// Top-left corner and size.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;

    bool operator==(const Rect&) const = default;
};

struct Point {
    float x = 0.0f;
    float y = 0.0f;

    bool operator==(const Point&) const = default;
};

// Rotation in degrees and mirroring; the default is the identity.
struct Spin {
    float deg = 0.0f;
    bool flip_h = false;
    bool flip_v = false;

    bool is_identity() const { return deg == 0.0f && !flip_h && !flip_v; }
    bool operator==(const Spin&) const = default;
};

// Direction of a line of text: Down runs top to bottom (cross direction to
// the left), Up bottom to top (cross direction to the right).
enum class Turn : std::uint8_t { Horizontal = 0, Down = 1, Up = 2 };

struct PageItem;

// Document position of the object a shape belongs to (drawing code needs it;
// the layout result's `object` string stays as it is).
struct ObjectAnchor {
    doc::StoryRef story;
    doc::BlockPath path;
    std::size_t off = 0;

    bool operator==(const ObjectAnchor&) const = default;
};

namespace page_items {

// Lines l0..l1 (exclusive) of a laid-out paragraph; (x, y) is the page position
// of the line origin and of the top of line l0.
struct Lines {
    doc::StoryRef story;
    doc::BlockPath path;
    std::shared_ptr<const ParaLayout> para;
    std::size_t l0 = 0;
    std::size_t l1 = 0;
    float x = 0.0f;
    float y = 0.0f;
    Turn turn = Turn::Horizontal;
};

struct Fill {
    Rect rect;
    doc::Rgb color;
};

struct Rule {
    float x0 = 0.0f;
    float y0 = 0.0f;
    float x1 = 0.0f;
    float y1 = 0.0f;
    doc::Border border;
};

struct Image {
    Rect rect;
    std::string media;
    std::array<float, 4> crop{};
    doc::StoryRef story;
    doc::BlockPath path;
    std::size_t off = 0;
    Spin spin;
};

struct Shape {
    Rect rect;
    doc::ShapeKind kind{};
    std::optional<doc::Rgb> fill;
    std::optional<doc::Rgb> stroke;
    float stroke_width = 0.0f;
    std::shared_ptr<const doc::Freeform> freeform;
    doc::ShapeEffects effects;
    Spin spin;
    std::optional<doc::ShapeExtra> extra;
    std::optional<std::string> object;
    std::optional<ObjectAnchor> anchor;
};

struct Graphic {
    Rect rect;
    std::shared_ptr<const doc::Graphic> graphic;
    doc::StoryRef story;
    doc::BlockPath path;
    std::size_t off = 0;
    Spin spin;
};

// Nested items drawn clipped to `rect` under `spin`.
struct Clip {
    Rect rect;
    Spin spin;
    std::vector<PageItem> items;
};

struct Cell {
    Rect rect;
    bool covered = false;
    doc::BlockPath table;
    std::size_t row = 0;
    std::size_t cell = 0;
    doc::StoryRef story;
    bool clip = false;
};

// The frame of a placed floating or inline drawing object.
struct Object {
    Rect rect;
    Spin spin;
    doc::StoryRef story;
    doc::BlockPath path;
    std::size_t off = 0;
    std::optional<std::uint32_t> text_box;
    doc::Wrap wrap = doc::Wrap::Inline;
    Point origin;
};

}  // namespace page_items

// One drawable item of a page.
struct PageItem {
    using Lines = page_items::Lines;
    using Fill = page_items::Fill;
    using Rule = page_items::Rule;
    using Image = page_items::Image;
    using Shape = page_items::Shape;
    using Graphic = page_items::Graphic;
    using Clip = page_items::Clip;
    using Cell = page_items::Cell;
    using Object = page_items::Object;

    using Kind = std::variant<Lines, Fill, Rule, Image, Shape, Graphic, Clip, Cell, Object>;

    Kind value;

    PageItem() = default;
    template <class T>
        requires std::is_constructible_v<Kind, T&&> && (!std::is_same_v<std::remove_cvref_t<T>, PageItem>)
    PageItem(T&& v) : value(std::forward<T>(v)) {}

    template <class T>
    bool is() const { return std::holds_alternative<T>(value); }
    template <class T>
    const T* get_if() const { return std::get_if<T>(&value); }
    template <class T>
    T* get_if() { return std::get_if<T>(&value); }

    // Moves the item by (dx, dy) without changing any size (item_geometry.cpp).
    void translate(float dx, float dy);
    // Turns the item a quarter around the origin and moves it by (ox, oy)
    // (item_geometry.cpp).
    void quarter_turn(Turn turn, float ox, float oy);
};

using PageItems = std::vector<PageItem>;

struct Page {
    PageItems items;
    PageItems header_items;
    PageItems footer_items;
    std::optional<std::uint32_t> header_part;
    std::optional<std::uint32_t> footer_part;
    std::size_t section = 0;
    Rect body;
    std::size_t first_block = 0;
    float width = 0.0f;
    float height = 0.0f;
    std::uint32_t number = 1;
    std::uint8_t header_kind = 0;  // 0 default, 1 first page, 2 even page
    // Width of the review-markup strip at the page's right edge; 0 without markup.
    float markup_width = 0.0f;
};

// Key of the line index: the story and block path of a body paragraph.
using LineIndexKey = std::pair<doc::StoryRef, doc::BlockPath>;
// (page index, index in that page's `items`).
using ItemRef = std::pair<std::size_t, std::size_t>;

struct LayoutResult {
    std::vector<Page> pages;
    std::map<LineIndexKey, std::vector<ItemRef>> line_index;
    double elapsed_ms = 0.0;
    std::size_t fresh_count = 0;
};

// Rebuilds `line_index` from the `items` lists of the pages (page order, then
// list order); header and footer items are not indexed.
void build_line_index(LayoutResult& result);

// Page height of an unpaginated (continuous) page while it is being filled.
inline constexpr float kUnboundedPageHeight = 8.5070587e37f;

}  // namespace quiltavel::layout
