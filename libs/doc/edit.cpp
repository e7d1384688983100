#include "doc/edit.hpp"

#include <utility>

#include "doc/block_helpers.hpp"
#include "doc/document.hpp"

namespace quiltavel::doc {

namespace {

// An empty path addresses block 0 of its story.
BlockPath effective_path(const BlockPath& path) { return path.empty() ? BlockPath{0} : path; }

Pos with_effective_path(Pos pos) {
    if (pos.path.empty()) pos.path = BlockPath{0};
    return pos;
}

// Applies a character change to a paragraph mark. A mark never carries a
// hyperlink: a link the change sets is dropped, and with it a "Hyperlink"
// style the mark did not have before.
void apply_to_mark(CharProps& mark, const CharChange& change) {
    const std::optional<std::string> earlier_style = mark.style;
    change(mark);
    if (!mark.link) return;
    mark.link.reset();
    if (earlier_style && *earlier_style != "Hyperlink") {
        mark.style = earlier_style;
    } else {
        mark.style.reset();
    }
}

}  // namespace

std::expected<Pos, EditError> Document::insert_text(const Pos& pos, std::string_view text, const CharProps& props) {
    auto para = paragraph_for_edit(pos.story, pos.path);
    if (!para) return std::unexpected(para.error());
    auto inserted = (*para)->insert_text(pos.off, text, props);
    if (!inserted) return std::unexpected(inserted.error());
    return Pos{pos.story, pos.path, pos.off + *inserted};
}

std::expected<Pos, EditError> Document::insert_object(const Pos& pos, InlineObject object, const CharProps& props) {
    auto para = paragraph_for_edit(pos.story, pos.path);
    if (!para) return std::unexpected(para.error());
    auto inserted = (*para)->insert_object(pos.off, std::move(object), props);
    if (!inserted) return std::unexpected(inserted.error());
    return Pos{pos.story, pos.path, pos.off + 3};
}

std::expected<Pos, EditError> Document::split_paragraph(const Pos& pos) {
    const BlockPath path = effective_path(pos.path);
    const std::uint32_t i = path.back();
    auto para = paragraph_for_edit(pos.story, path);
    if (!para) return std::unexpected(para.error());
    auto tail = (*para)->split_off(pos.off);
    if (!tail) return std::unexpected(tail.error());
    auto list = blocks_for_edit(pos.story, path);
    if (!list) return std::unexpected(list.error());
    const std::size_t at = std::min<std::size_t>(static_cast<std::size_t>(i) + 1, (*list)->size());
    (*list)->insert(at, make_block(std::move(*tail)));
    return Pos{pos.story, with_last_index(path, i + 1), 0};
}

std::expected<void, EditError> Document::insert_block(const StoryRef& story, const BlockPath& path, Block block) {
    const std::uint32_t i = last_index(path);
    auto list = blocks_for_edit(story, path);
    if (!list) return std::unexpected(list.error());
    if (i > (*list)->size()) return std::unexpected(EditError::no_paragraph(path));
    (*list)->insert(i, make_block(std::move(block)));
    return {};
}

std::expected<Block, EditError> Document::remove_block(const StoryRef& story, const BlockPath& path) {
    const std::uint32_t i = last_index(path);
    auto list = blocks_for_edit(story, path);
    if (!list) return std::unexpected(list.error());
    BlockList& blocks = **list;
    if (i >= blocks.size()) return std::unexpected(EditError::no_paragraph(path));
    Block removed = blocks.take(i);
    if (blocks.empty() || blocks.back()->is_table()) blocks.push_back(make_block(Paragraph::empty()));
    return removed;
}

std::expected<void, EditError> Document::format_range(const Pos& a, const Pos& b, const CharChange& change) {
    const auto [start, end] = order_positions(with_effective_path(a), with_effective_path(b));
    for (const BlockPath& path : paragraph_paths_between(start, end)) {
        auto para = paragraph_for_edit(start.story, path);
        if (!para) return std::unexpected(para.error());
        Paragraph& p = **para;
        const std::uint64_t from = path == start.path ? start.off : 0;
        const std::uint64_t to = path == end.path ? end.off : p.text.size();
        auto formatted = p.format_range(from, to, change);
        if (!formatted) return std::unexpected(formatted.error());
        if (from == 0 && to == p.text.size()) {
            CharProps mark = p.mark;
            apply_to_mark(mark, change);
            // A changed mark is a changed paragraph: it takes a fresh stamp
            // even when no run changed.
            if (!(mark == p.mark)) p.set_mark(std::move(mark));
        }
    }
    return {};
}

std::expected<void, EditError> Document::format_paragraphs(const Pos& a, const Pos& b, const ParaChange& change) {
    for (const BlockPath& path : paragraph_paths_touched(a, b)) {
        auto para = paragraph_for_edit(a.story, path);
        if (!para) return std::unexpected(para.error());
        change((*para)->props);
        (*para)->renew_stamp();
    }
    return {};
}

}  // namespace quiltavel::doc
