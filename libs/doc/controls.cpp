// Content controls of a story: their ranges, the control at a position, the
// caret off block-level marks, their text, and deleting their marks.

#include "doc/controls.hpp"
#include "doc/block_helpers.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "base/utf8.hpp"
#include "doc/control_marks.hpp"
#include "doc/document.hpp"
#include "doc/paragraph_text.hpp"

namespace quiltavel::doc {

namespace {

bool holds(const ControlRange& range, const Pos& p) {
    if (!(p.story == range.start.story)) return false;
    const bool after_start =
        p.path > range.start.path || (p.path == range.start.path && p.off >= range.start.off + kObjectCharLen);
    const bool not_after_end = p.path < range.end.path || (p.path == range.end.path && p.off <= range.end.off);
    return after_start && not_after_end;
}

bool story_has_control_start(const BlockList& blocks) {
    bool found = false;
    for (const BlockPtr& block : blocks) {
        block->for_each_paragraph([&](const Paragraph& para) {
            if (found) return;
            found = std::any_of(para.objects.begin(), para.objects.end(),
                                [](const InlineObject& o) { return o.is<InlineObject::ControlStart>(); });
        });
        if (found) return true;
    }
    return false;
}

bool is_block_control_start(const Paragraph& para, std::uint64_t off) {
    const InlineObject* obj = para.object_at(off);
    const auto* start = obj ? obj->get_if<InlineObject::ControlStart>() : nullptr;
    return start && start->control.block;
}

bool is_control_end(const Paragraph& para, std::uint64_t off) {
    const InlineObject* obj = para.object_at(off);
    return obj && obj->is<InlineObject::ControlEnd>();
}

bool editable(ControlLock lock) { return lock == ControlLock::Unlocked || lock == ControlLock::SdtLocked; }

}  // namespace

std::vector<ControlRange> Document::content_controls(const StoryRef& story) const {
    std::vector<ControlRange> out;
    if (const BlockList* blocks = story_blocks(story)) collect_control_ranges(story, *blocks, BlockPath{}, 0, out);
    return out;
}

std::optional<ControlRange> Document::content_control_at(const Pos& pos) const {
    const Paragraph* para = paragraph(pos.story, pos.path);
    if (!para) return std::nullopt;
    if (std::none_of(para->objects.begin(), para->objects.end(), is_control_mark)) {
        const BlockList* blocks = story_blocks(pos.story);
        if (!blocks || !story_has_control_start(*blocks)) return std::nullopt;
    }
    std::optional<ControlRange> best;
    for (ControlRange& range : content_controls(pos.story)) {
        if (!holds(range, pos)) continue;
        if (!best || std::tie(range.start.path, range.start.off) > std::tie(best->start.path, best->start.off)) {
            best = std::move(range);
        }
    }
    return best;
}

ContentControl* Document::control_start_mut(const Pos& pos) {
    auto para = paragraph_for_edit(pos.story, pos.path);
    if (!para) return nullptr;
    (*para)->renew_stamp();
    InlineObject* obj = (*para)->object_at_mut(pos.off);
    auto* start = obj ? obj->get_if<InlineObject::ControlStart>() : nullptr;
    return start ? &start->control : nullptr;
}

Pos Document::inside_block_controls(const Pos& pos) const {
    const Paragraph* para = paragraph(pos.story, pos.path);
    if (!para) return pos;
    std::uint64_t o = pos.off;

    // Leading marks: only block-level starts before the caret, and one at it.
    bool only_starts_before = o % kObjectCharLen == 0;
    for (std::uint64_t at = 0; only_starts_before && at < o; at += kObjectCharLen) {
        only_starts_before = is_block_control_start(*para, at);
    }
    if (only_starts_before && is_block_control_start(*para, o)) {
        while (is_block_control_start(*para, o)) o += kObjectCharLen;
        return Pos{pos.story, pos.path, o};
    }

    // Trailing marks: step back over the ends of block-level controls.
    if (o > 2 && o == para->text.size() && is_control_end(*para, o - kObjectCharLen)) {
        const std::vector<ControlRange> ranges = content_controls(pos.story);
        auto block_control_ends_at = [&](std::uint64_t off) {
            return std::any_of(ranges.begin(), ranges.end(), [&](const ControlRange& r) {
                return r.end.story == pos.story && r.end.path == pos.path && r.end.off == off && r.control.block;
            });
        };
        while (o > 2 && is_control_end(*para, o - kObjectCharLen) && block_control_ends_at(o - kObjectCharLen)) {
            o -= kObjectCharLen;
        }
        return Pos{pos.story, pos.path, o};
    }
    return pos;
}

std::string Document::control_text(const ControlRange& range) const {
    const Pos content_start{range.start.story, range.start.path, range.start.off + kObjectCharLen};
    std::string out;
    for (const BlockPath& path : paragraph_paths_between(content_start, range.end)) {
        const Paragraph* para = paragraph(range.start.story, path);
        if (!para) continue;
        const std::string& text = para->text;
        const std::uint64_t from = path == content_start.path ? content_start.off : 0;
        std::uint64_t to = path == range.end.path ? range.end.off : text.size();
        to = std::max(to, from);
        const bool usable = from <= text.size() && to <= text.size() && base::is_char_boundary(text, from) &&
                            base::is_char_boundary(text, to);

        if (!out.empty()) out += '\n';
        if (!usable) continue;
        std::size_t object_index = count_object_chars(text, from);
        for (std::uint64_t at = from; at < to;) {
            if (is_object_char_at(text, at) && at + kObjectCharLen <= to) {
                if (object_index < para->objects.size()) out += object_visible_text(para->objects[object_index]);
                ++object_index;
                at += kObjectCharLen;
                continue;
            }
            std::size_t next = at;
            base::decode_utf8(text, next);
            next = std::min<std::size_t>(next, to);
            out.append(text, at, next - at);
            at = next;
        }
    }
    return out;
}

std::size_t Document::editable_control_count() const {
    std::size_t count = 0;
    std::vector<StoryRef> stories{StoryRef::body()};
    for (const auto& entry : parts) stories.push_back(StoryRef::part(entry.first));
    for (const StoryRef& story : stories) {
        for (const ControlRange& range : content_controls(story)) {
            if (editable(range.control.lock)) ++count;
        }
    }
    return count;
}

std::size_t Document::remove_control_marks(const StoryRef& story, const std::vector<InlineControlMark>& inline_marks,
                                           const std::vector<TableControlMark>& table_marks) {
    std::size_t removed = 0;

    std::vector<InlineControlMark> inline_sorted = inline_marks;
    std::stable_sort(inline_sorted.begin(), inline_sorted.end(), [](const auto& a, const auto& b) {
        return std::tie(a.path, a.offset) < std::tie(b.path, b.offset);
    });
    // Last first, so a deletion never moves a mark still to be deleted.
    for (auto it = inline_sorted.rbegin(); it != inline_sorted.rend(); ++it) {
        auto para = paragraph_for_edit(story, it->path);
        if (!para) continue;
        if ((*para)->delete_range(it->offset, it->offset + kObjectCharLen)) ++removed;
    }

    std::vector<TableControlMark> table_sorted = table_marks;
    std::stable_sort(table_sorted.begin(), table_sorted.end(), [](const auto& a, const auto& b) {
        if (a.path != b.path) return a.path < b.path;
        return a.index > b.index;
    });
    for (const TableControlMark& mark : table_sorted) {
        auto table = table_for_edit(story, mark.path);
        if (!table) continue;
        ControlWrap& controls = (*table)->controls;
        if (mark.opening) {
            if (mark.index >= controls.open.size()) continue;
            controls.open.erase(controls.open.begin() + static_cast<std::ptrdiff_t>(mark.index));
            ++removed;
        } else if (controls.close > 0) {
            --controls.close;
            ++removed;
        }
    }
    return removed;
}

}  // namespace quiltavel::doc
