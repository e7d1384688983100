#include "layout/page/placed_objects.hpp"

#include <cmath>
#include <numbers>
#include <vector>

#include "layout/page/hit_testing.hpp"
#include "base/numeric.hpp"

namespace quiltavel::layout {

namespace {


PlacedObject placed(const PageItem::Object& o, std::size_t page) {
    return PlacedObject{o.path, o.story, o.text_box, o.spin, page, o.rect, o.off, o.origin, o.wrap};
}

// The angle in radians: degrees modulo 360 made non-negative; 0 when not finite.
double radians(float deg) {
    if (!std::isfinite(deg)) {
        return 0.0;
    }
    double a = std::fmod(static_cast<double>(deg), 360.0);
    if (a < 0.0) {
        a += 360.0;
    }
    return a >= 0.0 && a < 360.0 ? a * std::numbers::pi / 180.0 : 0.0;
}

// Scans items, header items, footer items, each from the last to the first.
template <class Test>
std::optional<PlacedObject> scan_objects(const Page& page, std::size_t index, Test test) {
    for (const PageItems* list : {&page.items, &page.header_items, &page.footer_items}) {
        for (auto it = list->rbegin(); it != list->rend(); ++it) {
            const auto* object = it->get_if<PageItem::Object>();
            if (object != nullptr && test(*object)) {
                return placed(*object, index);
            }
        }
    }
    return std::nullopt;
}

bool within(const Rect& r, float x, float y) { return r.x <= x && x <= r.x + r.w && r.y <= y && y <= r.y + r.h; }

bool hits(const PlacedObject& object, float x, float y, float tol) {
    const Point p = object_local_point(object, x, y);
    const Rect& r = object.rect;
    const Rect grown{r.x - tol, r.y - tol, base::size_or_zero(r.w + 2 * tol), base::size_or_zero(r.h + 2 * tol)};
    if (!within(grown, p.x, p.y)) {
        return false;
    }
    if (object.text_box && 3.0f * tol < std::min(r.w, r.h)) {
        // Text boxes are grabbed by their border; inside, clicks go to the text.
        const Rect inner{r.x + tol, r.y + tol, base::size_or_zero(r.w - 2 * tol), base::size_or_zero(r.h - 2 * tol)};
        return !within(inner, p.x, p.y);
    }
    return true;
}

// Whether a line of `story` among the header and footer items has the point in its band.
bool edge_text_under(const Page& page, const doc::StoryRef& story, float x, float y) {
    // The band test reads a page's main list; give it the story's edge lines.
    Page edges;
    for (const PageItems* list : {&page.header_items, &page.footer_items}) {
        for (const PageItem& item : *list) {
            const auto* lines = item.get_if<PageItem::Lines>();
            if (lines != nullptr && lines->story == story) {
                edges.items.push_back(item);
            }
        }
    }
    return text_story_at_point(edges, x, y).has_value();
}

}  // namespace

std::optional<PlacedObject> find_object_on_page(const LayoutResult& layout, const doc::Pos& anchor,
                                                std::size_t page) {
    if (page >= layout.pages.size()) {
        return std::nullopt;
    }
    return scan_objects(layout.pages[page], page, [&](const PageItem::Object& o) {
        return o.story == anchor.story && o.path == anchor.path && o.off == anchor.off;
    });
}

std::optional<PlacedObject> find_object_in_layout(const LayoutResult& layout, const doc::Pos& anchor,
                                                  std::size_t page_hint) {
    if (auto found = find_object_on_page(layout, anchor, page_hint)) {
        return found;
    }
    for (std::size_t p = 0; p < layout.pages.size(); ++p) {
        if (p == page_hint) {
            continue;
        }
        if (auto found = find_object_on_page(layout, anchor, p)) {
            return found;
        }
    }
    return std::nullopt;
}

std::optional<PlacedObject> object_frame_on_page(const LayoutResult& layout, std::uint32_t text_box,
                                                 std::size_t page) {
    if (page >= layout.pages.size()) {
        return std::nullopt;
    }
    return scan_objects(layout.pages[page], page, [&](const PageItem::Object& o) { return o.text_box == text_box; });
}

std::optional<std::uint32_t> header_footer_text_box_at(const LayoutResult& layout, std::size_t page, float x,
                                                       float y) {
    if (page >= layout.pages.size()) {
        return std::nullopt;
    }
    for (const PageItems* list : {&layout.pages[page].header_items, &layout.pages[page].footer_items}) {
        for (auto it = list->rbegin(); it != list->rend(); ++it) {
            const auto* object = it->get_if<PageItem::Object>();
            if (object != nullptr && object->text_box && within(object->rect, x, y)) {
                return object->text_box;
            }
        }
    }
    return std::nullopt;
}

std::optional<PlacedObject> object_at_point(const LayoutResult& layout, std::size_t page_index, float x, float y,
                                            float tolerance, const doc::StoryRef& story) {
    if (page_index >= layout.pages.size()) {
        return std::nullopt;
    }
    const Page& page = layout.pages[page_index];
    std::vector<PlacedObject> candidates;
    bool text_under = false;
    if (!story.is_body()) {
        for (const PageItems* list : {&page.items, &page.header_items, &page.footer_items}) {
            for (auto it = list->rbegin(); it != list->rend(); ++it) {
                const auto* object = it->get_if<PageItem::Object>();
                if (object != nullptr && object->story == story) {
                    candidates.push_back(placed(*object, page_index));
                }
            }
        }
        text_under = edge_text_under(page, story, x, y);
    } else {
        for (auto it = page.items.rbegin(); it != page.items.rend(); ++it) {
            if (const auto* object = it->get_if<PageItem::Object>()) {
                candidates.push_back(placed(*object, page_index));
            }
        }
        text_under = text_story_at_point(page, x, y).has_value();
    }
    for (const PlacedObject& object : candidates) {
        if (object.wrap != doc::Wrap::BehindText && hits(object, x, y, tolerance)) {
            return object;
        }
    }
    if (!text_under) {
        for (const PlacedObject& object : candidates) {
            if (object.wrap == doc::Wrap::BehindText && hits(object, x, y, tolerance)) {
                return object;
            }
        }
    }
    return std::nullopt;
}

doc::Pos placed_object_anchor(const PlacedObject& object) { return doc::Pos{object.story, object.path, object.off}; }

Rect object_bounds(const PlacedObject& object) {
    const double a = radians(object.spin.deg);
    const double c = std::fabs(std::cos(a));
    const double s = std::fabs(std::sin(a));
    const double w = std::isfinite(object.rect.w) ? std::fabs(object.rect.w) : 0.0;
    const double h = std::isfinite(object.rect.h) ? std::fabs(object.rect.h) : 0.0;
    const double w2 = c * w + s * h;
    const double h2 = s * w + c * h;
    const Rect r{static_cast<float>(object.rect.x + (w - w2) / 2.0), static_cast<float>(object.rect.y + (h - h2) / 2.0),
                 static_cast<float>(w2), static_cast<float>(h2)};
    return Rect{base::finite_or_zero(r.x), base::finite_or_zero(r.y), base::size_or_zero(r.w), base::size_or_zero(r.h)};
}

Point object_local_point(const PlacedObject& object, float x, float y) {
    const double a = radians(object.spin.deg);
    const double c = std::cos(a);
    const double s = std::sin(a);
    const double cx = object.rect.x + object.rect.w / 2.0;
    const double cy = object.rect.y + object.rect.h / 2.0;
    const double dx = x - cx;
    const double dy = y - cy;
    const double fh = object.spin.flip_h ? -1.0 : 1.0;
    const double fv = object.spin.flip_v ? -1.0 : 1.0;
    return Point{static_cast<float>(cx + fh * (c * dx + s * dy)), static_cast<float>(cy + fv * (c * dy - s * dx))};
}

}  // namespace quiltavel::layout
