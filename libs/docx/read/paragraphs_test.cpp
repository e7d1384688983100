// Paragraph, run, field, tracked-change and block-list reading, checked on
// whole packages so that every reader sees the context it gets in real use.

#include <gtest/gtest.h>

#include "doc/block.hpp"
#include "docx/read/reader.hpp"
#include "docx/read/test_support/docx_builder.hpp"

namespace quiltavel::docx::paragraphs_test {
namespace {

using Object = doc::InlineObject;

doc::Document read_body(const std::string& body, const std::vector<testing::ExtraPart>& extra = {}) {
  auto doc = read_docx_package(testing::build_docx_parts(body, extra));
  EXPECT_TRUE(doc.has_value()) << (doc ? "" : doc.error().message());
  return doc ? std::move(*doc) : doc::Document::create();
}

const doc::Paragraph& para(const doc::Document& doc, std::size_t index) { return *doc.body[index]->para(); }

std::string run(const std::string& inner, const std::string& rpr = "") {
  return "<w:r>" + (rpr.empty() ? "" : "<w:rPr>" + rpr + "</w:rPr>") + inner + "</w:r>";
}
std::string fld(const std::string& type) { return run("<w:fldChar w:fldCharType=\"" + type + "\"/>"); }
std::string instr(const std::string& text) { return run("<w:instrText xml:space=\"preserve\">" + text + "</w:instrText>"); }
std::string text(const std::string& t, const std::string& rpr = "") {
  return run("<w:t xml:space=\"preserve\">" + t + "</w:t>", rpr);
}

// ---- run content ----

TEST(ReadRunContent, TextIsCleanedAndObjectCharactersDropped) {
  const doc::Document doc = read_body("<w:p>" + text("a\r\nb\xEF\xBF\xBC\tc") + "</w:p>");
  EXPECT_EQ(para(doc, 0).text, "a  b\tc");
  EXPECT_TRUE(para(doc, 0).objects.empty());
}

TEST(ReadRunContent, CleaningFindsEveryByteToCleanWhereverItSits) {
  // Text is scanned eight bytes at a time: put each kind of byte that needs
  // cleaning at every offset of two words, and after a long plain stretch.
  const std::string plain = "abcdefghijklmnopqrstuvwxyz0123456789";
  struct Case {
    std::string raw;
    std::string cleaned;
  };
  const std::vector<Case> kinds = {{"\r\n", "  "}, {"\x01", ""}, {"\x1F", ""}, {"\t", "\t"},
                                   {"\xEF\xBF\xBC", ""}, {"\xC3\xA9", "\xC3\xA9"}, {"\x7F", "\x7F"}};
  for (const Case& kind : kinds) {
    std::vector<std::size_t> offsets = {29, plain.size()};
    for (std::size_t at = 0; at <= 17; ++at) offsets.push_back(at);
    for (const std::size_t at : offsets) {
      const std::string raw = plain.substr(0, at) + kind.raw + plain.substr(at);
      const doc::Document doc = read_body("<w:p>" + text(raw) + "</w:p>");
      EXPECT_EQ(para(doc, 0).text, plain.substr(0, at) + kind.cleaned + plain.substr(at))
          << "byte " << static_cast<int>(static_cast<unsigned char>(kind.raw[0])) << " at " << at;
    }
  }
}

TEST(ReadRunContent, SymbolsBreaksHyphensAndTabs) {
  const doc::Document doc = read_body(
      "<w:p>" + run("<w:sym w:font=\"Wingdings\" w:char=\"F0A7\"/><w:sym w:char=\"1F\"/>") +
      run("<w:br/><w:br w:type=\"page\"/><w:br w:type=\"column\"/><w:softHyphen/><w:noBreakHyphen/><w:tab/>") +
      "</w:p>");
  const doc::Paragraph& p = para(doc, 0);
  EXPECT_EQ(p.text, "\xEF\x82\xA7\n\f\x0E\xC2\xAD\xE2\x80\x91\t");
  ASSERT_FALSE(p.runs.empty());
  EXPECT_EQ(p.runs[0].props.sym_font, std::optional<std::string>("Wingdings"));
  EXPECT_EQ(p.runs[0].len, 3u);
}

TEST(ReadRunContent, PositionalTabNeedsAlignmentAndRelation) {
  const doc::Document doc = read_body(
      "<w:p>" + run("<w:ptab w:alignment=\"right\" w:relativeTo=\"margin\" w:leader=\"heavy\"/>") +
      run("<w:ptab w:alignment=\"right\"/>") + "</w:p>");
  const doc::Paragraph& p = para(doc, 0);
  ASSERT_EQ(p.objects.size(), 1u);
  const auto* tab = p.objects[0].get_if<Object::PositionalTab>();
  ASSERT_NE(tab, nullptr);
  EXPECT_EQ(tab->align, doc::PositionalTabAlign::Right);
  EXPECT_EQ(tab->leader, doc::TabLeader::Underscore);
  EXPECT_EQ(p.text, "\xEF\xBF\xBC\t");
}

TEST(ReadRunContent, RubyWithSizesAndEmptyRubyText) {
  const std::string ruby =
      "<w:ruby><w:rubyPr><w:hps w:val=\"20\"/></w:rubyPr>"
      "<w:rt><w:r><w:t>kan</w:t></w:r></w:rt>"
      "<w:rubyBase><w:r><w:rPr><w:sz w:val=\"40\"/></w:rPr><w:t>X</w:t></w:r></w:rubyBase></w:ruby>";
  const std::string bare = "<w:ruby><w:rt><w:r><w:t></w:t></w:r></w:rt><w:rubyBase><w:r><w:t>Y</w:t></w:r></w:rubyBase></w:ruby>";
  const doc::Document doc = read_body("<w:p>" + run(ruby) + run(bare) + "</w:p>");
  const doc::Paragraph& p = para(doc, 0);
  ASSERT_EQ(p.objects.size(), 1u);
  const auto* r = p.objects[0].get_if<Object::Ruby>();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->base, "X");
  EXPECT_EQ(r->ruby, "kan");
  EXPECT_FLOAT_EQ(r->size, 10.0f);
  EXPECT_FLOAT_EQ(r->base_size, 20.0f);
  EXPECT_FLOAT_EQ(r->raise, 18.0f);
  EXPECT_EQ(p.text, "\xEF\xBF\xBCY");
}

// ---- complex fields ----

// The TOC clean-ups after the body is read run only when the body has what
// they look for: check them through whole reads, with and without it.
TEST(ReadComplexFields, TocFieldOverTheEntriesMovesIntoTheHeadingAndLinksLoseTheirStyle) {
  const std::string heading = "<w:p><w:pPr><w:pStyle w:val=\"TOCHeading\"/></w:pPr>" + text("Contents") + "</w:p>";
  const std::string link_run = "<w:hyperlink w:anchor=\"_Toc1\">" + text("Intro", "<w:rStyle w:val=\"Hyperlink\"/>") +
                               "</w:hyperlink>";
  const std::string entry = "<w:p><w:pPr><w:pStyle w:val=\"TOC1\"/></w:pPr>" + fld("begin") + instr(" TOC \\o ") +
                            fld("separate") + link_run + fld("end") + "</w:p>";
  const std::string linked_body = "<w:p>" + link_run + "</w:p>";

  const doc::Document doc = read_body(heading + entry + linked_body);
  const doc::Paragraph& moved_to = para(doc, 0);
  ASSERT_EQ(moved_to.objects.size(), 1u);
  const auto* field = moved_to.objects[0].get_if<Object::Field>();
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->instr, "TOC \\o");
  EXPECT_EQ(para(doc, 1).text, "Intro");
  EXPECT_FALSE(para(doc, 1).runs.at(0).props.style.has_value());  // inside the TOC field
  EXPECT_EQ(para(doc, 2).runs.at(0).props.style, std::optional<std::string>("Hyperlink"));  // outside it

