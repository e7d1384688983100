#pragma once

// What each inline object of a paragraph contributes to its layout: a sized
// box (picture, shape, group, graphic), a laid-out equation, a field result
// or code, a form-field box or entry, an enclosed character, a note mark, a
// ruby text over its base, a positional tab, a note separator line, or a
// zero-width marker. Every object gives at least one cluster.

#include <cstddef>
#include <cstdint>

#include "doc/char_props.hpp"
#include "doc/paragraph.hpp"
#include "doc/resolved_para.hpp"
#include "layout/para_layout.hpp"
#include "layout/shaping.hpp"

namespace quiltavel::layout {

// The run in which an object's U+FFFC stands, and the paragraph around it.
struct ObjectStep {
    const ParaContext& ctx;
    const doc::Paragraph& para;
    const doc::ResolvedPara& rp;
    const doc::CharProps& run_props;  // the run's own character properties
    SharedChar rc;                    // the run's resolved formatting
};

// Appends the clusters of object `object_index`, whose U+FFFC starts at
// paragraph offset `p`, through the builder, and fills the object lists of
// `out` (notes, maths, rubies, displays, ptabs, enclosures, has_page_fields).
// An index beyond the paragraph's objects gives a marker.
void place_inline_object(ShapeBuilder& builder, ParaLayout& out, const ObjectStep& step, std::size_t object_index,
                         std::uint64_t p);

}  // namespace quiltavel::layout
