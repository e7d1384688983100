#pragma once

// Column balancing of a multi-column section that ends on a shared page. The
// driver takes a checkpoint before the blocks to balance and searches for the
// smallest column height at which they still fit on the page; each probe of
// that search rolls the flow back to the checkpoint and flows the blocks again
// with the columns cut at the candidate height.

#include <cstddef>
#include <cstdint>

#include "layout/page/layout_state.hpp"

namespace quiltavel::layout {

// The flow's state before the blocks to balance. Pages are represented by
// counts only: a probe only appends pages and items, and trims them back.
struct BalanceCheckpoint {
    FlowCursor cursor;  // its pages and behind-text counts are empty
    std::size_t page_count = 0;
    std::size_t last_page_items = 0;
    std::uint64_t last_behind = 0;
    NumberingCounters numbering;
    std::int32_t equation_counter = 0;
    std::uint32_t page_number = 0;  // the page number PAGE fields show
};

// What one probe re-flows and where.
struct BalanceProbe {
    const BalanceCheckpoint* checkpoint = nullptr;
    std::size_t first = 0;  // body blocks [first, last) to re-flow
    std::size_t last = 0;
    std::size_t page = 0;     // index of the page the balanced columns stand on
    float top = 0.0f;         // top y of the balanced area
    float body_top = 0.0f;    // handed to every page advance
};

// Balancing accepts content this far below the candidate height.
inline constexpr float kBalanceSlack = 0.5f;

// The checkpoint of the cursor and the context's counters; the cursor is left
// exactly as it was.
BalanceCheckpoint take_balance_checkpoint(const LayoutContext& ctx, FlowCursor& cursor);

// Rolls the flow back to the probe's checkpoint, flows its blocks again with
// the balanced page's columns cut at `height`, and reports whether they stayed
// on that page within the height. The cursor and pages keep the probe's state.
bool balance_trial(const BalanceProbe& probe, LayoutContext& ctx, FlowCursor& cursor, float height);

}  // namespace quiltavel::layout