  // Without a TOC field nothing moves and the links keep their style.
  const doc::Document plain = read_body(heading + linked_body);
  EXPECT_TRUE(para(plain, 0).objects.empty());
  EXPECT_EQ(para(plain, 1).runs.at(0).props.style, std::optional<std::string>("Hyperlink"));
}

TEST(ReadComplexFields, PageFieldCollapsesWithTheResultRunProperties) {
  const doc::Document doc = read_body("<w:p>" + fld("begin") + instr(" PAGE ") + fld("separate") +
                                      text("3", "<w:b/>") + fld("end") + "</w:p>");
  const doc::Paragraph& p = para(doc, 0);
  ASSERT_EQ(p.objects.size(), 1u);
  const auto* field = p.objects[0].get_if<Object::Field>();
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->instr, "PAGE");
  EXPECT_EQ(field->result, "3");
  EXPECT_EQ(p.runs[0].props.bold, std::optional<bool>(true));
}

TEST(ReadComplexFields, TocWithoutSeparatorIsAnEmptyRangeAndTextBeforeSeparatorIsDropped) {
  const doc::Document doc =
      read_body("<w:p>" + fld("begin") + instr("TOC \\o") + text("stray") + fld("end") + "</w:p>");
  const doc::Paragraph& p = para(doc, 0);
  ASSERT_EQ(p.objects.size(), 2u);
  EXPECT_TRUE(p.objects[0].is<Object::FieldStart>());
  EXPECT_EQ(p.objects[0].get_if<Object::FieldStart>()->instr, "TOC \\o");
  EXPECT_TRUE(p.objects[1].is<Object::FieldEnd>());
  EXPECT_EQ(p.text.find("stray"), std::string::npos);
}

