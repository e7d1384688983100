// The inline objects of run content: fields, bookmarks, comment ranges,
// permissions, note references, ruby, positional tabs and kept markup.
// Drawings and equations are not written by this writer yet: they are left
// out of the run content (see write_inline_object).

#include <algorithm>
#include <cmath>

#include "base/utf8.hpp"
#include "doc/enclosed_fields.hpp"
#include "doc/paragraph.hpp"
#include "doc/resolved_char.hpp"
#include "doc/style_sheet.hpp"
#include "docx/text_util.hpp"
#include "docx/write/internal/story_context.hpp"
#include "docx/write/internal/write_values.hpp"
#include "docx/write/prop_writers.hpp"

namespace quiltavel::docx {

namespace {

using Attr = std::pair<std::string_view, std::string_view>;

void write_instr_run(StoryContext& ctx, XmlWriter& writer, const doc::CharProps& props, std::string_view text) {
  writer.start_tag("w:r");
  write_rpr(writer, props);
  const Attr space[] = {{"xml:space", "preserve"}};
  writer.text_element(is_deleted(ctx, props) ? "w:delInstrText" : "w:instrText", space, text);
  writer.end_tag("w:r");
}

void write_fld_char_run(XmlWriter& writer, const doc::CharProps& props, std::string_view type) {
  writer.start_tag("w:r");
  write_rpr(writer, props);
  const Attr attrs[] = {{"w:fldCharType", type}};
  writer.empty_tag("w:fldChar", attrs);
  writer.end_tag("w:r");
}

// Result text as run content: tabs and breaks as elements, other control characters dropped.
void write_text_pieces(XmlWriter& writer, std::string_view text, bool deleted) {
  std::string buffer;
  auto flush = [&] {
    if (buffer.empty()) return;
    const Attr space[] = {{"xml:space", "preserve"}};
    writer.text_element(deleted ? "w:delText" : "w:t", space, buffer);
    buffer.clear();
  };
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t start = pos;
    const char32_t c = base::decode_utf8(text, pos);
    if (c == U'\t') {
      flush();
      writer.empty_tag("w:tab");
    } else if (c == U'\n' || c == U'\r') {
      flush();
      writer.empty_tag("w:br");
    } else if (c < 0x20 || c == 0xFFFC) {
      continue;
    } else {
      buffer.append(text, start, pos - start);
    }
  }
  flush();
}

bool is_toc_instruction(std::string_view instr) {
  const std::vector<std::string_view> words = split_unicode_white_space(instr);
  return !words.empty() && ascii_iequals(words.front(), "TOC");
}

float half_point_round(double points) { return static_cast<float>(std::round(points * 2.0) / 2.0); }

// Enclosed characters: the symbol and the text each in runs of their own, so
// that each keeps its own size; no separator and no result.
void write_enclosure_field(StoryContext& ctx, XmlWriter& writer, const doc::InlineObject::Field& field,
                           const doc::EnclosedChars& enclosure, const doc::CharProps& props) {
  float size = props.size.value_or(0.0f);
  if (!props.size) size = ctx.document->styles.resolve_char(std::nullopt, nullptr, props).size;
  if (!std::isfinite(size)) size = 10.0f;
  size = std::clamp(size, 1.0f, 1638.0f);
  doc::CharProps symbol_props = props;
  doc::CharProps text_props = props;
  if (enclosure.enlarge) {
    symbol_props.size = half_point_round(1.5 * size);
    symbol_props.position = -half_point_round(0.2 * size);
  } else {
    text_props.size = std::max(half_point_round(0.7 * size), 1.0f);
    text_props.position = half_point_round(0.1 * size);
  }
  const std::string code = doc::enclosure_base_code(enclosure);
  const std::size_t comma = code.find(',');
  const std::string_view head = std::string_view(code).substr(0, comma);
  const std::string_view text = std::string_view(code).substr(comma + 1, code.size() - comma - 2);
  open_revision_wrappers(ctx, writer, props);
  writer.start_tag("w:r");
  write_rpr(writer, props);
  std::vector<Attr> begin{{"w:fldCharType", "begin"}};
  if (field.locked) begin.emplace_back("w:fldLock", "1");
  writer.empty_tag("w:fldChar", begin);
  writer.end_tag("w:r");
  std::string symbol_code = " ";
  symbol_code.append(head);
  write_instr_run(ctx, writer, symbol_props, symbol_code);
  write_instr_run(ctx, writer, props, ",");
  write_instr_run(ctx, writer, text_props, text);
  write_instr_run(ctx, writer, props, ")");
  write_fld_char_run(writer, props, "end");
  close_revision_wrappers(ctx, writer, props);
}

void write_field(StoryContext& ctx, XmlWriter& writer, const doc::InlineObject::Field& field,
                 const doc::CharProps& props) {
  if (ctx.toc_capture && is_toc_instruction(field.instr)) {
    ctx.toc_capture = false;
    ctx.pending_toc_field = PendingTocField{field.instr, field.locked, field.dirty, props};
    return;
  }
  if (std::optional<doc::EnclosedChars> enclosure = doc::parse_enclosure_field(field.instr)) {
    write_enclosure_field(ctx, writer, field, *enclosure, props);
    return;
  }
  open_revision_wrappers(ctx, writer, props);
  write_field_begin(ctx, writer, field.instr, field.locked, field.dirty, field.form, props);
  if (!field.result.empty()) {
    writer.start_tag("w:r");
    write_rpr(writer, props);
    write_text_pieces(writer, field.result, is_deleted(ctx, props));
    writer.end_tag("w:r");
  }
  write_fld_char_run(writer, props, "end");
  close_revision_wrappers(ctx, writer, props);
}

std::uint32_t bookmark_id(StoryContext& ctx, std::string_view name) {
  if (auto it = ctx.bookmark_ids.find(name); it != ctx.bookmark_ids.end()) return it->second;
  const auto id = static_cast<std::uint32_t>(ctx.bookmark_ids.size());
  ctx.bookmark_ids.emplace(std::string(name), id);
  return id;
}

doc::CharProps note_ref_props(const doc::CharProps& props) {
  doc::CharProps clone = props;
  if (!clone.style && !clone.vert_align) clone.vert_align = doc::VertAlign::Superscript;
  return clone;
}

void write_note_ref(StoryContext& ctx, XmlWriter& writer, const doc::InlineObject::NoteRef& ref,
                    const doc::CharProps& props) {
  const bool own_mark =
      ctx.note_story && ctx.note_story->first == ref.kind && ctx.note_story->second == ref.id;
  const doc::CharProps clone = note_ref_props(props);
  if (own_mark) {
    if (!ctx.pending_note_mark) return;
    const std::string mark = std::move(*ctx.pending_note_mark);
    ctx.pending_note_mark.reset();
    open_revision_wrappers(ctx, writer, clone);
    writer.start_tag("w:r");
    write_rpr_with_change(ctx, writer, clone);
    if (!ref.custom.empty()) {
      const Attr space[] = {{"xml:space", "preserve"}};
      writer.text_element("w:t", space, ref.custom);
    } else {
      writer.empty_tag(mark);
    }
    writer.end_tag("w:r");
    close_revision_wrappers(ctx, writer, clone);
    return;
  }
  const bool footnote = ref.kind == doc::NoteKind::Footnote;
  std::vector<std::uint32_t>& refs = footnote ? ctx.footnote_refs : ctx.endnote_refs;
  auto found = std::find(refs.begin(), refs.end(), ref.id);
  std::size_t position = static_cast<std::size_t>(found - refs.begin());
  if (found == refs.end()) refs.push_back(ref.id);
  const doc::NoteSeparators& separators =
      footnote ? ctx.document->footnote_separators : ctx.document->endnote_separators;
  const std::string number = int_text(static_cast<std::int64_t>(position) + 1 + (separators.continuation_notice ? 1 : 0));
  open_revision_wrappers(ctx, writer, clone);
  writer.start_tag("w:r");
  write_rpr_with_change(ctx, writer, clone);
  const std::string_view element = footnote ? "w:footnoteReference" : "w:endnoteReference";
  if (!ref.custom.empty()) {
    const Attr attrs[] = {{"w:customMarkFollows", "1"}, {"w:id", number}};
    writer.empty_tag(element, attrs);
    const Attr space[] = {{"xml:space", "preserve"}};
    writer.text_element("w:t", space, ref.custom);
  } else {
    const Attr attrs[] = {{"w:id", number}};
    writer.empty_tag(element, attrs);
  }
  writer.end_tag("w:r");
  close_revision_wrappers(ctx, writer, clone);
}

std::string half_points_text(float points) { return int_text(static_cast<std::int64_t>(std::round(points * 2.0))); }

std::string_view ruby_align_name(doc::RubyAlign align) {
  switch (align) {
    case doc::RubyAlign::Center: return "center";
    case doc::RubyAlign::DistributeLetter: return "distributeLetter";
    case doc::RubyAlign::DistributeSpace: return "distributeSpace";
    case doc::RubyAlign::Left: return "left";
    case doc::RubyAlign::Right: return "right";
    case doc::RubyAlign::RightVertical: return "rightVertical";
  }
  return "center";
}

void write_ruby(StoryContext& ctx, XmlWriter& writer, const doc::InlineObject::Ruby& ruby,
                const doc::CharProps& props) {
  const std::string_view text_name = is_deleted(ctx, props) ? "w:delText" : "w:t";
  const float guide = std::clamp(std::isfinite(ruby.size) ? ruby.size : 5.0f, 1.0f, 1584.0f);
  float base = ruby.base_size > 0.0f && std::isfinite(ruby.base_size) ? ruby.base_size : props.size.value_or(10.5f);
  if (!std::isfinite(base)) base = 10.5f;
  base = std::clamp(base, 1.0f, 1584.0f);
  const float raise = std::clamp(std::isfinite(ruby.raise) ? ruby.raise : 0.0f, 0.0f, 1584.0f);
  open_revision_wrappers(ctx, writer, props);
  writer.start_tag("w:r");
  write_rpr(writer, props);
  writer.start_tag("w:ruby");
  writer.start_tag("w:rubyPr");
  writer.val_element("w:rubyAlign", ruby_align_name(ruby.align));
  writer.val_element("w:hps", half_points_text(guide));
  writer.val_element("w:hpsRaise", half_points_text(raise));
  writer.val_element("w:hpsBaseText", half_points_text(base));
  writer.val_element("w:lid", ruby.lang.empty() ? std::string_view("ja-JP") : std::string_view(ruby.lang));
  writer.end_tag("w:rubyPr");
  doc::CharProps guide_props = props;
  guide_props.overlay(ruby.props);
  guide_props.size = guide;
  const Attr space[] = {{"xml:space", "preserve"}};
  writer.start_tag("w:rt");
  writer.start_tag("w:r");
  write_rpr(writer, guide_props);
  writer.text_element(text_name, space, ruby.ruby);
  writer.end_tag("w:r");
  writer.end_tag("w:rt");
  writer.start_tag("w:rubyBase");
  writer.start_tag("w:r");
  write_rpr(writer, props);
  writer.text_element(text_name, space, ruby.base);
  writer.end_tag("w:r");
  writer.end_tag("w:rubyBase");
  writer.end_tag("w:ruby");
  writer.end_tag("w:r");
  close_revision_wrappers(ctx, writer, props);
}

void write_positional_tab(StoryContext& ctx, XmlWriter& writer, const doc::InlineObject::PositionalTab& tab,
                          const doc::CharProps& props) {
  std::string_view leader = "none";
  switch (tab.leader) {
    case doc::TabLeader::None: leader = "none"; break;
    case doc::TabLeader::Dot: leader = "dot"; break;
    case doc::TabLeader::Hyphen: leader = "hyphen"; break;
    case doc::TabLeader::Underscore: leader = "underscore"; break;
    case doc::TabLeader::MiddleDot: leader = "middleDot"; break;
  }
  const std::string_view align = tab.align == doc::PositionalTabAlign::Left     ? "left"
                                 : tab.align == doc::PositionalTabAlign::Center ? "center"
                                                                                : "right";
  open_revision_wrappers(ctx, writer, props);
  writer.start_tag("w:r");
  write_rpr_with_change(ctx, writer, props);
  const Attr attrs[] = {
      {"w:relativeTo", tab.relative_to == doc::PositionalTabRelativeTo::Indent ? "indent" : "margin"},
      {"w:alignment", align},
      {"w:leader", leader}};
  writer.empty_tag("w:ptab", attrs);
  writer.end_tag("w:r");
  close_revision_wrappers(ctx, writer, props);
}

void write_opaque(StoryContext& ctx, XmlWriter& writer, const doc::InlineObject::Opaque& opaque,
                  const doc::CharProps& props) {
  if (opaque.format == "docx") {
    if (std::optional<std::string> markup = kept_element_markup(opaque.xml)) {
      writer.raw(*markup);
      return;
    }
  }
  if (opaque.text.empty()) return;
  open_revision_wrappers(ctx, writer, props);
  writer.start_tag("w:r");
  write_rpr_with_change(ctx, writer, props);
  const Attr space[] = {{"xml:space", "preserve"}};
  writer.text_element("w:t", space, opaque.text);
  writer.end_tag("w:r");
  close_revision_wrappers(ctx, writer, props);
}

}  // namespace

