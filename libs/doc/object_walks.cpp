#include "doc/object_walks.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "doc/document.hpp"
#include "doc/text_box_stories.hpp"
#include "base/numeric.hpp"

namespace quiltavel::doc {

namespace {

constexpr std::size_t kMaxTextBoxDepth = 4;
constexpr std::uint64_t kMaxNestedEntries = 63;
constexpr std::size_t kMaxGroupChildrenSized = 1000;
constexpr float kMaxTextBoxSide = 4000.0f;

// Every paragraph of every story: the body, then the parts by id.
template <class Visit>
void for_each_document_paragraph(const Document& doc, Visit&& visit) {
    for (const BlockPtr& block : doc.body) block->for_each_paragraph(visit);
    for (const auto& entry : doc.parts) {
        for (const BlockPtr& block : entry.second.blocks) block->for_each_paragraph(visit);
    }
}


float group_scale(float size, float child_size) {
    if (std::isfinite(child_size) && child_size > 0.0f) return base::finite_or_zero(size) / child_size;
    return 1.0f;
}

float clamp_side(float v) { return std::clamp(v, 0.0f, kMaxTextBoxSide); }

// Whether merging the runs would change them: an empty run, equal neighbours,
// or runs that do not cover the text exactly.
bool runs_need_merge(const Paragraph& para) {
    std::uint64_t covered = 0;
    for (std::size_t i = 0; i < para.runs.size(); ++i) {
        if (para.runs[i].len == 0) return true;
        if (i > 0 && para.runs[i].props == para.runs[i - 1].props) return true;
        covered += para.runs[i].len;
    }
    return covered != para.text.size();
}

bool block_needs_merge(const Block& block) {
    bool needed = false;
    block.for_each_paragraph([&](const Paragraph& para) { needed = needed || runs_need_merge(para); });
    return needed;
}

void merge_runs_in(BlockList& blocks) {
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        if (!block_needs_merge(*blocks[i])) continue;  // untouched blocks stay shared
        blocks.make_unique(i).for_each_paragraph_mut([](Paragraph& para) { para.merge_runs(); });
    }
}

}  // namespace

bool TextBoxGuard::enter(std::uint32_t part_id) {
    if (std::find(path_ids.begin(), path_ids.end(), part_id) != path_ids.end()) return false;
    if (path_ids.size() >= kMaxTextBoxDepth) return false;
    if (path_ids.empty()) {
        nested = 0;
    } else {
        if (nested > kMaxNestedEntries) return false;
        ++nested;
    }
    ++total;
    path_ids.push_back(part_id);
    return true;
}

void TextBoxGuard::leave() {
    if (!path_ids.empty()) path_ids.pop_back();
}

void visit_text_box_objects(TextBoxWalk& walk, const Paragraph& para) {
    for (std::size_t i = 0; i < para.objects.size(); ++i) {
        if (!walk.visitor(para, i)) continue;
        for (std::uint32_t id : shown_text_boxes(para.objects[i])) {
            const auto it = walk.doc.parts.find(id);
            if (it == walk.doc.parts.end() || it->second.kind != PartKind::TextBox) continue;
            if (!walk.guard.enter(id)) continue;
            for (const BlockPtr& block : it->second.blocks) {
                block->for_each_paragraph([&](const Paragraph& inner) { visit_text_box_objects(walk, inner); });
            }
            walk.guard.leave();
        }
    }
}

void for_each_paragraph_indexed(const Document& doc,
                                const std::function<bool(std::size_t, const Paragraph&, std::size_t)>& visitor) {
    TextBoxGuard guard;
    for (std::size_t i = 0; i < doc.body.size(); ++i) {
        const ObjectVisitor indexed = [&](const Paragraph& para, std::size_t object) { return visitor(i, para, object); };
        TextBoxWalk walk{indexed, doc, guard};
        doc.body[i]->for_each_paragraph([&](const Paragraph& para) { visit_text_box_objects(walk, para); });
    }
}

std::uint32_t Document::next_shape_id() const {
    std::optional<std::uint32_t> largest;
    auto note = [&](const InlineObject& obj) {
        if (const auto* shape = obj.get_if<InlineObject::Shape>()) {
            largest = std::max(largest.value_or(0), shape->extra.id);
        }
    };
    for_each_document_paragraph(*this, [&](const Paragraph& para) {
        for (const InlineObject& obj : para.objects) {
            note(obj);
            if (const auto* group = obj.get_if<InlineObject::Group>()) {
                for (const GroupChild& child : group->children) note(child.obj);
            }
        }
    });
    if (!largest) return 1;
    if (*largest == std::numeric_limits<std::uint32_t>::max()) return *largest;
    return *largest + 1;
}

std::optional<std::vector<std::uint32_t>> Document::text_box_chain(std::uint32_t part_id) const {
    for (auto& chain : text_box_chains()) {
        if (std::find(chain.begin(), chain.end(), part_id) != chain.end()) return chain;
    }
    return std::nullopt;
}

std::map<std::uint32_t, std::pair<float, float>> Document::text_box_sizes(const std::set<std::uint32_t>& wanted) const {
    std::map<std::uint32_t, std::pair<float, float>> sizes;
    for_each_document_paragraph(*this, [&](const Paragraph& para) {
        for (const InlineObject& obj : para.objects) {
            if (const auto* shape = obj.get_if<InlineObject::Shape>()) {
                if (shape->story && wanted.contains(*shape->story)) sizes.try_emplace(*shape->story, shape->w, shape->h);
            } else if (const auto* group = obj.get_if<InlineObject::Group>()) {
                const float sx = group_scale(group->w, group->ch_w);
                const float sy = group_scale(group->h, group->ch_h);
                const std::size_t count = std::min(group->children.size(), kMaxGroupChildrenSized);
                for (std::size_t k = 0; k < count; ++k) {
                    const auto* child = group->children[k].obj.get_if<InlineObject::Shape>();
                    if (!child || !child->story || !wanted.contains(*child->story)) continue;
                    sizes.try_emplace(*child->story, clamp_side(base::finite_or_zero(child->w) * sx),
                                      clamp_side(base::finite_or_zero(child->h) * sy));
                }
            }
        }
    });
    return sizes;
}

std::vector<std::pair<std::string, Pos>> Document::bookmarks() const {
    std::vector<std::pair<std::string, Pos>> out;
    std::vector<BlockPath> paths;
    BlockPath working;
    collect_paragraph_paths(body, working, paths, 0);
    for (const BlockPath& path : paths) {
        const Paragraph* para = paragraph(StoryRef::body(), path);
        if (!para) continue;
        std::size_t index = 0;
        for (std::size_t off = 0; off + 3 <= para->text.size(); ++off) {
            if (!is_object_char_at(para->text, off)) continue;
            if (index < para->objects.size()) {
                if (const auto* mark = para->objects[index].get_if<InlineObject::BookmarkStart>()) {
                    out.emplace_back(mark->name, Pos{StoryRef::body(), path, off});
                }
            }
            ++index;
            off += 2;
        }
    }
    return out;
}

void Document::merge_all_runs() {
    merge_runs_in(body);
    for (auto& entry : parts) merge_runs_in(entry.second.blocks);
}

}  // namespace quiltavel::doc
