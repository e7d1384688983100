#include "layout/page/float_placement.hpp"

#include <algorithm>
#include <cmath>

#include "layout/grid_metrics.hpp"
#include "layout/page/wrap_contour.hpp"

namespace quiltavel::layout {

namespace {

using doc::FloatAlign;
using doc::FloatRel;

bool is_finite_rect(const Rect& r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.w) && std::isfinite(r.h);
}

// A region of the anchor area: its start and extent along one axis.
struct Region {
    float start = 0.0f;
    float extent = 0.0f;
};

// The horizontal region of a page reference, or none for the references
// that keep the column region. `page_even` decides inside and outside.
std::optional<Region> page_region_x(const AnchorArea& area, FloatRel rel) {
    const doc::SectionProps& sec = *area.section;
    const float l = sec.margin_left;
    const float r = sec.margin_right;
    const float g = sec.gutter;
    const float w = sec.page_w;
    const bool even = area.page_number % 2 == 0;
    float left_band = l + g;
    float right_band = r;
    float shift = 0.0f;
    if (area.mirror == AnchorArea::kMirrored && even && std::isfinite(r - (l + g))) {
        left_band = r;
        right_band = l + g;
        shift = r - (l + g);
    }
    Region region;
    switch (rel) {
        case FloatRel::Margin: region = {left_band, std::max(kMinMarginRegion, w - l - r - g)}; break;
        case FloatRel::Page: region = {0.0f, w}; break;
        case FloatRel::LeftMargin: region = {0.0f, left_band}; break;
        case FloatRel::RightMargin: region = {w - right_band, right_band}; break;
        case FloatRel::InsideMargin:
            region = even ? Region{w - right_band, right_band} : Region{0.0f, l + g};
            break;
        case FloatRel::OutsideMargin:
            region = even ? Region{0.0f, left_band} : Region{w - r, r};
            break;
        default: return std::nullopt;
    }
    region.start = region.start - shift - area.area_x;
    return region;
}

// The vertical region of a page reference, or none for the flow references.
// `min_margin_height` is the least height of the margin region.
std::optional<Region> page_region_y(const AnchorArea& area, FloatRel rel, bool table_references,
                                    float min_margin_height) {
    const doc::SectionProps& sec = *area.section;
    const float t = sec.margin_top;
    const float b = sec.margin_bottom;
    const float h = sec.page_h;
    Region region;
    switch (rel) {
        case FloatRel::Margin: region = {t, std::max(min_margin_height, h - t - b)}; break;
        case FloatRel::Page: region = {0.0f, h}; break;
        case FloatRel::TopMargin:
        case FloatRel::InsideMargin:
            if (table_references) return std::nullopt;
            region = {0.0f, t};
            break;
        case FloatRel::BottomMargin:
        case FloatRel::OutsideMargin:
            if (table_references) return std::nullopt;
            region = {h - b, b};
            break;
        default: return std::nullopt;
    }
    region.start -= area.area_y;
    return region;
}

// Inside and outside alignment resolved against the page parity (or, with
// no page, inside as start and outside as end).
std::optional<FloatAlign> resolve_h_align(std::optional<FloatAlign> align, bool have_page, bool even) {
    if (!align) return align;
    const bool flip = have_page && even;
    if (*align == FloatAlign::Inside) return flip ? FloatAlign::End : FloatAlign::Start;
    if (*align == FloatAlign::Outside) return flip ? FloatAlign::Start : FloatAlign::End;
    return align;
}

float aligned_x(const Region& region, std::optional<FloatAlign> align, float offset, float w) {
    if (!align) return region.start + clamp_finite_or(offset, -kMaxOffset, kMaxOffset, 0.0f);
    switch (*align) {
        case FloatAlign::Center: return region.start + (region.extent - w) * 0.5f;
        case FloatAlign::End: return region.start + region.extent - w;
        default: return region.start;
    }
}

float aligned_y(const Region& region, std::optional<FloatAlign> align, float offset, float h) {
    if (!align) return region.start + clamp_finite_or(offset, -kMaxOffset, kMaxOffset, 0.0f);
    switch (*align) {
        case FloatAlign::Center: return region.start + (region.extent - h) * 0.5f;
        case FloatAlign::End:
        case FloatAlign::Outside: return region.start + region.extent - h;
        default: return region.start;  // start and inside
    }
}

Rect finite_or_zero(const Rect& r) { return is_finite_rect(r) ? r : Rect{}; }

}  // namespace

