#include <algorithm>

#include "docx/write/internal/story_context.hpp"
#include "docx/write/internal/write_values.hpp"
#include "docx/write/prop_writers.hpp"

namespace quiltavel::docx {

namespace {

const doc::Revision* revision_at(const StoryContext& ctx, std::uint32_t index) {
  const auto& revisions = ctx.document->revisions;
  return index < revisions.size() ? &revisions[index] : nullptr;
}

// The wrapper element of a run reference, or empty for none.
std::string_view run_wrapper_name(const StoryContext& ctx, std::uint32_t index, bool insertion) {
  const doc::Revision* revision = revision_at(ctx, index);
  if (!revision) return insertion ? "w:ins" : "w:del";
  if (revision->kind == doc::RevisionKind::Format) return {};
  if (revision->move_name) return insertion ? "w:moveTo" : "w:moveFrom";
  return insertion ? "w:ins" : "w:del";
}

}  // namespace

std::vector<std::pair<std::string, std::string>> revision_attr_list(StoryContext& ctx, std::uint32_t index) {
  const doc::Revision* revision = revision_at(ctx, index);
  const doc::Settings& settings = ctx.document->settings;
  ++ctx.revision_mark_counter;
  std::vector<std::pair<std::string, std::string>> attrs;
  attrs.emplace_back("w:id", int_text(ctx.revision_mark_counter));
  std::string author = "Unknown";
  if (settings.remove_personal_info) {
    author = "Author";
  } else if (revision && !revision->author.empty()) {
    author = revision->author;
  }
  attrs.emplace_back("w:author", std::move(author));
  if (revision && !settings.remove_date_time && !revision->date.empty()) attrs.emplace_back("w:date", revision->date);
  return attrs;
}

void start_tag_with_owned_attrs(XmlWriter& writer, std::string_view name,
                                const std::vector<std::pair<std::string, std::string>>& attrs) {
  std::vector<std::pair<std::string_view, std::string_view>> views(attrs.begin(), attrs.end());
  writer.start_tag(name, views);
}

void open_revision_wrappers(StoryContext& ctx, XmlWriter& writer, const doc::CharProps& props) {
  if (props.ins) {
    const std::string_view name = run_wrapper_name(ctx, *props.ins, true);
    if (!name.empty()) start_tag_with_owned_attrs(writer, name, revision_attr_list(ctx, *props.ins));
  }
  if (props.del) {
    const std::string_view name = run_wrapper_name(ctx, *props.del, false);
    if (!name.empty()) start_tag_with_owned_attrs(writer, name, revision_attr_list(ctx, *props.del));
  }
}

void close_revision_wrappers(const StoryContext& ctx, XmlWriter& writer, const doc::CharProps& props) {
  if (props.del) {
    const std::string_view name = run_wrapper_name(ctx, *props.del, false);
    if (!name.empty()) writer.end_tag(name);
  }
  if (props.ins) {
    const std::string_view name = run_wrapper_name(ctx, *props.ins, true);
    if (!name.empty()) writer.end_tag(name);
  }
}

bool is_deleted(const StoryContext& ctx, const doc::CharProps& props) {
  if (!props.del) return false;
  const doc::Revision* revision = revision_at(ctx, *props.del);
  return !revision || (revision->kind != doc::RevisionKind::Format && !revision->move_name);
}

void write_rpr_change(StoryContext& ctx, XmlWriter& writer, const doc::CharProps& old_props, std::uint32_t index) {
  start_tag_with_owned_attrs(writer, "w:rPrChange", revision_attr_list(ctx, index));
  writer.start_tag("w:rPr");
  write_rpr_body(writer, old_props);
  writer.end_tag("w:rPr");
  writer.end_tag("w:rPrChange");
}

void write_rpr_with_change(StoryContext& ctx, XmlWriter& writer, const doc::CharProps& props) {
  if (!props.fmt_change) {
    write_rpr(writer, props);
    return;
  }
  writer.start_tag("w:rPr");
  write_rpr_body(writer, props);
  write_rpr_change(ctx, writer, props.fmt_change->old, props.fmt_change->rev);
  writer.end_tag("w:rPr");
}

void sync_move_ranges(StoryContext& ctx, XmlWriter& writer, const std::optional<std::uint32_t>& del,
                      const std::optional<std::uint32_t>& ins) {
  std::vector<std::pair<std::uint32_t, MoveRangeSide>> wanted;
  auto take = [&](const std::optional<std::uint32_t>& index, MoveRangeSide direction) {
    if (!index) return;
    const doc::Revision* revision = revision_at(ctx, *index);
    if (revision && revision->move_name) wanted.emplace_back(*index, direction);
  };
  take(del, MoveRangeSide::From);
  take(ins, MoveRangeSide::To);

  auto is_wanted = [&](const OpenMoveRange& range) {
    return std::find(wanted.begin(), wanted.end(), std::pair{range.revision, range.direction}) != wanted.end();
  };
  std::vector<OpenMoveRange> still_open;
  for (const OpenMoveRange& range : ctx.open_move_ranges) {
    if (is_wanted(range)) {
      still_open.push_back(range);
      continue;
    }
    const std::pair<std::string_view, std::string_view> attrs[] = {{"w:id", range.id}};
    writer.empty_tag(range.direction == MoveRangeSide::From ? "w:moveFromRangeEnd" : "w:moveToRangeEnd", attrs);
  }
  ctx.open_move_ranges = std::move(still_open);
  for (const auto& [index, direction] : wanted) {
    const bool open = std::any_of(ctx.open_move_ranges.begin(), ctx.open_move_ranges.end(), [&](const auto& range) {
      return range.revision == index && range.direction == direction;
    });
    if (open) continue;
    auto attrs = revision_attr_list(ctx, index);
    const std::string id = attrs[0].second;
    attrs.insert(attrs.begin() + 1, {"w:name", *revision_at(ctx, index)->move_name});
    std::vector<std::pair<std::string_view, std::string_view>> views(attrs.begin(), attrs.end());
    writer.empty_tag(direction == MoveRangeSide::From ? "w:moveFromRangeStart" : "w:moveToRangeStart", views);
    ctx.open_move_ranges.push_back(OpenMoveRange{id, index, direction});
  }
}

bool mark_has_revisions(const StoryContext& ctx, const doc::CharProps& mark) {
  auto usable = [&](const std::optional<std::uint32_t>& index) {
    if (!index) return false;
    const doc::Revision* revision = revision_at(ctx, *index);
    return revision && revision->kind != doc::RevisionKind::Format;
  };
  return usable(mark.ins) || usable(mark.del);
}

void write_mark_revisions(StoryContext& ctx, XmlWriter& writer, const doc::CharProps& mark) {
  auto one = [&](const std::optional<std::uint32_t>& index, bool insertion) {
    if (!index) return;
    const doc::Revision* revision = revision_at(ctx, *index);
    if (!revision || revision->kind == doc::RevisionKind::Format) return;
    const std::string_view name = revision->move_name ? (insertion ? "w:moveTo" : "w:moveFrom")
                                                      : (insertion ? "w:ins" : "w:del");
    const auto attrs = revision_attr_list(ctx, *index);
    std::vector<std::pair<std::string_view, std::string_view>> views(attrs.begin(), attrs.end());
    writer.empty_tag(name, views);
  };
  one(mark.ins, true);
  one(mark.del, false);
}

}  // namespace quiltavel::docx
