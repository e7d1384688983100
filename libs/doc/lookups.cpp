#include "doc/lookups.hpp"

#include <algorithm>

#include "doc/block_helpers.hpp"
#include "doc/document.hpp"

namespace quiltavel::doc {

namespace {

bool valid_path_length(const BlockPath& path) { return path.empty() || (path.size() - 1) % 3 == 0; }

// The block list that holds the addressed block, for reading.
const BlockList* resolve_container(const BlockList* list, const BlockPath& path) {
    if (!list || !valid_path_length(path)) return nullptr;
    for (std::size_t k = 0; k + 1 < path.size(); k += 3) {
        const std::size_t b = path[k];
        const std::size_t r = path[k + 1];
        const std::size_t c = path[k + 2];
        if (b >= list->size()) return nullptr;
        const Table* table = (*list)[b]->table();
        if (!table || r >= table->rows.size() || c >= table->rows[r].cells.size()) return nullptr;
        list = &table->rows[r].cells[c].blocks;
    }
    return list;
}

// Moves an offset back onto a character boundary, clamped to the text.
std::uint64_t clamp_offset(const Paragraph* p, std::uint64_t off) {
    if (!p) return 0;
    const std::string& text = p->text;
    std::uint64_t o = std::min<std::uint64_t>(off, text.size());
    while (o > 0 && o < text.size() && (static_cast<unsigned char>(text[o]) & 0xC0) == 0x80) --o;
    return o;
}

// -1, 0 or 1: `a` against `b` over their common length only.
int compare_prefix(const BlockPath& a, const BlockPath& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    }
    return 0;
}

}  // namespace

void collect_paragraph_paths(const BlockList& blocks, BlockPath& path, std::vector<BlockPath>& out,
                             unsigned depth) {
    if (depth > kMaxTableDepth) return;
    for (std::size_t k = 0; k < blocks.size(); ++k) {
        path.push_back(static_cast<std::uint32_t>(k));
        const Block& block = *blocks[k];
        if (block.is_para()) {
            out.push_back(path);
        } else {
            const Table& table = *block.table();
            for (std::size_t r = 0; r < table.rows.size(); ++r) {
                for (std::size_t c = 0; c < table.rows[r].cells.size(); ++c) {
                    path.push_back(static_cast<std::uint32_t>(r));
                    path.push_back(static_cast<std::uint32_t>(c));
                    collect_paragraph_paths(table.rows[r].cells[c].blocks, path, out, depth + 1);
                    path.resize(path.size() - 2);
                }
            }
        }
        path.pop_back();
    }
}

void collect_paragraph_paths_between(const BlockList& blocks, BlockPath& path, std::vector<BlockPath>& out,
                                     unsigned depth, const BlockPath& start, const BlockPath& end) {
    if (depth > kMaxTableDepth) return;
    // Blocks before the start's own index at this level all lie before the
    // range: skip them instead of comparing each, so a small range costs the
    // same in a long story as in a short one.
    std::size_t first = 0;
    if (start.size() > path.size() && std::equal(path.begin(), path.end(), start.begin())) {
        first = start[path.size()];
    }
    for (std::size_t k = first; k < blocks.size(); ++k) {
        path.push_back(static_cast<std::uint32_t>(k));
        if (compare_prefix(path, end) > 0) {
            path.pop_back();
            return;
        }
        if (compare_prefix(path, start) < 0) {
            path.pop_back();
            continue;
        }
        const Block& block = *blocks[k];
        if (const Table* table = block.table()) {
            for (std::size_t r = 0; r < table->rows.size(); ++r) {
                for (std::size_t c = 0; c < table->rows[r].cells.size(); ++c) {
                    path.push_back(static_cast<std::uint32_t>(r));
                    path.push_back(static_cast<std::uint32_t>(c));
                    if (compare_prefix(path, start) >= 0 && compare_prefix(path, end) <= 0) {
                        collect_paragraph_paths_between(table->rows[r].cells[c].blocks, path, out, depth + 1, start,
                                                        end);
                    }
                    path.resize(path.size() - 2);
                }
            }
        } else if (path >= start && path <= end) {
            out.push_back(path);
        }
        path.pop_back();
    }
}

const BlockList* Document::container_blocks(const StoryRef& story, const BlockPath& path) const {
    return resolve_container(story_blocks(story), path);
}

const Block* Document::block(const StoryRef& story, const BlockPath& path) const {
    const BlockList* list = container_blocks(story, path);
    const std::uint32_t i = last_index(path);
    if (!list || i >= list->size()) return nullptr;
    return (*list)[i].get();
}

const Paragraph* Document::paragraph(const StoryRef& story, const BlockPath& path) const {
    const Block* b = block(story, path);
    return b ? b->para() : nullptr;
}

const Table* Document::table(const StoryRef& story, const BlockPath& path) const {
    const Block* b = block(story, path);
    return b ? b->table() : nullptr;
}

