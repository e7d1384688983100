// End-to-end reading of a whole package shaped the way Word writes it
// (testdata/e2e/report): every part of an ordinary report, opened through the
// zip entry point, checked against the model.

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "doc/block.hpp"
#include "doc/document.hpp"
#include "doc/list_label.hpp"
#include "doc/resolved_char.hpp"
#include "doc/resolved_para.hpp"
#include "docx/package/zip_writer.hpp"
#include "docx/read/open_package.hpp"

namespace quiltavel::docx::e2e_report_test {
namespace {

namespace fs = std::filesystem;

std::string file_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void append_be32(PartBytes& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void append_chunk(PartBytes& png, const char* type, const PartBytes& data) {
  append_be32(png, static_cast<std::uint32_t>(data.size()));
  PartBytes body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  png.insert(png.end(), body.begin(), body.end());
  append_be32(png, static_cast<std::uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

// A 2 x 1 RGB picture: one red and one blue pixel.
PartBytes tiny_png() {
  PartBytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  PartBytes header;
  append_be32(header, 2);
  append_be32(header, 1);
  header.insert(header.end(), {8, 2, 0, 0, 0});
  append_chunk(png, "IHDR", header);
  const PartBytes raw = {0, 0xFF, 0, 0, 0, 0, 0xFF};
  uLongf size = compressBound(raw.size());
  PartBytes packed(size);
  compress(packed.data(), &size, raw.data(), raw.size());
  packed.resize(size);
  append_chunk(png, "IDAT", packed);
  append_chunk(png, "IEND", {});
  return png;
}

// The files of a testdata package folder as zip entries, the content-types
// part first as Word writes it.
WrittenParts package_entries(const std::string& folder) {
  const fs::path root = fs::path(QUILTAVEL_TESTDATA_DIR) / "e2e" / folder;
  WrittenParts parts;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    const std::string name = fs::relative(entry.path(), root).generic_string();
    const std::string text = file_bytes(entry.path());
    parts.push_back({name, PartBytes(text.begin(), text.end())});
  }
  std::sort(parts.begin(), parts.end(), [](const WrittenPart& a, const WrittenPart& b) {
    const bool a_types = a.name == "[Content_Types].xml";
    const bool b_types = b.name == "[Content_Types].xml";
    if (a_types != b_types) return a_types;
    return a.name < b.name;
  });
  return parts;
}

WrittenParts report_entries() {
  WrittenParts parts = package_entries("report");
  parts.push_back({"word/media/image1.png", tiny_png()});
  return parts;
}

PartBytes zipped(const WrittenParts& parts) {
  auto bytes = zip_parts(parts);
  return bytes ? std::move(*bytes) : PartBytes{};
}

using doc::InlineObject;

// The report, read once for the whole suite.
class E2eReport : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    auto opened = open_docx_bytes(zipped(report_entries()));
    ASSERT_TRUE(opened.has_value()) << opened.error().message();
    doc_ = new doc::Document(std::move(*opened));
  }
  static void TearDownTestSuite() { delete doc_; }

  static const doc::Document& doc() { return *doc_; }

  enum class Match { Prefix, Whole };

  // The first top-level body paragraph whose visible text starts with (or is) `text`.
  static const doc::Paragraph& body_para(std::string_view prefix, Match match = Match::Prefix) {
    for (std::size_t i = 0; i < doc_->body.size(); ++i) {
      const doc::Paragraph* p = doc_->body[i]->para();
      if (!p) continue;
      const std::string text = p->visible_text();
      if (match == Match::Whole ? text == prefix : text.starts_with(prefix)) return *p;
    }
    ADD_FAILURE() << "no body paragraph starts with " << prefix;
    static const doc::Paragraph empty;
    return empty;
  }

  static const doc::Table& body_table() {
    for (std::size_t i = 0; i < doc_->body.size(); ++i) {
      if (const doc::Table* t = doc_->body[i]->table()) return *t;
    }
    ADD_FAILURE() << "no table in the body";
    static const doc::Table empty;
    return empty;
  }

  // The text of a story: its paragraphs' visible texts joined by "|".
  static std::string story_text(const doc::BlockList& blocks) {
    std::string out;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      blocks[i]->for_each_paragraph([&](const doc::Paragraph& p) {
        if (!out.empty()) out += "|";
        out += p.visible_text();
      });
    }
    return out;
  }

  static std::string part_text(std::optional<std::uint32_t> id) {
    if (!id) return "(unset)";
    auto it = doc_->parts.find(*id);
    return it == doc_->parts.end() ? "(missing)" : story_text(it->second.blocks);
  }

  // The character properties of the run holding the first byte of `word`.
  static const doc::CharProps& props_of(const doc::Paragraph& p, std::string_view word) {
    const auto at = p.text.find(word);
    EXPECT_NE(at, std::string::npos) << word;
    return p.run_at(at == std::string::npos ? 0 : at + 1);
  }

  template <class T>
  static std::vector<const T*> objects_of(const doc::Paragraph& p) {
    std::vector<const T*> out;
    for (const InlineObject& o : p.objects) {
      if (const T* v = o.get_if<T>()) out.push_back(v);
    }
    return out;
  }

  static std::string passthrough_text(std::string_view key) {
    auto it = doc_->passthrough.find(key);
    if (it == doc_->passthrough.end() || !it->second) return "(absent)";
    return std::string(it->second->begin(), it->second->end());
  }

