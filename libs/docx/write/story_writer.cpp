// Block lists and paragraphs: every story of the package is written here,
// tables excepted (table_writer.cpp), inline objects handed on to
// inline_object_writer.cpp.

#include <algorithm>

#include <fmt/format.h>

#include "base/utf8.hpp"
#include "doc/block.hpp"
#include "doc/control_marks.hpp"
#include "docx/text_util.hpp"
#include "docx/write/internal/story_context.hpp"
#include "docx/write/internal/write_values.hpp"
#include "docx/write/prop_writers.hpp"
#include "docx/write/rtl_runs.hpp"
#include "doc/resolved_para.hpp"
#include "doc/style_sheet.hpp"
#include "docx/xml/xml_parser.hpp"
#include "docx/xml/xml_tokenizer.hpp"

namespace quiltavel::docx {

namespace {

constexpr unsigned kMaxStoryDepth = 24;

struct BlockControls {
  std::vector<std::vector<const doc::ContentControl*>> starts;
  std::vector<std::uint32_t> ends;
  std::vector<std::pair<std::size_t, std::uint64_t>> inline_marks;
};

bool only_control_starts_before(const doc::Paragraph& p, std::uint64_t offset) {
  std::size_t object_index = 0;
  for (std::uint64_t at = 0; at < offset; at += 3, ++object_index) {
    if (!doc::is_object_char_at(p.text, at)) return false;
    if (object_index >= p.objects.size() || !p.objects[object_index].is<doc::InlineObject::ControlStart>()) return false;
  }
  return true;
}

bool only_control_ends_after(const doc::Paragraph& p, std::uint64_t offset) {
  std::size_t object_index = doc::count_object_chars(p.text, offset + 1);
  for (std::uint64_t at = offset + 3; at < p.text.size(); at += 3, ++object_index) {
    if (!doc::is_object_char_at(p.text, at)) return false;
    if (object_index >= p.objects.size() || !p.objects[object_index].is<doc::InlineObject::ControlEnd>()) return false;
  }
  return true;
}

BlockControls collect_block_controls(const doc::BlockList& blocks) {
  BlockControls result;
  result.starts.resize(blocks.size());
  result.ends.resize(blocks.size(), 0);
  const std::vector<doc::ControlMark> marks = doc::control_events(blocks);
  if (marks.empty()) return result;
  std::vector<doc::ControlPair> pairs = doc::pair_control_events(marks).pairs;
  std::sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.start < b.start; });

  // Parents and levels, in start order.
  std::vector<bool> block_level(pairs.size(), true);
  std::vector<std::size_t> stack;
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    while (!stack.empty() && pairs[stack.back()].end < pairs[i].start) stack.pop_back();
    const std::optional<std::size_t> parent = stack.empty() ? std::nullopt : std::optional(stack.back());
    stack.push_back(i);
    const auto* start = marks[pairs[i].start].get_if<doc::ControlMark::InlineStart>();
    const auto* end = marks[pairs[i].end].get_if<doc::ControlMark::InlineEnd>();
    if (!start || !end || start->block != end->block) continue;
    const doc::Paragraph* p = blocks[start->block]->para();
    const bool whole = (!parent || block_level[*parent]) && start->control->block && p &&
                       only_control_starts_before(*p, start->offset) && only_control_ends_after(*p, end->offset);
    block_level[i] = whole;
  }
  // Block-level pairs: start blocks moved past a block where another control ends.
  std::vector<std::size_t> start_blocks(pairs.size());
  for (std::size_t i = 0; i < pairs.size(); ++i) start_blocks[i] = marks[pairs[i].start].block();
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    if (!block_level[i]) continue;
    const std::size_t end_block = marks[pairs[i].end].block();
    for (std::size_t j = 0; j < pairs.size(); ++j) {
      if (j == i || !block_level[j] || pairs[j].end >= pairs[i].start) continue;
      if (marks[pairs[j].end].block() == start_blocks[i]) start_blocks[i] = std::min(start_blocks[i] + 1, end_block);
    }
  }
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    const doc::ControlMark& start = marks[pairs[i].start];
    const doc::ControlMark& end = marks[pairs[i].end];
    if (!block_level[i]) {
      result.inline_marks.emplace_back(start.block(), start.get_if<doc::ControlMark::InlineStart>()->offset);
      result.inline_marks.emplace_back(end.block(), end.get_if<doc::ControlMark::InlineEnd>()->offset);
      continue;
    }
    const doc::ContentControl* control = nullptr;
    if (const auto* table_open = start.get_if<doc::ControlMark::TableOpen>()) control = table_open->control;
    if (const auto* inline_start = start.get_if<doc::ControlMark::InlineStart>()) control = inline_start->control;
    if (!control || start_blocks[i] >= blocks.size() || end.block() >= blocks.size()) continue;
    result.starts[start_blocks[i]].push_back(control);
    ++result.ends[end.block()];
  }
  return result;
}