std::expected<BlockList*, EditError> Document::blocks_for_edit(const StoryRef& story, const BlockPath& path) {
    if (!valid_path_length(path)) return std::unexpected(EditError::no_paragraph(path));
    BlockList* list = story_blocks_mut(story);
    if (!list) return std::unexpected(EditError::no_story(story));
    for (std::size_t k = 0; k + 1 < path.size(); k += 3) {
        const std::size_t b = path[k];
        const std::size_t r = path[k + 1];
        const std::size_t c = path[k + 2];
        if (b >= list->size() || !(*list)[b]->is_table()) return std::unexpected(EditError::no_paragraph(path));
        Table& table = *list->make_unique(b).table();
        if (r >= table.rows.size() || c >= table.rows[r].cells.size()) {
            return std::unexpected(EditError::no_paragraph(path));
        }
        list = &table.rows[r].cells[c].blocks;
    }
    return list;
}

std::expected<Paragraph*, EditError> Document::paragraph_for_edit(const StoryRef& story, const BlockPath& path) {
    auto list = blocks_for_edit(story, path);
    if (!list) return std::unexpected(list.error());
    const std::uint32_t i = last_index(path);
    if (i >= (*list)->size() || !(**list)[i]->is_para()) return std::unexpected(EditError::no_paragraph(path));
    return (*list)->make_unique(i).para();
}

std::expected<Table*, EditError> Document::table_for_edit(const StoryRef& story, const BlockPath& path) {
    auto list = blocks_for_edit(story, path);
    if (!list) return std::unexpected(list.error());
    const std::uint32_t i = last_index(path);
    if (i >= (*list)->size() || !(**list)[i]->is_table()) return std::unexpected(EditError::no_paragraph(path));
    return (*list)->make_unique(i).table();
}

std::vector<BlockPath> Document::paragraph_paths(const StoryRef& story) const {
    std::vector<BlockPath> out;
    const BlockList* list = story_blocks(story);
    if (!list) return out;
    BlockPath path;
    collect_paragraph_paths(*list, path, out, 0);
    return out;
}

Pos Document::clamp_pos(const Pos& pos) const {
    if (const Paragraph* p = paragraph(pos.story, pos.path)) {
        return Pos{pos.story, pos.path, clamp_offset(p, pos.off)};
    }
    StoryRef story = pos.story;
    if (!story.is_body() && !parts.contains(story.id)) story = StoryRef::body();
    const std::vector<BlockPath> paths = paragraph_paths(story);
    BlockPath chosen{0};
    if (!paths.empty()) {
        // The last path not after pos.path; a prefix of it counts as before.
        auto after = std::upper_bound(paths.begin(), paths.end(), pos.path);
        chosen = after == paths.begin() ? paths.front() : *std::prev(after);
    }
    const std::uint64_t off = clamp_offset(paragraph(story, chosen), pos.off);
    return Pos{story, std::move(chosen), off};
}

Pos Document::story_start(const StoryRef& story) const {
    const std::vector<BlockPath> paths = paragraph_paths(story);
    return Pos{story, paths.empty() ? BlockPath{0} : paths.front(), 0};
}

Pos Document::story_end(const StoryRef& story) const {
    const std::vector<BlockPath> paths = paragraph_paths(story);
    BlockPath path = paths.empty() ? BlockPath{0} : paths.back();
    const Paragraph* p = paragraph(story, path);
    const std::uint64_t off = p ? p->text.size() : 0;
    return Pos{story, std::move(path), off};
}

std::optional<BlockPath> Document::next_paragraph_path(const StoryRef& story, const BlockPath& path) const {
    const std::vector<BlockPath> paths = paragraph_paths(story);
    const auto it = std::lower_bound(paths.begin(), paths.end(), path);
    if (it == paths.end() || *it != path || std::next(it) == paths.end()) return std::nullopt;
    return *std::next(it);
}

std::optional<BlockPath> Document::prev_paragraph_path(const StoryRef& story, const BlockPath& path) const {
    const std::vector<BlockPath> paths = paragraph_paths(story);
    const auto it = std::lower_bound(paths.begin(), paths.end(), path);
    if (it == paths.end() || *it != path || it == paths.begin()) return std::nullopt;
    return *std::prev(it);
}

std::vector<BlockPath> Document::paragraph_paths_between(const Pos& a, const Pos& b) const {
    const auto [start, end] = order_positions(a, b);
    std::vector<BlockPath> out;
    if (start.story != end.story) return out;
    const BlockList* list = story_blocks(start.story);
    if (!list) return out;
    BlockPath path;
    collect_paragraph_paths_between(*list, path, out, 0, start.path, end.path);
    return out;
}

std::vector<BlockPath> Document::paragraph_paths_touched(const Pos& a, const Pos& b) const {
    const auto [start, end] = order_positions(a, b);
    std::vector<BlockPath> out = paragraph_paths_between(start, end);
    if (end.off == 0 && end.path != start.path && out.size() > 1 && out.back() == end.path) out.pop_back();
    return out;
}

}  // namespace quiltavel::doc
