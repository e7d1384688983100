// Pasting a fragment into a story, and the text-box stories that travel with
// pasted shapes.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "doc/document.hpp"
#include "doc/fragments.hpp"
#include "doc/text_box_stories.hpp"

namespace quiltavel::doc {

namespace {

// Text boxes inside pasted text boxes are copied at most this deep.
constexpr unsigned kMaxTextBoxImportDepth = 8;
// At most this many text-box stories are copied by one paste.
constexpr std::size_t kTextBoxImportBudget = 4096;

// Every set story reference of a paragraph, in object order, for change.
std::vector<std::optional<std::uint32_t>*> story_references(Paragraph& para) {
    std::vector<std::optional<std::uint32_t>*> refs;
    for (InlineObject& obj : para.objects) {
        if (auto* shape = obj.get_if<InlineObject::Shape>()) {
            refs.push_back(&shape->story);
        } else if (auto* group = obj.get_if<InlineObject::Group>()) {
            for (GroupChild& child : group->children) {
                if (auto* s = child.obj.get_if<InlineObject::Shape>()) refs.push_back(&s->story);
            }
        }
    }
    return refs;
}

void push_story_ids(const Block& block, std::vector<std::uint32_t>& stack) {
    block.for_each_paragraph([&](const Paragraph& para) {
        for (const InlineObject& obj : para.objects) {
            for (std::uint32_t id : shown_text_boxes(obj)) stack.push_back(id);
        }
    });
}

}  // namespace

std::map<std::uint32_t, Part> Document::collect_text_box_parts(const std::vector<Block>& blocks) const {
    std::vector<std::uint32_t> pending;
    for (const Block& block : blocks) push_story_ids(block, pending);

    std::map<std::uint32_t, Part> result;
    while (!pending.empty()) {
        const std::uint32_t id = pending.back();
        pending.pop_back();
        if (result.contains(id)) continue;
        const auto it = parts.find(id);
        if (it == parts.end() || it->second.kind != PartKind::TextBox) continue;
        for (const BlockPtr& block : it->second.blocks) push_story_ids(*block, pending);
        result.emplace(id, it->second);  // blocks shared, body copied whole
    }
    return result;
}

void Document::import_text_box_stories(Paragraph& para, const std::map<std::uint32_t, Part>& source, unsigned depth,
                                       std::size_t& budget) {
    bool visited_any = false;
    for (std::optional<std::uint32_t>* ref : story_references(para)) {
        if (!ref->has_value()) continue;
        visited_any = true;
        if (depth >= kMaxTextBoxImportDepth || budget == 0) {
            ref->reset();
            continue;
        }
        const Part* origin = nullptr;
        if (const auto it = source.find(**ref); it != source.end()) {
            origin = &it->second;
        } else if (const auto own = parts.find(**ref); own != parts.end() && own->second.kind == PartKind::TextBox) {
            origin = &own->second;
        }
        if (!origin) {
            ref->reset();
            continue;
        }
        // The origin may live in `parts`, which add_part below changes: take what is needed first.
        const TextBody body = origin->body;
        std::vector<Block> copies;
        copies.reserve(origin->blocks.size());
        for (const BlockPtr& block : origin->blocks) copies.push_back(*block);
        --budget;

        if (std::any_of(copies.begin(), copies.end(), [](const Block& b) { return shows_any_text_box(b); })) {
            for (Block& block : copies) {
                block.for_each_paragraph_mut(
                    [&](Paragraph& inner) { import_text_box_stories(inner, source, depth + 1, budget); });
            }
        }

        BlockList blocks;
        blocks.reserve(copies.size());
        for (Block& block : copies) blocks.push_back(make_block(std::move(block)));
        const auto added = add_part(PartKind::TextBox, std::move(blocks));
        if (!added) {
            ref->reset();
            continue;
        }
        Part& fresh = parts.at(*added);
        fresh.body = body;
        fresh.body.next.reset();  // a copied text box is never linked to another one
        *ref = *added;
    }
    if (visited_any) para.renew_stamp();
}

std::expected<Pos, EditError> Document::insert_fragment(const Pos& pos, const Fragment& fragment) {
    std::vector<Block> blocks = fragment.blocks;
    if (blocks.empty()) return pos;

    // The empty path names block 0.
    const BlockPath path = pos.path.empty() ? block_path_single(0) : pos.path;
    const StoryRef story = pos.story;
    if (!paragraph(story, path)) return std::unexpected(EditError::no_paragraph(pos.path));

    if (std::any_of(blocks.begin(), blocks.end(), [](const Block& b) { return shows_any_text_box(b); })) {
        std::size_t budget = kTextBoxImportBudget;
        for (Block& block : blocks) {
            block.for_each_paragraph_mut(
                [&](Paragraph& para) { import_text_box_stories(para, fragment.parts, 0, budget); });
        }
    }

    // One paragraph: spliced into the target paragraph.
    if (blocks.size() == 1 && blocks.front().is_para()) {
        auto target = paragraph_for_edit(story, path);
        if (!target) return std::unexpected(target.error());
        Paragraph* t = *target;
        auto tail = t->split_off(pos.off);
        if (!tail) return std::unexpected(tail.error());
        Paragraph pasted = std::move(*blocks.front().para());
        const std::uint64_t pasted_len = pasted.text.size();
        pasted.section.reset();
        std::optional<SectionProps> tail_section = tail->section;
        t->append(std::move(pasted));
        t->append(std::move(*tail));
        t->section = std::move(tail_section);
        return Pos{story, path, pos.off + pasted_len};
    }

    // Anything else: split, join the ends, insert the middle.
    auto split = split_paragraph(Pos{story, path, pos.off});
    if (!split) return std::unexpected(split.error());
    const std::uint32_t i = path.back();
    std::uint32_t n = i + 1;

    Block& leading = blocks.front();
    if (Paragraph* first = leading.para()) {
        auto target = paragraph_for_edit(story, path);
        if (!target) return std::unexpected(target.error());
        Paragraph* t = *target;
        const bool default_props = t->props == ParaProps{};
        ParaProps first_props = first->props;
        first->section.reset();
        t->append(std::move(*first));
        if (default_props) {
            t->props = std::move(first_props);
            t->renew_stamp();
        }
    } else {
        if (auto inserted = insert_block(story, with_last_index(path, i + 1), std::move(leading)); !inserted) {
            return std::unexpected(inserted.error());
        }
        n = i + 2;
    }

    const std::size_t middle_end = blocks.size() > 1 ? blocks.size() - 1 : 1;
    for (std::size_t k = 1; k < middle_end; ++k) {
        if (auto inserted = insert_block(story, with_last_index(path, n), std::move(blocks[k])); !inserted) {
            return std::unexpected(inserted.error());
        }
        ++n;
    }

    if (blocks.size() == 1) return Pos{story, with_last_index(path, n), 0};
    Block& trailing = blocks.back();
    if (trailing.is_table()) {
        if (auto inserted = insert_block(story, with_last_index(path, n), std::move(trailing)); !inserted) {
            return std::unexpected(inserted.error());
        }
        return Pos{story, with_last_index(path, n + 1), 0};
    }

    const BlockPath tail_path = with_last_index(path, n);
    auto tail = paragraph_for_edit(story, tail_path);
    if (!tail) return std::unexpected(tail.error());
    Paragraph* s = *tail;
    std::optional<SectionProps> tail_section = s->section;
    Paragraph joined = *trailing.para();
    const std::uint64_t last_len = joined.text.size();
    joined.section.reset();
    joined.append(std::move(*s));
    joined.section = std::move(tail_section);
    *s = std::move(joined);
    return Pos{story, tail_path, last_len};
}

}  // namespace quiltavel::doc