  static doc::Document* doc_;
};
doc::Document* E2eReport::doc_ = nullptr;

const std::string kFffc = "\xEF\xBF\xBC";

TEST_F(E2eReport, BodyParagraphsInOrder) {
  std::vector<std::string> texts;
  for (std::size_t i = 0; i < doc().body.size(); ++i) {
    if (const doc::Paragraph* p = doc().body[i]->para()) {
      texts.push_back(p->visible_text());
    } else {
      texts.push_back("<table>");
    }
  }
  const std::vector<std::string> expected = {
      "Quarterly Report", "Contents", "Introduction\t1", "", "Introduction",
      "This report covers sales and costs. See the sales site. Noted.", "Apples", "Pears", "First step", "Detail",
      "Second step", "Changes", "Kept added removed text.", "Client: Acme Ltd approved \xE2\x98\x92",
      " beside a note", "x=a/b", "<table>", "End of part one.", "Appendix", "Wide page text."};
  EXPECT_EQ(texts, expected);
}

// Direct formatting, character styles and their resolution through the
// paragraph style, the document defaults and the theme fonts.
TEST_F(E2eReport, RunsAndResolvedCharacterProperties) {
  const doc::StyleSheet& styles = doc().styles;
  const doc::Paragraph& p = body_para("This report");
  EXPECT_EQ(p.runs.size(), 10u);

  const doc::ResolvedChar plain = styles.resolve_char(p.props.style, nullptr, props_of(p, "This"));
  EXPECT_EQ(plain.font, "Calibri");
  EXPECT_FLOAT_EQ(plain.size, 11.0f);
  EXPECT_FALSE(plain.bold);
  EXPECT_EQ(plain.lang, std::optional<std::string>("en-US"));

  const doc::CharProps& sales = props_of(p, "sales ");
  EXPECT_EQ(sales.bold, std::optional<bool>(true));
  EXPECT_TRUE(styles.resolve_char(p.props.style, nullptr, sales).bold);

  const doc::CharProps& costs = props_of(p, "costs");
  EXPECT_EQ(costs.style, std::optional<std::string>("Strong"));
  EXPECT_FALSE(costs.bold.has_value());
  const doc::ResolvedChar strong = styles.resolve_char(p.props.style, nullptr, costs);
  EXPECT_TRUE(strong.bold);
  EXPECT_EQ(strong.color, std::optional<doc::Rgb>(doc::Rgb{0xC0, 0x00, 0x00}));

  const doc::ResolvedChar link = styles.resolve_char(p.props.style, nullptr, props_of(p, "sales site"));
  EXPECT_EQ(link.link, std::optional<std::string>("https://example.com/sales?q=1&r=2"));
  EXPECT_EQ(link.underline, doc::Underline::Single);
  EXPECT_EQ(link.color, std::optional<doc::Rgb>(doc::Rgb{0x05, 0x63, 0xC1}));

  const doc::ResolvedChar noted = styles.resolve_char(p.props.style, nullptr, props_of(p, " Noted"));
  EXPECT_TRUE(noted.italic);
  EXPECT_FLOAT_EQ(noted.size, 12.0f);
  EXPECT_EQ(noted.underline, doc::Underline::Double);
  EXPECT_EQ(noted.shading, std::optional<doc::Rgb>(doc::Rgb{0xFF, 0xFF, 0x00}));
}

// Paragraph styles resolved along their based-on chains, theme font and
// theme colour references turned into plain values.
TEST_F(E2eReport, ParagraphStylesResolve) {
  const doc::StyleSheet& styles = doc().styles;
  struct Case {
    std::string_view text;
    std::string style;
    std::string font;
    float size;
    doc::Align align;
    float before;
    float after;
    bool keep_next;
    std::optional<std::uint8_t> outline;
  };
  const Case cases[] = {
      {"Quarterly Report", "Title", "Calibri Light", 28.0f, doc::Align::Center, 0.0f, 4.0f, false, std::nullopt},
      {"Introduction", "Heading1", "Calibri Light", 20.0f, doc::Align::Left, 18.0f, 4.0f, true, 0},
      {"Changes", "Heading2", "Calibri Light", 16.0f, doc::Align::Left, 8.0f, 4.0f, true, 1},
      {"Wide page text.", "", "Calibri", 11.0f, doc::Align::Left, 0.0f, 8.0f, false, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const doc::Paragraph& p = body_para(c.text, Match::Whole);
    EXPECT_EQ(p.props.style.value_or(""), c.style);
    const doc::ResolvedPara para = styles.resolve_para(p.props, nullptr);
    EXPECT_EQ(para.align, c.align);
    EXPECT_FLOAT_EQ(para.space_before, c.before);
    EXPECT_FLOAT_EQ(para.space_after, c.after);
    EXPECT_EQ(para.keep_next, c.keep_next);
    EXPECT_EQ(para.outline_level, c.outline);
    const doc::ResolvedChar chr = styles.resolve_char(p.props.style, nullptr, p.runs.front().props);
    EXPECT_EQ(chr.font, c.font);
    EXPECT_FLOAT_EQ(chr.size, c.size);
  }
  // Heading 1's colour is accent 1 shaded to 75 %, which Word writes as 2F5496.
  const doc::ResolvedChar heading = styles.resolve_char("Heading1", nullptr, {});
  ASSERT_TRUE(heading.color.has_value());
  EXPECT_NEAR(heading.color->r, 0x2F, 1);
  EXPECT_NEAR(heading.color->g, 0x54, 1);
  EXPECT_NEAR(heading.color->b, 0x96, 1);
  // The title's spacing line rule "auto" 240 is single spacing; its kerning and condensed spacing survive.
  const doc::ResolvedPara title = styles.resolve_para(body_para("Quarterly").props, nullptr);
  EXPECT_EQ(title.line_spacing, doc::LineSpacing(doc::LineSpacing::Multiple{1.0f}));
  EXPECT_TRUE(title.contextual_spacing);
  const doc::ResolvedChar title_chr = styles.resolve_char("Title", nullptr, {});
  EXPECT_FLOAT_EQ(title_chr.spacing, -0.5f);
  EXPECT_FLOAT_EQ(title_chr.kern, 14.0f);
}

TEST_F(E2eReport, StyleSheetKeepsEveryStyleAndTheLatentList) {
  const doc::StyleSheet& styles = doc().styles;
  for (const char* id : {"Normal", "Heading1", "Heading2", "Title", "DefaultParagraphFont", "TableNormal", "NoList",
                         "Heading1Char", "TitleChar", "Strong", "Hyperlink", "ListParagraph", "FootnoteText",
                         "FootnoteReference", "CommentText", "Header", "Footer", "TOCHeading", "TOC1", "TableGrid"}) {
    SCOPED_TRACE(id);
    EXPECT_NE(styles.get(id), nullptr);
  }
  const doc::Style* heading = styles.get("Heading1");
  ASSERT_NE(heading, nullptr);
  EXPECT_EQ(heading->name, "Heading 1");
  EXPECT_EQ(heading->kind, doc::StyleKind::Paragraph);
  EXPECT_EQ(heading->based_on, std::optional<std::string>("Normal"));
  EXPECT_EQ(heading->next, std::optional<std::string>("Normal"));
  EXPECT_EQ(heading->linked, std::optional<std::string>("Heading1Char"));
  EXPECT_EQ(heading->priority, std::optional<std::uint32_t>(9));
  EXPECT_TRUE(heading->quick);
  EXPECT_EQ(styles.get("Strong")->kind, doc::StyleKind::Character);
  EXPECT_EQ(styles.get("TableGrid")->kind, doc::StyleKind::Table);
  EXPECT_EQ(styles.get("NoList")->kind, doc::StyleKind::Numbering);
  // "default" marks only a non-standard default style; Normal is the standard one.
  EXPECT_FALSE(styles.get("Normal")->is_default);
  ASSERT_TRUE(styles.latent_styles.has_value());
  EXPECT_NE(styles.latent_styles->find("w:count=\"376\""), std::string::npos) << *styles.latent_styles;
  EXPECT_NE(styles.latent_styles->find("TOC Heading"), std::string::npos);
  EXPECT_FLOAT_EQ(styles.default_chr.size.value_or(0), 11.0f);
  EXPECT_FLOAT_EQ(styles.default_para.space_after.value_or(0), 8.0f);
}

// List labels counted through the document as the layout counts them.
TEST_F(E2eReport, ListLabels) {
  doc::ListCounters counters;
  std::vector<std::string> labels;
  for (std::size_t i = 0; i < doc().body.size(); ++i) {
    const doc::Paragraph* p = doc().body[i]->para();
    if (!p || !p->props.numbering) continue;
    auto label = doc::numbering_label(counters, doc().numbering, p->props.numbering->num, p->props.numbering->level);
    ASSERT_TRUE(label.has_value()) << p->visible_text();
    labels.push_back(label->text + " " + label->level.chr.font.value_or("-") + " " + p->visible_text());
  }
  const std::vector<std::string> expected = {"\xEF\x82\xB7 Symbol Apples", "\xEF\x82\xB7 Symbol Pears",
                                             "1. - First step", "a) - Detail", "2. - Second step"};
  EXPECT_EQ(labels, expected);

  const doc::Level* bullet = doc().numbering.level(1, 0);
  ASSERT_NE(bullet, nullptr);
  EXPECT_EQ(bullet->format, doc::NumFormat::Bullet);
  EXPECT_FLOAT_EQ(bullet->indent, 36.0f);
  EXPECT_FLOAT_EQ(bullet->hanging, 18.0f);
  const doc::Level* roman = doc().numbering.level(2, 2);
  ASSERT_NE(roman, nullptr);
  EXPECT_EQ(roman->format, doc::NumFormat::LowerRoman);
  EXPECT_EQ(roman->align, doc::LevelAlign::Right);
  const doc::AbstractNum* abstract = doc().numbering.find_abstract(1);
  ASSERT_NE(abstract, nullptr);
  EXPECT_EQ(abstract->nsid, std::optional<std::string>("5A0B2E93"));
  EXPECT_EQ(abstract->multi_level_type, std::optional<std::string>("hybridMultilevel"));
}

// Two sections: a letter-size portrait one with three headers and two footers,
// and an A4 landscape one in two columns.
TEST_F(E2eReport, SectionsHeadersAndFooters) {
  const doc::Paragraph& end = body_para("End of part one.");
  ASSERT_TRUE(end.section.has_value());
  const doc::SectionProps& first = *end.section;
  EXPECT_FLOAT_EQ(first.page_w, 612.0f);
  EXPECT_FLOAT_EQ(first.page_h, 792.0f);
  EXPECT_FALSE(first.landscape);
  EXPECT_FLOAT_EQ(first.margin_top, 72.0f);
  EXPECT_FLOAT_EQ(first.margin_left, 72.0f);
  EXPECT_FLOAT_EQ(first.header, 36.0f);
  EXPECT_FLOAT_EQ(first.footer, 36.0f);
  EXPECT_TRUE(first.title_page);
  EXPECT_EQ(part_text(first.headers.default_), "Quarterly Report\t\tConfidential");
  EXPECT_EQ(part_text(first.headers.first), "Northwind Traders");
  EXPECT_EQ(part_text(first.headers.even), "Even page header");
  EXPECT_EQ(part_text(first.footers.default_), "Page 2|");
  EXPECT_EQ(part_text(first.footers.first), "i");
  EXPECT_EQ(part_text(first.footers.even), "(unset)");
  ASSERT_TRUE(first.footnote_pr.has_value());
  EXPECT_EQ(first.footnote_pr->num_fmt, std::optional<doc::NumFormat>(doc::NumFormat::LowerRoman));
  for (auto id : {first.headers.default_, first.headers.first, first.headers.even}) {
    EXPECT_EQ(doc().parts.at(*id).kind, doc::PartKind::Header);
  }
  for (auto id : {first.footers.default_, first.footers.first}) {
    EXPECT_EQ(doc().parts.at(*id).kind, doc::PartKind::Footer);
  }

  const doc::SectionProps& last = doc().last_section;
  EXPECT_NEAR(last.page_w, 841.9f, 0.01f);
  EXPECT_NEAR(last.page_h, 595.3f, 0.01f);
  EXPECT_TRUE(last.landscape);
  EXPECT_NEAR(last.margin_left, 70.85f, 0.01f);
  EXPECT_NEAR(last.margin_top, 56.7f, 0.01f);
  EXPECT_EQ(last.columns.count, 2u);
  EXPECT_NEAR(last.columns.space, 35.4f, 0.01f);
  EXPECT_FALSE(last.title_page);
  EXPECT_EQ(last.start, doc::SectionStart::NextPage);

  const std::vector<doc::SectionBreak> breaks = doc().section_breaks();
  EXPECT_EQ(breaks.size(), 2u);
}

// PAGE fields in the footers: a complex field inside the page-number gallery
// control, and a simple field.
TEST_F(E2eReport, FooterPageFields) {
  const doc::SectionProps& first = *body_para("End of part one.").section;
  const doc::Paragraph& footer = *doc().parts.at(*first.footers.default_).blocks[0]->para();
  const auto fields = objects_of<InlineObject::Field>(footer);
  ASSERT_EQ(fields.size(), 1u);
  EXPECT_EQ(fields[0]->instr, "PAGE   \\* MERGEFORMAT");
  EXPECT_EQ(fields[0]->result, "2");
  const auto controls = objects_of<InlineObject::ControlStart>(footer);
  ASSERT_EQ(controls.size(), 1u);
  const auto* gallery = controls[0]->control.kind.get_if<doc::ControlKind::Gallery>();
  ASSERT_NE(gallery, nullptr);
  EXPECT_EQ(gallery->gallery, "Page Numbers (Bottom of Page)");
  EXPECT_TRUE(controls[0]->control.block);
  EXPECT_EQ(objects_of<InlineObject::ControlEnd>(footer).size(), 1u);

  const doc::Paragraph& simple = *doc().parts.at(*first.footers.first).blocks[0]->para();
  const auto simple_fields = objects_of<InlineObject::Field>(simple);
  ASSERT_EQ(simple_fields.size(), 1u);
  EXPECT_EQ(simple_fields[0]->instr, "PAGE \\* roman");
  EXPECT_EQ(simple_fields[0]->result, "i");
  EXPECT_EQ(simple.props.align, std::optional<doc::Align>(doc::Align::Right));
}

TEST_F(E2eReport, FootnotesEndnotesAndSeparators) {
  const doc::Paragraph& p = body_para("This report");
  const auto refs = objects_of<InlineObject::NoteRef>(p);
  ASSERT_EQ(refs.size(), 2u);
  EXPECT_EQ(refs[0]->kind, doc::NoteKind::Footnote);
  EXPECT_EQ(refs[1]->kind, doc::NoteKind::Endnote);
  EXPECT_EQ(doc().parts.at(refs[0]->id).kind, doc::PartKind::Footnote);
  EXPECT_EQ(doc().parts.at(refs[1]->id).kind, doc::PartKind::Endnote);
  EXPECT_EQ(part_text(refs[0]->id), " Figures are unaudited.");
  EXPECT_EQ(part_text(refs[1]->id), " Source: internal ledger.");
  EXPECT_EQ(props_of(p, kFffc + ". See").style, std::optional<std::string>("FootnoteReference"));
  EXPECT_EQ(doc().styles.resolve_char(p.props.style, nullptr, props_of(p, kFffc + ". See")).vert_align,
            doc::VertAlign::Superscript);

  // The note's own reference mark points back at the note.
  const doc::Paragraph& note = *doc().parts.at(refs[0]->id).blocks[0]->para();
  EXPECT_EQ(note.props.style, std::optional<std::string>("FootnoteText"));
  const auto marks = objects_of<InlineObject::NoteRef>(note);
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_EQ(marks[0]->id, refs[0]->id);

  for (const doc::NoteSeparators* seps : {&doc().footnote_separators, &doc().endnote_separators}) {
    ASSERT_TRUE(seps->separator.has_value());
    ASSERT_TRUE(seps->continuation_separator.has_value());
    EXPECT_FALSE(seps->continuation_notice.has_value());
    EXPECT_EQ(seps->separator->size(), 1u);
  }
  std::size_t note_parts = 0;
  for (const auto& [id, part] : doc().parts) {
    if (part.kind == doc::PartKind::Footnote || part.kind == doc::PartKind::Endnote) ++note_parts;
  }
  EXPECT_EQ(note_parts, 2u) << "separator notes are not stories of their own";
}

TEST_F(E2eReport, CommentsWithReplyAndDoneState) {
  ASSERT_EQ(doc().comments.size(), 2u);
  const doc::Comment& first = doc().comments.at(0);
  const doc::Comment& reply = doc().comments.at(1);
  EXPECT_EQ(first.author, "Ben Ode");
  EXPECT_EQ(first.initials, "BO");
  EXPECT_EQ(first.date, "2024-03-04T10:15:00Z");
  EXPECT_TRUE(first.resolved);
  EXPECT_FALSE(first.parent.has_value());
  EXPECT_EQ(part_text(first.part), "Check the scope.");
  EXPECT_EQ(reply.author, "Ana Ruiz");
  EXPECT_EQ(reply.parent, std::optional<std::uint32_t>(0));
  EXPECT_FALSE(reply.resolved);
  EXPECT_EQ(part_text(reply.part), "Scope is fine.");
  EXPECT_EQ(doc().parts.at(reply.part).kind, doc::PartKind::Comment);

  // Both ranges cover "covers": starts before it, ends after it.
  const doc::Paragraph& p = body_para("This report");
  const std::size_t word = p.text.find("covers");
  std::vector<std::string> anchors;
  for (std::size_t off = 0, n = 0; off < p.text.size(); ++off) {
    if (!doc::is_object_char_at(p.text, off)) continue;
    const InlineObject& o = p.objects[n++];
    const std::string side = off < word ? "before" : "after";
    if (auto* s = o.get_if<InlineObject::CommentStart>()) anchors.push_back("start " + std::to_string(s->id) + " " + side);
    if (auto* e = o.get_if<InlineObject::CommentEnd>()) anchors.push_back("end " + std::to_string(e->id) + " " + side);
  }
  const std::vector<std::string> expected = {"start 0 before", "start 1 before", "end 0 after", "end 1 after"};
  EXPECT_EQ(anchors, expected);
}

TEST_F(E2eReport, TrackedChanges) {
  const doc::Paragraph& p = body_para("Kept");
  const doc::CharProps& added = props_of(p, "added");
  const doc::CharProps& removed = props_of(p, "removed");
  const doc::CharProps& changed = props_of(p, "text.");
  ASSERT_TRUE(added.ins.has_value());
  ASSERT_TRUE(removed.del.has_value());
  ASSERT_TRUE(p.mark.ins.has_value()) << "the inserted paragraph mark";
  EXPECT_FALSE(props_of(p, "Kept").ins.has_value());
  const auto& revs = doc().revisions;
  ASSERT_LT(*added.ins, revs.size());
  ASSERT_LT(*removed.del, revs.size());
  EXPECT_EQ(revs[*added.ins].kind, doc::RevisionKind::Insert);
  EXPECT_EQ(revs[*added.ins].author, "Ana Ruiz");
  EXPECT_EQ(revs[*added.ins].date, "2024-03-04T10:00:00Z");
  EXPECT_EQ(revs[*removed.del].kind, doc::RevisionKind::Delete);
  EXPECT_EQ(revs[*removed.del].author, "Ben Ode");
  EXPECT_EQ(revs[*p.mark.ins].author, "Ana Ruiz");

  // The formatting change keeps the bold and the earlier (plain) properties.
  EXPECT_EQ(changed.bold, std::optional<bool>(true));
  ASSERT_TRUE(changed.fmt_change);
  EXPECT_FALSE(changed.fmt_change->old.bold.has_value());
  EXPECT_EQ(revs.at(changed.fmt_change->rev).kind, doc::RevisionKind::Format);
  EXPECT_EQ(revs.at(changed.fmt_change->rev).author, "Ben Ode");

  // Deleted text stays in the model; the text without deletions drops it.
  EXPECT_EQ(doc().story_text(doc::StoryRef{}, 2).find("removed"), std::string::npos);
  EXPECT_NE(doc().story_text(doc::StoryRef{}, 0).find("removed"), std::string::npos);
  EXPECT_TRUE(doc().settings.track_changes);
}

TEST_F(E2eReport, BookmarksHyperlinksAndTheTableOfContents) {
  const doc::Paragraph& heading = body_para("Introduction", Match::Whole);
  EXPECT_EQ(heading.props.style, std::optional<std::string>("Heading1"));
  const auto starts = objects_of<InlineObject::BookmarkStart>(heading);
  const auto ends = objects_of<InlineObject::BookmarkEnd>(heading);
  ASSERT_EQ(starts.size(), 1u);
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(starts[0]->name, "_Toc160000001");
  EXPECT_EQ(ends[0]->name, "_Toc160000001");
  const auto bookmarks = doc().bookmarks();
  ASSERT_EQ(bookmarks.size(), 1u);
  EXPECT_EQ(bookmarks[0].first, "_Toc160000001");

  // The TOC gallery control is unwrapped; the field stays live over its entries.
  const doc::Paragraph& entry = body_para("Introduction\t");
  EXPECT_EQ(entry.props.style, std::optional<std::string>("TOC1"));
  EXPECT_TRUE(objects_of<InlineObject::ControlStart>(entry).empty());
  const auto toc = objects_of<InlineObject::FieldStart>(entry);
  ASSERT_EQ(toc.size(), 1u);
  EXPECT_EQ(toc[0]->instr, "TOC \\o \"1-3\" \\h \\z \\u");
  const auto pageref = objects_of<InlineObject::Field>(entry);
  ASSERT_EQ(pageref.size(), 1u);
  EXPECT_EQ(pageref[0]->instr, "PAGEREF _Toc160000001 \\h");
  EXPECT_EQ(pageref[0]->result, "1");
  const doc::CharProps& link = props_of(entry, "Introduction");
  EXPECT_EQ(link.link, std::optional<std::string>("#_Toc160000001"));
  EXPECT_FALSE(link.style.has_value()) << "hyperlink style is dropped inside a TOC";
  ASSERT_TRUE(entry.props.tabs.has_value());
  ASSERT_EQ(entry.props.tabs->size(), 1u);
  EXPECT_EQ(entry.props.tabs->front().leader, doc::TabLeader::Dot);
  EXPECT_EQ(entry.props.tabs->front().align, doc::TabAlign::Right);
  std::size_t field_ends = 0;
  for (std::size_t i = 0; i < doc().body.size(); ++i) {
    if (const doc::Paragraph* p = doc().body[i]->para()) field_ends += objects_of<InlineObject::FieldEnd>(*p).size();
  }
  EXPECT_EQ(field_ends, 1u);
}

TEST_F(E2eReport, ContentControls) {
  const doc::Paragraph& p = body_para("Client:");
  const auto starts = objects_of<InlineObject::ControlStart>(p);
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_EQ(objects_of<InlineObject::ControlEnd>(p).size(), 2u);
  const doc::ContentControl& text = starts[0]->control;
  EXPECT_EQ(text.tag, "ClientName");
  EXPECT_EQ(text.title, "Client");
  EXPECT_EQ(text.id, std::optional<std::int64_t>(-1226210934));
  EXPECT_TRUE(text.kind.is<doc::ControlKind::Text>());
  EXPECT_FALSE(text.block);
  ASSERT_TRUE(text.run_props.has_value());
  EXPECT_EQ(text.run_props->bold, std::optional<bool>(true));
  EXPECT_EQ(props_of(p, "Acme").bold, std::optional<bool>(true));

  const auto* box = starts[1]->control.kind.get_if<doc::ControlKind::CheckBox>();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->checked);
  EXPECT_EQ(box->checked_char, U'\u2612');
  EXPECT_EQ(box->unchecked_char, U'\u2610');
  EXPECT_EQ(box->checked_font, "MS Gothic");
  EXPECT_EQ(props_of(p, "\xE2\x98\x92").font, std::optional<std::string>("MS Gothic"));
}

TEST_F(E2eReport, InlinePictureAndAlternateContentTextBox) {
  const doc::Paragraph& p = body_para(" beside a note");
  const auto images = objects_of<InlineObject::Image>(p);
  ASSERT_EQ(images.size(), 1u);
  EXPECT_FLOAT_EQ(images[0]->w, 72.0f);
  EXPECT_FLOAT_EQ(images[0]->h, 36.0f);
  EXPECT_EQ(images[0]->alt, "A red square");
  EXPECT_EQ(images[0]->float_.wrap, doc::Wrap::Inline);
  auto media = doc().media.find(images[0]->media);
  ASSERT_NE(media, doc().media.end()) << images[0]->media;
  EXPECT_EQ(*media->second, tiny_png());

  // The wps choice is read, the VML fallback is not: one text box story.
  const auto shapes = objects_of<InlineObject::Shape>(p);
  ASSERT_EQ(shapes.size(), 1u);
  const InlineObject::Shape& box = *shapes[0];
  EXPECT_EQ(box.kind, doc::ShapeKind::TextBox);
  EXPECT_FLOAT_EQ(box.w, 144.0f);
  EXPECT_FLOAT_EQ(box.h, 36.0f);
  EXPECT_EQ(box.fill, std::optional<doc::Rgb>(doc::Rgb{0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(box.stroke, std::optional<doc::Rgb>(doc::Rgb{0, 0, 0}));
  EXPECT_FLOAT_EQ(box.stroke_width, 0.75f);
  EXPECT_EQ(box.float_.wrap, doc::Wrap::Square);
  EXPECT_FLOAT_EQ(box.float_.x, 252.0f);
  EXPECT_EQ(box.float_.h_rel, doc::FloatRel::Column);
  EXPECT_EQ(box.float_.v_rel, doc::FloatRel::Paragraph);
  ASSERT_TRUE(box.story.has_value());
  EXPECT_EQ(doc().parts.at(*box.story).kind, doc::PartKind::TextBox);
  EXPECT_EQ(part_text(box.story), "Boxed note");
  std::size_t text_boxes = 0;
  for (const auto& [id, part] : doc().parts) text_boxes += part.kind == doc::PartKind::TextBox;
  EXPECT_EQ(text_boxes, 1u);
}

TEST_F(E2eReport, DisplayEquation) {
  const doc::Paragraph& p = body_para("x=");
  const auto equations = objects_of<InlineObject::Equation>(p);
  ASSERT_EQ(equations.size(), 1u);
  EXPECT_TRUE(equations[0]->display);
  EXPECT_EQ(equations[0]->linear, "x=a/b");
  EXPECT_FALSE(equations[0]->math.nodes.empty());
}

// A table with a header row, a horizontally and a vertically merged cell, a
// shaded cell and a table nested in a cell.
TEST_F(E2eReport, TablesWithMergedAndNestedCells) {
  const doc::Table& t = body_table();
  EXPECT_EQ(t.props.style, std::optional<std::string>("TableGrid"));
  ASSERT_EQ(t.grid.size(), 3u);
  EXPECT_NEAR(t.grid[0], 155.8f, 0.01f);
  EXPECT_TRUE(t.props.look.header_row);
  EXPECT_TRUE(t.props.look.first_column);
  EXPECT_FALSE(t.props.look.banded_columns);
  ASSERT_EQ(t.rows.size(), 3u);
  EXPECT_TRUE(t.rows[0].props.header);
  ASSERT_EQ(t.rows[0].cells.size(), 2u);
  EXPECT_EQ(t.rows[0].cells[0].props.span, 2u);
  EXPECT_EQ(story_text(t.rows[0].cells[0].blocks), "Region and quarter");
  EXPECT_EQ(t.grid_column_of_cell(0, 1), 2u);

  EXPECT_EQ(t.rows[1].cells[0].props.vmerge, doc::VMerge::Restart);
  EXPECT_EQ(t.rows[1].cells[0].props.valign, std::optional<doc::VAlign>(doc::VAlign::Center));
  EXPECT_EQ(t.rows[2].cells[0].props.vmerge, doc::VMerge::Continue);
  EXPECT_EQ(t.vmerge_extent(1, 0), (std::optional<std::pair<std::size_t, std::size_t>>({1, 2})));
  EXPECT_EQ(t.rows[1].cells[1].props.shading, std::optional<doc::Rgb>(doc::Rgb{0xE2, 0xEF, 0xD9}));

  const doc::BlockList& nested_cell = t.rows[1].cells[2].blocks;
  ASSERT_EQ(nested_cell.size(), 2u);
  const doc::Table* nested = nested_cell[0]->table();
  ASSERT_NE(nested, nullptr);
  EXPECT_EQ(nested->rows.size(), 1u);
  EXPECT_EQ(story_text(nested_cell), "n1|n2|");
  EXPECT_EQ(story_text(t.rows[2].cells[2].blocks), "20");

  // The table style's first-row formatting is reachable for the header row.
  const auto style = doc().styles.resolve_table_style("TableGrid");
  ASSERT_TRUE(style.has_value());
  const doc::ResolvedPara cell_para = doc().styles.resolve_para(t.rows[2].cells[1].blocks[0]->para()->props, nullptr);
  EXPECT_FLOAT_EQ(cell_para.space_after, 8.0f) << "without the table style's paragraph properties as base";
}

TEST_F(E2eReport, DocumentPropertiesAndSettings) {
  const doc::CoreProps& core = doc().core;
  EXPECT_EQ(core.title, "Quarterly Report");
  EXPECT_EQ(core.subject, "Sales");
  EXPECT_EQ(core.creator, "Ana Ruiz");
  EXPECT_EQ(core.keywords, "q1, sales");
  EXPECT_EQ(core.description, "First quarter summary");
  EXPECT_EQ(core.category, "Finance");
  EXPECT_EQ(core.last_modified_by, "Ben Ode");
  EXPECT_EQ(core.created, "2024-03-01T09:00:00Z");
  EXPECT_EQ(core.modified, "2024-03-04T11:30:00Z");
  EXPECT_EQ(core.revision, 7u);

  const doc::Settings& settings = doc().settings;
  EXPECT_EQ(settings.compat_mode, 15u);
  EXPECT_TRUE(settings.even_odd_headers);
  EXPECT_FLOAT_EQ(settings.default_tab, 36.0f);
  EXPECT_EQ(settings.theme_name, "Office Theme");
  EXPECT_EQ(settings.major_font, "Calibri Light");
  EXPECT_EQ(settings.minor_font, "Calibri");
  ASSERT_EQ(settings.theme_colors.size(), 12u);
  EXPECT_EQ(settings.theme_colors[4], (doc::Rgb{0x44, 0x72, 0xC4}));
  ASSERT_TRUE(settings.zoom.has_value());
  EXPECT_EQ(settings.zoom->percent, 120u);
  ASSERT_TRUE(settings.math.has_value());
  EXPECT_FLOAT_EQ(settings.math->wrap_indent, 72.0f);
}

// What the model does not hold travels in the passthrough map, byte for byte.
TEST_F(E2eReport, UnmodelledPartsAreCarried) {
  const WrittenParts files = report_entries();
  auto original = [&](std::string_view name) {
    for (const WrittenPart& part : files) {
      if (part.name == name) return std::string(part.bytes.begin(), part.bytes.end());
    }
    return std::string("(no such file)");
  };
  for (const char* name : {"word/fontTable.xml", "word/webSettings.xml", "customXml/item1.xml",
                           "customXml/itemProps1.xml"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(passthrough_text(name), original(name));
  }
  EXPECT_EQ(passthrough_text("quiltavel:settings.orig"), original("word/settings.xml"));
  EXPECT_EQ(passthrough_text("quiltavel:unmodelled.roots"),
            "D\thttp://schemas.openxmlformats.org/officeDocument/2006/relationships/webSettings\tword/webSettings.xml\n");
  EXPECT_EQ(passthrough_text("quiltavel:customXml.roots"),
            "D\thttp://schemas.openxmlformats.org/officeDocument/2006/relationships/customXml\tcustomXml/item1.xml\n");
  const std::string app = passthrough_text("quiltavel:app.kept");
  EXPECT_NE(app.find("Northwind"), std::string::npos) << app;
  // Modelled parts are not carried a second time; nothing of rsids reaches the model.
  for (const char* name : {"word/document.xml", "word/styles.xml", "word/numbering.xml", "word/comments.xml",
                           "word/footnotes.xml", "word/header1.xml", "docProps/core.xml"}) {
    EXPECT_EQ(passthrough_text(name), "(absent)") << name;
  }
  for (const auto& [key, bytes] : doc().passthrough) {
    if (!key.starts_with("quiltavel:")) {
      EXPECT_TRUE(bytes && !bytes->empty()) << key;
    }
  }
}

// Variants of the report with what Word adds in other documents: a picture in
// a header (related from the header part), the people part and a thumbnail,
// heading numbering through a style with a restarted list, and the markup
// Word leaves between runs (proofing marks, rendered page breaks, smart tags,
// block-level bookmarks).
std::string entry_text(const WrittenParts& parts, std::string_view name) {
  for (const WrittenPart& part : parts) {
    if (part.name == name) return std::string(part.bytes.begin(), part.bytes.end());
  }
  return {};
}

void set_entry(WrittenParts& parts, std::string_view name, std::string_view text) {
  for (WrittenPart& part : parts) {
    if (part.name == name) {
      part.bytes.assign(text.begin(), text.end());
      return;
    }
  }
  parts.push_back({std::string(name), PartBytes(text.begin(), text.end())});
}

void replace_once(WrittenParts& parts, std::string_view name, std::string_view from, std::string_view to) {
  std::string text = entry_text(parts, name);
  const auto at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
  set_entry(parts, name, text);
}

doc::Document open_variant(const WrittenParts& parts) {
  auto opened = open_docx_bytes(zipped(parts));
  EXPECT_TRUE(opened.has_value()) << opened.error().message();
  return opened ? std::move(*opened) : doc::Document::create();
}

const char* const kRels = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

TEST(E2eReportVariants, HeaderPictureIsResolvedThroughTheHeaderRelationships) {
  WrittenParts parts = report_entries();
  set_entry(parts, "word/_rels/header1.xml.rels",
            std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<Relationships "
                        "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
                        "Id=\"rId1\" Type=\"") +
                kRels + "image\" Target=\"media/image2.png\"/></Relationships>");
  PartBytes logo = tiny_png();
  logo.push_back(0);  // a different picture from the body's
  parts.push_back({"word/media/image2.png", logo});
  replace_once(parts, "word/header1.xml", "<w:r><w:t>Confidential</w:t></w:r>",
               "<w:r><w:t>Confidential</w:t></w:r><w:r><w:rPr><w:noProof/></w:rPr><w:drawing><wp:inline distT=\"0\" "
               "distB=\"0\" distL=\"0\" distR=\"0\"><wp:extent cx=\"457200\" cy=\"228600\"/><wp:docPr id=\"3\" "
               "name=\"Logo\"/><a:graphic xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\">"
               "<a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:pic "
               "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:nvPicPr><pic:cNvPr "
               "id=\"3\" name=\"logo.png\"/><pic:cNvPicPr/></pic:nvPicPr><pic:blipFill><a:blip r:embed=\"rId1\"/>"
               "<a:stretch><a:fillRect/></a:stretch></pic:blipFill><pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext "
               "cx=\"457200\" cy=\"228600\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr>"
               "</pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing></w:r>");
  const doc::Document doc = open_variant(parts);
  ASSERT_TRUE(doc.body[doc.body.size() - 3]->para()->section.has_value());
  const doc::SectionProps& first = *doc.body[doc.body.size() - 3]->para()->section;
  const doc::Paragraph& header = *doc.parts.at(*first.headers.default_).blocks[0]->para();
  ASSERT_EQ(header.objects.size(), 1u);
  const auto* image = header.objects[0].get_if<InlineObject::Image>();
  ASSERT_NE(image, nullptr);
  EXPECT_FLOAT_EQ(image->w, 36.0f);
  auto media = doc.media.find(image->media);
  ASSERT_NE(media, doc.media.end());
  EXPECT_EQ(*media->second, logo);
  EXPECT_EQ(doc.media.size(), 2u);
}

TEST(E2eReportVariants, PeopleAndThumbnailPartsAreCarried) {
  WrittenParts parts = report_entries();
  const std::string people =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w15:people "
      "xmlns:w15=\"http://schemas.microsoft.com/office/word/2012/wordml\"><w15:person w15:author=\"Ben Ode\">"
      "<w15:presenceInfo w15:providerId=\"None\" w15:userId=\"Ben Ode\"/></w15:person></w15:people>";
  set_entry(parts, "word/people.xml", people);
  replace_once(parts, "word/_rels/document.xml.rels", "</Relationships>",
               "<Relationship Id=\"rId19\" Type=\"http://schemas.microsoft.com/office/2011/relationships/people\" "
               "Target=\"people.xml\"/></Relationships>");
  replace_once(parts, "[Content_Types].xml", "</Types>",
               "<Override PartName=\"/word/people.xml\" "
               "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.people+xml\"/>"
               "<Default Extension=\"jpeg\" ContentType=\"image/jpeg\"/></Types>");
  const std::string thumbnail = "\xFF\xD8\xFF\xE0 not much of a thumbnail \xFF\xD9";
  set_entry(parts, "docProps/thumbnail.jpeg", thumbnail);
  replace_once(parts, "_rels/.rels", "</Relationships>",
               "<Relationship Id=\"rId4\" "
               "Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/thumbnail\" "
               "Target=\"docProps/thumbnail.jpeg\"/></Relationships>");
  const doc::Document doc = open_variant(parts);
  auto text = [&](std::string_view key) {
    auto it = doc.passthrough.find(key);
    return it == doc.passthrough.end() ? std::string("(absent)") : std::string(it->second->begin(), it->second->end());
  };
  EXPECT_EQ(text("word/people.xml"), people);
  EXPECT_EQ(text("docProps/thumbnail.jpeg"), thumbnail);
  const std::string roots = text("quiltavel:unmodelled.roots");
  EXPECT_NE(roots.find("P\thttp://schemas.openxmlformats.org/package/2006/relationships/metadata/thumbnail\t"
                       "docProps/thumbnail.jpeg\n"),
            std::string::npos)
      << roots;
  EXPECT_NE(roots.find("D\thttp://schemas.microsoft.com/office/2011/relationships/people\tword/people.xml\n"),
            std::string::npos)
      << roots;
}

TEST(E2eReportVariants, HeadingNumberingThroughTheStyleAndARestartedList) {
  WrittenParts parts = report_entries();
  // Heading 1 numbered "Chapter 1" through its style; list 3 restarts list 2 at 5.
  replace_once(parts, "word/numbering.xml", "<w:num w:numId=\"1\"",
               "<w:abstractNum w:abstractNumId=\"2\"><w:nsid w:val=\"0C1D2E3F\"/><w:multiLevelType "
               "w:val=\"multilevel\"/><w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/><w:numFmt w:val=\"decimal\"/>"
               "<w:pStyle w:val=\"Heading1\"/><w:lvlText w:val=\"Chapter %1\"/><w:lvlJc w:val=\"left\"/><w:pPr><w:ind "
               "w:left=\"0\" w:firstLine=\"0\"/></w:pPr></w:lvl></w:abstractNum><w:num w:numId=\"1\"");
  replace_once(parts, "word/numbering.xml", "</w:numbering>",
               "<w:num w:numId=\"3\"><w:abstractNumId w:val=\"1\"/><w:lvlOverride w:ilvl=\"0\"><w:startOverride "
               "w:val=\"5\"/></w:lvlOverride></w:num><w:num w:numId=\"4\"><w:abstractNumId w:val=\"2\"/></w:num>"
               "</w:numbering>");
  replace_once(parts, "word/styles.xml", "<w:keepNext/><w:keepLines/><w:spacing w:before=\"360\"",
               "<w:keepNext/><w:keepLines/><w:numPr><w:numId w:val=\"4\"/></w:numPr><w:spacing w:before=\"360\"");
  // As Word writes them, the styles based on Heading 1 switch its numbering off.
  replace_once(parts, "word/styles.xml", "<w:pPr><w:spacing w:before=\"160\"/>",
               "<w:pPr><w:numPr><w:numId w:val=\"0\"/></w:numPr><w:spacing w:before=\"160\"/>");
  replace_once(parts, "word/styles.xml", "<w:pPr><w:outlineLvl w:val=\"9\"/>",
               "<w:pPr><w:numPr><w:numId w:val=\"0\"/></w:numPr><w:outlineLvl w:val=\"9\"/>");
  replace_once(parts, "word/document.xml",
               "<w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"2\"/></w:numPr></w:pPr><w:r><w:t>Second step",
               "<w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"3\"/></w:numPr></w:pPr><w:r><w:t>Second step");
  const doc::Document doc = open_variant(parts);
  doc::ListCounters counters;
  std::vector<std::string> labels;
  for (std::size_t i = 0; i < doc.body.size(); ++i) {
    const doc::Paragraph* p = doc.body[i]->para();
    if (!p) continue;
    const doc::ResolvedPara resolved = doc.styles.resolve_para(p->props, nullptr);
    if (!resolved.numbering || resolved.numbering->num == 0) continue;
    auto label = doc::numbering_label(counters, doc.numbering, resolved.numbering->num, resolved.numbering->level);
    ASSERT_TRUE(label.has_value()) << p->visible_text();
    labels.push_back(label->text + ": " + p->visible_text());
  }
  const std::vector<std::string> expected = {
      "Chapter 1: Introduction", "\xEF\x82\xB7: Apples", "\xEF\x82\xB7: Pears", "1.: First step", "a): Detail",
      "5.: Second step",         "Chapter 2: Appendix"};
  EXPECT_EQ(labels, expected);
}

TEST(E2eReportVariants, MarkupBetweenRunsLeavesTheTextWhole) {
  WrittenParts parts = report_entries();
  replace_once(parts, "word/document.xml", "<w:r><w:t>Wide page text.</w:t></w:r>",
               "<w:proofErr w:type=\"spellStart\"/><w:r><w:lastRenderedPageBreak/><w:t>Wide</w:t></w:r>"
               "<w:proofErr w:type=\"spellEnd\"/><w:smartTag w:uri=\"urn:schemas-microsoft-com:office:smarttags\" "
               "w:element=\"place\"><w:r><w:t xml:space=\"preserve\"> page</w:t></w:r></w:smartTag>"
               "<w:customXml w:element=\"note\"><w:r><w:t xml:space=\"preserve\"> text</w:t></w:r></w:customXml>"
               "<w:r><w:t>.</w:t></w:r>");
  replace_once(parts, "word/document.xml", "<w:sectPr w:rsidR=\"00C21F4A\" w:rsidSect=\"00C21F4A\"><w:pgSz w:w=\"16838\"",
               "<w:bookmarkStart w:id=\"7\" w:name=\"_GoBack\"/><w:bookmarkEnd w:id=\"7\"/>"
               "<w:sectPr w:rsidR=\"00C21F4A\" w:rsidSect=\"00C21F4A\"><w:pgSz w:w=\"16838\"");
  const doc::Document doc = open_variant(parts);
  const doc::Paragraph& last = *doc.body[doc.body.size() - 1]->para();
  EXPECT_EQ(last.visible_text(), "Wide page text.");
  bool go_back = false;
  for (const auto& [name, pos] : doc.bookmarks()) go_back |= name == "_GoBack";
  EXPECT_TRUE(go_back) << "a bookmark between the last paragraph and the section properties is kept";
}

// A paragraph moved with tracking on, as Word marks it: a move-from range and
// a move-to range of one name, each with its range markers.
TEST(E2eReportVariants, TrackedMoveKeepsItsName) {
  WrittenParts parts = report_entries();
  replace_once(parts, "word/document.xml", "<w:r><w:t>Wide page text.</w:t></w:r>",
               "<w:moveFromRangeStart w:id=\"20\" w:author=\"Ben Ode\" w:date=\"2024-03-04T12:00:00Z\" "
               "w:name=\"move160\"/><w:moveFrom w:id=\"21\" w:author=\"Ben Ode\" w:date=\"2024-03-04T12:00:00Z\">"
               "<w:r><w:t>Moved</w:t></w:r></w:moveFrom><w:moveFromRangeEnd w:id=\"20\"/>"
               "<w:r><w:t xml:space=\"preserve\"> page text </w:t></w:r>"
               "<w:moveToRangeStart w:id=\"22\" w:author=\"Ben Ode\" w:date=\"2024-03-04T12:00:00Z\" "
               "w:name=\"move160\"/><w:moveTo w:id=\"23\" w:author=\"Ben Ode\" w:date=\"2024-03-04T12:00:00Z\">"
               "<w:r><w:t>Moved</w:t></w:r></w:moveTo><w:moveToRangeEnd w:id=\"22\"/>");
  const doc::Document doc = open_variant(parts);
  const doc::Paragraph& last = *doc.body[doc.body.size() - 1]->para();
  EXPECT_EQ(last.visible_text(), "Moved page text Moved");
  const doc::CharProps& from = last.run_at(1);
  const doc::CharProps& to = last.run_at(last.text.size());
  ASSERT_TRUE(from.del.has_value());
  ASSERT_TRUE(to.ins.has_value());
  EXPECT_EQ(doc.revisions.at(*from.del).move_name, std::optional<std::string>("move160"));
  EXPECT_EQ(doc.revisions.at(*to.ins).move_name, std::optional<std::string>("move160"));
}

// A complex field whose result runs over two paragraphs, and a legacy check
// box form field.
TEST(E2eReportVariants, FieldsOverParagraphsAndFormFields) {
  WrittenParts parts = report_entries();
  replace_once(parts, "word/document.xml", "<w:r><w:t>Wide page text.</w:t></w:r></w:p>",
               "<w:r><w:t xml:space=\"preserve\">Wide </w:t></w:r><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r>"
               "<w:r><w:instrText xml:space=\"preserve\"> QUOTE \"two lines\" </w:instrText></w:r>"
               "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>first</w:t></w:r></w:p>"
               "<w:p><w:r><w:t>second</w:t></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r>"
               "<w:r><w:t xml:space=\"preserve\"> done </w:t></w:r><w:r><w:fldChar w:fldCharType=\"begin\">"
               "<w:ffData><w:name w:val=\"Check1\"/><w:enabled/><w:calcOnExit w:val=\"0\"/><w:checkBox>"
               "<w:sizeAuto/><w:default w:val=\"1\"/></w:checkBox></w:ffData></w:fldChar></w:r><w:r><w:instrText "
               "xml:space=\"preserve\"> FORMCHECKBOX </w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"end\"/>"
               "</w:r></w:p>");
  const doc::Document doc = open_variant(parts);
  std::string all;
  std::vector<std::string> fields;
  for (std::size_t i = 0; i < doc.body.size(); ++i) {
    const doc::Paragraph* p = doc.body[i]->para();
    if (!p) continue;
    all += p->visible_text() + "|";
    for (const InlineObject& o : p->objects) {
      if (auto* f = o.get_if<InlineObject::Field>()) fields.push_back(f->instr + "=" + f->result);
      if (auto* f = o.get_if<InlineObject::FieldStart>()) fields.push_back("start " + f->instr);
    }
  }
  EXPECT_NE(all.find("Wide "), std::string::npos);
  EXPECT_NE(all.find("first"), std::string::npos) << all;
  EXPECT_NE(all.find("second"), std::string::npos) << all;
  EXPECT_NE(all.find(" done "), std::string::npos) << all;
  bool checkbox = false;
  for (std::size_t i = 0; i < doc.body.size(); ++i) {
    const doc::Paragraph* p = doc.body[i]->para();
    for (std::size_t n = 0; p && n < p->objects.size(); ++n) {
      if (auto form = p->objects[n].form_field()) checkbox = true;
    }
  }
  EXPECT_TRUE(checkbox) << ::testing::PrintToString(fields);
}

// The report saved as Strict Open XML: other namespace and relationship-type
// URIs, the same document.
TEST(E2eReportVariants, StrictNamespacesReadLikeTransitional) {
  const std::pair<std::string_view, std::string_view> strict[] = {
      {"http://schemas.openxmlformats.org/wordprocessingml/2006/main", "http://purl.oclc.org/ooxml/wordprocessingml/main"},
      {"http://schemas.openxmlformats.org/officeDocument/2006/relationships",
       "http://purl.oclc.org/ooxml/officeDocument/relationships"},
      {"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing",
       "http://purl.oclc.org/ooxml/drawingml/wordprocessingDrawing"},
      {"http://schemas.openxmlformats.org/drawingml/2006/main", "http://purl.oclc.org/ooxml/drawingml/main"},
      {"http://schemas.openxmlformats.org/drawingml/2006/picture", "http://purl.oclc.org/ooxml/drawingml/picture"},
      {"http://schemas.openxmlformats.org/officeDocument/2006/math", "http://purl.oclc.org/ooxml/officeDocument/math"},
  };
  WrittenParts parts = report_entries();
  for (WrittenPart& part : parts) {
    if (part.name.ends_with(".png")) continue;
    std::string text(part.bytes.begin(), part.bytes.end());
    for (const auto& [from, to] : strict) {
      for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
      }
    }
    part.bytes.assign(text.begin(), text.end());
  }
  ASSERT_NE(entry_text(parts, "word/document.xml").find("purl.oclc.org/ooxml/wordprocessingml"), std::string::npos);
  ASSERT_EQ(entry_text(parts, "word/_rels/document.xml.rels").find("schemas.openxmlformats.org/officeDocument"),
            std::string::npos);
  const doc::Document strict_doc = open_variant(parts);
  const doc::Document plain = open_variant(report_entries());
  ASSERT_EQ(strict_doc.body.size(), plain.body.size());
  for (std::size_t i = 0; i < plain.body.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(*strict_doc.body[i] == *plain.body[i]);
  }
  EXPECT_EQ(strict_doc.styles, plain.styles);
  EXPECT_EQ(strict_doc.numbering, plain.numbering);
  EXPECT_EQ(strict_doc.parts, plain.parts);
  EXPECT_EQ(strict_doc.comments, plain.comments);
  EXPECT_EQ(strict_doc.last_section, plain.last_section);
  EXPECT_EQ(strict_doc.core, plain.core);
  EXPECT_EQ(strict_doc.media.size(), plain.media.size());
}

}  // namespace
}  // namespace quiltavel::docx::e2e_report_test