void write_paragraph_block(StoryContext& ctx, XmlWriter& writer, const doc::Paragraph& paragraph,
                           RelationshipSet& relationships, bool in_body, unsigned depth) {
  const bool wants_split = paragraph.props.drop_cap && *paragraph.props.drop_cap != 0 && !paragraph.text.empty();
  std::size_t first_len = 0;
  if (wants_split) {
    std::size_t pos = 0;
    const char32_t c = base::decode_utf8(paragraph.text, pos);
    first_len = pos;
    if (c == U'\t' || c == U'\n' || c == U'\f' || c == 0x0E || c == 0xFFFC || paragraph.text.size() <= first_len) {
      first_len = 0;
    }
  }
  if (first_len == 0) {
    write_paragraph(ctx, writer, paragraph, relationships, in_body, depth, false);
    return;
  }
  doc::Paragraph letter = paragraph;
  auto rest = letter.split_off(first_len);
  if (!rest) {
    write_paragraph(ctx, writer, paragraph, relationships, in_body, depth, false);
    return;
  }
  if (letter.props.drop_cap_font && !trim_unicode_white_space(*letter.props.drop_cap_font).empty()) {
    for (doc::Run& run : letter.runs) run.props.font = *letter.props.drop_cap_font;
  }
  letter.section.reset();
  rest->props.drop_cap.reset();
  rest->section = paragraph.section;
  std::vector<std::uint64_t> positions = std::move(ctx.inline_control_positions);
  ctx.inline_control_positions.clear();
  write_paragraph(ctx, writer, letter, relationships, false, depth, true);
  for (std::uint64_t at : positions) {
    if (at >= first_len) ctx.inline_control_positions.push_back(at - first_len);
  }
  write_paragraph(ctx, writer, *rest, relationships, in_body, depth, false);
}

bool is_toc_field_instruction(std::string_view instr) {
  const std::vector<std::string_view> words = split_unicode_white_space(instr);
  return !words.empty() && ascii_iequals(words.front(), "TOC");
}

// The field paragraph and the last entry paragraph of a table of contents.
std::optional<std::pair<std::size_t, std::size_t>> find_toc_block_range(const doc::BlockList& blocks) {
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const doc::Paragraph* p = blocks[i]->para();
    if (!p || p->section) continue;
    const bool toc = std::any_of(p->objects.begin(), p->objects.end(), [](const doc::InlineObject& object) {
      const auto* field = object.get_if<doc::InlineObject::Field>();
      return field && field->result.empty() && is_toc_field_instruction(field->instr);
    });
    if (!toc) continue;
    std::size_t n = 0;
    for (std::size_t j = i + 1; j < blocks.size(); ++j) {
      const doc::Paragraph* entry = blocks[j]->para();
      if (!entry || entry->section || !entry->props.style) break;
      const std::string_view style = *entry->props.style;
      if (style.size() < 3 || !style.starts_with("TOC") || style == "TOCHeading") break;
      ++n;
    }
    if (n == 0) return std::nullopt;
    return std::pair{i, i + n};
  }
  return std::nullopt;
}

constexpr std::string_view kTocWrapperStart =
    "<w:sdt><w:sdtPr><w:docPartObj><w:docPartGallery w:val=\"Table of Contents\"/><w:docPartUnique/>"
    "</w:docPartObj></w:sdtPr><w:sdtContent>";

}  // namespace

