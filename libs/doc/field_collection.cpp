#include "doc/field_collection.hpp"

#include <algorithm>

#include "doc/block.hpp"

namespace quiltavel::doc {

namespace {

struct OpenField {
    std::string instr;
    bool locked = false;
    Pos start;
};

// Walks `blocks` with `path` holding the path of the list itself; the path is
// extended in place and copied only into the positions of the marks found.
void collect_fields_at(const StoryRef& story, const BlockList& blocks, BlockPath& path, unsigned depth,
                       FieldList& out) {
    if (depth > kMaxFieldDepth) return;
    static constexpr std::string_view kObjectChar = "\xEF\xBF\xBC";
    // Each block list pairs its own marks: a field never pairs across a cell boundary.
    std::vector<OpenField> open;
    path.push_back(0);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        path.back() = static_cast<std::uint32_t>(i);
        const Block& block = *blocks[i];
        if (const Table* table = block.table()) {
            for (std::size_t r = 0; r < table->rows.size(); ++r) {
                for (std::size_t c = 0; c < table->rows[r].cells.size(); ++c) {
                    path.push_back(static_cast<std::uint32_t>(r));
                    path.push_back(static_cast<std::uint32_t>(c));
                    collect_fields_at(story, table->rows[r].cells[c].blocks, path, depth + 1, out);
                    path.pop_back();
                    path.pop_back();
                }
            }
            continue;
        }
        const Paragraph& para = *block.para();
        // Marks are objects: a paragraph without objects has none.
        if (para.objects.empty()) continue;
        std::size_t index = 0;
        for (std::size_t pos = para.text.find(kObjectChar); pos != std::string::npos && index < para.objects.size();
             pos = para.text.find(kObjectChar, pos + kObjectChar.size()), ++index) {
            const InlineObject& obj = para.objects[index];
            if (const auto* start = obj.get_if<InlineObject::FieldStart>()) {
                open.push_back({start->instr, start->locked, Pos{story, path, pos}});
            } else if (obj.is<InlineObject::FieldEnd>()) {
                if (open.empty()) {
                    out.unmatched.push_back({path, pos});
                    continue;
                }
                OpenField field = std::move(open.back());
                open.pop_back();
                out.fields.push_back(FieldInfo{
                    .instr = std::move(field.instr),
                    .start = std::move(field.start),
                    .end = Pos{story, path, pos},
                    .depth = open.size(),
                    .locked = field.locked,
                });
            }
        }
    }
    path.pop_back();
    for (OpenField& field : open) out.unmatched.push_back({std::move(field.start.path), field.start.off});
}

}  // namespace

void collect_fields_in(const StoryRef& story, const BlockList& blocks, const BlockPath& prefix, unsigned depth,
                       FieldList& out) {
    BlockPath path = prefix;
    path.reserve(prefix.size() + 8);
    collect_fields_at(story, blocks, path, depth, out);
}

FieldList collect_fields(const StoryRef& story, const BlockList& blocks) {
    FieldList out;
    collect_fields_in(story, blocks, {}, 0, out);
    std::stable_sort(out.fields.begin(), out.fields.end(), [](const FieldInfo& a, const FieldInfo& b) {
        if (a.start.path != b.start.path) return a.start.path < b.start.path;
        return a.start.off < b.start.off;
    });
    return out;
}

}  // namespace quiltavel::doc
