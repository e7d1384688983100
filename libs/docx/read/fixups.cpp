#include "docx/read/fixups.hpp"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "doc/field_collection.hpp"
#include "docx/read/toc_fields.hpp"

namespace quiltavel::docx {

namespace {

constexpr std::uint8_t kDeletionSide = 1;
constexpr std::uint8_t kInsertionSide = 2;
constexpr std::uint8_t kAllMoveMarks = kMoveFromStartSeen | kMoveFromEndSeen | kMoveToStartSeen | kMoveToEndSeen;

// Groups nest only so deep in a document that was read; deeper members are not visited.
constexpr unsigned kMaxGroupDepth = 64;

bool has_unused_id(const doc::InlineObject& object, const std::set<std::uint32_t>& keep, unsigned depth) {
    if (const auto* shape = object.get_if<doc::InlineObject::Shape>()) {
        return shape->extra.id != 0 && !keep.contains(shape->extra.id);
    }
    if (const auto* group = object.get_if<doc::InlineObject::Group>(); group && depth < kMaxGroupDepth) {
        return std::ranges::any_of(group->children,
                                   [&](const doc::GroupChild& child) { return has_unused_id(child.obj, keep, depth + 1); });
    }
    return false;
}

void clear_unused_ids(doc::InlineObject& object, const std::set<std::uint32_t>& keep, unsigned depth) {
    if (auto* shape = object.get_if<doc::InlineObject::Shape>()) {
        if (shape->extra.id != 0 && !keep.contains(shape->extra.id)) shape->extra.id = 0;
        return;
    }
    if (auto* group = object.get_if<doc::InlineObject::Group>(); group && depth < kMaxGroupDepth) {
        for (doc::GroupChild& child : group->children) clear_unused_ids(child.obj, keep, depth + 1);
    }
}

}  // namespace

void strip_toc_hyperlink_style(doc::Document& doc) {
    const doc::FieldList fields = doc::collect_fields(doc::StoryRef::body(), doc.body);
    for (const doc::FieldInfo& field : fields.fields) {
        if (!is_toc_instr(field.instr)) continue;
        (void)doc.format_range(field.start, field.end, [](doc::CharProps& props) {
            if (props.link && props.style == "Hyperlink") props.style.reset();
        });
    }
}

void confirm_move_names(ReadContext& ctx) {
    std::map<std::string, std::uint8_t, std::less<>> sides;
    for (const doc::Revision& revision : ctx.doc.revisions) {
        if (!revision.move_name) continue;
        sides[*revision.move_name] |= revision.kind == doc::RevisionKind::Delete ? kDeletionSide : kInsertionSide;
    }
    auto confirmed = [&](const std::string& name) {
        const auto side = sides.find(name);
        const auto marks = ctx.move_range_marks.find(name);
        return side != sides.end() && side->second == (kDeletionSide | kInsertionSide) &&
               marks != ctx.move_range_marks.end() && marks->second == kAllMoveMarks;
    };
    for (doc::Revision& revision : ctx.doc.revisions) {
        if (revision.move_name && !confirmed(*revision.move_name)) revision.move_name.reset();
    }
}

void link_text_boxes(ReadContext& ctx) {
    std::vector<TextBoxLink> links = ctx.text_box_links;
    std::ranges::stable_sort(links, [](const TextBoxLink& a, const TextBoxLink& b) {
        return a.chain != b.chain ? a.chain < b.chain : a.sequence < b.sequence;
    });
    // Of boxes that share a chain and a sequence number, the first read stays.
    const auto duplicates = std::ranges::unique(links, [](const TextBoxLink& a, const TextBoxLink& b) {
        return a.chain == b.chain && a.sequence == b.sequence;
    });
    links.erase(duplicates.begin(), duplicates.end());

    for (std::size_t start = 0; start < links.size();) {
        std::size_t end = start;
        while (end < links.size() && links[end].chain == links[start].chain) ++end;
        if (links[start].sequence == 0) {
            const std::size_t last = std::min(end, start + kMaxTextBoxChain);
            for (std::size_t i = start; i + 1 < last; ++i) {
                const auto part = ctx.doc.parts.find(links[i].part);
                if (part != ctx.doc.parts.end()) part->second.body.next = links[i + 1].part;
            }
        }
        start = end;
    }
}

void clear_unused_drawing_ids(ReadContext& ctx) {
    if (!ctx.saw_drawing_ids) return;
    const std::set<std::uint32_t>& keep = ctx.connector_ids;
    ctx.doc.for_each_object_mut([&](const doc::InlineObject& object) { return has_unused_id(object, keep, 0); },
                                [&](doc::InlineObject& object) { clear_unused_ids(object, keep, 0); });
}

void run_end_fixups(ReadContext& ctx) {
    confirm_move_names(ctx);
    link_text_boxes(ctx);
    clear_unused_drawing_ids(ctx);
}

}  // namespace quiltavel::docx