std::optional<std::string> kept_element_markup(std::string_view text) {
  // 1. The text must be exactly one element whose tags balance as written: the
  //    lenient parser would repair anything else, and a repair is where kept
  //    text could close the markup around it or open new markup.
  XmlTokenizer tokens(text);
  std::vector<std::string_view> open;
  std::size_t roots = 0;
  while (true) {
    auto event = tokens.next();
    if (!event) return std::nullopt;
    const XmlEvent& e = **event;
    if (e.kind == XmlEventKind::Eof) break;
    switch (e.kind) {
      case XmlEventKind::Start:
      case XmlEventKind::Empty:
        if (open.empty() && ++roots > 1) return std::nullopt;
        if (std::any_of(e.attrs.begin(), e.attrs.end(), [](const XmlRawAttr& a) { return a.malformed; })) {
          return std::nullopt;
        }
        if (e.kind == XmlEventKind::Start) open.push_back(e.text);
        break;
      case XmlEventKind::End:
        if (open.empty() || open.back() != e.text) return std::nullopt;
        open.pop_back();
        break;
      case XmlEventKind::Text:
        if (open.empty() && !trim_unicode_white_space(e.text).empty()) return std::nullopt;
        break;
      case XmlEventKind::CData:
      case XmlEventKind::Reference:
        if (open.empty()) return std::nullopt;
        break;
      default:
        return std::nullopt;  // declarations, instructions, document types, comments
    }
  }
  if (roots != 1 || !open.empty()) return std::nullopt;
  // 2. What is written is our own serialisation of the parsed element, read
  //    inside a wrapper that binds the prefixes every part root declares.
  std::string wrapped = "<quiltavel-kept";
  for (const auto& [name, value] : part_root_namespaces()) {
    if (!name.starts_with("xmlns:")) continue;
    wrapped += ' ' + name + "=\"" + escape_xml(value) + '"';
  }
  wrapped += '>';
  wrapped.append(text);
  wrapped += "</quiltavel-kept>";
  auto parsed = parse_xml_part(wrapped);
  if (!parsed) return std::nullopt;
  for (const XmlNode& node : parsed->children) {
    if (const XmlElement* element = node.element()) return element->to_markup();
  }
  return std::nullopt;
}

void write_blocks(StoryContext& ctx, XmlWriter& writer, const doc::BlockList& blocks, RelationshipSet& relationships,
                  bool in_body, unsigned depth) {
  if (depth > kMaxStoryDepth) {
    writer.raw("<w:p/>");
    return;
  }
  const BlockControls controls = collect_block_controls(blocks);
  std::optional<std::pair<std::size_t, std::size_t>> toc = in_body ? find_toc_block_range(blocks) : std::nullopt;
  if (toc) {
    std::int64_t open = 0;
    for (std::size_t i = 0; i <= toc->first; ++i) open += static_cast<std::int64_t>(controls.starts[i].size());
    for (std::size_t i = 0; i < toc->first; ++i) open -= controls.ends[i];
    if (open > 0) toc.reset();
  }
  bool toc_pending = false;
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    for (const doc::ContentControl* control : controls.starts[i]) write_sdt_start(ctx, writer, *control);
    if (toc) {
      if (i == toc->first) {
        writer.raw(kTocWrapperStart);
        ctx.toc_capture = true;
      }
      ctx.open_toc_here = i == toc->first + 1 && toc_pending;
      ctx.close_toc_here = i == toc->second && toc_pending;
    }
    const doc::Block& block = *blocks[i];
    if (const doc::Table* table = block.table()) {
      write_table(ctx, writer, *table, relationships, depth);
    } else if (const doc::Paragraph* paragraph = block.para()) {
      ctx.inline_control_positions.clear();
      for (const auto& [index, offset] : controls.inline_marks) {
        if (index == i) ctx.inline_control_positions.push_back(offset);
      }
      std::sort(ctx.inline_control_positions.begin(), ctx.inline_control_positions.end());
      write_paragraph_block(ctx, writer, *paragraph, relationships, in_body, depth);
    }
    if (toc) {
      if (i == toc->first) {
        ctx.toc_capture = false;
        toc_pending = ctx.pending_toc_field.has_value();
      }
      if (i == toc->second) writer.raw(kContentControlEnd);
    }
    for (std::uint32_t k = 0; k < controls.ends[i]; ++k) writer.raw(kContentControlEnd);
  }
  if (depth == 0) sync_move_ranges(ctx, writer, std::nullopt, std::nullopt);
  if (blocks.empty() || blocks.back()->is_table()) {
    if (depth == 0 && ctx.pending_run_markup) {
      writer.raw("<w:p>");
      writer.raw(*ctx.pending_run_markup);
      writer.raw("</w:p>");
      ctx.pending_run_markup.reset();
    } else {
      writer.raw("<w:p/>");
    }
  }
}