float clamp_finite_or(float value, float lo, float hi, float fallback) {
    if (!std::isfinite(value)) return fallback;
    return std::clamp(value, lo, hi);
}

float reduced_degrees(float rot) {
    if (!std::isfinite(rot)) return 0.0f;
    float r = std::fmod(rot, 360.0f);
    if (r < 0.0f) r += 360.0f;
    if (!(r >= 0.0f && r < 360.0f)) return 0.0f;
    return r;
}

Rect position_float(const AnchorArea& area, float region_x, float region_w, float anchor_y, float w, float h,
                    const doc::Float& placement) {
    const float w1 = std::min(kMaxObjectSize, std::max(kMinObjectSize, w));
    const float h1 = std::min(kMaxObjectSize, std::max(kMinObjectSize, h));
    const bool have_page = area.has_page();
    Region hor{region_x, region_w};
    Region ver{anchor_y, 0.0f};
    bool even = false;
    if (have_page) {
        even = area.page_number % 2 == 0;
        if (auto r = page_region_x(area, placement.h_rel)) hor = *r;
        if (auto r = page_region_y(area, placement.v_rel, false, 0.0f)) ver = *r;
    }
    const Rect rect{aligned_x(hor, resolve_h_align(placement.h_align, have_page, even), placement.x, w1),
                    aligned_y(ver, placement.v_align, placement.y, h1), w1, h1};
    return finite_or_zero(rect);
}

std::optional<PageObstacle> float_wrap_box(const Rect& rect, const doc::Float& placement,
                                           const SharedContourPoints& contour) {
    using doc::Wrap;
    if (placement.wrap == Wrap::Inline || placement.wrap == Wrap::BehindText ||
        placement.wrap == Wrap::InFrontOfText) {
        return std::nullopt;
    }
    if ((placement.wrap == Wrap::Tight || placement.wrap == Wrap::Through) && contour && !contour->empty()) {
        if (auto box = contour_wrap_box(rect, placement, *contour)) return box;
    }
    const float d = clamp_finite_or(placement.dist, 0.0f, kMaxWrapDistance, 0.0f);
    const float dt = clamp_finite_or(placement.dist_top, 0.0f, kMaxWrapDistance, 0.0f);
    const float db = clamp_finite_or(placement.dist_bottom, 0.0f, kMaxWrapDistance, 0.0f);
    const float theta = reduced_degrees(placement.rot) * kRadiansPerDegree;
    const float w0 = std::isfinite(rect.w) ? std::fabs(rect.w) : 0.0f;
    const float h0 = std::isfinite(rect.h) ? std::fabs(rect.h) : 0.0f;
    const float c = std::fabs(std::cos(theta));
    const float s = std::fabs(std::sin(theta));
    auto non_negative = [](float v) { return std::isfinite(v) && v >= 0.0f ? v : 0.0f; };
    const float tw = non_negative(w0 * c + h0 * s);
    const float th = non_negative(w0 * s + h0 * c);
    const float cx = rect.x + (rect.w - tw) * 0.5f;
    const float cy = rect.y + (rect.h - th) * 0.5f;
    PageObstacle box;
    box.rect = finite_or_zero(Rect{cx - d, cy - dt, std::max(0.0f, tw + 2.0f * d), std::max(0.0f, th + dt + db)});
    box.top_bottom = placement.wrap == Wrap::TopAndBottom;
    box.side = placement.wrap_text;
    return box;
}

