#include "doc/permissions.hpp"

#include <cstddef>
#include <vector>

#include "doc/document.hpp"

namespace quiltavel::doc {

bool is_everyone_group(std::string_view group) {
    constexpr std::string_view kEveryone = "everyone";
    if (group.size() != kEveryone.size()) return false;
    for (std::size_t i = 0; i < group.size(); ++i) {
        char c = group[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != kEveryone[i]) return false;
    }
    return true;
}

std::vector<PermRange> Document::permission_ranges() const {
    std::vector<PermRange> result;
    std::vector<StoryRef> stories{StoryRef::body()};
    for (const auto& entry : parts) stories.push_back(StoryRef::part(entry.first));

    for (const StoryRef& story : stories) {
        std::vector<std::size_t> open;  // indexes into `result`
        for (const BlockPath& path : paragraph_paths(story)) {
            const Paragraph* para = path.size() % 3 == 1 ? paragraph(story, path) : nullptr;
            if (!para) continue;
            const std::string& text = para->text;
            std::size_t index = 0;
            for (std::size_t off = 0; off + 3 <= text.size(); ++off) {
                if (!is_object_char_at(text, off)) continue;
                const std::size_t object_index = index++;
                const std::size_t mark = off;
                off += 2;
                if (object_index >= para->objects.size()) continue;
                const InlineObject& obj = para->objects[object_index];
                if (const auto* start = obj.get_if<InlineObject::PermStart>()) {
                    const Pos at{story, path, mark + 3};
                    result.push_back(PermRange{start->group, start->editor, at, at, start->id});
                    open.push_back(result.size() - 1);
                } else if (const auto* end = obj.get_if<InlineObject::PermEnd>()) {
                    for (auto it = open.rbegin(); it != open.rend(); ++it) {
                        if (result[*it].id != end->id) continue;
                        result[*it].end = Pos{story, path, mark};
                        open.erase(std::next(it).base());
                        break;
                    }
                }
            }
        }
        if (!open.empty()) {
            const Pos story_end_pos = story_end(story);
            for (std::size_t k : open) result[k].end = story_end_pos;
        }
    }
    return result;
}

}  // namespace quiltavel::doc