namespace {

enum class PieceKind : std::uint8_t { Text, Tab, Break, PageBreak, ColumnBreak, NoBreakHyphen, SoftHyphen, Symbol, Object };

struct RunPiece {
  PieceKind kind = PieceKind::Text;
  std::string text;
  char32_t symbol = 0;
  std::uint64_t offset = 0;
  const doc::InlineObject* object = nullptr;
  const doc::CharProps* props = nullptr;
};

std::vector<RunPiece> run_pieces(const doc::Paragraph& p, const std::vector<RunSegment>& segments) {
  std::vector<RunPiece> pieces;
  std::size_t object_index = 0;
  for (const RunSegment& segment : segments) {
    if (segment.end < segment.start || segment.end > p.text.size()) continue;
    const std::uint64_t start = segment.start;
    const std::uint64_t end = segment.end;
    const doc::CharProps* props = segment.props;
    const bool symbols = props->sym_font && !trim_unicode_white_space(*props->sym_font).empty();
    std::string buffer;
    auto flush = [&] {
      if (buffer.empty()) return;
      pieces.push_back(RunPiece{PieceKind::Text, std::move(buffer), 0, 0, nullptr, props});
      buffer.clear();
    };
    auto push = [&](PieceKind kind) {
      flush();
      pieces.push_back(RunPiece{kind, {}, 0, 0, nullptr, props});
    };
    std::size_t pos = start;
    while (pos < end) {
      // Ordinary ASCII goes to the buffer a stretch at a time.
      if (!symbols) {
        std::size_t plain = pos;
        while (plain < end) {
          const auto b = static_cast<unsigned char>(p.text[plain]);
          if (b < 0x20 || b >= 0x80) break;
          ++plain;
        }
        buffer.append(p.text, pos, plain - pos);
        pos = plain;
        if (pos >= end) break;
      }
      const std::size_t char_start = pos;
      const char32_t c = base::decode_utf8(p.text, pos);
      switch (c) {
        case U'\t': push(PieceKind::Tab); continue;
        case U'\n': push(PieceKind::Break); continue;
        case U'\f': push(PieceKind::PageBreak); continue;
        case 0x0E: push(PieceKind::ColumnBreak); continue;
        case 0x00AD: push(PieceKind::SoftHyphen); continue;
        case 0x2011: push(PieceKind::NoBreakHyphen); continue;
        case 0xFFFC:
          flush();
          if (object_index < p.objects.size()) {
            pieces.push_back(RunPiece{PieceKind::Object, {}, 0, char_start, &p.objects[object_index], props});
          }
          ++object_index;
          continue;
        default: break;
      }
      if (symbols && c >= 0x20 && c <= 0xFFFF) {
        flush();
        pieces.push_back(RunPiece{PieceKind::Symbol, {}, c, 0, nullptr, props});
        continue;
      }
      buffer.append(p.text, char_start, pos - char_start);
    }
    flush();
  }
  return pieces;
}

void write_piece(const StoryContext& ctx, XmlWriter& writer, const RunPiece& piece, bool deleted) {
  (void)ctx;
  switch (piece.kind) {
    case PieceKind::Text: {
      const std::pair<std::string_view, std::string_view> space[] = {{"xml:space", "preserve"}};
      writer.text_element(deleted ? "w:delText" : "w:t", space, piece.text);
      return;
    }
    case PieceKind::Tab: writer.empty_tag("w:tab"); return;
    case PieceKind::Break: writer.empty_tag("w:br"); return;
    case PieceKind::PageBreak: {
      const std::pair<std::string_view, std::string_view> type[] = {{"w:type", "page"}};
      writer.empty_tag("w:br", type);
      return;
    }
    case PieceKind::ColumnBreak: {
      const std::pair<std::string_view, std::string_view> type[] = {{"w:type", "column"}};
      writer.empty_tag("w:br", type);
      return;
    }
    case PieceKind::NoBreakHyphen: writer.empty_tag("w:noBreakHyphen"); return;
    case PieceKind::SoftHyphen: writer.empty_tag("w:softHyphen"); return;
    case PieceKind::Symbol: {
      const std::string code = fmt::format("{:04X}", static_cast<std::uint32_t>(piece.symbol));
      const std::pair<std::string_view, std::string_view> attrs[] = {{"w:font", *piece.props->sym_font},
                                                                     {"w:char", code}};
      writer.empty_tag("w:sym", attrs);
      return;
    }
    case PieceKind::Object: return;
  }
}

bool has_own_note_ref(const StoryContext& ctx, const doc::Paragraph& p) {
  if (!ctx.note_story) return false;
  return std::any_of(p.objects.begin(), p.objects.end(), [&](const doc::InlineObject& object) {
    const auto* ref = object.get_if<doc::InlineObject::NoteRef>();
    return ref && ref->kind == ctx.note_story->first && ref->id == ctx.note_story->second;
  });
}

}  // namespace

