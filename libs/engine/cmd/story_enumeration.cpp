#include "engine/cmd/story_enumeration.hpp"

#include "doc/lookups.hpp"

namespace quiltavel::engine {

std::vector<doc::StoryRef> all_story_refs(const doc::Document& document, std::optional<doc::StoryRef> leading) {
    std::vector<doc::StoryRef> out;
    out.reserve(document.parts.size() + (leading ? 1 : 0));
    if (leading) out.push_back(*leading);
    for (const auto& [id, part] : document.parts) out.push_back(doc::StoryRef::part(id));
    return out;
}

std::vector<std::pair<doc::StoryRef, doc::BlockPath>> story_paragraph_paths(const doc::Document& document,
                                                                          const std::vector<doc::StoryRef>& stories) {
    std::vector<std::pair<doc::StoryRef, doc::BlockPath>> out;
    for (const doc::StoryRef& story : stories) {
        for (doc::BlockPath& path : document.paragraph_paths(story)) out.emplace_back(story, std::move(path));
    }
    return out;
}

std::vector<std::string> story_texts(const doc::Document& document, const std::vector<doc::StoryRef>& stories) {
    std::vector<std::string> out;
    out.reserve(stories.size());
    for (const doc::StoryRef& story : stories) out.push_back(document.story_text(story, 0));
    return out;
}

std::vector<std::size_t> section_last_blocks(const doc::Document& document) {
    std::vector<std::size_t> out;
    for (const auto& [last, props] : document.section_breaks()) out.push_back(last);
    return out;
}

std::vector<doc::NumFormat> section_page_number_formats(const doc::Document& document) {
    std::vector<doc::NumFormat> out;
    for (const auto& [last, props] : document.section_breaks()) out.push_back(props.page_num_format);
    return out;
}

std::vector<doc::SectionProps> paragraph_sections(const doc::BlockList& blocks) {
    std::vector<doc::BlockPath> paths;
    doc::BlockPath scratch;
    doc::collect_paragraph_paths(blocks, scratch, paths, 0);
    std::vector<doc::SectionProps> out;
    for (const doc::BlockPath& path : paths) {
        if (path.empty() || (path.size() - 1) % 3 != 0) continue;
        const doc::BlockList* list = &blocks;
        const doc::Paragraph* para = nullptr;
        std::size_t i = 0;
        for (; i + 1 < path.size(); i += 3) {
            if (path[i] >= list->size()) break;
            const doc::Table* table = (*list)[path[i]]->table();
            if (table == nullptr || path[i + 1] >= table->rows.size()) break;
            const doc::Row& row = table->rows[path[i + 1]];
            if (path[i + 2] >= row.cells.size()) break;
            list = &row.cells[path[i + 2]].blocks;
        }
        if (i + 1 == path.size() && path[i] < list->size()) para = (*list)[path[i]]->para();
        if (para != nullptr && para->section) out.push_back(*para->section);
    }
    return out;
}

}  // namespace quiltavel::engine
