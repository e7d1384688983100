#include "docx/read/paragraphs.hpp"

#include <limits>

#include "base/utf8.hpp"

#include "docx/read/complex_fields.hpp"
#include "docx/read/para_props.hpp"
#include "docx/read/paragraph_content.hpp"
#include "docx/read/reader_helpers.hpp"
#include "docx/read/sections.hpp"
#include "docx/read/toc_fields.hpp"
#include "docx/read/tracked_changes.hpp"

namespace quiltavel::docx {

namespace {

constexpr std::uint64_t kMaxParagraphDepth = 256;
constexpr std::uint32_t kListFromStyle = std::numeric_limits<std::uint32_t>::max();
constexpr std::size_t kMaxNumberingOriginalChars = 256;

// A level given without a list id takes the list of the nearest style of the
// paragraph's based-on chain that names one; without such a style the
// paragraph is not numbered.
void resolve_style_list(const ReadContext& ctx, doc::ParaProps& props) {
  if (!props.numbering || props.numbering->num != kListFromStyle) return;
  const std::string style = props.style.value_or("Normal");
  // The chain comes root first; the nearest style decides.
  const std::vector<const doc::Style*> chain = ctx.doc.styles.based_on_chain(style);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const doc::Style* candidate = *it;
    if (candidate && candidate->para.numbering && candidate->para.numbering->num != kListFromStyle) {
      props.numbering->num = candidate->para.numbering->num;
      return;
    }
  }
  props.numbering.reset();
}

// True when merge_runs would leave the runs as they are: each run non-empty
// and ending on a character boundary, and together covering the text exactly.
// No two neighbours are alike: append_run, the one way runs are added while a
// paragraph is read, merges a run into its neighbour when their properties
// are equal, so they are not compared again here.
bool runs_are_merged(const doc::Paragraph& paragraph) {
  const std::string& text = paragraph.text;
  std::uint64_t covered = 0;
  for (const doc::Run& run : paragraph.runs) {
    if (run.len == 0 || run.len > text.size() - covered) return false;
    covered += run.len;
    if (!base::is_char_boundary(text, static_cast<std::size_t>(covered))) return false;
  }
  return covered == text.size();
}

// Records whether the paragraph holds what the whole-body TOC clean-ups look for.
void note_toc_parts(ReadContext& ctx, const doc::Paragraph& paragraph) {
  if (!ctx.saw_toc_heading && is_toc_heading(paragraph)) ctx.saw_toc_heading = true;
  if (ctx.saw_toc_field) return;
  for (const doc::InlineObject& object : paragraph.objects) {
    if (const auto* field = object.get_if<doc::InlineObject::Field>(); field && is_toc_instr(field->instr)) {
      ctx.saw_toc_field = true;
    } else if (const auto* start = object.get_if<doc::InlineObject::FieldStart>();
               start && is_toc_instr(start->instr)) {
      ctx.saw_toc_field = true;
    }
  }
}

std::optional<std::string> move_name(const ReadContext& ctx, MoveDirection direction) {
  const auto index = static_cast<std::size_t>(direction);
  const auto& open = ctx.open_move_ranges[index];
  if (!open.empty()) return open.back().name;
  return ctx.last_closed_move[index];
}

}  // namespace

doc::Paragraph read_paragraph(ReadContext& ctx, StoryState& story, const XmlElement& paragraph,
                              const Relationships& rels, std::uint64_t depth) {
  doc::Paragraph result = doc::Paragraph::empty();
  read_paragraph_into(ctx, story, paragraph, rels, depth, result);
  return result;
}

