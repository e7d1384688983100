#include "doc/graphic.hpp"

#include <utility>

namespace quiltavel::doc {

bool operator==(const Graphic& a, const Graphic& b) {
    return a.kind == b.kind && a.items == b.items && a.w == b.w && a.h == b.h &&
           same_payload(a.source, b.source) && same_payload(a.smart_art, b.smart_art) &&
           same_payload(a.chart, b.chart);
}

bool GraphicItem::Shape::operator==(const Shape&) const = default;
bool GraphicItem::Path::operator==(const Path&) const = default;
bool GraphicItem::Text::operator==(const Text&) const = default;
bool GraphicItem::Image::operator==(const Image&) const = default;
GraphicItem::GraphicItem(Shape v) : value(std::move(v)) {}
GraphicItem::GraphicItem(Path v) : value(std::move(v)) {}
GraphicItem::GraphicItem(Text v) : value(std::move(v)) {}
GraphicItem::GraphicItem(Image v) : value(std::move(v)) {}
GraphicItem::GraphicItem(const GraphicItem& other) = default;
GraphicItem::GraphicItem(GraphicItem&& other) noexcept = default;
GraphicItem& GraphicItem::operator=(const GraphicItem& other) = default;
GraphicItem& GraphicItem::operator=(GraphicItem&& other) noexcept = default;
GraphicItem::~GraphicItem() = default;
bool GraphicItem::operator==(const GraphicItem&) const = default;
bool ChartSeries::operator==(const ChartSeries&) const = default;
bool ChartSpec::operator==(const ChartSpec&) const = default;
bool SmartArtItem::operator==(const SmartArtItem&) const = default;
bool SmartArtSpec::operator==(const SmartArtSpec&) const = default;
bool EmbeddedRef::operator==(const EmbeddedRef&) const = default;
bool Embedded::operator==(const Embedded&) const = default;

}  // namespace quiltavel::doc