void write_field_begin(StoryContext& ctx, XmlWriter& writer, std::string_view instr, bool locked, bool dirty,
                       std::string_view form_markup, const doc::CharProps& props) {
  writer.start_tag("w:r");
  write_rpr(writer, props);
  std::vector<Attr> attrs{{"w:fldCharType", "begin"}};
  if (locked) attrs.emplace_back("w:fldLock", "1");
  if (dirty) attrs.emplace_back("w:dirty", "true");
  const std::optional<std::string> form =
      form_markup.empty() ? std::nullopt : kept_element_markup(form_markup);
  if (form) {
    writer.start_tag("w:fldChar", attrs);
    writer.raw(*form);
    writer.end_tag("w:fldChar");
  } else {
    writer.empty_tag("w:fldChar", attrs);
  }
  writer.end_tag("w:r");
  std::string instruction = " ";
  instruction.append(trim_unicode_white_space(instr));
  instruction.push_back(' ');
  write_instr_run(ctx, writer, props, instruction);
  write_fld_char_run(writer, props, "separate");
}

void write_inline_object(StoryContext& ctx, XmlWriter& writer, const doc::InlineObject& object,
                         const doc::CharProps& props, RelationshipSet& relationships, unsigned depth) {
  (void)relationships;
  (void)depth;
  using IO = doc::InlineObject;
  if (const auto* field = object.get_if<IO::Field>()) {
    write_field(ctx, writer, *field, props);
  } else if (const auto* start = object.get_if<IO::FieldStart>()) {
    open_revision_wrappers(ctx, writer, props);
    write_field_begin(ctx, writer, start->instr, start->locked, start->dirty, {}, props);
    close_revision_wrappers(ctx, writer, props);
  } else if (object.is<IO::FieldEnd>()) {
    open_revision_wrappers(ctx, writer, props);
    write_fld_char_run(writer, props, "end");
    close_revision_wrappers(ctx, writer, props);
  } else if (const auto* ref = object.get_if<IO::NoteRef>()) {
    write_note_ref(ctx, writer, *ref, props);
  } else if (const auto* bookmark = object.get_if<IO::BookmarkStart>()) {
    const std::string id = int_text(bookmark_id(ctx, bookmark->name));
    const Attr attrs[] = {{"w:id", id}, {"w:name", bookmark->name}};
    writer.empty_tag("w:bookmarkStart", attrs);
  } else if (const auto* bookmark_end = object.get_if<IO::BookmarkEnd>()) {
    const std::string id = int_text(bookmark_id(ctx, bookmark_end->name));
    const Attr attrs[] = {{"w:id", id}};
    writer.empty_tag("w:bookmarkEnd", attrs);
  } else if (const auto* comment_start = object.get_if<IO::CommentStart>()) {
    if (!ctx.document->comments.contains(comment_start->id)) return;
    const std::string id = int_text(comment_start->id);
    const Attr attrs[] = {{"w:id", id}};
    writer.empty_tag("w:commentRangeStart", attrs);
  } else if (const auto* comment_end = object.get_if<IO::CommentEnd>()) {
    if (!ctx.document->comments.contains(comment_end->id)) return;
    const std::string id = int_text(comment_end->id);
    const Attr attrs[] = {{"w:id", id}};
    writer.empty_tag("w:commentRangeEnd", attrs);
    writer.start_tag("w:r");
    writer.start_tag("w:rPr");
    writer.val_element("w:rStyle", ctx.comment_reference_style);
    writer.end_tag("w:rPr");
    writer.empty_tag("w:commentReference", attrs);
    writer.end_tag("w:r");
  } else if (const auto* perm = object.get_if<IO::PermStart>()) {
    const std::string id = int_text(perm->id);
    std::vector<Attr> attrs{{"w:id", id}};
    if (!perm->group.empty()) attrs.emplace_back("w:edGrp", perm->group);
    if (!perm->editor.empty()) attrs.emplace_back("w:ed", perm->editor);
    writer.empty_tag("w:permStart", attrs);
  } else if (const auto* perm_end = object.get_if<IO::PermEnd>()) {
    const std::string id = int_text(perm_end->id);
    const Attr attrs[] = {{"w:id", id}};
    writer.empty_tag("w:permEnd", attrs);
  } else if (const auto* ruby = object.get_if<IO::Ruby>()) {
    write_ruby(ctx, writer, *ruby, props);
  } else if (const auto* tab = object.get_if<IO::PositionalTab>()) {
    write_positional_tab(ctx, writer, *tab, props);
  } else if (const auto* opaque = object.get_if<IO::Opaque>()) {
    write_opaque(ctx, writer, *opaque, props);
  }
  // Pictures, graphics, shapes, groups and equations: not written yet.
}

}  // namespace quiltavel::docx
