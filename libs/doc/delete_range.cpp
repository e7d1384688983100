// Deleting everything between two positions of one story.

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "doc/block_helpers.hpp"
#include "doc/control_marks.hpp"
#include "doc/document.hpp"

namespace quiltavel::doc {

namespace {

// A content-control mark the deletion must leave in place.
struct KeptMark {
    BlockPath path;
    std::uint64_t off = 0;

    friend auto operator<=>(const KeptMark&, const KeptMark&) = default;
};

bool holds_control_mark(const Paragraph& p) { return std::any_of(p.objects.begin(), p.objects.end(), is_control_mark); }

// (path, off) against a position of the same story, in document order.
bool at_or_after(const Pos& pos, const BlockPath& path, std::uint64_t off) {
    if (path != pos.path) return pos.path < path;
    return pos.off <= off;
}
bool at_or_before(const Pos& pos, const BlockPath& path, std::uint64_t off) {
    if (path != pos.path) return path < pos.path;
    return off <= pos.off;
}

bool mark_inside(const Pos& start, const Pos& end, const BlockPath& path, std::uint64_t off) {
    return at_or_after(start, path, off) && at_or_before(end, path, off + 3);
}

std::vector<std::uint64_t> kept_offsets(const std::vector<KeptMark>& kept, const BlockPath& path) {
    std::vector<std::uint64_t> out;
    for (const KeptMark& mark : kept) {
        if (mark.path == path) out.push_back(mark.off);
    }
    return out;
}

// The character properties of the run that holds byte `off`.
CharProps props_at(const Paragraph& p, std::uint64_t off) {
    std::uint64_t end = 0;
    for (const Run& run : p.runs) {
        end += run.len;
        if (end > off) return run.props;
    }
    return p.mark;
}

BlockPath prefix_with(const BlockPath& path, std::size_t k, std::uint32_t index) {
    BlockPath out(path.begin(), path.begin() + static_cast<std::ptrdiff_t>(k));
    out.push_back(index);
    return out;
}

bool has_prefix(const BlockPath& path, const BlockPath& prefix) {
    return path.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), path.begin());
}

// Whether the inline control mark at (path, off) pairs, within its own
// block list, with a mark kept in a table's controls.
bool pairs_with_table_mark(const Document& doc, const StoryRef& story, const BlockPath& path, std::uint64_t off) {
    const BlockList* list = doc.container_blocks(story, path);
    if (!list || path.empty()) return false;
    const std::size_t block = path.back();
    const std::vector<ControlMark> marks = control_events(*list);
    std::optional<std::size_t> found;
    for (std::size_t m = 0; m < marks.size(); ++m) {
        const auto* start = marks[m].get_if<ControlMark::InlineStart>();
        const auto* end = marks[m].get_if<ControlMark::InlineEnd>();
        if ((start && start->block == block && start->offset == off) ||
            (end && end->block == block && end->offset == off)) {
            found = m;
            break;
        }
    }
    if (!found) return false;
    for (const ControlPair& pair : pair_control_events(marks).pairs) {
        if (pair.start != *found && pair.end != *found) continue;
        const std::size_t partner = pair.start == *found ? pair.end : pair.start;
        return marks[partner].get_if<ControlMark::TableOpen>() || marks[partner].get_if<ControlMark::TableClose>();
    }
    return false;
}

// Marks whose control reaches outside the range. Runs only when the range
// holds a content-control mark.
std::vector<KeptMark> kept_control_marks(const Document& doc, const Pos& start, const Pos& end) {
    std::vector<KeptMark> kept;
    const std::vector<BlockPath> paths = doc.paragraph_paths_between(start, end);
    const bool any = std::any_of(paths.begin(), paths.end(), [&](const BlockPath& path) {
        const Paragraph* p = doc.paragraph(start.story, path);
        return p && holds_control_mark(*p);
    });
    if (!any) return kept;

    // Paired inline controls with exactly one mark inside.
    std::vector<KeptMark> paired_marks;
    for (const ControlRange& range : doc.content_controls(start.story)) {
        const bool start_in = mark_inside(start, end, range.start.path, range.start.off);
        const bool end_in = mark_inside(start, end, range.end.path, range.end.off);
        if (start_in != end_in) {
            kept.push_back(start_in ? KeptMark{range.start.path, range.start.off}
                                    : KeptMark{range.end.path, range.end.off});
        }
        paired_marks.push_back(KeptMark{range.start.path, range.start.off});
        paired_marks.push_back(KeptMark{range.end.path, range.end.off});
    }
    std::sort(paired_marks.begin(), paired_marks.end());

    // Inline marks inside the range that pair with a table-level mark.
    for (const BlockPath& path : paths) {
        const Paragraph* p = doc.paragraph(start.story, path);
        if (!p || !holds_control_mark(*p)) continue;
        const std::string& text = p->text;
        for (std::size_t off = text.find("\xEF\xBF\xBC"); off != std::string::npos;
             off = text.find("\xEF\xBF\xBC", off + 3)) {
            const InlineObject* object = p->object_at(off);
            if (!object || !is_control_mark(*object)) continue;
            if (!mark_inside(start, end, path, off)) continue;
            if (std::binary_search(paired_marks.begin(), paired_marks.end(), KeptMark{path, off})) continue;
            if (pairs_with_table_mark(doc, start.story, path, off)) kept.push_back(KeptMark{path, off});
        }
    }

    std::sort(kept.begin(), kept.end());
    kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
    return kept;
}

}  // namespace

