#include "docx/read/read_context.hpp"

#include "doc/block.hpp"
#include "docx/read/reader_helpers.hpp"

namespace quiltavel::docx {

ReadContext::ReadContext(const PartMap& package_parts, std::string main_part_name)
    : package(package_parts), doc(doc::Document::create()), main_part(std::move(main_part_name)) {
  // The reader builds the body itself; an empty one is repaired at the end.
  doc.body.clear();
}

std::optional<std::uint32_t> ReadContext::comment_id(std::string_view file_id) const {
  const auto it = comment_ids.find(file_id);
  if (it == comment_ids.end()) return std::nullopt;
  return it->second;
}

const ContentTypes& ReadContext::content_types_table() {
  if (!content_types) content_types = read_content_types(package);
  return *content_types;
}

void StoryState::flush_pending(doc::BlockList& blocks) {
  if (pending_objects.empty()) return;
  std::vector<doc::InlineObject> pending = std::move(pending_objects);
  pending_objects.clear();
  doc::Paragraph* target = last_paragraph_mut(blocks);
  if (!target) return;
  const doc::CharProps props = target->runs.empty() ? doc::CharProps{} : target->runs.back().props;
  for (doc::InlineObject& object : pending) push_inline_object(*target, std::move(object), props);
  target->merge_runs();
}

}  // namespace quiltavel::docx
