#include "docx/read/notes_part.hpp"

#include <gtest/gtest.h>

#include "doc/paragraph.hpp"
#include "docx/read/test_support/docx_builder.hpp"

namespace quiltavel::docx::notes_part_test {
namespace {

using testing::build_docx_parts;

std::string note(std::string_view element, std::string_view attrs, std::string_view text) {
  std::string body = text.empty() ? "" : "<w:p><w:r><w:t>" + std::string(text) + "</w:t></w:r></w:p>";
  return "<w:" + std::string(element) + " " + std::string(attrs) + ">" + body + "</w:" + std::string(element) + ">";
}

std::string first_text(const doc::BlockList& blocks) {
  if (blocks.empty()) return "<none>";
  const doc::Paragraph* p = std::get_if<doc::Paragraph>(&blocks[0]->content);
  return p == nullptr ? "<table>" : p->text;
}

struct Read {
  PartMap parts;
  std::unique_ptr<ReadContext> ctx;
};

Read read_footnotes(std::string_view inner) {
  Read read{build_docx_parts("", {testing::footnotes_part(inner)}), nullptr};
  read.ctx = std::make_unique<ReadContext>(read.parts);
  EXPECT_TRUE(read_notes_part(*read.ctx, "word/footnotes.xml", doc::NoteKind::Footnote));
  return read;
}

TEST(ReadNotesPart, SeparatorsAndOrdinaryNotes) {
  auto read = read_footnotes(note("footnote", "w:type=\"separator\" w:id=\"-1\"", "sep") +
                             note("footnote", "w:type=\"continuationSeparator\" w:id=\"0\"", "cont") +
                             note("footnote", "w:type=\"separator\" w:id=\"-2\"", "second sep") +
                             note("footnote", "w:id=\"1\"", "one") +
                             note("footnote", "w:type=\"normal\" w:id=\" 7 \"", "seven") +
                             note("footnote", "w:type=\"other\" w:id=\"8\"", "dropped") +
                             note("footnote", "w:id=\"x\"", "no id") + note("footnote", "w:type=\"continuationNotice\"", ""));
  ReadContext& ctx = *read.ctx;
  const doc::NoteSeparators& seps = ctx.doc.footnote_separators;
  ASSERT_TRUE(seps.separator);
  EXPECT_EQ(first_text(*seps.separator), "sep");
  ASSERT_TRUE(seps.continuation_separator);
  EXPECT_EQ(first_text(*seps.continuation_separator), "cont");
  ASSERT_TRUE(seps.continuation_notice);
  ASSERT_EQ(seps.continuation_notice->size(), 1u);
  EXPECT_EQ(first_text(*seps.continuation_notice), "");
  EXPECT_TRUE(ctx.doc.endnote_separators.is_empty());

  ASSERT_EQ(ctx.footnote_ids.size(), 2u);
  const doc::Part& one = ctx.doc.parts.at(ctx.footnote_ids.at(1));
  EXPECT_EQ(one.kind, doc::PartKind::Footnote);
  EXPECT_EQ(first_text(one.blocks), "one");
  EXPECT_EQ(first_text(ctx.doc.parts.at(ctx.footnote_ids.at(7)).blocks), "seven");
  EXPECT_EQ(ctx.doc.parts.size(), 2u);
  EXPECT_EQ(ctx.note_kind, kNoteKindNone);
  EXPECT_EQ(ctx.note_part, 0u);
  EXPECT_FALSE(ctx.in_separator);
}

TEST(ReadNotesPart, RepeatedIdMapsToTheLaterNoteAndEmptyNoteKeepsAParagraph) {
  auto read = read_footnotes(note("footnote", "w:id=\"3\"", "first") + note("footnote", "w:id=\"3\"", "later") +
                             note("footnote", "w:id=\"4\"", ""));
  ReadContext& ctx = *read.ctx;
  EXPECT_EQ(ctx.doc.parts.size(), 3u);
  EXPECT_EQ(first_text(ctx.doc.parts.at(ctx.footnote_ids.at(3)).blocks), "later");
  const doc::Part& empty = ctx.doc.parts.at(ctx.footnote_ids.at(4));
  ASSERT_EQ(empty.blocks.size(), 1u);
  EXPECT_EQ(first_text(empty.blocks), "");
}

TEST(ReadNotesPart, EndnoteElementsOnlyForEndnotes) {
  const PartMap parts = build_docx_parts("", {testing::endnotes_part(note("endnote", "w:id=\"1\"", "end"))});
  ReadContext ctx(parts);
  EXPECT_TRUE(read_notes_part(ctx, "word/endnotes.xml", doc::NoteKind::Footnote));
  EXPECT_TRUE(ctx.doc.parts.empty());
  EXPECT_TRUE(read_notes_part(ctx, "word/endnotes.xml", doc::NoteKind::Endnote));
  ASSERT_EQ(ctx.endnote_ids.size(), 1u);
  EXPECT_EQ(ctx.doc.parts.at(ctx.endnote_ids.at(1)).kind, doc::PartKind::Endnote);
  EXPECT_TRUE(ctx.footnote_ids.empty());
}

TEST(ReadNotesPart, StopsAtTheStoryLimit) {
  const PartMap parts = build_docx_parts("", {testing::footnotes_part(note("footnote", "w:id=\"1\"", "a"))});
  ReadContext ctx(parts);
  for (std::uint32_t id = 1; id <= 50'000; ++id) ctx.doc.parts.emplace(id, doc::Part{});
  EXPECT_TRUE(read_notes_part(ctx, "word/footnotes.xml", doc::NoteKind::Footnote));
  EXPECT_EQ(ctx.doc.parts.size(), 50'000u);
  EXPECT_TRUE(ctx.footnote_ids.empty());
}

TEST(ReadNotesPart, MissingOrMalformedPart) {
  PartMap parts = build_docx_parts("", {testing::footnotes_part("")});
  parts["word/footnotes.xml"] = make_shared_bytes(std::string_view("<w:footnotes"));
  ReadContext ctx(parts);
  EXPECT_TRUE(read_notes_part(ctx, "word/none.xml", doc::NoteKind::Footnote));
  EXPECT_FALSE(read_notes_part(ctx, "word/footnotes.xml", doc::NoteKind::Footnote));
  EXPECT_TRUE(ctx.doc.parts.empty());
}

}  // namespace
}  // namespace quiltavel::docx::notes_part_test
