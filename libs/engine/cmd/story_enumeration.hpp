#pragma once

// Stories, paragraphs and sections of a document in the one order every
// command visits them: the body first, then the parts by ascending id.

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "doc/document.hpp"

namespace quiltavel::engine {

// `leading` (when given) and then every part of the document by ascending id.
std::vector<doc::StoryRef> all_story_refs(const doc::Document& document, std::optional<doc::StoryRef> leading);
// (story, path) of every paragraph of the stories, story by story.
std::vector<std::pair<doc::StoryRef, doc::BlockPath>> story_paragraph_paths(const doc::Document& document,
                                                                          const std::vector<doc::StoryRef>& stories);
// The plain text of each story; a missing story gives an empty text.
std::vector<std::string> story_texts(const doc::Document& document, const std::vector<doc::StoryRef>& stories);
// The last body block of each section, in order.
std::vector<std::size_t> section_last_blocks(const doc::Document& document);
// The page-number format of each section, in order.
std::vector<doc::NumFormat> section_page_number_formats(const doc::Document& document);
// The section-break properties of the paragraphs of `blocks` that end a section, in order.
std::vector<doc::SectionProps> paragraph_sections(const doc::BlockList& blocks);

}  // namespace quiltavel::engine
