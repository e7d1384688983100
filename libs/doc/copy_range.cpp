// Copying a range of one story into a fragment.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "doc/block_helpers.hpp"
#include "doc/control_repair.hpp"
#include "doc/document.hpp"
#include "doc/fragments.hpp"

namespace quiltavel::doc {

namespace {

// Whether the two paths address blocks of one block list.

// The block list that the leading (block, row, cell) triples of `path` lead to.
const BlockList* list_of_path(const BlockList& story, const BlockPath& path) {
    if (path.empty() || path.size() % 3 != 1) return nullptr;
    const BlockList* list = &story;
    for (std::size_t k = 0; k + 1 < path.size(); k += 3) {
        const std::size_t b = path[k], r = path[k + 1], c = path[k + 2];
        if (b >= list->size()) return nullptr;
        const Table* table = (*list)[b]->table();
        if (!table || r >= table->rows.size() || c >= table->rows[r].cells.size()) return nullptr;
        list = &table->rows[r].cells[c].blocks;
    }
    return list;
}

// Keeps the bytes [from, to) of the copy, each bound clamped to the text; a
// bound inside a character leaves that end untrimmed.
void trim(Paragraph& para, std::uint64_t from, std::uint64_t to) {
    const std::uint64_t len = para.text.size();
    (void)para.delete_range(std::min(to, len), len);
    (void)para.delete_range(0, std::min<std::uint64_t>(from, para.text.size()));
}

}  // namespace

Fragment Document::copy_range(const Pos& a, const Pos& b) const {
    auto [start, end] = order_positions(a, b);
    if (start.path.empty()) start.path = block_path_single(0);
    if (end.path.empty()) end.path = block_path_single(0);

    Fragment fragment;
    std::vector<Block>& blocks = fragment.blocks;
    const BlockList* story = start.story == end.story ? story_blocks(start.story) : nullptr;

    if (story && same_block_list(start.path, end.path)) {
        if (const BlockList* list = list_of_path(*story, start.path)) {
            const std::size_t s = start.path.back();
            const std::size_t e = end.path.back();
            for (std::size_t i = s; i <= e && i < list->size(); ++i) {
                const Block& source = *(*list)[i];
                if (!source.is_para()) {
                    blocks.push_back(source);
                    continue;
                }
                Paragraph copy = *source.para();
                const std::uint64_t len = copy.text.size();
                (void)copy.delete_range(std::min<std::uint64_t>(i == e ? end.off : len, len), len);
                if (i == s) (void)copy.delete_range(0, std::min<std::uint64_t>(start.off, copy.text.size()));
                if (i == e && end.off < len) copy.section.reset();
                blocks.emplace_back(std::move(copy));
            }
        }
    } else if (story) {
        for (const BlockPath& path : paragraph_paths_between(start, end)) {
            const Paragraph* source = paragraph(start.story, path);
            if (!source) continue;
            Paragraph copy = *source;
            const std::uint64_t to = path == end.path ? end.off : copy.text.size();
            const std::uint64_t from = path == start.path ? start.off : 0;
            trim(copy, from, to);
            copy.section.reset();
            blocks.emplace_back(std::move(copy));
        }
    }

    strip_unmatched_controls(blocks);
    fragment.parts = collect_text_box_parts(blocks);
    return fragment;
}

Fragment Document::body_fragment() const {
    Fragment fragment;
    fragment.blocks.reserve(body.size());
    for (const BlockPtr& block : body) fragment.blocks.push_back(*block);
    fragment.parts = collect_text_box_parts(fragment.blocks);
    return fragment;
}

}  // namespace quiltavel::doc
