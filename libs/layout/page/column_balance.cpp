#include "layout/page/column_balance.hpp"

#include <algorithm>
#include <utility>

#include "layout/page/body_placement.hpp"
#include "layout/table/table_flow.hpp"

namespace quiltavel::layout {

namespace {

bool past_balanced_page(const FlowCursor& cursor, std::size_t page) {
    return cursor.pages.size() > page + 1;
}

}  // namespace

BalanceCheckpoint take_balance_checkpoint(const LayoutContext& ctx, FlowCursor& cursor) {
    std::vector<Page> pages = std::move(cursor.pages);
    std::vector<std::size_t> behind = std::move(cursor.behind_counts);
    cursor.pages.clear();
    cursor.behind_counts.clear();

    BalanceCheckpoint cp;
    cp.cursor = cursor;

    cursor.pages = std::move(pages);
    cursor.behind_counts = std::move(behind);

    cp.page_count = cursor.pages.size();
    cp.last_page_items = cursor.pages.empty() ? 0 : cursor.pages.back().items.size();
    cp.last_behind = cursor.behind_counts.empty() ? 0 : cursor.behind_counts.back();
    cp.numbering = ctx.numbering;
    cp.equation_counter = ctx.equation_counter;
    cp.page_number = ctx.page_fields.page;
    return cp;
}

bool balance_trial(const BalanceProbe& probe, LayoutContext& ctx, FlowCursor& cursor, float height) {
    const BalanceCheckpoint& cp = *probe.checkpoint;

    // 1-3. Trim the pages back to the checkpoint.
    std::vector<Page> pages = std::move(cursor.pages);
    std::vector<std::size_t> behind = std::move(cursor.behind_counts);
    if (pages.size() > cp.page_count) pages.resize(cp.page_count);
    if (behind.size() > pages.size()) behind.resize(pages.size());
    if (!pages.empty()) {
        PageItems& items = pages.back().items;
        const std::uint64_t now = behind.size() == pages.size() ? behind.back() : 0;
        // Behind-text items of the re-flowed blocks stand at the front of the list.
        const std::size_t added = now > cp.last_behind ? static_cast<std::size_t>(now - cp.last_behind) : 0;
        items.erase(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(std::min(added, items.size())));
        if (items.size() > cp.last_page_items) {
            items.erase(items.begin() + static_cast<std::ptrdiff_t>(cp.last_page_items), items.end());
        }
        if (behind.size() == pages.size()) behind.back() = static_cast<std::size_t>(cp.last_behind);
    }

    // 4-5. The cursor and the counters as they were.
    cursor = cp.cursor;
    cursor.pages = std::move(pages);
    cursor.behind_counts = std::move(behind);
    ctx.numbering = cp.numbering;
    ctx.equation_counter = cp.equation_counter;
    ctx.page_fields.page = cp.page_number;

    // 6. Columns cut at the candidate height on the balanced page.
    cursor.balance = BalanceMode{true, height, probe.page};
    cursor.col_bottom = cursor.page_bottom - cursor.note_area_height();
    if (!cursor.pages.empty() && cursor.pages.size() - 1 == probe.page) {
        cursor.col_bottom = std::min(cursor.col_bottom, cursor.col_top + height);
    }

    // 7. Flow the blocks again.
    const doc::BlockList& body = ctx.doc->body;
    for (std::size_t i = probe.first; i < probe.last && i < body.size(); ++i) {
        const doc::Block& block = *body[i];
        if (const doc::Paragraph* para = block.para()) {
            place_body_paragraph(ctx, cursor, *para, i, probe.body_top);
        } else if (const doc::Table* table = block.table()) {
            flow_table(ctx, cursor, *table, i, probe.body_top);
        }
        if (past_balanced_page(cursor, probe.page)) break;
    }

    // 8. Back to normal columns.
    cursor.balance.active = false;
    cursor.col_bottom = cursor.page_bottom - cursor.note_area_height();

    // 9. Everything stayed on the page within the height.
    return cursor.lines_depth <= probe.top + height + kBalanceSlack && cursor.pages.size() == probe.page + 1;
}

}  // namespace quiltavel::layout