TEST(ReadComplexFields, TocResultSpansParagraphsAsLiveContent) {
  const doc::Document doc =
      read_body("<w:p>" + fld("begin") + instr("TOC") + fld("separate") + text("one") + "</w:p>" + "<w:p>" +
                text("two") + "</w:p><w:p>" + text("three") + fld("end") + "</w:p>");
  EXPECT_TRUE(para(doc, 0).objects.at(0).is<Object::FieldStart>());
  EXPECT_EQ(para(doc, 0).text, "\xEF\xBF\xBCone");
  EXPECT_EQ(para(doc, 1).text, "two");
  EXPECT_TRUE(para(doc, 2).objects.at(0).is<Object::FieldEnd>());
  for (std::size_t i = 0; i < 3; ++i) {
    for (const Object& object : para(doc, i).objects) EXPECT_FALSE(object.is<Object::Field>());
  }
}

TEST(ReadComplexFields, ResultSpanningTwoParagraphsIsEmittedAtTheFirstEnd) {
  const doc::Document doc = read_body("<w:p>" + fld("begin") + instr("REF x") + fld("separate") + text("ab") +
                                      "</w:p><w:p>" + text("cd") + fld("end") + "</w:p>");
  const doc::Paragraph& first = para(doc, 0);
  ASSERT_EQ(first.objects.size(), 1u);
  EXPECT_EQ(first.objects[0].get_if<Object::Field>()->result, "");
  EXPECT_EQ(first.text, "\xEF\xBF\xBC" "ab");
  EXPECT_EQ(para(doc, 1).text, "cd");
  EXPECT_TRUE(para(doc, 1).objects.empty());
}

TEST(ReadComplexFields, NestedFieldResultJoinsTheOuterInstruction) {
  const doc::Document doc = read_body("<w:p>" + fld("begin") + instr("IF ") + fld("begin") + instr("MERGEFIELD a") +
                                      fld("separate") + text("x") + fld("end") + instr(" = 1") + fld("separate") +
                                      text("yes") + fld("end") + "</w:p>");
  const doc::Paragraph& p = para(doc, 0);
  ASSERT_EQ(p.objects.size(), 1u);
  EXPECT_EQ(p.objects[0].get_if<Object::Field>()->instr, "IF x = 1");
  EXPECT_EQ(p.objects[0].get_if<Object::Field>()->result, "yes");
}

TEST(ReadComplexFields, TrackedInsertionInsideAnUntrackedResultMakesARange) {
  const doc::Document doc = read_body("<w:p>" + fld("begin") + instr("DATE") + fld("separate") +
                                      "<w:ins w:author=\"A\" w:date=\"d\">" + text("today") + "</w:ins>" +
                                      fld("end") + "</w:p>");
  const doc::Paragraph& p = para(doc, 0);
  ASSERT_EQ(p.objects.size(), 2u);
  EXPECT_TRUE(p.objects[0].is<Object::FieldStart>());
  EXPECT_TRUE(p.objects[1].is<Object::FieldEnd>());
  EXPECT_NE(p.text.find("today"), std::string::npos);
}

TEST(ReadComplexFields, ThirtyThreeNestedBeginsAbsorbTheLastOne) {
  std::string body = "<w:p>";
  for (int i = 0; i < 33; ++i) body += fld("begin") + instr("Q");
  for (int i = 0; i < 33; ++i) body += fld("end");
  body += text("after") + "</w:p>";
  const doc::Document doc = read_body(body);
  const doc::Paragraph& p = para(doc, 0);
  // The outermost field collapses; everything nested joined its instruction.
  ASSERT_EQ(p.objects.size(), 1u);
  EXPECT_TRUE(p.objects[0].is<Object::Field>());
  EXPECT_TRUE(p.text.ends_with("after"));
}

