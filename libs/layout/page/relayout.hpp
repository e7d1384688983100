#pragma once

// Laying a body paragraph out again while it is placed: before every chunk
// after the first, the floats its remaining lines must wrap around and the
// page number its PAGE fields must show may have changed since it was laid
// out; when they have, the paragraph is laid out again and placement goes on
// from the matching line of the new layout.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "doc/paragraph.hpp"
#include "layout/field_results.hpp"
#include "layout/float_lines.hpp"
#include "layout/page/layout_state.hpp"
#include "layout/para_layout.hpp"

namespace quiltavel::layout {

// (text offset where a line starts, page number): PAGE fields at or after the
// offset show that page.
using PageFieldMark = PageStart;

// Re-layouts of one paragraph of each kind are capped at this per placement.
inline constexpr int kMaxRelayouts = 64;

// The layout being placed and what it was made with; one per call of the
// paragraph placement.
struct RelayoutState {
    std::shared_ptr<const ParaLayout> layout;
    std::vector<Exclusion> exclusions;  // the wrap areas it was laid out around
    std::uint32_t page = 0;             // the page number in force when it was made
    std::vector<PageFieldMark> marks;   // empty at the start of the placement
    int wrap_relayouts = 0;
    int page_relayouts = 0;
};

// Runs the wrap check and the page-number check before the chunk that starts
// at line `first` (not 0) of `state.layout`; may replace the layout, its
// exclusions and `first`. Ends with the context's page number set to the
// cursor's. `saved_equation_counter` is the context's equation counter at the
// start of the placement; `label` the paragraph's list label.
void relayout_before_chunk(LayoutContext& ctx, const FlowCursor& cursor, const doc::Paragraph& para,
                           RelayoutState& state, std::size_t& first, float column_width,
                           const std::optional<ParaLabel>& label, std::int32_t saved_equation_counter);

// Equal length and equal entries (contours compared by identity or content hash).
bool same_exclusions(const std::vector<Exclusion>& a, const std::vector<Exclusion>& b);

}  // namespace quiltavel::layout
