#include "docx/read/blocks.hpp"

#include <limits>

#include "doc/part.hpp"
#include "docx/read/paragraph_content.hpp"
#include "docx/read/paragraphs.hpp"
#include "docx/read/reader_helpers.hpp"
#include "docx/read/run_props.hpp"
#include "docx/read/tables.hpp"
#include "docx/read/tracked_changes.hpp"

namespace quiltavel::docx {

namespace {

constexpr std::size_t kMaxDropCapTextBytes = 16;
constexpr std::string_view kTocGallery = "Table of Contents";

bool is_range_marker(std::string_view name) {
  return name == "w:bookmarkStart" || name == "w:bookmarkEnd" || name == "w:commentRangeStart" ||
         name == "w:commentRangeEnd" || name == "w:permStart" || name == "w:permEnd";
}

bool is_move_range(std::string_view name) {
  return name == "w:moveFromRangeStart" || name == "w:moveFromRangeEnd" || name == "w:moveToRangeStart" ||
         name == "w:moveToRangeEnd";
}

// Appends a paragraph read into its own block; a short drop-cap paragraph and
// the paragraph after it become one paragraph.
void append_with_drop_cap_merge(doc::BlockList& out, std::shared_ptr<doc::Block> block) {
  doc::Paragraph& paragraph = *block->para();
  const doc::Paragraph* last = out.empty() ? nullptr : out.back()->para();
  const bool merge = last && last->props.drop_cap && !last->section &&
                     last->text.size() <= kMaxDropCapTextBytes && !paragraph.props.drop_cap;
  if (!merge) {
    out.push_back(std::move(block));
    return;
  }
  doc::Block taken = take_block(out.erase(out.size() - 1));
  doc::Paragraph drop = std::move(*taken.para());

  doc::ParaProps props = paragraph.props;
  props.drop_cap = drop.props.drop_cap;
  props.drop_cap_margin = drop.props.drop_cap_margin;
  props.drop_cap_distance = drop.props.drop_cap_distance;

  const std::optional<std::string> letter_font = drop.runs.empty() ? std::nullopt : drop.runs.front().props.font;
  const std::optional<std::string> body_font =
      paragraph.runs.empty() ? std::nullopt : paragraph.runs.front().props.font;
  if (letter_font && body_font != letter_font) {
    for (doc::Run& run : drop.runs) run.props.font = body_font;
    props.drop_cap_font = letter_font;
  }
  drop.append(std::move(paragraph));
  drop.props = std::move(props);
  drop.merge_runs();
  out.push_back(doc::make_block(std::move(drop)));
}

}  // namespace

doc::Block take_block(doc::BlockPtr block) {
  doc::Block copy = *block;
  block.reset();
  return copy;
}

void read_blocks(ReadContext& ctx, StoryState& story, const XmlElement& container, const Relationships& rels,
                 doc::BlockList& out, std::uint64_t depth) {
  if (depth > kMaxBlockDepth) return;
  for (const XmlNode& node : container.children) {
    if (const XmlElement* child = node.element()) read_block(ctx, story, *child, rels, out, depth);
  }
}

void read_block(ReadContext& ctx, StoryState& story, const XmlElement& child, const Relationships& rels,
                doc::BlockList& out, std::uint64_t depth) {
  const std::string_view name = child.name;
  if (name == "w:p") {
    // Read in place in its block: a paragraph is large to move.
    auto block = std::make_shared<doc::Block>(doc::Block::EmptyParagraph{});
    read_paragraph_into(ctx, story, child, rels, depth, *block->para());
    append_with_drop_cap_merge(out, std::move(block));
  } else if (name == "w:tbl") {
    if (depth < kFlattenTableDepth) {
      if (auto table = read_table(ctx, story, child, rels, depth)) out.push_back(doc::make_block(std::move(*table)));
    } else {
      out.push_back(doc::make_block(doc::Paragraph::create(clean_run_text(child.all_text()), doc::CharProps{})));
    }
  } else if (name == "w:sdt") {
    read_block_sdt(ctx, story, child, rels, out, depth);
  } else if (name == "w:ins" || name == "w:moveTo" || name == "w:smartTag" || name == "w:customXml") {
    read_blocks(ctx, story, child, rels, out, depth + 1);
  } else if (name == "mc:AlternateContent") {
    if (const XmlElement* branch = choose_alternate(child)) read_blocks(ctx, story, *branch, rels, out, depth + 1);
  } else if (name == "m:oMath" || name == "m:oMathPara") {
    XmlElement wrapper;
    wrapper.name = "w:p";
    wrapper.children.push_back(XmlNode{child});
    out.push_back(doc::make_block(read_paragraph(ctx, story, wrapper, rels, depth)));
  } else if (is_range_marker(name)) {
    if (auto marker = read_range_marker(ctx, child)) story.pending_objects.push_back(std::move(*marker));
  } else if (is_move_range(name)) {
    read_move_range(ctx, child);
  }
}

void read_block_sdt(ReadContext& ctx, StoryState& story, const XmlElement& sdt, const Relationships& rels,
                    doc::BlockList& out, std::uint64_t depth) {
  const XmlElement* content = sdt.child("w:sdtContent");
  if (!content) return;
  const XmlElement* sdt_pr = sdt.child("w:sdtPr");
  doc::ContentControl control = read_control_props(sdt_pr, true);
  if (const XmlElement* end_pr = sdt.child("w:sdtEndPr")) {
    std::string markup;
    end_pr->write_markup(markup, 0);
    if (markup.size() <= kMaxEndPropsBytes) control.end_pr_xml = std::move(markup);
  }
  if (sdt_pr) {
    if (const XmlElement* rpr = sdt_pr->child("w:rPr")) control.run_props = read_run_props(ctx, *rpr);
  }

  doc::BlockList blocks;
  read_blocks(ctx, story, *content, rels, blocks, depth + 1);

  if (const auto* gallery = control.kind.get_if<doc::ControlKind::Gallery>();
      gallery && !gallery->list && gallery->gallery == kTocGallery) {
    out.append(blocks);
    return;
  }
  if (blocks.empty()) return;

  if (control.showing_placeholder) {
    if (const doc::Paragraph* first = blocks.front()->para()) {
      control.placeholder_text = placeholder_text_of(first->visible_text());
    }
  }

  doc::Block& first = blocks.make_unique(0);
  if (doc::Paragraph* paragraph = first.para()) {
    const doc::CharProps* props = &paragraph->mark;
    for (const doc::Run& run : paragraph->runs) {
      if (run.len != 0) {
        props = &run.props;
        break;
      }
    }
    const doc::CharProps start_props = *props;
    (void)paragraph->insert_object(0, doc::InlineObject::ControlStart{std::move(control)}, start_props);
  } else if (doc::Table* table = first.table()) {
    table->controls.open.insert(table->controls.open.begin(), std::move(control));
  }

  doc::Block& last = blocks.make_unique(blocks.size() - 1);
  if (doc::Paragraph* paragraph = last.para()) {
    const doc::CharProps end_props = paragraph->runs.empty() ? paragraph->mark : paragraph->runs.back().props;
    (void)paragraph->insert_object(paragraph->text.size(), doc::InlineObject::ControlEnd{}, end_props);
  } else if (doc::Table* table = last.table()) {
    if (table->controls.close < std::numeric_limits<std::uint32_t>::max()) ++table->controls.close;
  }
  out.append(blocks);
}

std::uint32_t read_text_box_story(ReadContext& ctx, std::uint64_t depth, const XmlElement& content,
                                  const Relationships& rels) {
  StoryState story(depth + 1, false);
  doc::BlockList blocks;
  read_blocks(ctx, story, content, rels, blocks, 0);
  story.flush_pending(blocks);
  return ctx.doc.add_part_for_import(doc::PartKind::TextBox, std::move(blocks));
}

}  // namespace quiltavel::docx