void write_paragraph(StoryContext& ctx, XmlWriter& writer, const doc::Paragraph& paragraph,
                     RelationshipSet& relationships, bool in_body, unsigned depth, bool drop_cap) {
  const bool open_toc = std::exchange(ctx.open_toc_here, false);
  const bool close_toc = std::exchange(ctx.close_toc_here, false);
  const std::vector<std::uint64_t> control_positions = std::exchange(ctx.inline_control_positions, {});

  // 1. Start tag.
  if (auto it = ctx.para_ids.find(&paragraph); it != ctx.para_ids.end()) {
    const std::pair<std::string_view, std::string_view> ids[] = {{"w14:paraId", it->second},
                                                                  {"w14:textId", "77777777"}};
    writer.start_tag("w:p", ids);
  } else {
    writer.start_tag("w:p");
  }

  // 2 and 3. Properties; a copy only when a drop cap must be left out.
  static const doc::ParaProps kNoParaProps;
  std::optional<doc::ParaProps> without_drop_cap;
  if (!drop_cap && paragraph.props.drop_cap) {
    without_drop_cap = paragraph.props;
    without_drop_cap->drop_cap.reset();
  }
  const doc::ParaProps& props = without_drop_cap ? *without_drop_cap : paragraph.props;
  const bool mark_rpr = has_run_formatting(paragraph.mark) ||
                        mark_has_revisions(ctx, paragraph.mark) || paragraph.mark.fmt_change.has_value();
  const bool section = in_body && paragraph.section.has_value();
  if (!(props == kNoParaProps) || mark_rpr || section) {
    writer.start_tag("w:pPr");
    if (props.num_change) {
      auto attrs = revision_attr_list(ctx, props.num_change->rev);
      attrs.emplace_back("w:original", props.num_change->original);
      std::vector<std::pair<std::string_view, std::string_view>> views(attrs.begin(), attrs.end());
      write_ppr_body(writer, props, drop_cap, XmlAttrList(views));
    } else {
      write_ppr_body(writer, props, drop_cap);
    }
    if (mark_rpr) {
      writer.start_tag("w:rPr");
      write_mark_revisions(ctx, writer, paragraph.mark);
      write_rpr_body(writer, paragraph.mark);
      if (paragraph.mark.fmt_change) {
        write_rpr_change(ctx, writer, paragraph.mark.fmt_change->old, paragraph.mark.fmt_change->rev);
      }
      writer.end_tag("w:rPr");
    }
    if (section) write_sect_pr(ctx, writer, *paragraph.section, relationships);
    if (props.fmt_change) {
      start_tag_with_owned_attrs(writer, "w:pPrChange", revision_attr_list(ctx, props.fmt_change->rev));
      writer.start_tag("w:pPr");
      write_ppr_body(writer, props.fmt_change->old, false);
      writer.end_tag("w:pPr");
      writer.end_tag("w:pPrChange");
    }
    writer.end_tag("w:pPr");
  }

  // 4. Injected leading content.
  if (ctx.note_story && ctx.pending_note_mark && !has_own_note_ref(ctx, paragraph)) {
    writer.raw("<w:r><w:rPr><w:vertAlign w:val=\"superscript\"/></w:rPr>");
    writer.empty_tag(*ctx.pending_note_mark);
    writer.raw("</w:r>");
    ctx.pending_note_mark.reset();
  }
  if (depth == 0 && ctx.pending_run_markup) {
    writer.raw(*ctx.pending_run_markup);
    ctx.pending_run_markup.reset();
  }
  if (open_toc && ctx.pending_toc_field) {
    const PendingTocField field = std::move(*ctx.pending_toc_field);
    ctx.pending_toc_field.reset();
    open_revision_wrappers(ctx, writer, field.props);
    write_field_begin(ctx, writer, field.instr, field.locked, field.dirty, {}, field.props);
    close_revision_wrappers(ctx, writer, field.props);
  }

  // 5 to 7. Runs, hyperlinks and objects.
  // Direction and style languages matter only for text with right-to-left characters.
  const doc::StyleSheet& styles = ctx.document->styles;
  bool rtl_paragraph = false;
  bool style_bidi_language = false;
  if (has_rtl_characters(paragraph.text)) {
    rtl_paragraph = styles.resolve_para(paragraph.props, nullptr).bidi;
    const std::optional<std::string> style =
        paragraph.props.style ? std::optional<std::string>(*paragraph.props.style) : std::nullopt;
    style_bidi_language = style_has_bidi_language(styles, style);
  }
  const std::vector<RunSegment> segments = split_bidi_segments(paragraph, rtl_paragraph, style_bidi_language, styles);
  const std::vector<RunPiece> pieces = run_pieces(paragraph, segments);
  std::string open_link;
  auto close_link = [&] {
    if (open_link.empty()) return;
    writer.end_tag("w:hyperlink");
    open_link.clear();
  };
  for (std::size_t i = 0; i < pieces.size();) {
    const RunPiece& piece = pieces[i];
    if (piece.kind == PieceKind::Object && (piece.object->is<doc::InlineObject::ControlStart>() ||
                                            piece.object->is<doc::InlineObject::ControlEnd>())) {
      if (std::binary_search(control_positions.begin(), control_positions.end(), piece.offset)) {
        close_link();
        if (const auto* start = piece.object->get_if<doc::InlineObject::ControlStart>()) {
          write_sdt_start(ctx, writer, start->control);
        } else {
          writer.raw(kContentControlEnd);
        }
      }
      ++i;
      continue;
    }
    const std::string_view link = piece.props->link ? std::string_view(*piece.props->link) : std::string_view();
    if (link != open_link) {
      close_link();
      if (!link.empty()) {
        if (link.starts_with('#')) {
          const std::pair<std::string_view, std::string_view> attrs[] = {{"w:anchor", link.substr(1)},
                                                                         {"w:history", "1"}};
          writer.start_tag("w:hyperlink", attrs);
        } else {
          const std::string id = relationships.add(
              "http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink", link, true);
          const std::pair<std::string_view, std::string_view> attrs[] = {{"r:id", id}, {"w:history", "1"}};
          writer.start_tag("w:hyperlink", attrs);
        }
        open_link = std::string(link);
      }
    }
    if (piece.kind == PieceKind::Object) {
      write_inline_object(ctx, writer, *piece.object, *piece.props, relationships, depth);
      ++i;
      continue;
    }
    const doc::CharProps& run_props = *piece.props;
    std::size_t end = i + 1;
    while (end < pieces.size() && pieces[end].kind != PieceKind::Object &&
           (pieces[end].props == piece.props || *pieces[end].props == run_props)) {
      ++end;
    }
    sync_move_ranges(ctx, writer, run_props.del, run_props.ins);
    open_revision_wrappers(ctx, writer, run_props);
    writer.start_tag("w:r");
    write_rpr_with_change(ctx, writer, run_props);
    const bool deleted = is_deleted(ctx, run_props);
    for (std::size_t k = i; k < end; ++k) write_piece(ctx, writer, pieces[k], deleted);
    writer.end_tag("w:r");
    close_revision_wrappers(ctx, writer, run_props);
    i = end;
  }

  // 8. End.
  close_link();
  if (close_toc) writer.raw("<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>");
  sync_move_ranges(ctx, writer, paragraph.mark.del, paragraph.mark.ins);
  writer.end_tag("w:p");
}

}  // namespace quiltavel::docx
