#pragma once

// Payloads of drawing objects: the Graphic of a chart, diagram or ink drawing with
// its primitive items, the chart and SmartArt descriptions, and the markup an
// embedded object was read from. Held by std::shared_ptr<const T>, shared between
// copies of a document and copied only when written (see payload_sharing.hpp).

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "doc/color.hpp"
#include "doc/connectors.hpp"  // ShapeKind, PathSeg

namespace quiltavel::doc {

enum class GraphicKind : std::uint8_t {
    Chart,
    Diagram,
    Ink,
};

enum class GraphicTextAlign : std::uint8_t {
    Left,
    Center,
    Right,
};

// One primitive of a Graphic, in painting order.
struct GraphicItem {
    struct Shape {
        std::array<float, 4> rect{};
        ShapeKind kind = ShapeKind::Rectangle;
        std::optional<Rgb> fill;
        std::optional<Rgb> stroke;
        float stroke_width = 0.0f;
        bool operator==(const Shape&) const;
    };
    struct Path {
        std::vector<PathSeg> segs;
        std::optional<Rgb> fill;
        std::optional<Rgb> stroke;
        float stroke_width = 0.0f;
        bool operator==(const Path&) const;
    };
    struct Text {
        std::array<float, 4> rect{};
        std::string text;
        float size = 0.0f;
        Rgb color;
        bool bold = false;
        GraphicTextAlign align = GraphicTextAlign::Left;
        std::optional<std::string> font;
        bool operator==(const Text&) const;
    };
    struct Image {
        std::array<float, 4> rect{};
        std::string media;  // name in the document's media store
        bool operator==(const Image&) const;
    };

    std::variant<Shape, Path, Text, Image> value;

    // Spelled out: inside this class, clang does not yet count Shape (which has member initialisers)
    // as default-constructible, and so deletes a defaulted constructor.
    GraphicItem() : value(Shape{}) {}
    // Defined in graphic.cpp, so that the variant's code is generated once.
    GraphicItem(Shape v);
    GraphicItem(Path v);
    GraphicItem(Text v);
    GraphicItem(Image v);
    GraphicItem(const GraphicItem& other);
    GraphicItem(GraphicItem&& other) noexcept;
    GraphicItem& operator=(const GraphicItem& other);
    GraphicItem& operator=(GraphicItem&& other) noexcept;
    ~GraphicItem();

    bool operator==(const GraphicItem&) const;
};

enum class ChartKind : std::uint8_t {
    Column,
    ColumnStacked,
    Bar,
    BarStacked,
    Line,
    Area,
    Pie,
    Doughnut,
    Scatter,
};

enum class LegendPos : std::uint8_t {
    Right,
    Left,
    Top,
    Bottom,
};

struct ChartSeries {
    std::string name;
    // One per category; an unset value is a missing data point. A series may hold
    // fewer values than there are categories.
    std::vector<std::optional<double>> values;

    bool operator==(const ChartSeries&) const;
};

struct ChartSpec {
    ChartKind kind = ChartKind::Column;
    std::vector<std::string> categories;
    std::vector<ChartSeries> series;
    std::optional<std::string> title;
    std::optional<LegendPos> legend;  // unset: no legend
    bool data_labels = false;

    bool operator==(const ChartSpec&) const;
};

enum class SmartArtLayout : std::uint8_t {
    BasicList,
    Process,
    Cycle,
    Hierarchy,
    Pyramid,
    Radial,
    Matrix,
    Venn,
};

enum class SmartArtColors : std::uint8_t {
    Accent1,
    Accent2,
    Accent3,
    Accent4,
    Accent5,
    Accent6,
    Colorful,
};

struct SmartArtItem {
    std::string text;
    std::uint8_t level = 0;  // 0 for a top-level item

    bool operator==(const SmartArtItem&) const;
};

struct SmartArtSpec {
    SmartArtLayout layout = SmartArtLayout::BasicList;
    std::vector<SmartArtItem> items;  // flat outline in reading order
    SmartArtColors colors = SmartArtColors::Accent1;

    bool operator==(const SmartArtSpec&) const;
};

struct EmbeddedRef {
    std::string id;      // relationship id used by the markup
    std::string kind;    // relationship type
    std::string target;
    bool external = false;

    bool operator==(const EmbeddedRef&) const;
};

// The markup an embedded object was read from, with the relationships it uses.
struct Embedded {
    std::string xml;
    std::vector<EmbeddedRef> refs;

    bool operator==(const Embedded&) const;
};

struct Graphic {
    GraphicKind kind = GraphicKind::Chart;
    std::vector<GraphicItem> items;
    float w = 0.0f;
    float h = 0.0f;
    std::shared_ptr<const Embedded> source;
    std::shared_ptr<const SmartArtSpec> smart_art;
    std::shared_ptr<const ChartSpec> chart;

    // Shared sub-payloads compare by content.
    friend bool operator==(const Graphic& a, const Graphic& b);
};

// Equality of optional shared payloads by content: both null, or both present and equal.
template <class T>
bool same_payload(const std::shared_ptr<const T>& a, const std::shared_ptr<const T>& b) {
    if (!a || !b) return !a && !b;
    return *a == *b;
}

}  // namespace quiltavel::doc