std::expected<Pos, EditError> Document::delete_range(const Pos& a, const Pos& b) {
    const auto [ordered_start, ordered_end] = order_positions(a, b);
    if (ordered_start.story != ordered_end.story) return std::unexpected(EditError::plain("range spans stories"));
    if (ordered_start.path == ordered_end.path && ordered_start.off == ordered_end.off) return ordered_start;
    // An empty path names block 0; compare and join with its full form.
    const auto effective = [](Pos pos) {
        if (pos.path.empty()) pos.path = BlockPath{0};
        return pos;
    };
    const auto [start, end] = order_positions(effective(ordered_start), effective(ordered_end));
    for (const Pos* pos : {&start, &end}) {
        const Paragraph* p = paragraph(pos->story, pos->path);
        if (!p) return std::unexpected(EditError::no_paragraph(pos->path));
        if (!p->is_valid_offset(pos->off)) return std::unexpected(EditError::not_char_boundary(pos->off));
    }
    const StoryRef story = start.story;
    const std::vector<KeptMark> kept = kept_control_marks(*this, start, end);

    // One paragraph.
    if (start.path == end.path) {
        auto para = paragraph_for_edit(story, start.path);
        if (!para) return std::unexpected(para.error());
        const std::vector<std::uint64_t> keep = kept_offsets(kept, start.path);
        auto deleted = (*para)->delete_range_keeping(start.off, end.off, keep);
        if (!deleted) return std::unexpected(deleted.error());
        return start;
    }

    // Two paragraphs of one block list: trim both, drop what lies between, join.
    if (same_block_list(start.path, end.path)) {
        const std::size_t s = start.path.back();
        const std::size_t e = end.path.back();

        std::vector<std::pair<InlineObject, CharProps>> moved;
        for (const KeptMark& mark : kept) {
            if (mark.path == start.path || mark.path == end.path) continue;
            const Paragraph* p = paragraph(story, mark.path);
            const InlineObject* object = p ? p->object_at(mark.off) : nullptr;
            if (!object) continue;
            moved.emplace_back(*object, props_at(*p, mark.off));
        }

        auto first = paragraph_for_edit(story, start.path);
        if (!first) return std::unexpected(first.error());
        auto trimmed = (*first)->delete_range_keeping(start.off, (*first)->text.size(), kept_offsets(kept, start.path));
        if (!trimmed) return std::unexpected(trimmed.error());
        for (auto& [object, props] : moved) {
            auto inserted = (*first)->insert_object((*first)->text.size(), std::move(object), props);
            if (!inserted) return std::unexpected(inserted.error());
        }

        auto last = paragraph_for_edit(story, end.path);
        if (!last) return std::unexpected(last.error());
        trimmed = (*last)->delete_range_keeping(0, end.off, kept_offsets(kept, end.path));
        if (!trimmed) return std::unexpected(trimmed.error());
        Paragraph tail = **last;

        auto list = blocks_for_edit(story, start.path);
        if (!list) return std::unexpected(list.error());
        std::vector<SectionProps> set_aside;
        for (std::size_t i = s + 1; i < e && i < (*list)->size(); ++i) {
            const Paragraph* p = (**list)[i]->para();
            if (p && p->section) set_aside.push_back(*p->section);
        }
        (*list)->erase(s + 1, e + 1);

        first = paragraph_for_edit(story, start.path);
        if (!first) return std::unexpected(first.error());
        std::optional<SectionProps> former = std::move((*first)->section);
        (*first)->section.reset();
        // The joined paragraph ends where the last one ended, so it takes
        // the last one's break (or none).
        (*first)->append(std::move(tail));

        if (story.is_body() && start.path.size() == 1) {
            SectionProps& section = section_mut(s);
            for (auto it = set_aside.rbegin(); it != set_aside.rend(); ++it) section.inherit_headers(*it);
            if (former) section.inherit_headers(*former);
        }
        return start;
    }

    // Different block lists: trim every paragraph, then remove whole tables
    // of the deepest list holding both ends.
    const Paragraph* end_para = paragraph(story, end.path);
    const std::uint64_t end_length = end_para ? end_para->text.size() : 0;
    const std::vector<BlockPath> paths = paragraph_paths_between(start, end);
    for (auto it = paths.rbegin(); it != paths.rend(); ++it) {
        auto para = paragraph_for_edit(story, *it);
        if (!para) continue;
        const std::uint64_t from = *it == start.path ? start.off : 0;
        const std::uint64_t to = *it == end.path ? end.off : (*para)->text.size();
        auto trimmed = (*para)->delete_range_keeping(from, to, kept_offsets(kept, *it));
        if (!trimmed) return std::unexpected(trimmed.error());
    }

    std::size_t shared = 0;
    while (shared < start.path.size() && shared < end.path.size() && start.path[shared] == end.path[shared]) ++shared;
    const std::size_t k = shared - shared % 3;
    if (start.path.size() <= k || end.path.size() <= k || start.path[k] >= end.path[k]) return start;
    const std::uint32_t i = start.path[k];
    const std::uint32_t j = end.path[k];
    const unsigned level = static_cast<unsigned>(k / 3);

    const BlockList* common = container_blocks(story, prefix_with(start.path, k, i));
    if (!common) return start;
    const std::vector<BlockPath> story_paths = paragraph_paths(story);
    const auto first_paragraph_of = [&](std::uint32_t index) -> std::optional<BlockPath> {
        const BlockPath prefix = prefix_with(start.path, k, index);
        for (const BlockPath& path : story_paths) {
            if (has_prefix(path, prefix)) return path;
        }
        return std::nullopt;
    };
    const auto last_paragraph_of = [&](std::uint32_t index) -> std::optional<BlockPath> {
        const BlockPath prefix = prefix_with(start.path, k, index);
        for (auto it = story_paths.rbegin(); it != story_paths.rend(); ++it) {
            if (has_prefix(*it, prefix)) return *it;
        }
        return std::nullopt;
    };
    const bool covers_i = start.path.size() > k + 1 && start.off == 0 && i < common->size() &&
                          !(*common)[i]->nests_tables_too_deep(level) && first_paragraph_of(i) == start.path;
    const bool covers_j = end.path.size() > k + 1 && j < common->size() &&
                          !(*common)[j]->nests_tables_too_deep(level) && last_paragraph_of(j) == end.path &&
                          end.off == end_length;
    const std::int64_t first = covers_i ? i : std::int64_t{i} + 1;
    const std::int64_t last = covers_j ? j : std::int64_t{j} - 1;

    auto list = blocks_for_edit(story, prefix_with(start.path, k, i));
    if (!list) return std::unexpected(list.error());
    BlockList& blocks = **list;
    std::int64_t removed = 0;
    for (std::int64_t index = std::min<std::int64_t>(last, static_cast<std::int64_t>(blocks.size()) - 1);
         index >= first; --index) {
        if (!blocks[static_cast<std::size_t>(index)]->is_table()) continue;
        blocks.erase(static_cast<std::size_t>(index));
        ++removed;
    }
    if (removed == 0) return start;
    if (blocks.empty() || blocks.back()->is_table()) blocks.push_back(make_block(Paragraph::empty()));

    const Pos new_start = covers_i ? Pos{story, prefix_with(start.path, k, i), 0} : start;
    const std::int64_t end_index = std::max<std::int64_t>(0, (covers_j ? std::int64_t{j} + 1 : j) - removed);
    const Pos new_end{story, prefix_with(start.path, k, static_cast<std::uint32_t>(end_index)), 0};
    const bool start_names_paragraph = paragraph(story, new_start.path) != nullptr;
    if (new_start.path.size() == k + 1 && start_names_paragraph && paragraph(story, new_end.path) &&
        !(new_end.path < new_start.path)) {
        return delete_range(new_start, new_end);
    }
    return start_names_paragraph ? new_start : clamp_pos(new_start);
}

}  // namespace quiltavel::doc
