#include "doc/text_box_stories.hpp"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <set>

#include "doc/document.hpp"

namespace quiltavel::doc {

namespace {

constexpr std::size_t kMaxTextBoxChain = 256;

bool part_is(const Document& doc, std::uint32_t id, PartKind kind) {
    const auto it = doc.parts.find(id);
    return it != doc.parts.end() && it->second.kind == kind;
}

// Calls visit(part id, allowed kinds) for every story reference of `obj`.
template <class Visit>
void extract_references(const InlineObject& obj, StoryExtractor extractor, Visit&& visit) {
    static const std::vector<PartKind> kNotes{PartKind::Footnote, PartKind::Endnote};
    static const std::vector<PartKind> kTextBoxes{PartKind::TextBox};
    if (extractor == StoryExtractor::WordCount) {
        if (const auto* note = obj.get_if<InlineObject::NoteRef>()) {
            visit(note->id, kNotes);
            return;
        }
    }
    for (std::uint32_t id : shown_text_boxes(obj)) visit(id, kTextBoxes);
}

// The placeholder offsets of a paragraph's objects, paired with the object index.
template <class Visit>
void for_each_object_char(const Paragraph& para, Visit&& visit) {
    std::size_t index = 0;
    const std::string& text = para.text;
    for (std::size_t off = 0; off + 3 <= text.size(); ++off) {
        if (!is_object_char_at(text, off)) continue;
        if (index < para.objects.size() && visit(off, para.objects[index])) return;
        ++index;
        off += 2;
    }
}

}  // namespace

std::vector<std::uint32_t> shown_text_boxes(const InlineObject& obj) {
    std::vector<std::uint32_t> ids;
    if (const auto* shape = obj.get_if<InlineObject::Shape>()) {
        if (shape->story) ids.push_back(*shape->story);
    } else if (const auto* group = obj.get_if<InlineObject::Group>()) {
        for (const GroupChild& child : group->children) {
            if (const auto* s = child.obj.get_if<InlineObject::Shape>(); s && s->story) ids.push_back(*s->story);
        }
    }
    return ids;
}

bool shows_any_text_box(const Block& block) {
    bool found = false;
    block.for_each_paragraph([&](const Paragraph& para) {
        if (found) return;
        for (const InlineObject& obj : para.objects) {
            if (!shown_text_boxes(obj).empty()) {
                found = true;
                return;
            }
        }
    });
    return found;
}

std::vector<StoryRef> Document::reachable_stories(const std::vector<StoryRef>& start, StoryExtractor extractor) const {
    std::vector<StoryRef> result = start;
    std::set<StoryRef> visited(start.begin(), start.end());
    for (std::size_t i = 0; i < result.size(); ++i) {
        const BlockList* blocks = story_blocks(result[i]);
        if (!blocks) continue;
        std::vector<std::pair<std::uint32_t, const std::vector<PartKind>*>> found;
        for (const BlockPtr& block : *blocks) {
            block->for_each_paragraph([&](const Paragraph& para) {
                for (const InlineObject& obj : para.objects) {
                    extract_references(obj, extractor, [&](std::uint32_t id, const std::vector<PartKind>& kinds) {
                        found.emplace_back(id, &kinds);
                    });
                }
            });
        }
        for (const auto& [id, kinds] : found) {
            const auto it = parts.find(id);
            if (it == parts.end()) continue;
            if (std::find(kinds->begin(), kinds->end(), it->second.kind) == kinds->end()) continue;
            if (visited.insert(StoryRef::part(id)).second) result.push_back(StoryRef::part(id));
        }
    }
    return result;
}

std::optional<Pos> Document::text_box_anchor(std::uint32_t part_id) const {
    std::vector<StoryRef> stories{StoryRef::body()};
    for (const auto& [id, part] : parts) {
        if (id != part_id) stories.push_back(StoryRef::part(id));
    }
    for (const StoryRef& story : stories) {
        for (const BlockPath& path : paragraph_paths(story)) {
            const Paragraph* para = paragraph(story, path);
            if (!para) continue;
            std::optional<std::uint64_t> hit;
            for_each_object_char(*para, [&](std::size_t off, const InlineObject& obj) {
                const auto ids = shown_text_boxes(obj);
                if (std::find(ids.begin(), ids.end(), part_id) == ids.end()) return false;
                hit = off + 3;
                return true;
            });
            if (hit) return Pos{story, path, *hit};
        }
    }
    return std::nullopt;
}

std::vector<std::vector<std::uint32_t>> Document::text_box_chains() const {
    std::map<std::uint32_t, std::uint32_t> predecessor;
    for (const auto& [id, part] : parts) {
        if (part.kind != PartKind::TextBox || !part.body.next) continue;
        const std::uint32_t next = *part.body.next;
        if (next == id || !part_is(*this, next, PartKind::TextBox)) continue;
        predecessor.emplace(next, id);  // the lowest id wins
    }
    auto predecessor_of = [&](std::uint32_t id) -> std::optional<std::uint32_t> {
        const auto it = predecessor.find(id);
        if (it == predecessor.end()) return std::nullopt;
        return it->second;
    };

    std::vector<std::vector<std::uint32_t>> chains;
    for (const auto& [id, part] : parts) {
        if (part.kind != PartKind::TextBox || predecessor.contains(id)) continue;
        if (!part.body.next || predecessor_of(*part.body.next) != id) continue;
        std::vector<std::uint32_t> chain{id};
        while (chain.size() < kMaxTextBoxChain) {
            const auto& last = parts.at(chain.back());
            if (!last.body.next) break;
            const std::uint32_t next = *last.body.next;
            if (predecessor_of(next) != chain.back()) break;
            if (std::find(chain.begin(), chain.end(), next) != chain.end()) break;
            chain.push_back(next);
        }
        chains.push_back(std::move(chain));
    }
    return chains;
}

std::size_t Document::remove_orphan_text_boxes() {
    const bool any_text_box = std::any_of(parts.begin(), parts.end(),
                                          [](const auto& entry) { return entry.second.kind == PartKind::TextBox; });
    if (!any_text_box) return 0;

    std::vector<StoryRef> start{StoryRef::body()};
    for (const auto& [id, part] : parts) {
        if (part.kind != PartKind::TextBox) start.push_back(StoryRef::part(id));
    }
    const std::vector<StoryRef> reached = reachable_stories(start, StoryExtractor::TextBox);
    std::set<std::uint32_t> kept;
    for (const StoryRef& story : reached) {
        if (!story.is_body()) kept.insert(story.id);
    }

    const std::size_t before = parts.size();
    std::erase_if(parts, [&](const auto& entry) {
        return entry.second.kind == PartKind::TextBox && !kept.contains(entry.first);
    });
    const std::size_t removed = before - parts.size();
    if (removed > 0) {
        for (auto& [id, part] : parts) {
            if (part.body.next && !parts.contains(*part.body.next)) part.body.next.reset();
        }
    }
    return removed;
}

}  // namespace quiltavel::doc