void read_paragraph_into(ReadContext& ctx, StoryState& story, const XmlElement& paragraph, const Relationships& rels,
                         std::uint64_t depth, doc::Paragraph& result) {
  ctx.last_closed_move = {std::nullopt, std::nullopt};

  ParagraphContent content;
  // Room for a run per direct w:r and for their text: growing the list would
  // move every run, and the text would be copied as it grows.
  std::size_t direct_runs = 0;
  std::size_t direct_text = 0;
  for (const XmlNode& node : paragraph.children) {
    const XmlElement* child = node.element();
    if (!child || !child->named("w:r")) continue;
    ++direct_runs;
    for (const XmlNode& piece : child->children) {
      const XmlElement* text = piece.element();
      if (text && text->children.size() == 1 && text->named("w:t")) {
        if (const std::string* value = text->children.front().text()) direct_text += value->size();
      }
    }
  }
  content.runs.reserve(direct_runs);
  content.text.reserve(direct_text);
  std::vector<doc::InlineObject> pending = std::move(story.pending_objects);
  story.pending_objects.clear();
  for (doc::InlineObject& object : pending) content.push_object(std::move(object), doc::CharProps{});

  // Properties are read straight into the paragraph: these records are large.
  doc::ParaProps& props = result.props;
  doc::CharProps& mark = result.mark;
  const XmlElement* mark_move_to = nullptr;
  const XmlElement* mark_move_from = nullptr;

  if (const XmlElement* ppr = paragraph.child("w:pPr")) {
    std::tie(props, mark) = read_para_props(ctx, *ppr);
    resolve_style_list(ctx, props);

    if (const XmlElement* rpr = ppr->child("w:rPr")) {
      for (const XmlNode& node : rpr->children) {
        const XmlElement* child = node.element();
        if (!child) continue;
        if (child->named("w:ins")) {
          mark.ins = ctx.intern_revision(doc::RevisionKind::Insert, *child);
        } else if (child->named("w:del")) {
          mark.del = ctx.intern_revision(doc::RevisionKind::Delete, *child);
        } else if (child->named("w:moveTo")) {
          mark_move_to = child;
        } else if (child->named("w:moveFrom")) {
          mark_move_from = child;
        }
      }
      mark.fmt_change = read_run_props_change(ctx, *rpr);
    }

    if (const XmlElement* change = ppr->child("w:pPrChange")) {
      doc::ParaProps earlier;
      if (const XmlElement* inner = change->child("w:pPr")) {
        earlier = read_para_props(ctx, *inner).first;
        resolve_style_list(ctx, earlier);
        earlier = earlier.clone_without_revisions();
      }
      const std::uint32_t rev = ctx.intern_revision(doc::RevisionKind::Format, *change);
      props.fmt_change = doc::PropChange<doc::ParaProps>{rev, std::move(earlier)};
    }

    if (props.numbering) {
      const XmlElement* num_pr = ppr->child("w:numPr");
      if (const XmlElement* change = num_pr ? num_pr->child("w:numberingChange") : nullptr) {
        std::string original = take_chars(change->attr("w:original").value_or(""), kMaxNumberingOriginalChars);
        props.num_change = doc::NumChange{ctx.intern_revision(doc::RevisionKind::Format, *change), std::move(original)};
      }
    }

    if (const XmlElement* sect_pr = ppr->child("w:sectPr")) result.section = read_section(ctx, *sect_pr, rels);
  }

  if (depth < kMaxParagraphDepth) {
    const InheritedRun nothing_inherited;
    for (const XmlNode& node : paragraph.children) {
      if (const XmlElement* child = node.element()) {
        read_paragraph_content(ctx, story, content, *child, rels, nothing_inherited, depth + 1);
      }
    }
  }
  FieldStack::flush_paragraph_end(story, content);

  if (mark_move_from) {
    mark.del = ctx.intern_revision(doc::RevisionKind::Delete, *mark_move_from, move_name(ctx, MoveDirection::From));
  }
  if (mark_move_to) {
    mark.ins = ctx.intern_revision(doc::RevisionKind::Insert, *mark_move_to, move_name(ctx, MoveDirection::To));
  }

  result.text = std::move(content.text);
  result.runs = std::move(content.runs);
  result.objects = std::move(content.objects);
  if (FieldStack::in_instruction(story) && result.visible_text().empty()) mark.hidden = true;
  if (!runs_are_merged(result)) result.merge_runs();
  note_toc_parts(ctx, result);
}

}  // namespace quiltavel::docx
