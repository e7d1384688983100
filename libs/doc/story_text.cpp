// Plain text of a story, its fields, and the repair of unpaired field marks.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "doc/document.hpp"
#include "doc/field_collection.hpp"

namespace quiltavel::doc {

namespace {

std::string paragraph_text(const Paragraph& para, unsigned mode) {
    switch (mode) {
        case 1:
            return para.visible_text_unicode();
        case 2: {
            std::vector<ByteRange> deleted;
            std::uint64_t at = 0;
            for (const Run& run : para.runs) {
                if (run.props.del) deleted.push_back(ByteRange{at, at + run.len});
                at += run.len;
            }
            return para.visible_text_excluding(std::move(deleted));
        }
        default:
            return para.visible_text();
    }
}

void append_blocks_text(const BlockList& blocks, unsigned depth, unsigned mode, std::string& out) {
    if (depth > kMaxTableDepth) return;
    for (const BlockPtr& block : blocks) {
        if (const Paragraph* para = block->para()) {
            out += paragraph_text(*para, mode);
            out += '\n';
            continue;
        }
        for (const Row& row : block->table()->rows) {
            bool first = true;
            for (const Cell& cell : row.cells) {
                if (!first) out += '\t';
                first = false;
                std::string cell_text;
                append_blocks_text(cell.blocks, depth + 1, mode, cell_text);
                while (!cell_text.empty() && cell_text.back() == '\n') cell_text.pop_back();
                std::replace(cell_text.begin(), cell_text.end(), '\n', ' ');
                out += cell_text;
            }
            out += '\n';
        }
    }
}

// Every story of the document: the body, then the parts by id.
std::vector<StoryRef> all_stories(const Document& doc) {
    std::vector<StoryRef> stories{StoryRef::body()};
    for (const auto& entry : doc.parts) stories.push_back(StoryRef::part(entry.first));
    return stories;
}

}  // namespace

std::string Document::story_text(const StoryRef& story, unsigned mode) const {
    const BlockList* blocks = story_blocks(story);
    if (!blocks) return {};
    std::string out;
    append_blocks_text(*blocks, 0, mode, out);
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

FieldList Document::fields(const StoryRef& story) const {
    const BlockList* blocks = story_blocks(story);
    if (!blocks) return FieldList{};
    FieldList list = collect_fields(story, *blocks);
    list.unmatched.clear();
    return list;
}

Pos Document::skip_marker_objects(const Pos& pos) const {
    const Paragraph* para = paragraph(pos.story, pos.path);
    if (!para) return pos;
    Pos out = pos;
    while (true) {
        const InlineObject* obj = para->object_at(out.off);
        if (!obj || !obj->is<InlineObject::FieldEnd>()) break;
        out.off += kObjectCharLen;
    }
    return out;
}

bool Document::has_unmatched_field_marks() const {
    for (const StoryRef& story : all_stories(*this)) {
        const BlockList* blocks = story_blocks(story);
        if (blocks && !collect_fields(story, *blocks).unmatched.empty()) return true;
    }
    return false;
}

std::size_t Document::remove_unmatched_field_marks() {
    std::size_t removed = 0;
    for (const StoryRef& story : all_stories(*this)) {
        const BlockList* blocks = story_blocks(story);
        if (!blocks) continue;
        std::vector<std::pair<BlockPath, std::uint64_t>> marks;
        for (const auto& [path, off] : collect_fields(story, *blocks).unmatched) marks.emplace_back(path, off);
        std::stable_sort(marks.begin(), marks.end());
        // Last first, so the offsets of the marks still to go stay valid.
        for (auto it = marks.rbegin(); it != marks.rend(); ++it) {
            auto para = paragraph_for_edit(story, it->first);
            if (!para) continue;
            if ((*para)->delete_range(it->second, it->second + kObjectCharLen)) ++removed;
        }
    }
    return removed;
}

}  // namespace quiltavel::doc
