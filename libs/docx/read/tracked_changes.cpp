#include "docx/read/tracked_changes.hpp"

#include "base/utf8.hpp"
#include "docx/read/run_props.hpp"

namespace quiltavel::docx {

namespace {

std::size_t direction_index(MoveDirection direction) { return static_cast<std::size_t>(direction); }

std::uint8_t start_bit(MoveDirection direction) {
  return direction == MoveDirection::From ? kMoveFromStartSeen : kMoveToStartSeen;
}
std::uint8_t end_bit(MoveDirection direction) {
  return direction == MoveDirection::From ? kMoveFromEndSeen : kMoveToEndSeen;
}

}  // namespace

std::string take_chars(std::string_view text, std::size_t max_chars) {
  std::size_t pos = 0;
  for (std::size_t count = 0; pos < text.size() && count < max_chars; ++count) {
    pos = base::next_char_boundary(text, pos);
  }
  return std::string(text.substr(0, pos));
}

std::uint32_t ReadContext::intern_revision(doc::RevisionKind kind, const XmlElement& element,
                                           std::optional<std::string> move_name) {
  RevisionKey key{static_cast<int>(kind), take_chars(element.attr("w:author").value_or(""), kMaxRevisionAuthorChars),
                  take_chars(element.attr("w:date").value_or(""), kMaxRevisionDateChars), std::move(move_name)};
  if (const auto it = revision_index.find(key); it != revision_index.end()) return it->second;
  const auto index = static_cast<std::uint32_t>(doc.revisions.size());
  doc.revisions.push_back(doc::Revision{kind, key.author, key.date, key.move_name});
  revision_index.emplace(std::move(key), index);
  return index;
}

std::uint32_t ReadContext::move_revision(MoveDirection direction, const XmlElement& element) {
  const auto& stack = open_move_ranges[direction_index(direction)];
  std::optional<std::string> name;
  if (!stack.empty()) name = stack.back().name;
  const doc::RevisionKind kind = direction == MoveDirection::To ? doc::RevisionKind::Insert : doc::RevisionKind::Delete;
  return intern_revision(kind, element, std::move(name));
}

doc::Boxed<doc::PropChange<doc::CharProps>> read_run_props_change(ReadContext& ctx, const XmlElement& rpr) {
  const XmlElement* change = rpr.child("w:rPrChange");
  if (!change) return nullptr;
  doc::CharProps old;
  if (const XmlElement* inner = change->child("w:rPr")) old = read_run_props(ctx, *inner).clone_without_revisions();
  const std::uint32_t rev = ctx.intern_revision(doc::RevisionKind::Format, *change);
  return doc::PropChange<doc::CharProps>{rev, std::move(old)};
}

void read_move_range(ReadContext& ctx, const XmlElement& element) {
  const std::string_view name = element.name;
  MoveDirection direction;
  bool start;
  if (name == "w:moveFromRangeStart") {
    direction = MoveDirection::From, start = true;
  } else if (name == "w:moveFromRangeEnd") {
    direction = MoveDirection::From, start = false;
  } else if (name == "w:moveToRangeStart") {
    direction = MoveDirection::To, start = true;
  } else if (name == "w:moveToRangeEnd") {
    direction = MoveDirection::To, start = false;
  } else {
    return;
  }
  const std::string id = take_chars(element.attr("w:id").value_or(""), 64);
  auto& stack = ctx.open_move_ranges[direction_index(direction)];
  if (start) {
    std::string range_name = take_chars(element.attr("w:name").value_or(""), 256);
    if (range_name.empty() || stack.size() >= kMaxOpenMoveRanges) return;
    auto mark = ctx.move_range_marks.find(range_name);
    if (mark == ctx.move_range_marks.end()) {
      if (ctx.move_range_marks.size() >= kMaxMoveRangeNames) return;
      mark = ctx.move_range_marks.emplace(range_name, 0).first;
    }
    mark->second |= start_bit(direction);
    stack.push_back(MoveRange{id, std::move(range_name)});
    return;
  }
  for (std::size_t i = stack.size(); i-- > 0;) {
    if (stack[i].id != id) continue;
    std::string range_name = std::move(stack[i].name);
    stack.erase(stack.begin() + static_cast<std::ptrdiff_t>(i));
    ctx.move_range_marks[range_name] |= end_bit(direction);
    ctx.last_closed_move[direction_index(direction)] = std::move(range_name);
    return;
  }
}

void index_elements_by_id(std::map<std::string, XmlElement, std::less<>>& target,
                          std::span<const XmlElement* const> elements, std::string_view name) {
  for (const XmlElement* element : elements) {
    if (!element || element->name != name) continue;
    const auto id = element->attr("w:id");
    if (element->attr("w:type") || !id) continue;
    target.insert_or_assign(std::string(*id), *element);
  }
}

}  // namespace quiltavel::docx