std::optional<FloatAlign> frame_align(const std::optional<std::string>& value) {
    if (!value) return std::nullopt;
    const std::string& v = *value;
    if (v == "left" || v == "top") return FloatAlign::Start;
    if (v == "center") return FloatAlign::Center;
    if (v == "right" || v == "bottom") return FloatAlign::End;
    if (v == "inside") return FloatAlign::Inside;
    if (v == "outside") return FloatAlign::Outside;
    return std::nullopt;
}

doc::Float frame_float(const doc::TextFrame& frame) {
    using doc::Wrap;
    doc::Float f;
    if (frame.wrap == "none") {
        f.wrap = Wrap::InFrontOfText;
    } else if (frame.wrap == "tight") {
        f.wrap = Wrap::Tight;
    } else if (frame.wrap == "through") {
        f.wrap = Wrap::Through;
    } else if (frame.wrap == "notBeside") {
        f.wrap = Wrap::TopAndBottom;
    } else {
        f.wrap = Wrap::Square;
    }
    f.h_rel = frame.h_anchor == "margin" ? FloatRel::Margin
              : frame.h_anchor == "page" ? FloatRel::Page
                                         : FloatRel::Column;
    f.v_rel = frame.v_anchor == "margin" ? FloatRel::Margin
              : frame.v_anchor == "page" ? FloatRel::Page
                                         : FloatRel::Paragraph;
    f.h_align = frame_align(frame.x_align);
    f.v_align = frame_align(frame.y_align);
    f.x = frame.x;
    f.y = frame.y;
    f.dist = frame.h_space;
    f.dist_top = frame.v_space;
    f.dist_bottom = frame.v_space;
    f.wrap_text = doc::WrapSide::BothSides;
    return f;
}

Rect position_table_float(const AnchorArea& area, float column_w, float anchor_y, float w, float h,
                          const doc::TableFloat& placement, float shift) {
    const float w1 = std::isfinite(w) ? std::clamp(w, 1.0f, 100000.0f) : 1.0f;
    const float h1 = std::isfinite(h) ? std::clamp(h, 0.0f, 100000.0f) : 0.0f;
    const bool have_page = area.has_page();
    const bool even = have_page && area.page_number % 2 == 0;
    const bool page_rel_h = placement.h_rel == FloatRel::Margin || placement.h_rel == FloatRel::Page;
    const bool page_rel_v = placement.v_rel == FloatRel::Margin || placement.v_rel == FloatRel::Page;
    Region hor{0.0f, column_w};
    if (have_page && page_rel_h) hor = *page_region_x(area, placement.h_rel);
    std::optional<FloatAlign> h_align = resolve_h_align(placement.h_align, have_page, even);
    float x = aligned_x(hor, h_align, placement.x, w1);
    if (!placement.h_align) x -= shift;
    float y = 0.0f;
    if (!have_page && page_rel_v) {
        y = anchor_y;  // a measuring pass knows no page: the table stays at the flow position
    } else {
        Region ver{anchor_y, 0.0f};
        if (have_page && page_rel_v) ver = *page_region_y(area, placement.v_rel, true, kMinMarginRegion);
        y = aligned_y(ver, placement.v_align, placement.y, h1);
    }
    return finite_or_zero(Rect{x, y, w1, h1});
}

Rect table_wrap_rect(const Rect& rect, const doc::TableFloat& placement) {
    const float l = clamp_finite_or(placement.dist[0], 0.0f, kMaxWrapDistance, 0.0f);
    const float t = clamp_finite_or(placement.dist[1], 0.0f, kMaxWrapDistance, 0.0f);
    const float r = clamp_finite_or(placement.dist[2], 0.0f, kMaxWrapDistance, 0.0f);
    const float b = clamp_finite_or(placement.dist[3], 0.0f, kMaxWrapDistance, 0.0f);
    return finite_or_zero(Rect{rect.x - l, rect.y - t, rect.w + l + r, rect.h + t + b});
}

}  // namespace quiltavel::layout
