#pragma once

// Line numbers left of the body text of a section that numbers its lines.
// The body placement calls `emit_line_numbers` once per chunk of lines it
// places; each shown number becomes one Lines item.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>

#include "layout/page/layout_state.hpp"
#include "layout/page/page_items.hpp"
#include "layout/para_layout.hpp"

namespace quiltavel::layout {

// The laid-out texts of line numbers, made once per number and run.
struct LineNumberCache {
    std::map<std::uint32_t, std::shared_ptr<const ParaLayout>> layouts;
};

// The story id of line-number items: no part has it, so caret and hit-test
// queries never land in them.
inline constexpr std::uint32_t kLineNumberStory = 0xFFFFFFFFu;

// Counts lines [first, end) of `para` on the cursor's line-number counter and
// appends one Lines item per shown number to `out`; `chunk_y` is the page y of
// the chunk's first line. Does nothing when the cursor's section numbers no
// lines, the cursor is unpaginated, or the paragraph is a "Header" paragraph
// or suppresses line numbers.
void emit_line_numbers(LayoutContext& ctx, FlowCursor& cursor, const ParaLayout& para, std::size_t first,
                       std::size_t end, float chunk_y, PageItems& out);

// The layout of the number's text from the context's cache, laid out and
// cached on a miss.
std::shared_ptr<const ParaLayout> line_number_layout(LayoutContext& ctx, std::uint32_t number);

}  // namespace quiltavel::layout
