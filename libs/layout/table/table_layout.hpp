#pragma once

// Table layout: one table block becomes rows of laid-out cells (fills, cell
// content, border lines and one Cell item per cell) plus the table's offset and
// width. Items of a row are relative to the table's left edge and the row's top.

#include <any>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "doc/block_list.hpp"
#include "doc/document.hpp"
#include "doc/position.hpp"
#include "doc/table.hpp"
#include "doc/table_styles.hpp"
#include "layout/para_layout.hpp"  // StyleOverride
#include "layout/page/page_items.hpp"
#include "layout/table/column_widths.hpp"
#include "layout/table/table_regions.hpp"

namespace quiltavel::layout {

class LayoutContext;  // layout/page/layout_state.hpp

// Item range and content bounds of one cell inside its row's items.
struct CellItems {
    std::optional<float> content_bottom;  // none for covered cells and rotated text
    std::uint64_t start = 0;
    std::uint64_t end = 0;  // one past the cell's Cell item
    float content_top = 0.0f;

    bool operator==(const CellItems&) const = default;
};

struct RowLayout {
    PageItems items;
    std::vector<CellItems> cells;
    float height = 0.0f;
    float bottom_pad = 0.0f;
};

struct TableLayout {
    std::vector<RowLayout> rows;
    float x = 0.0f;      // left offset inside the available width; may be negative
    float width = 0.0f;  // sum of the column widths
};

// Paragraph and character properties that a cell's paragraphs start from.
using CellBase = StyleOverride;

// Cell content as the block layout returns it, from the content's top-left corner.
struct CellContent {
    PageItems items;
    float height = 0.0f;        // flow height
    float float_bottom = 0.0f;  // bottom of the floating objects placed
};

// What table layout needs of the page layout engine. The engine's layout
// context implements it; tests give a small fake.
class TableLayoutHost {
public:
    virtual ~TableLayoutHost() = default;

    virtual const doc::Document& document() const = 0;
    // Reference width of percentage table widths at depth 1; none: the available width.
    virtual std::optional<float> table_pct_base() const = 0;
    // Lays out a cell's blocks at `width`, starting from `base` (null without a table style).
    virtual CellContent layout_cell_blocks(doc::StoryRef story, const doc::BlockList& blocks,
                                           const doc::BlockPath& path, float width, const CellBase* base,
                                           std::uint64_t depth) = 0;
    // The block-layout state (numbering counters and equation counter): a copy
    // to put back after trial layouts.
    virtual std::any save_block_state() const = 0;
    virtual void restore_block_state(const std::any& state) = 0;
    // Column content widths of a table; the host keeps its block-layout counter
    // unchanged across the measurement. None: the columns are not fitted.
    virtual std::optional<std::vector<ContentWidth>> column_content_widths(const doc::Table& table,
                                                                           const doc::ResolvedTableStyle* style,
                                                                           std::uint64_t depth) = 0;
};

// Lays out `table` of `story` (block path `table_path`) in `available_width`.
// `depth` is 1 for a table standing in a story, one more per nesting level.
// Never fails.
TableLayout layout_table(TableLayoutHost& host, doc::StoryRef story, const doc::Table& table,
                         const doc::BlockPath& table_path, float available_width, std::uint64_t depth);

// The (min, max) content width of every grid column, cell margins included,
// measured through the context's paragraph measurement; none when no cell has
// content wider than 0. Nested tables are followed to depth 8.
std::optional<std::vector<ContentWidth>> column_content_widths(LayoutContext& ctx, const doc::Table& table,
                                                               const doc::ResolvedTableStyle* style,
                                                               std::uint64_t depth);

// The same with the page layout engine's layout context as host.
TableLayout layout_table(LayoutContext& context, doc::StoryRef story, const doc::Table& table,
                         const doc::BlockPath& table_path, float available_width, std::uint64_t depth);

}  // namespace quiltavel::layout
