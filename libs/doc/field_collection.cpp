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

}  // namespace

void collect_fields_in(const StoryRef& story, const BlockList& blocks, const BlockPath& prefix, unsigned depth,
                       FieldList& out) {
    if (depth > kMaxFieldDepth) return;
    static constexpr std::string_view kObjectChar = "\xEF\xBF\xBC";
    // Each block list pairs its own marks: a field never pairs across a cell boundary.
    std::vector<OpenField> open;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        BlockPath path = prefix;
        path.push_back(static_cast<std::uint32_t>(i));
        const Block& block = *blocks[i];
        if (const Table* table = block.table()) {
            for (std::size_t r = 0; r < table->rows.size(); ++r) {
                for (std::size_t c = 0; c < table->rows[r].cells.size(); ++c) {
                    BlockPath cell_prefix = path;
                    cell_prefix.push_back(static_cast<std::uint32_t>(r));
                    cell_prefix.push_back(static_cast<std::uint32_t>(c));
                    collect_fields_in(story, table->rows[r].cells[c].blocks, cell_prefix, depth + 1, out);
                }
            }
            continue;
        }
        const Paragraph& para = *block.para();
        std::size_t index = 0;
        for (std::size_t pos = para.text.find(kObjectChar); pos != std::string::npos;
             pos = para.text.find(kObjectChar, pos + kObjectChar.size()), ++index) {
            if (index >= para.objects.size()) continue;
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
    for (OpenField& field : open) out.unmatched.push_back({std::move(field.start.path), field.start.off});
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
