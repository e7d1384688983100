#pragma once

// Where a floating object, a paragraph frame or a floating table lands, and
// what area it takes away from the text around it. Every placing routine of
// the page layout shares these decisions; when to place is decided by the
// callers (story block layout, body paragraphs, the line object items).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "doc/float.hpp"
#include "doc/para_props.hpp"  // TextFrame
#include "doc/section_props.hpp"
#include "doc/table_props.hpp"  // TableFloat, FloatRel, FloatAlign
#include "layout/float_lines.hpp"  // Contour
#include "layout/page/page_items.hpp"  // Rect

namespace quiltavel::layout {

// The frame of reference of a placement: the page being laid out and the
// origin (page coordinates) in which results are expressed.
struct AnchorArea {
    static constexpr std::uint8_t kNotMirrored = 0;
    static constexpr std::uint8_t kMirrored = 1;
    static constexpr std::uint8_t kNoPage = 2;  // a measuring pass: nothing below is read but `mirror`

    const doc::SectionProps* section = nullptr;
    float area_x = 0.0f;
    float area_y = 0.0f;
    std::uint32_t page_number = 1;  // odd: a right-hand page
    std::uint8_t mirror = kNotMirrored;

    // An area for a measuring pass without a page.
    static AnchorArea no_page() {
        AnchorArea area;
        area.mirror = kNoPage;
        return area;
    }
    bool has_page() const { return mirror != kNoPage && section != nullptr; }
};

// The area a placed float takes from the text, distances included, in the
// coordinates of the AnchorArea it was placed in.
struct PageObstacle {
    Rect rect;
    std::shared_ptr<const Contour> contour;  // outline for tight and through wrapping; none: the rectangle
    bool top_bottom = false;                 // no text beside the box at all
    doc::WrapSide side = doc::WrapSide::BothSides;
};

// An object's wrap outline in fractions of its width and height (0 at the
// left or top edge, 1 at the right or bottom edge); shared between the
// picture cache and the placements that use it.
using ContourPoints = std::vector<std::pair<float, float>>;
using SharedContourPoints = std::shared_ptr<const ContourPoints>;

// Clamps of every placement.
inline constexpr float kMinObjectSize = 1.0f;
inline constexpr float kMaxObjectSize = 4000.0f;
inline constexpr float kMinMarginRegion = 18.0f;
inline constexpr float kMaxOffset = 31680.0f;
inline constexpr float kMaxWrapDistance = 1584.0f;
inline constexpr float kRadiansPerDegree = 0.017453292f;

// The rectangle of a floating object of size (w, h) anchored in a column
// that starts at `region_x` and is `region_w` wide, the anchoring paragraph
// (or flow position) at `anchor_y`. All in the coordinates of `area`.
Rect position_float(const AnchorArea& area, float region_x, float region_w, float anchor_y, float w, float h,
                    const doc::Float& placement);

// The wrap box of a placed float; none for inline, behind-text and
// in-front-of-text objects. `contour` is the object's outline in fractions
// of its size (tight and through wrapping only).
std::optional<PageObstacle> float_wrap_box(const Rect& rect, const doc::Float& placement,
                                           const SharedContourPoints& contour);

// The float that places a framed paragraph.
doc::Float frame_float(const doc::TextFrame& frame);

// "left"/"top" start, "center", "right"/"bottom" end, "inside", "outside";
// everything else (and absent) gives none.
std::optional<doc::FloatAlign> frame_align(const std::optional<std::string>& value);

// The rotation of a float in degrees, reduced into [0, 360); 0 when not
// finite or out of range after the reduction.
float reduced_degrees(float rot);

// Clamps a value into [lo, hi]; a value that is not finite becomes `fallback`.
float clamp_finite_or(float value, float lo, float hi, float fallback);

// The rectangle of a floating table of size (w, h): references text (the
// column), margin and page, with the margin region at least 18 high. `shift`
// is subtracted from an absolute horizontal position (the compatibility
// shift of the table's first cell margin).
Rect position_table_float(const AnchorArea& area, float column_w, float anchor_y, float w, float h,
                          const doc::TableFloat& placement, float shift);

// A rectangle grown by the four distances of a floating table (left, top,
// right, bottom, each clamped to [0, 1584]); all zero when not finite.
Rect table_wrap_rect(const Rect& rect, const doc::TableFloat& placement);

}  // namespace quiltavel::layout
