#include "docx/write/docx_writer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "doc/block.hpp"
#include "doc/doc_test_builders.hpp"
#include "doc/document.hpp"
#include "docx/crypto/encrypted_package.hpp"
#include "docx/package/zip_reader.hpp"
#include "docx/read/open_package.hpp"

namespace quiltavel::docx {
namespace {

namespace fs = std::filesystem;
using doc::CharProps;
using doc::InlineObject;
using doc::Paragraph;

std::string part_text(const WrittenParts& parts, std::string_view name) {
  for (const WrittenPart& part : parts) {
    if (part.name == name) return std::string(part.bytes.begin(), part.bytes.end());
  }
  return {};
}

bool has_part(const WrittenParts& parts, std::string_view name) {
  return std::any_of(parts.begin(), parts.end(), [&](const WrittenPart& p) { return p.name == name; });
}

PartBytes save(const doc::Document& d, DocxKind kind = DocxKind::Document) {
  auto bytes = write_docx_file(d, kind);
  EXPECT_TRUE(bytes.has_value());
  return bytes ? std::move(*bytes) : PartBytes{};
}

doc::Document open(const PartBytes& bytes) {
  auto opened = open_docx_bytes(bytes);
  EXPECT_TRUE(opened.has_value()) << (opened ? "" : opened.error().message());
  return opened ? std::move(*opened) : doc::Document{};
}

Paragraph run_para(std::initializer_list<std::pair<std::string, CharProps>> runs) {
  Paragraph p = Paragraph::empty();
  for (const auto& [text, props] : runs) (void)p.insert_text(p.text.size(), text, props);
  return p;
}

void append_object(Paragraph& p, InlineObject object, const CharProps& props = {}) {
  ASSERT_TRUE(p.insert_object(p.text.size(), std::move(object), props).has_value());
}

// A document with one of nearly everything the writer handles besides drawings.
doc::Document rich_document() {
  doc::Document d = doc::Document::create();
  CharProps bold;
  bold.bold = true;
  bold.size = 14.0f;
  bold.color = doc::Color(doc::Rgb{0x12, 0xAB, 0xEF});
  CharProps styled;
  styled.italic = false;
  styled.underline = doc::Underline::DoubleWave;
  styled.underline_color = doc::Rgb{255, 0, 0};
  styled.highlight = doc::Highlight::Gray25;
  styled.lang = std::string("en-GB");
  styled.font = std::string("Liberation Serif");
  styled.spacing = 1.5f;
  styled.vert_align = doc::VertAlign::Superscript;
  CharProps link;
  link.link = std::string("https://example.com/?a=1&b=<2>");
  link.style = std::string("Hyperlink");

  Paragraph first = run_para({{"Bold ", bold}, {"styled\ttext\n", styled}, {"a link", link}});
  first.props.style = std::string("Heading1");
  first.props.align = doc::Align::Justify;
  first.props.space_before = 6.0f;
  first.props.line_spacing = doc::LineSpacing(doc::LineSpacing::Multiple{1.15f});
  first.props.indent_first = -18.0f;
  first.props.indent_left = 36.0f;
  first.props.keep_next = false;
  first.props.tabs = std::vector<doc::TabStop>{{72.0f, doc::TabAlign::Right, doc::TabLeader::Dot}};
  doc::Borders borders;
  borders.bottom = doc::Border{doc::BorderStyle::Double, 1.5f, doc::Rgb{0, 0, 128}, 2.0f};
  first.props.borders = borders;
  first.props.shading = doc::Rgb{0xEE, 0xEE, 0xEE};

  // Numbered paragraph.
  const std::uint32_t num = d.numbering.add_list_or_zero(doc::ListKind(doc::ListKind::Kind::Numbered));
  Paragraph listed = doc::builders::para("A list item");
  listed.props.numbering = doc::NumRef{num, 1};

  // Fields, bookmarks and a footnote.
  Paragraph fields = doc::builders::para("Page ");
  append_object(fields, InlineObject::Field{" PAGE ", "3", false, true, false, ""});
  append_object(fields, InlineObject::BookmarkStart{"mark"});
  (void)fields.insert_text(fields.text.size(), " result", CharProps{});
  append_object(fields, InlineObject::BookmarkEnd{"mark"});
  append_object(fields, InlineObject::FieldStart{"REF mark", false, false});
  (void)fields.insert_text(fields.text.size(), "shown", CharProps{});
  append_object(fields, InlineObject::FieldEnd{});
  const std::uint32_t note = d.add_part_for_import(doc::PartKind::Footnote,
                                                   doc::builders::list_of({doc::builders::para("The note.")}));
  append_object(fields, InlineObject::NoteRef{doc::NoteKind::Footnote, note, ""});

  // Tracked changes.
  d.revisions.push_back(doc::Revision{doc::RevisionKind::Insert, "Ann", "2024-01-02T03:04:05Z", std::nullopt});
  d.revisions.push_back(doc::Revision{doc::RevisionKind::Delete, "Bob", "", std::nullopt});
  CharProps inserted;
  inserted.ins = 0;
  CharProps deleted;
  deleted.del = 1;
  Paragraph tracked = run_para({{"kept ", CharProps{}}, {"added ", inserted}, {"removed", deleted}});

  // A comment on a word.
  const std::uint32_t comment_part = d.add_part_for_import(
      doc::PartKind::Comment, doc::builders::list_of({doc::builders::para("Look here.")}));
  d.comments.emplace(7, doc::Comment{"Cleo", "C", "2024-05-06T07:08:09Z", std::nullopt, false, comment_part,
                                     std::nullopt, std::nullopt});
  Paragraph commented = doc::builders::para("");
  append_object(commented, InlineObject::CommentStart{7});
  (void)commented.insert_text(commented.text.size(), "word", CharProps{});
  append_object(commented, InlineObject::CommentEnd{7});

  // A table.
  doc::Table table = doc::builders::table_of({{{doc::builders::para("a")}, {doc::builders::para("b")}},
                                              {{doc::builders::para("c")}, {doc::builders::para("d")}}});
  table.grid = {100.0f, 200.0f};
  table.props.style = std::string("TableGrid");
  table.rows[0].props.header = true;
  table.rows[0].cells[0].props.shading = doc::Rgb{1, 2, 3};

  // Headers and footers, a second section.
  const std::uint32_t header = d.add_part_for_import(doc::PartKind::Header,
                                                     doc::builders::list_of({doc::builders::para("Head")}));
  const std::uint32_t footer = d.add_part_for_import(doc::PartKind::Footer,
                                                     doc::builders::list_of({doc::builders::para("Foot")}));
  Paragraph section_end = doc::builders::para("End of section one");
  doc::SectionProps first_section = d.last_section;
  first_section.landscape = true;
  std::swap(first_section.page_w, first_section.page_h);
  first_section.columns.count = 2;
  first_section.columns.space = 18.0f;
  section_end.section = first_section;
  d.last_section.headers.default_ = header;
  d.last_section.footers.default_ = footer;
  d.last_section.title_page = true;

  d.body = doc::builders::list_of({first, listed, fields, tracked, commented, table, section_end,
                                   doc::builders::para("Last")});
  d.settings.track_changes = true;
  d.settings.default_tab = 27.0f;
  d.settings.zoom = doc::Zoom{120, std::nullopt};
  d.core.title = "A & B";
  d.core.creator = "Dee";
  d.custom_props.push_back(doc::CustomProp{"Client", "lpwstr", "Acme <Ltd>"});
  return d;
}

// Saving is deterministic and reading back gives the same package again.
TEST(DocxWriterPackage, SavesAreRepeatableAndStableAcrossAReadBack) {
  const doc::Document d = rich_document();
  const PartBytes once = save(d);
  const PartBytes twice = save(d);
  EXPECT_EQ(once, twice);
  const PartBytes again = save(open(once));
  EXPECT_EQ(again, once);
}

// Every part, content type and relationship a package needs, in the fixed order.
TEST(DocxWriterPackage, MinimalDocumentHasTheFixedPartsInOrder) {
  const WrittenParts parts = write_docx_parts(doc::Document::create(), DocxKind::Document);
  ASSERT_GE(parts.size(), 9u);
  EXPECT_EQ(parts[0].name, "[Content_Types].xml");
  EXPECT_EQ(parts[1].name, "_rels/.rels");
  EXPECT_EQ(parts[2].name, "word/document.xml");
  EXPECT_EQ(parts[3].name, "word/_rels/document.xml.rels");
  for (std::string_view name : {"word/styles.xml", "word/settings.xml", "word/theme/theme1.xml", "docProps/core.xml",
                                "docProps/app.xml"}) {
    EXPECT_TRUE(has_part(parts, name)) << name;
  }
  EXPECT_FALSE(has_part(parts, "word/numbering.xml"));
  const std::string types = part_text(parts, "[Content_Types].xml");
  EXPECT_NE(types.find("<Override PartName=\"/word/document.xml\" ContentType=\"application/vnd.openxmlformats-"
                       "officedocument.wordprocessingml.document.main+xml\"/>"),
            std::string::npos);
  EXPECT_EQ(types.find("<Default Extension=\"png\""), std::string::npos);
  const std::string rels = part_text(parts, "_rels/.rels");
  EXPECT_NE(rels.find("Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                      "officeDocument\" Target=\"word/document.xml\""),
            std::string::npos);
  for (const WrittenPart& part : parts) {
    if (!part.name.ends_with(".xml") && !part.name.ends_with(".rels")) continue;
    const std::string text(part.bytes.begin(), part.bytes.end());
    EXPECT_TRUE(text.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n")) << part.name;
  }
}

// The main part's content type follows the package kind.
TEST(DocxWriterPackage, MainContentTypeByKind) {
  struct Case {
    DocxKind kind;
    std::string_view type;
  };
  const Case cases[] = {
      {DocxKind::Document, "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"},
      {DocxKind::MacroDocument, "application/vnd.ms-word.document.macroEnabled.main+xml"},
      {DocxKind::Template, "application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml"},
      {DocxKind::MacroTemplate, "application/vnd.ms-word.template.macroEnabledTemplate.main+xml"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const std::string types = part_text(write_docx_parts(doc::Document::create(), c.kind), "[Content_Types].xml");
    const std::string first = "<Override PartName=\"/word/document.xml\" ContentType=\"" + std::string(c.type) + "\"/>";
    EXPECT_NE(types.find(first), std::string::npos);
  }
  EXPECT_EQ(docx_kind_for_extension("DOTM"), DocxKind::MacroTemplate);
  EXPECT_EQ(docx_kind_for_extension("docx"), DocxKind::Document);
  EXPECT_EQ(docx_kind_for_extension("rtf"), std::nullopt);
}

// What the model holds comes back after a save and an open.
TEST(DocxWriterRoundTrip, BuiltDocumentComesBackWhole) {
  const doc::Document d = rich_document();
  const doc::Document back = open(save(d));
  ASSERT_EQ(back.body.size(), d.body.size());
  for (std::size_t i = 0; i < d.body.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(*back.body[i] == *d.body[i]);
  }
  EXPECT_TRUE(back.last_section == d.last_section);
  EXPECT_TRUE(back.parts == d.parts);
  EXPECT_TRUE(back.numbering == d.numbering);
  EXPECT_TRUE(back.styles == d.styles);
  EXPECT_EQ(back.comments, d.comments);
  EXPECT_EQ(back.revisions, d.revisions);
  EXPECT_EQ(back.settings, d.settings);
  EXPECT_EQ(back.core, d.core);
  EXPECT_EQ(back.custom_props, d.custom_props);
}

}  // namespace
}  // namespace quiltavel::docx
