#include "doc/control_repair.hpp"

#include <algorithm>

#include "doc/control_marks.hpp"
#include "doc/document.hpp"

namespace quiltavel::doc {

void collect_unmatched_controls(const BlockList& blocks, const BlockPath& prefix, unsigned depth,
                                std::vector<InlineControlMark>& inline_marks,
                                std::vector<TableControlMark>& table_marks) {
    if (depth > kMaxControlDepth) return;
    const std::vector<ControlMark> marks = control_events(blocks);
    const ControlPairing pairing = pair_control_events(marks);
    for (const std::size_t index : pairing.unmatched) {
        const ControlMark& mark = marks[index];
        BlockPath path = prefix;
        path.push_back(static_cast<std::uint32_t>(mark.block()));
        if (const auto* start = mark.get_if<ControlMark::InlineStart>()) {
            inline_marks.push_back({std::move(path), start->offset});
        } else if (const auto* end = mark.get_if<ControlMark::InlineEnd>()) {
            inline_marks.push_back({std::move(path), end->offset});
        } else if (mark.get_if<ControlMark::TableClose>() != nullptr) {
            table_marks.push_back({std::move(path), 0, false});
        } else {
            // Its position in the table's open list: the table-open marks of the same block before it.
            const std::size_t before = static_cast<std::size_t>(
                std::count_if(marks.begin(), marks.begin() + static_cast<std::ptrdiff_t>(index), [&](const ControlMark& m) {
                    return m.get_if<ControlMark::TableOpen>() != nullptr && m.block() == mark.block();
                }));
            table_marks.push_back({std::move(path), before, true});
        }
    }
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const Table* table = blocks[i]->table();
        if (table == nullptr) continue;
        for (std::size_t r = 0; r < table->rows.size(); ++r) {
            for (std::size_t c = 0; c < table->rows[r].cells.size(); ++c) {
                BlockPath cell_prefix = prefix;
                cell_prefix.insert(cell_prefix.end(), {static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(r),
                                                       static_cast<std::uint32_t>(c)});
                collect_unmatched_controls(table->rows[r].cells[c].blocks, cell_prefix, depth + 1, inline_marks,
                                           table_marks);
            }
        }
    }
}

void strip_unmatched_controls(std::vector<Block>& blocks) {
    // Work on copies so that the caller's blocks change only once something was removed.
    BlockList copies;
    copies.reserve(blocks.size());
    for (const Block& block : blocks) copies.push_back(make_block(block));

    std::vector<InlineControlMark> inline_marks;
    std::vector<TableControlMark> table_marks;
    collect_unmatched_controls(copies, {}, 0, inline_marks, table_marks);
    if (inline_marks.empty() && table_marks.empty()) return;

    // The removal works on a document's story, so the copies become the body of a scratch document.
    Document scratch = Document::create();
    scratch.body = std::move(copies);
    const std::size_t removed = scratch.remove_control_marks(StoryRef::body(), inline_marks, table_marks);
    BlockList body = std::move(scratch.body);
    if (removed == 0) return;

    const std::size_t count = std::min(blocks.size(), body.size());
    if (body.size() > count) body.erase(count, body.size());
    // From the back, so each take removes the last entry.
    for (std::size_t i = count; i-- > 0;) blocks[i] = body.take(i);
}

}  // namespace quiltavel::doc
