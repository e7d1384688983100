#include "doc/control_marks.hpp"

#include <algorithm>

#include "doc/block.hpp"

namespace quiltavel::doc {

namespace {

bool has_control_marks(const Paragraph& para) {
    return std::any_of(para.objects.begin(), para.objects.end(), [](const InlineObject& obj) {
        return obj.is<InlineObject::ControlStart>() || obj.is<InlineObject::ControlEnd>();
    });
}

// Calls `visit(offset, object)` for every U+FFFC of the paragraph that has an object, in text order.
template <class Visit>
void for_each_placeholder(const Paragraph& para, Visit&& visit) {
    static constexpr std::string_view kObjectChar = "\xEF\xBF\xBC";
    std::size_t index = 0;
    for (std::size_t pos = para.text.find(kObjectChar); pos != std::string::npos;
         pos = para.text.find(kObjectChar, pos + kObjectChar.size())) {
        if (index < para.objects.size()) visit(static_cast<std::uint64_t>(pos), para.objects[index]);
        ++index;
    }
}

BlockPath extended(const BlockPath& prefix, std::initializer_list<std::uint32_t> tail) {
    BlockPath path = prefix;
    path.insert(path.end(), tail);
    return path;
}

}  // namespace

std::size_t ControlMark::block() const {
    return std::visit([](const auto& mark) { return mark.block; }, value);
}

Pos ControlRange::content_start() const { return Pos{start.story, start.path, start.off + 3}; }

std::vector<ControlMark> control_events(const BlockList& blocks) {
    std::vector<ControlMark> marks;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const Block& block = *blocks[i];
        if (const Table* table = block.table()) {
            for (const ContentControl& control : table->controls.open) {
                marks.push_back({ControlMark::TableOpen{i, &control}});
            }
            const std::uint32_t closes = std::min(table->controls.close, kMaxTableCloseMarks);
            for (std::uint32_t k = 0; k < closes; ++k) marks.push_back({ControlMark::TableClose{i}});
            continue;
        }
        const Paragraph& para = *block.para();
        if (!has_control_marks(para)) continue;
        for_each_placeholder(para, [&](std::uint64_t offset, const InlineObject& obj) {
            if (const auto* start = obj.get_if<InlineObject::ControlStart>()) {
                marks.push_back({ControlMark::InlineStart{i, offset, &start->control}});
            } else if (obj.is<InlineObject::ControlEnd>()) {
                marks.push_back({ControlMark::InlineEnd{i, offset}});
            }
        });
    }
    return marks;
}

ControlPairing pair_control_events(const std::vector<ControlMark>& marks) {
    ControlPairing result;
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < marks.size(); ++i) {
        if (marks[i].is_start()) {
            open.push_back(i);
        } else if (!open.empty()) {
            const std::size_t start = open.back();
            open.pop_back();
            result.pairs.push_back({start, i, open.size()});
        } else {
            result.unmatched.push_back(i);
        }
    }
    result.unmatched.insert(result.unmatched.end(), open.begin(), open.end());
    std::sort(result.unmatched.begin(), result.unmatched.end());
    return result;
}

void collect_control_ranges(const StoryRef& story, const BlockList& blocks, const BlockPath& prefix, unsigned depth,
                            std::vector<ControlRange>& out) {
    if (depth > kMaxControlDepth) return;
    const std::vector<ControlMark> marks = control_events(blocks);
    const ControlPairing pairing = pair_control_events(marks);
    for (const ControlPair& pair : pairing.pairs) {
        const auto* start = marks[pair.start].get_if<ControlMark::InlineStart>();
        const auto* end = marks[pair.end].get_if<ControlMark::InlineEnd>();
        if (start == nullptr || end == nullptr) continue;  // pairs with a table-level mark are not ranges
        out.push_back(ControlRange{
            .control = *start->control,
            .start = Pos{story, extended(prefix, {static_cast<std::uint32_t>(start->block)}), start->offset},
            .end = Pos{story, extended(prefix, {static_cast<std::uint32_t>(end->block)}), end->offset},
            .depth = pair.depth,
        });
    }
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const Table* table = blocks[i]->table();
        if (table == nullptr) continue;
        for (std::size_t r = 0; r < table->rows.size(); ++r) {
            const Row& row = table->rows[r];
            for (std::size_t c = 0; c < row.cells.size(); ++c) {
                const BlockPath cell_prefix = extended(prefix, {static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(r),
                                                                static_cast<std::uint32_t>(c)});
                collect_control_ranges(story, row.cells[c].blocks, cell_prefix, depth + 1, out);
            }
        }
    }
}

void for_each_control(const BlockList& blocks, const std::function<void(const ContentControl&)>& visit, unsigned depth) {
    if (depth > kMaxControlDepth) return;
    for (const BlockPtr& ptr : blocks) {
        if (const Table* table = ptr->table()) {
            for (const ContentControl& control : table->controls.open) visit(control);
            for (const Row& row : table->rows) {
                for (const ContentControl& control : row.controls.open) visit(control);
                for (const Cell& cell : row.cells) {
                    for (const ContentControl& control : cell.controls.open) visit(control);
                    for_each_control(cell.blocks, visit, depth + 1);
                }
            }
            continue;
        }
        for (const InlineObject& obj : ptr->para()->objects) {
            if (const auto* start = obj.get_if<InlineObject::ControlStart>()) visit(start->control);
        }
    }
}

}  // namespace quiltavel::doc