TEST(ReadComplexFields, InstructionAcrossParagraphsHidesTheEmptyMiddleMark) {
  const doc::Document doc = read_body("<w:p>" + fld("begin") + instr("QUOTE a") + "</w:p><w:p></w:p><w:p>" +
                                      instr("b") + fld("separate") + text("r") + fld("end") + "</w:p>");
  EXPECT_EQ(para(doc, 1).mark.hidden, std::optional<bool>(true));
  EXPECT_FALSE(para(doc, 2).mark.hidden.has_value());
}

TEST(ReadComplexFields, SimpleFieldTrimsItsInstruction) {
  const doc::Document doc =
      read_body("<w:p><w:fldSimple w:instr=\" PAGE \">" + text("4") + "</w:fldSimple></w:p>");
  const auto* field = para(doc, 0).objects.at(0).get_if<Object::Field>();
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->instr, "PAGE");
  EXPECT_EQ(field->result, "4");
}

// ---- paragraph content ----

TEST(ReadParagraphContent, HyperlinkTargetAndAnchor) {
  const testing::ExtraPart link = testing::external_relationship("  http://x.org/  ", "hyperlink", "rIdL");
  const doc::Document doc =
      read_body("<w:p><w:hyperlink r:id=\"rIdL\" w:anchor=\"b\">" + text("a") +
                    "</w:hyperlink><w:hyperlink w:anchor=\"top\">" + text("b") + "</w:hyperlink></w:p>",
                {link});
  const doc::Paragraph& p = para(doc, 0);
  ASSERT_EQ(p.runs.size(), 2u);
  EXPECT_EQ(p.runs[0].props.link, std::optional<std::string>("http://x.org/#b"));
  EXPECT_EQ(p.runs[1].props.link, std::optional<std::string>("#top"));
}

TEST(ReadParagraphContent, NestedInsAndDelMarkTheRunTwiceButRunPropsMarksDoNot) {
  const doc::Document doc = read_body(
      "<w:p><w:ins w:author=\"A\" w:date=\"1\"><w:del w:author=\"B\" w:date=\"2\">" + text("x") +
      "</w:del></w:ins>" + text("y", "<w:ins w:author=\"A\" w:date=\"1\"/>") + "</w:p>");
  const doc::Paragraph& p = para(doc, 0);
  ASSERT_EQ(p.runs.size(), 2u);
  EXPECT_TRUE(p.runs[0].props.ins.has_value());
  EXPECT_TRUE(p.runs[0].props.del.has_value());
  EXPECT_FALSE(p.runs[1].props.ins.has_value());
}

TEST(ReadParagraphContent, BookmarksAndPermissions) {
  const doc::Document doc = read_body(
      "<w:p><w:bookmarkStart w:id=\"1\" w:name=\"mark\"/>" + text("a") +
      "</w:p><w:p><w:bookmarkEnd w:id=\"1\"/><w:bookmarkEnd w:id=\"9\" w:name=\"other\"/>"
      "<w:permStart w:id=\"5\"/><w:permEnd w:id=\"5\"/></w:p>");
  ASSERT_EQ(para(doc, 0).objects.size(), 1u);
  EXPECT_EQ(para(doc, 0).objects[0].get_if<Object::BookmarkStart>()->name, "mark");
  const doc::Paragraph& second = para(doc, 1);
  ASSERT_EQ(second.objects.size(), 3u);
  EXPECT_EQ(second.objects[0].get_if<Object::BookmarkEnd>()->name, "mark");
  EXPECT_EQ(second.objects[1].get_if<Object::BookmarkEnd>()->name, "other");
  EXPECT_TRUE(second.objects[2].is<Object::PermEnd>());
}

TEST(ReadParagraphContent, InlineControlShowingItsPlaceholder) {
  const doc::Document doc = read_body(
      "<w:p><w:sdt><w:sdtPr><w:showingPlcHdr/><w:text/></w:sdtPr><w:sdtContent>" + text("Click\there") +
      "</w:sdtContent></w:sdt><w:sdt><w:sdtPr/></w:sdt></w:p>");
  const doc::Paragraph& p = para(doc, 0);
  ASSERT_EQ(p.objects.size(), 2u);
  const auto* start = p.objects[0].get_if<Object::ControlStart>();
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->control.placeholder_text, "Click here");
  EXPECT_FALSE(start->control.block);
  EXPECT_TRUE(p.objects[1].is<Object::ControlEnd>());
}

// ---- paragraphs and tracked changes ----

