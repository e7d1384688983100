#include <vector>

#include "doc/document.hpp"

namespace quiltavel::doc {

namespace {

using ObjectTest = std::function<bool(const InlineObject&)>;

bool paragraph_has_match(const Paragraph& p, const ObjectTest& condition) {
    for (const InlineObject& object : p.objects) {
        if (condition(object)) return true;
    }
    return false;
}

bool block_has_match(const Block& block, const ObjectTest& condition) {
    bool found = false;
    block.for_each_paragraph([&](const Paragraph& p) { found = found || paragraph_has_match(p, condition); });
    return found;
}

// Visits the matching objects of a block this list owns exclusively; only
// nested blocks that hold a match are copied, and only paragraphs with a
// match take a fresh stamp.
void visit_matches(Block& root, const ObjectTest& condition, const std::function<void(InlineObject&)>& visitor) {
    std::vector<Block*> stack{&root};
    while (!stack.empty()) {
        Block* top = stack.back();
        stack.pop_back();
        if (Paragraph* p = top->para()) {
            bool changed = false;
            for (InlineObject& object : p->objects) {
                if (!condition(object)) continue;
                visitor(object);
                changed = true;
            }
            if (changed) p->renew_stamp();
            continue;
        }
        Table& table = *top->table();
        for (auto row = table.rows.rbegin(); row != table.rows.rend(); ++row) {
            for (auto cell = row->cells.rbegin(); cell != row->cells.rend(); ++cell) {
                for (std::size_t i = cell->blocks.size(); i-- > 0;) {
                    if (block_has_match(*cell->blocks[i], condition)) stack.push_back(&cell->blocks.make_unique(i));
                }
            }
        }
    }
}

// The body first, then the parts by ascending id.
template <class Fn>
void for_each_story_list(Document& doc, Fn&& fn) {
    fn(doc.body);
    for (auto& [id, part] : doc.parts) fn(part.blocks);
}

}  // namespace

std::expected<void, EditError> Document::replace_story_blocks(const StoryRef& story, BlockList blocks) {
    BlockList* list = story_blocks_mut(story);
    if (!list) return std::unexpected(EditError::no_story(story));
    *list = std::move(blocks);
    if (list->empty()) list->push_back(make_block(Paragraph::empty()));
    return {};
}

std::size_t Document::replace_style(std::string_view name, std::optional<std::string> new_name) {
    std::size_t total = 0;
    for_each_story_list(*this, [&](BlockList& list) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (!list[i]->uses_style(name, 0)) continue;
            total += list.make_unique(i).replace_style(name, new_name, 0);
        }
    });
    return total;
}

void Document::for_each_object_mut(const std::function<bool(const InlineObject&)>& condition,
                                   const std::function<void(InlineObject&)>& visitor) {
    for_each_story_list(*this, [&](BlockList& list) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (!block_has_match(*list[i], condition)) continue;
            visit_matches(list.make_unique(i), condition, visitor);
        }
    });
}

}  // namespace quiltavel::doc