TEST(ReadParagraph, NeighbouringRunsWithEqualPropertiesBecomeOne) {
  struct Case {
    std::string runs;
    std::vector<std::pair<std::uint64_t, bool>> expected;  // length, bold
  };
  const std::vector<Case> cases = {
      {text("ab") + text("cd"), {{4, false}}},
      {text("ab", "<w:b/>") + text("cd", "<w:b/>"), {{4, true}}},
      {text("ab") + text("", "<w:b/>") + text("cd"), {{4, false}}},
      {text("ab") + text("x", "<w:b/>") + text("cd"), {{2, false}, {1, true}, {2, false}}},
      {text("ab") + text("x", "<w:b/>") + text("y", "<w:b/>") + text("cd"), {{2, false}, {2, true}, {2, false}}},
  };
  for (const Case& c : cases) {
    const doc::Document doc = read_body("<w:p>" + c.runs + "</w:p>");
    const doc::Paragraph& p = para(doc, 0);
    std::vector<std::pair<std::uint64_t, bool>> runs;
    for (const doc::Run& r : p.runs) runs.emplace_back(r.len, r.props.bold.value_or(false));
    EXPECT_EQ(runs, c.expected) << c.runs;
  }
}

TEST(ReadParagraph, EqualRevisionsAreStoredOnceAndKindsApart) {
  const doc::Document doc = read_body(
      "<w:p><w:ins w:author=\"A\" w:date=\"D\">" + text("1") + "</w:ins><w:ins w:author=\"A\" w:date=\"D\">" +
      text("2", "<w:b/>") + "</w:ins><w:del w:author=\"A\" w:date=\"D\">" + text("3") + "</w:del></w:p>");
  ASSERT_EQ(doc.revisions.size(), 2u);
  EXPECT_EQ(doc.revisions[0].kind, doc::RevisionKind::Insert);
  EXPECT_EQ(doc.revisions[1].kind, doc::RevisionKind::Delete);
  EXPECT_EQ(para(doc, 0).runs[0].props.ins, para(doc, 0).runs[1].props.ins);
}

TEST(ReadParagraph, LongAuthorAndDateAreCut) {
  const std::string author(300, 'a');
  const std::string date(70, '9');
  const doc::Document doc =
      read_body("<w:p><w:ins w:author=\"" + author + "\" w:date=\"" + date + "\">" + text("x") + "</w:ins></w:p>");
  ASSERT_EQ(doc.revisions.size(), 1u);
  EXPECT_EQ(doc.revisions[0].author.size(), 256u);
  EXPECT_EQ(doc.revisions[0].date.size(), 64u);
}

TEST(ReadParagraph, MarkMoveTakesTheNameOfAMoveRangeClosedInside) {
  const doc::Document doc = read_body(
      "<w:p><w:pPr><w:rPr><w:ins w:author=\"A\" w:date=\"d\"/><w:moveFrom w:author=\"A\" w:date=\"d\"/></w:rPr></w:pPr>"
      "<w:moveFromRangeStart w:id=\"1\" w:name=\"move1\"/><w:moveFrom w:author=\"A\" w:date=\"d\">" + text("m") +
      "</w:moveFrom><w:moveFromRangeEnd w:id=\"1\"/></w:p>"
      // The destination side: a move is kept only when both sides and all four range markers exist.
      "<w:p><w:moveToRangeStart w:id=\"2\" w:name=\"move1\"/><w:moveTo w:author=\"A\" w:date=\"d\">" + text("m") +
      "</w:moveTo><w:moveToRangeEnd w:id=\"2\"/></w:p>");
  const doc::Paragraph& p = para(doc, 0);
  ASSERT_TRUE(p.mark.del.has_value());
  EXPECT_EQ(doc.revisions[*p.mark.del].move_name, std::optional<std::string>("move1"));
  EXPECT_EQ(doc.revisions[*p.runs[0].props.del].move_name, std::optional<std::string>("move1"));
}

TEST(ReadParagraph, PropertyChangeWithoutInnerPropertiesHasUnsetEarlierProperties) {
  const doc::Document doc = read_body(
      "<w:p><w:pPr><w:jc w:val=\"center\"/><w:pPrChange w:author=\"A\" w:date=\"d\"/></w:pPr></w:p>");
  const doc::Paragraph& p = para(doc, 0);
  ASSERT_TRUE(p.props.fmt_change.has_value());
  EXPECT_EQ(p.props.fmt_change->old, doc::ParaProps{});
  EXPECT_EQ(doc.revisions.at(p.props.fmt_change->rev).kind, doc::RevisionKind::Format);
}

// ---- block lists ----

TEST(ReadBlocks, DropCapMergesWithTheFollowingParagraph) {
  const doc::Document doc = read_body(
      "<w:p><w:pPr><w:framePr w:dropCap=\"drop\" w:lines=\"3\"/></w:pPr>" +
      text("W", "<w:rFonts w:ascii=\"Letter\" w:hAnsi=\"Letter\"/>") + "</w:p><w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr>" +
      text("hen", "<w:rFonts w:ascii=\"Body\" w:hAnsi=\"Body\"/>") + "</w:p>");
  ASSERT_EQ(doc.body.size(), 1u);
  const doc::Paragraph& p = para(doc, 0);
  EXPECT_EQ(p.text, "When");
  EXPECT_TRUE(p.props.drop_cap.has_value());
  EXPECT_EQ(p.props.align, std::optional<doc::Align>(doc::Align::Center));
  EXPECT_EQ(p.props.drop_cap_font, std::optional<std::string>("Letter"));
  for (const doc::Run& r : p.runs) EXPECT_EQ(r.props.font, std::optional<std::string>("Body"));
}

TEST(ReadBlocks, PendingMarkersAndDeletedBlocks) {
  const doc::Document doc = read_body(
      "<w:p>" + text("one") + "</w:p><w:bookmarkStart w:id=\"0\" w:name=\"b\"/><w:del><w:p>" + text("gone") +
      "</w:p></w:del><w:ins><w:ins><w:p>" + text("two") + "</w:p></w:ins></w:ins><w:bookmarkEnd w:id=\"0\"/>");
  ASSERT_EQ(doc.body.size(), 2u);
  const doc::Paragraph& second = para(doc, 1);
  EXPECT_TRUE(second.objects.at(0).is<Object::BookmarkStart>());
  EXPECT_TRUE(second.objects.back().is<Object::BookmarkEnd>());
  EXPECT_EQ(second.visible_text().find("gone"), std::string::npos);
}

TEST(ReadBlocks, BlockControlsPlaceMarkersAndTocGalleriesUnwrap) {
  const std::string two_paras = "<w:sdtContent><w:p>" + text("a") + "</w:p><w:p>" + text("b") + "</w:p></w:sdtContent>";
  const doc::Document doc = read_body(
      "<w:sdt><w:sdtPr><w:tag w:val=\"t\"/></w:sdtPr>" + two_paras + "</w:sdt>"
      "<w:sdt><w:sdtPr><w:docPartObj><w:docPartGallery w:val=\"Table of Contents\"/></w:docPartObj></w:sdtPr>" +
      two_paras + "</w:sdt><w:sdt><w:sdtPr/></w:sdt><w:p/>");
  ASSERT_EQ(doc.body.size(), 5u);
  EXPECT_TRUE(para(doc, 0).objects.at(0).is<Object::ControlStart>());
  EXPECT_TRUE(para(doc, 0).objects.at(0).get_if<Object::ControlStart>()->control.block);
  EXPECT_TRUE(para(doc, 1).objects.back().is<Object::ControlEnd>());
  EXPECT_TRUE(para(doc, 2).objects.empty());
  EXPECT_TRUE(para(doc, 3).objects.empty());
}

TEST(ReadBlocks, BlockControlAroundATableUsesItsWrapper) {
  const doc::Document doc = read_body(
      "<w:sdt><w:sdtContent><w:tbl><w:tr><w:tc><w:p/></w:tc></w:tr></w:tbl></w:sdtContent></w:sdt><w:p/>");
  const doc::Table* table = doc.body[0]->table();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->controls.open.size(), 1u);
  EXPECT_EQ(table->controls.close, 1u);
}

TEST(ReadBlocks, DisplayEquationInTheBodyBecomesItsOwnParagraph) {
  const doc::Document doc = read_body(
      "<m:oMathPara><m:oMath><m:r><m:t>x</m:t></m:r></m:oMath><m:oMath><m:r><m:t>y</m:t></m:r></m:oMath></m:oMathPara>");
  ASSERT_EQ(doc.body.size(), 1u);
  const doc::Paragraph& p = para(doc, 0);
  ASSERT_EQ(p.objects.size(), 2u);
  EXPECT_TRUE(p.objects[0].get_if<Object::Equation>()->display);
  EXPECT_EQ(p.objects[1].get_if<Object::Equation>()->linear, "y");
}

}  // namespace
}  // namespace quiltavel::docx::paragraphs_test
