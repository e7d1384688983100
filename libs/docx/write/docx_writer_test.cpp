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
#include "doc/enclosed_fields.hpp"
#include "docx/crypto/encrypted_package.hpp"
#include "docx/package/embedded_parts.hpp"
#include "docx/package/zip_reader.hpp"
#include "docx/write/media_parts.hpp"
#include "docx/write/part_registry.hpp"
#include "docx/read/open_package.hpp"

namespace quiltavel::docx::docx_writer_test {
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
void build_rich_document(doc::Document& d);

doc::Document rich_document() {
  doc::Document d;
  build_rich_document(d);
  return d;
}

void build_rich_document(doc::Document& out) {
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
  append_object(fields, InlineObject::Field{"PAGE", "3", false, true, false, ""});
  append_object(fields, InlineObject::BookmarkStart{"mark"});
  (void)fields.insert_text(fields.text.size(), " result", CharProps{});
  append_object(fields, InlineObject::BookmarkEnd{"mark"});
  const std::uint32_t note = d.add_part_for_import(doc::PartKind::Footnote, {});
  // A note's story starts with its own reference mark, as the reader gives it.
  CharProps superscript;
  superscript.vert_align = doc::VertAlign::Superscript;
  Paragraph note_text = doc::builders::para("The note.");
  ASSERT_TRUE(note_text.insert_object(0, InlineObject::NoteRef{doc::NoteKind::Footnote, note, ""}, superscript)
                  .has_value());
  d.parts[note].blocks = doc::builders::list_of({note_text});
  append_object(fields, InlineObject::NoteRef{doc::NoteKind::Footnote, note, ""}, superscript);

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
                                     "10000001", "2024-05-06T07:08:09Z"});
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
  doc::Source source;
  source.tag = "Doe24";
  source.kind = "article";
  source.author = "Doe, Jane Q; Roe, Rick";
  source.title = "On <things>";
  source.year = "2024";
  source.journal = "J";
  source.doi = "10.1/x";
  d.sources.push_back(source);
  d.settings.bib_style = std::string("APA");
  doc::BuildingBlock entry;
  entry.name = "Sign-off";
  entry.gallery = "autoTxt";
  entry.category = "General";
  entry.types = {"normal"};
  entry.behaviors = {"content"};
  entry.blocks = doc::builders::list_of({doc::builders::para("Kind regards")});
  d.glossary.push_back(entry);
  out = std::move(d);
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
  EXPECT_EQ(back.sources, d.sources);
  EXPECT_EQ(back.glossary, d.glossary);
}


// Two encrypted saves use fresh keys but hold the same package.
TEST(DocxWriterEncryption, EncryptedSavesDifferButDecryptToThePackage) {
  const doc::Document d = rich_document();
  const PartBytes plain = save(d);
  auto first = write_encrypted_docx_file(d, DocxKind::Document, "s3cret");
  auto second = write_encrypted_docx_file(d, DocxKind::Document, "s3cret");
  ASSERT_TRUE(first.has_value()) << first.error().message();
  ASSERT_TRUE(second.has_value()) << second.error().message();
  EXPECT_NE(*first, *second);
  EXPECT_TRUE(is_encrypted_package(*first));
  auto one = decrypt_agile_package(*first, "s3cret");
  auto two = decrypt_agile_package(*second, "s3cret");
  ASSERT_TRUE(one.has_value());
  ASSERT_TRUE(two.has_value());
  EXPECT_EQ(PartBytes(one->begin(), one->end()), plain);
  EXPECT_EQ(PartBytes(two->begin(), two->end()), plain);
  auto reopened = open_encrypted_package(*first, "s3cret");
  ASSERT_TRUE(reopened.has_value());
  EXPECT_EQ(save(*reopened), plain);
  EXPECT_TRUE(open_encrypted_package(*first, "wrong").error().is<DocxError::WrongPassword>());
}

// Password rules: empty and over-long passwords are refused with their texts.
TEST(DocxWriterEncryption, PasswordsOutsideTheRulesAreRefused) {
  const doc::Document d = doc::Document::create();
  EXPECT_EQ(write_encrypted_docx_file(d, DocxKind::Document, "").error().message(),
            "encrypted document: the password is empty");
  std::string long_password;
  for (int i = 0; i < 256; ++i) long_password += "\xE6\x97\xA5";  // 256 characters of three bytes each
  EXPECT_EQ(write_encrypted_docx_file(d, DocxKind::Document, long_password).error().message(),
            "encrypted document: passwords are at most 255 characters");
  long_password.resize(255 * 3);
  EXPECT_TRUE(write_encrypted_docx_file(d, DocxKind::Document, long_password).has_value());
}

// Kept markup cannot close the elements around it or open new ones.
TEST(DocxWriterSafety, KeptMarkupIsNeverInjected) {
  doc::Document d = doc::Document::create();
  Paragraph p = doc::builders::para("x");
  append_object(p, InlineObject::Opaque{"docx", "<w:t/></w:r></w:p><w:p><w:r><w:t>evil</w:t>", "plain"});
  append_object(p, InlineObject::Opaque{"docx", "<w:bookmarkStart w:id=\"9\" w:name=\"a&amp;b\"/>", ""});
  append_object(p, InlineObject::Opaque{"docx", "<w:proofErr/><w:proofErr/>", ""});
  d.body = doc::builders::list_of({p});
  d.styles.latent_styles = std::string("<w:latentStyles/></w:styles><w:styles>");
  const WrittenParts parts = write_docx_parts(d, DocxKind::Document);
  const std::string body = part_text(parts, "word/document.xml");
  EXPECT_EQ(body.find("evil"), std::string::npos);
  EXPECT_NE(body.find("<w:t xml:space=\"preserve\">plain</w:t>"), std::string::npos);
  EXPECT_NE(body.find("<w:bookmarkStart w:id=\"9\" w:name=\"a&amp;b\"/>"), std::string::npos);
  EXPECT_EQ(body.find("w:proofErr"), std::string::npos);
  const std::string styles = part_text(parts, "word/styles.xml");
  EXPECT_EQ(styles.find("latentStyles"), std::string::npos);
  EXPECT_EQ(std::count(styles.begin(), styles.end(), '<') - std::count(styles.begin(), styles.end(), '>'), 0);
}

// Values that are not finite never reach the XML: each element's fallback is written.
TEST(DocxWriterSafety, NonFiniteNumbersTakeTheirFallbacks) {
  doc::Document d = doc::Document::create();
  CharProps props;
  props.size = std::numeric_limits<float>::quiet_NaN();
  props.spacing = std::numeric_limits<float>::infinity();
  Paragraph p = run_para({{"n", props}});
  p.props.indent_left = std::numeric_limits<float>::quiet_NaN();
  p.props.space_after = -std::numeric_limits<float>::infinity();
  d.body = doc::builders::list_of({p});
  d.last_section.margin_top = std::numeric_limits<float>::quiet_NaN();
  const std::string body = part_text(write_docx_parts(d, DocxKind::Document), "word/document.xml");
  EXPECT_NE(body.find("<w:sz w:val=\"2\"/>"), std::string::npos);          // NaN size: the smallest size
  EXPECT_NE(body.find("<w:spacing w:val=\"31680\"/>"), std::string::npos);  // infinity: clamped
  EXPECT_NE(body.find("<w:ind w:left=\"0\"/>"), std::string::npos);
  EXPECT_NE(body.find("<w:spacing w:after=\"0\"/>"), std::string::npos);
  EXPECT_NE(body.find("<w:pgMar w:top=\"0\""), std::string::npos);
  EXPECT_EQ(body.find("nan"), std::string::npos);
  EXPECT_EQ(body.find("inf"), std::string::npos);
}

// A macro project goes only into the kinds that can hold it.
TEST(DocxWriterKeptParts, VbaProjectOnlyInMacroKinds) {
  doc::Document d = doc::Document::create();
  d.passthrough.emplace("word/vbaProject.bin", make_shared_bytes(std::string_view("VBA!")));
  d.passthrough.emplace("word/vbaData.xml", make_shared_bytes(std::string_view("<wne:vbaSuppData/>")));
  d.passthrough.emplace(std::string(kVbaRelatedKey),
                        make_shared_bytes(std::string_view("http://schemas.microsoft.com/office/2006/relationships/"
                                                           "wordVbaData\tword/vbaData.xml\tapplication/"
                                                           "vnd.ms-word.vbaData+xml\n")));
  const WrittenParts plain = write_docx_parts(d, DocxKind::Document);
  EXPECT_FALSE(has_part(plain, "word/vbaProject.bin"));
  EXPECT_FALSE(has_part(plain, "word/vbaData.xml"));
  EXPECT_EQ(part_text(plain, "word/_rels/document.xml.rels").find("vbaProject"), std::string::npos);

  const WrittenParts macro = write_docx_parts(d, DocxKind::MacroDocument);
  EXPECT_EQ(part_text(macro, "word/vbaProject.bin"), "VBA!");
  EXPECT_TRUE(has_part(macro, "word/vbaData.xml"));
  EXPECT_NE(part_text(macro, "word/_rels/vbaProject.bin.rels").find("Target=\"vbaData.xml\""), std::string::npos);
  EXPECT_NE(part_text(macro, "word/_rels/document.xml.rels").find("Target=\"vbaProject.bin\""), std::string::npos);
}

// Runs: the pieces a paragraph's text turns into.
TEST(DocxWriterStories, TextPiecesBecomeRunContent) {
  struct Case {
    std::string name;
    std::string text;
    std::string expected;
  };
  const Case cases[] = {
      {"tab", "a\tb", "<w:r><w:t xml:space=\"preserve\">a</w:t><w:tab/><w:t xml:space=\"preserve\">b</w:t></w:r>"},
      {"breaks", "\n\f\x0E", "<w:r><w:br/><w:br w:type=\"page\"/><w:br w:type=\"column\"/></w:r>"},
      {"hyphens", "\xC2\xAD\xE2\x80\x91", "<w:r><w:softHyphen/><w:noBreakHyphen/></w:r>"},
      {"escaped", "<&>\"'", "<w:r><w:t xml:space=\"preserve\">&lt;&amp;&gt;&quot;&apos;</w:t></w:r>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    doc::Document d = doc::Document::create();
    d.body = doc::builders::list_of({doc::builders::para(c.text)});
    const std::string body = part_text(write_docx_parts(d, DocxKind::Document), "word/document.xml");
    EXPECT_NE(body.find("<w:p>" + c.expected + "</w:p>"), std::string::npos) << body;
  }
}

// Revision marks are numbered across the package; a deleted run's text is w:delText.
TEST(DocxWriterStories, TrackedRunsAreWrappedAndNumbered) {
  doc::Document d = doc::Document::create();
  d.revisions.push_back(doc::Revision{doc::RevisionKind::Insert, "", "", std::nullopt});
  d.revisions.push_back(doc::Revision{doc::RevisionKind::Delete, "Bo", "2024-01-01T00:00:00Z", std::nullopt});
  CharProps ins;
  ins.ins = 0;
  CharProps del;
  del.del = 1;
  d.body = doc::builders::list_of({run_para({{"in", ins}, {"out", del}})});
  const std::string body = part_text(write_docx_parts(d, DocxKind::Document), "word/document.xml");
  EXPECT_NE(body.find("<w:ins w:id=\"1\" w:author=\"Unknown\"><w:r><w:t xml:space=\"preserve\">in</w:t></w:r></w:ins>"
                      "<w:del w:id=\"2\" w:author=\"Bo\" w:date=\"2024-01-01T00:00:00Z\"><w:r><w:delText "
                      "xml:space=\"preserve\">out</w:delText></w:r></w:del>"),
            std::string::npos)
      << body;
  d.settings.remove_personal_info = true;
  d.settings.remove_date_time = true;
  const std::string anonymous = part_text(write_docx_parts(d, DocxKind::Document), "word/document.xml");
  EXPECT_NE(anonymous.find("<w:del w:id=\"2\" w:author=\"Author\"><w:r>"), std::string::npos);
}

// Drawings are not written yet; a document holding them still saves and opens.
TEST(DocxWriterStories, DrawingsAreLeftOutWithoutHarm) {
  doc::Document d = doc::Document::create();
  Paragraph p = doc::builders::para("pic");
  InlineObject::Image image;
  image.media = "missing.png";
  image.w = 10;
  image.h = 10;
  append_object(p, image);
  InlineObject::Shape shape;
  append_object(p, shape);
  d.body = doc::builders::list_of({p});
  const doc::Document back = open(save(d));
  ASSERT_EQ(back.body.size(), 1u);
  EXPECT_EQ(back.body[0]->para()->text, "pic");
}


// Kept parts come back under their names; one whose name a package can't hold is left out.
TEST(DocxWriterKeptParts, KeptRootsAreCarriedAndUnsafeNamesDropped) {
  doc::Document d = doc::Document::create();
  EmbeddedParts manifest;
  manifest.emplace("word/people.xml", EmbeddedPart{"application/vnd.openxmlformats-officedocument.wordprocessingml.people+xml", {}});
  manifest.emplace("word/../outside.xml", EmbeddedPart{"application/xml", {}});
  d.passthrough.emplace(std::string(kEmbeddedPartsKey), make_shared_bytes(embedded_parts_manifest(manifest)));
  d.passthrough.emplace("word/people.xml", make_shared_bytes(std::string_view("<w15:people/>")));
  d.passthrough.emplace("word/../outside.xml", make_shared_bytes(std::string_view("<x/>")));
  d.passthrough.emplace(std::string(kUnmodelledRootsKey),
                        make_shared_bytes(std::string_view("D\thttp://schemas.microsoft.com/office/2011/relationships/"
                                                           "people\tword/people.xml\n"
                                                           "P\thttp://example.com/x\tword/../outside.xml\n")));
  const WrittenParts parts = write_docx_parts(d, DocxKind::Document);
  EXPECT_EQ(part_text(parts, "word/people.xml"), "<w15:people/>");
  EXPECT_FALSE(has_part(parts, "word/../outside.xml"));
  EXPECT_NE(part_text(parts, "[Content_Types].xml")
                .find("<Override PartName=\"/word/people.xml\" ContentType=\"application/"
                      "vnd.openxmlformats-officedocument.wordprocessingml.people+xml\"/>"),
            std::string::npos);
  EXPECT_NE(part_text(parts, "word/_rels/document.xml.rels").find("Target=\"people.xml\""), std::string::npos);
}


bool is_drawing(const InlineObject& object) {
  return object.is<InlineObject::Image>() || object.is<InlineObject::Graphic>() ||
         object.is<InlineObject::Shape>() || object.is<InlineObject::Group>() ||
         object.is<InlineObject::Equation>();
}

// Drawings are not written yet: both sides of a comparison lose them.
void strip_drawings(doc::BlockList& blocks) {
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    blocks.make_unique(i).for_each_paragraph_mut([](Paragraph& p) {
      for (std::size_t k = p.objects.size(); k-- > 0;) {
        if (!is_drawing(p.objects[k])) continue;
        std::size_t seen = 0;
        for (std::uint64_t at = 0; at + 3 <= p.text.size(); ++at) {
          if (!doc::is_object_char_at(p.text, at)) continue;
          if (seen++ == k) {
            ASSERT_TRUE(p.delete_range(at, at + 3).has_value());
            break;
          }
        }
      }
    });
  }
}

void strip_drawings(doc::Document& d) {
  strip_drawings(d.body);
  for (auto& [id, part] : d.parts) strip_drawings(part.blocks);
}

std::string file_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Byte maps compared by content (the model compares their shared buffers by address).
bool same_byte_maps(const doc::PartMap& a, const doc::PartMap& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
    return x.first == y.first && (x.second == y.second || (x.second && y.second && *x.second == *y.second));
  });
}

bool same_document(doc::Document a, doc::Document b) {
  if (!same_byte_maps(a.passthrough, b.passthrough) || !same_byte_maps(a.media, b.media)) return false;
  a.passthrough.clear();
  b.passthrough.clear();
  a.media.clear();
  b.media.clear();
  return a == b;
}

// The stories a document reaches, in reading order: each section's headers and
// footers, then the notes the body refers to, then the comments.
std::vector<const doc::BlockList*> reached_stories(const doc::Document& d) {
  std::vector<const doc::BlockList*> stories;
  std::vector<std::uint32_t> seen;
  auto add = [&](const std::optional<std::uint32_t>& id) {
    if (!id || std::find(seen.begin(), seen.end(), *id) != seen.end()) return;
    seen.push_back(*id);
    if (auto it = d.parts.find(*id); it != d.parts.end()) stories.push_back(&it->second.blocks);
  };
  auto add_section = [&](const doc::SectionProps& s) {
    for (const doc::HeaderSet* set : {&s.headers, &s.footers}) {
      add(set->default_);
      add(set->first);
      add(set->even);
    }
  };
  for (const doc::BlockPtr& block : d.body) {
    block->for_each_paragraph([&](const Paragraph& p) {
      if (p.section) add_section(*p.section);
      for (const InlineObject& object : p.objects) {
        if (const auto* ref = object.get_if<InlineObject::NoteRef>()) add(ref->id);
      }
    });
  }
  add_section(d.last_section);
  for (const auto& [id, comment] : d.comments) add(comment.part);
  return stories;
}

std::string story_text(const doc::BlockList& blocks) {
  std::string text;
  for (const doc::BlockPtr& block : blocks) {
    block->for_each_paragraph([&](const Paragraph& p) { text += p.visible_text() + "\n"; });
  }
  return text;
}

// The reader's end-to-end fixture: what it opens to is opened again from our
// save, drawings apart (a later writer); from then on the round trip is exact.
TEST(DocxWriterRoundTrip, ReportFixtureKeepsWhatItHeld) {
  const fs::path root = fs::path(QUILTAVEL_TESTDATA_DIR) / "e2e" / "report";
  WrittenParts entries;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    const std::string text = file_text(entry.path());
    entries.push_back({fs::relative(entry.path(), root).generic_string(), PartBytes(text.begin(), text.end())});
  }
  std::sort(entries.begin(), entries.end(), [](const WrittenPart& a, const WrittenPart& b) {
    return (a.name == "[Content_Types].xml") != (b.name == "[Content_Types].xml") ? a.name == "[Content_Types].xml"
                                                                                  : a.name < b.name;
  });
  auto zipped = zip_parts(entries);
  ASSERT_TRUE(zipped.has_value());
  doc::Document original = open(*zipped);
  const PartBytes saved = save(original);
  doc::Document back = open(saved);
  // The first save leaves the drawings out (and the words they held); the
  // document read back from it saves to the same bytes, and reads back equal.
  const PartBytes saved_again = save(back);
  EXPECT_EQ(save(open(saved_again)), saved_again);
  EXPECT_TRUE(same_document(open(saved_again), back));

  // Part ids are the reader's numbering of what it meets, so stories are
  // compared as they are reached rather than by id.
  strip_drawings(original);
  strip_drawings(back);
  ASSERT_EQ(back.body.size(), original.body.size());
  for (std::size_t i = 0; i < original.body.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(back.body[i]->is_table(), original.body[i]->is_table());
    if (const Paragraph* p = original.body[i]->para()) {
      const Paragraph* q = back.body[i]->para();
      ASSERT_NE(q, nullptr);
      EXPECT_EQ(q->text, p->text);
      EXPECT_EQ(q->runs, p->runs);
      EXPECT_TRUE(q->props == p->props);
      EXPECT_TRUE(q->mark == p->mark);
      EXPECT_EQ(q->section.has_value(), p->section.has_value());
    }
  }
  const auto original_stories = reached_stories(original);
  const auto back_stories = reached_stories(back);
  ASSERT_EQ(back_stories.size(), original_stories.size());
  for (std::size_t i = 0; i < original_stories.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(story_text(*back_stories[i]), story_text(*original_stories[i]));
  }
  EXPECT_TRUE(back.styles == original.styles);
  EXPECT_TRUE(back.numbering == original.numbering);
  ASSERT_EQ(back.comments.size(), original.comments.size());
  for (const auto& [id, comment] : original.comments) {
    SCOPED_TRACE(id);
    doc::Comment expected = comment;
    expected.part = back.comments.at(id).part;
    EXPECT_EQ(back.comments.at(id).author, expected.author);
    EXPECT_EQ(back.comments.at(id).date, expected.date);
    EXPECT_EQ(back.comments.at(id).parent, expected.parent);
    EXPECT_EQ(back.comments.at(id).resolved, expected.resolved);
  }
  EXPECT_EQ(back.revisions, original.revisions);
  EXPECT_EQ(back.settings, original.settings);
  EXPECT_EQ(back.core, original.core);
  EXPECT_EQ(back.custom_props, original.custom_props);
  EXPECT_TRUE(back.footnote_separators == original.footnote_separators);
  EXPECT_TRUE(back.endnote_separators == original.endnote_separators);
}

// A watermark goes into every header as word art; its header exists even without one of the document's.
TEST(DocxWriterHeaders, WatermarkHeaderIsWritten) {
  doc::Document d = doc::Document::create();
  d.settings.watermark = doc::Watermark{"DRAFT <1>", "Liberation Sans", doc::Rgb{0xC0, 0xC0, 0xC0}, true, true};
  const WrittenParts parts = write_docx_parts(d, DocxKind::Document);
  const std::string header = part_text(parts, "word/header1.xml");
  EXPECT_NE(header.find("<w:p><w:r><w:rPr><w:noProof/></w:rPr><w:pict>"), std::string::npos) << header;
  EXPECT_NE(header.find("id=\"PowerPlusWaterMarkObject1\""), std::string::npos);
  EXPECT_NE(header.find("rotation:315;"), std::string::npos);
  EXPECT_NE(header.find("string=\"DRAFT &lt;1&gt;\""), std::string::npos);
  EXPECT_NE(header.find("<v:fill opacity=\".5\"/>"), std::string::npos);
  EXPECT_NE(part_text(parts, "word/document.xml").find("<w:headerReference w:type=\"default\" r:id="),
            std::string::npos);
  const doc::Document back = open(save(d));
  ASSERT_TRUE(back.settings.watermark.has_value());
  EXPECT_EQ(back.settings.watermark->text, "DRAFT <1>");
}

// A table of contents is wrapped in its gallery control and its field spans the entries.
TEST(DocxWriterStories, TableOfContentsBlockIsWrapped) {
  doc::Document d = doc::Document::create();
  Paragraph heading = doc::builders::para("Contents");
  append_object(heading, InlineObject::Field{"TOC \\o \"1-3\"", "", false, false, false, ""});
  Paragraph one = doc::builders::para("One\t1");
  one.props.style = std::string("TOC1");
  Paragraph two = doc::builders::para("Two\t2");
  two.props.style = std::string("TOC2");
  d.body = doc::builders::list_of({heading, one, two, doc::builders::para("Body")});
  const std::string body = part_text(write_docx_parts(d, DocxKind::Document), "word/document.xml");
  const std::size_t wrapper = body.find("<w:docPartGallery w:val=\"Table of Contents\"/>");
  const std::size_t begin = body.find("<w:fldChar w:fldCharType=\"begin\"/>");
  const std::size_t entry = body.find(">One<");
  const std::size_t end = body.find("<w:fldChar w:fldCharType=\"end\"/>");
  const std::size_t close = body.find("</w:sdtContent></w:sdt>");
  const std::size_t after = body.find(">Body<");
  ASSERT_NE(wrapper, std::string::npos);
  EXPECT_LT(wrapper, begin);
  EXPECT_LT(begin, entry);
  EXPECT_LT(entry, end);
  EXPECT_LT(end, close);
  EXPECT_LT(close, after);
  EXPECT_LT(body.find(">Contents<"), begin);
}


// Right-to-left text inside a left-to-right run is cut out and marked with rtl and its language.
TEST(DocxWriterStories, RightToLeftPiecesAreSplitOff) {
  doc::Document d = doc::Document::create();
  d.body = doc::builders::list_of({doc::builders::para("abc \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D def")});
  const std::string body = part_text(write_docx_parts(d, DocxKind::Document), "word/document.xml");
  EXPECT_NE(body.find("<w:r><w:t xml:space=\"preserve\">abc </w:t></w:r>"
                      "<w:r><w:rPr><w:rtl/><w:lang w:bidi=\"he-IL\"/></w:rPr><w:t xml:space=\"preserve\">"
                      "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D</w:t></w:r>"
                      "<w:r><w:t xml:space=\"preserve\"> def</w:t></w:r>"),
            std::string::npos)
      << body;
  // A run whose direction is already set is left whole.
  CharProps ltr;
  ltr.rtl = false;
  d.body = doc::builders::list_of({run_para({{"a \xD8\xB3", ltr}})});
  const std::string whole = part_text(write_docx_parts(d, DocxKind::Document), "word/document.xml");
  EXPECT_NE(whole.find("<w:r><w:rPr><w:rtl w:val=\"0\"/></w:rPr><w:t xml:space=\"preserve\">a \xD8\xB3</w:t></w:r>"),
            std::string::npos);
}


// Fields: a whole field's five runs, and enclosed characters in runs of their own sizes.
TEST(DocxWriterStories, FieldsAreWrittenAsComplexFields) {
  doc::Document d = doc::Document::create();
  Paragraph p = doc::builders::para("");
  append_object(p, InlineObject::Field{" PAGE ", "3", true, true, false, ""});
  d.body = doc::builders::list_of({p});
  const std::string body = part_text(write_docx_parts(d, DocxKind::Document), "word/document.xml");
  EXPECT_NE(body.find("<w:p><w:r><w:fldChar w:fldCharType=\"begin\" w:fldLock=\"1\" w:dirty=\"true\"/></w:r>"
                      "<w:r><w:instrText xml:space=\"preserve\"> PAGE </w:instrText></w:r>"
                      "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>"
                      "<w:r><w:t xml:space=\"preserve\">3</w:t></w:r>"
                      "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:p>"),
            std::string::npos)
      << body;

  CharProps ten;
  ten.size = 10.0f;
  Paragraph enclosed = doc::builders::para("");
  append_object(enclosed,
                InlineObject::Field{doc::enclosure_field_code(doc::EnclosedChars{"A", false, doc::EnclosureShape::Circle}),
                                    "", false, false, false, ""},
                ten);
  d.body = doc::builders::list_of({enclosed});
  const std::string circled = part_text(write_docx_parts(d, DocxKind::Document), "word/document.xml");
  EXPECT_NE(circled.find("<w:r><w:rPr><w:position w:val=\"2\"/><w:sz w:val=\"14\"/></w:rPr><w:instrText "
                         "xml:space=\"preserve\">A</w:instrText></w:r>"),
            std::string::npos)
      << circled;
  EXPECT_EQ(circled.find("separate"), std::string::npos);
}


// Media names: safe characters, sniffed extensions and unique names; only used media become parts.
TEST(DocxWriterMedia, FileNamesAndTheBackgroundPicture) {
  doc::PartMap media;
  media.emplace("a b/photo.PNG", make_shared_bytes(std::string_view("\x89PNG....")));
  media.emplace("photo.png", make_shared_bytes(std::string_view("\x89PNG....")));
  media.emplace("..", make_shared_bytes(std::string_view("\xFF\xD8\xFF\xE0")));
  media.emplace("x.dat", make_shared_bytes(std::string_view("GIF89a")));
  const auto names = media_file_names(media);
  EXPECT_EQ(names.at(".."), "image.jpeg");
  EXPECT_EQ(names.at("a b/photo.PNG"), "abphoto.PNG");
  EXPECT_EQ(names.at("photo.png"), "photo.png");
  EXPECT_EQ(names.at("x.dat"), "x.dat.gif");
  EXPECT_EQ(media_content_type("abphoto.PNG"), "image/png");
  EXPECT_EQ(media_content_type("x"), "application/octet-stream");

  doc::Document d = doc::Document::create();
  d.media = media;
  d.settings.page_color = doc::Rgb{0x10, 0x20, 0x30};
  d.settings.page_picture = doc::PagePicture{"photo.png", "", ""};
  const WrittenParts parts = write_docx_parts(d, DocxKind::Document);
  const std::string body = part_text(parts, "word/document.xml");
  EXPECT_NE(body.find("<w:background w:color=\"102030\"><v:background id=\"_x0000_s1025\" o:bwmode=\"white\">"
                      "<v:fill r:id=\"rId1\"/></v:background></w:background><w:body>"),
            std::string::npos)
      << body;
  EXPECT_TRUE(has_part(parts, "word/media/photo.png"));
  EXPECT_FALSE(has_part(parts, "word/media/image.jpeg"));
  EXPECT_NE(part_text(parts, "[Content_Types].xml").find("<Default Extension=\"png\" ContentType=\"image/png\"/>"),
            std::string::npos);
}


// Content controls: one around a whole paragraph is written at block level, one inside text at run level.
TEST(DocxWriterStories, ContentControlsAtBlockAndRunLevel) {
  doc::Document d = doc::Document::create();
  doc::ContentControl whole = doc::ContentControl::create(doc::ControlKind::Text{true});
  whole.block = true;
  whole.tag = "t&1";
  whole.id = -7;
  whole.lock = doc::ControlLock::SdtLocked;
  whole.extra = {"<w15:appearance w15:val=\"hidden\"/>", "<w:tabIndex w:val=\"2\"/>", "</w:sdtPr><w:p>"};
  Paragraph block = doc::builders::para("");
  append_object(block, InlineObject::ControlStart{whole});
  (void)block.insert_text(block.text.size(), "all", CharProps{});
  append_object(block, InlineObject::ControlEnd{});
  doc::ContentControl inner = doc::ContentControl::create(doc::ControlKind::DropDown{{{"One", ""}, {"Two", "2"}}, ""});
  Paragraph inline_control = doc::builders::para("pick ");
  append_object(inline_control, InlineObject::ControlStart{inner});
  (void)inline_control.insert_text(inline_control.text.size(), "One", CharProps{});
  append_object(inline_control, InlineObject::ControlEnd{});
  d.body = doc::builders::list_of({block, inline_control});
  const std::string body = part_text(write_docx_parts(d, DocxKind::Document), "word/document.xml");
  EXPECT_NE(body.find("<w:body><w:sdt><w:sdtPr><w:tag w:val=\"t&amp;1\"/><w:id w:val=\"-7\"/><w:lock "
                      "w:val=\"sdtLocked\"/><w:tabIndex w:val=\"2\"/><w:text w:multiLine=\"1\"/><w15:appearance "
                      "w15:val=\"hidden\"/></w:sdtPr><w:sdtContent><w:p><w:r><w:t xml:space=\"preserve\">all</w:t>"
                      "</w:r></w:p></w:sdtContent></w:sdt>"),
            std::string::npos)
      << body;
  EXPECT_NE(body.find("<w:t xml:space=\"preserve\">pick </w:t></w:r><w:sdt><w:sdtPr><w:dropDownList>"
                      "<w:listItem w:displayText=\"One\" w:value=\"One\"/><w:listItem w:displayText=\"Two\" "
                      "w:value=\"2\"/></w:dropDownList></w:sdtPr><w:sdtContent><w:r><w:t xml:space=\"preserve\">One"
                      "</w:t></w:r></w:sdtContent></w:sdt></w:p>"),
            std::string::npos)
      << body;
  const doc::Document back = open(save(d));
  ASSERT_EQ(back.body.size(), 2u);
  EXPECT_EQ(back.body[1]->para()->text, inline_control.text);
}

// Comments carry paragraph ids, their extension parts and the privacy settings.
TEST(DocxWriterComments, PartsIdsAndPrivacy) {
  doc::Document d = rich_document();
  d.settings.remove_personal_info = true;
  const WrittenParts parts = write_docx_parts(d, DocxKind::Document);
  const std::string comments = part_text(parts, "word/comments.xml");
  EXPECT_NE(comments.find("<w:comment w:id=\"7\" w:author=\"Author\" w:date=\"2024-05-06T07:08:09Z\" "
                          "w:initials=\"A\"><w:p w14:paraId=\"10000001\" w14:textId=\"77777777\">"),
            std::string::npos)
      << comments;
  EXPECT_NE(part_text(parts, "word/commentsExtended.xml").find("<w15:commentEx w15:paraId=\"10000001\" w15:done=\"0\"/>"),
            std::string::npos);
  EXPECT_NE(part_text(parts, "word/commentsIds.xml")
                .find("<w16cid:commentId w16cid:paraId=\"10000001\" w16cid:durableId=\"10000001\"/>"),
            std::string::npos);
  EXPECT_NE(part_text(parts, "word/commentsExtensible.xml")
                .find("<w16cex:commentExtensible w16cex:durableId=\"10000001\" w16cex:dateUtc=\"2024-05-06T07:08:09Z\"/>"),
            std::string::npos);
  const std::string core = part_text(parts, "docProps/core.xml");
  EXPECT_EQ(core.find("dc:creator"), std::string::npos);
  EXPECT_NE(core.find("<dc:title>A &amp; B</dc:title>"), std::string::npos);
  const std::string body = part_text(parts, "word/document.xml");
  EXPECT_NE(body.find("<w:commentRangeEnd w:id=\"7\"/><w:r><w:rPr><w:rStyle w:val=\"CommentReference\"/></w:rPr>"
                      "<w:commentReference w:id=\"7\"/></w:r>"),
            std::string::npos);
}

// Notes: default separators, then the notes in order of first reference.
TEST(DocxWriterNotes, SeparatorsAndReferenceOrder) {
  const WrittenParts parts = write_docx_parts(rich_document(), DocxKind::Document);
  const std::string notes = part_text(parts, "word/footnotes.xml");
  EXPECT_NE(notes.find("<w:footnote w:type=\"separator\" w:id=\"-1\"><w:p><w:pPr><w:spacing w:after=\"0\" "
                       "w:line=\"240\" w:lineRule=\"auto\"/></w:pPr><w:r><w:separator/></w:r></w:p></w:footnote>"
                       "<w:footnote w:type=\"continuationSeparator\" w:id=\"0\">"),
            std::string::npos)
      << notes;
  EXPECT_NE(notes.find("<w:footnote w:id=\"1\"><w:p><w:r><w:rPr><w:vertAlign w:val=\"superscript\"/></w:rPr>"
                       "<w:footnoteRef/></w:r><w:r><w:t xml:space=\"preserve\">The note.</w:t></w:r></w:p></w:footnote>"),
            std::string::npos)
      << notes;
  EXPECT_FALSE(has_part(parts, "word/endnotes.xml"));
  EXPECT_NE(part_text(parts, "word/settings.xml").find("<w:footnote w:id=\"-1\"/><w:footnote w:id=\"0\"/></w:footnotePr>"),
            std::string::npos);
}


// A field start without its end is left out of the package; the caller's document keeps it.
TEST(DocxWriterStories, UnpairedFieldMarksAreLeftOutOfTheCopyOnly) {
  doc::Document d = doc::Document::create();
  Paragraph p = doc::builders::para("a");
  append_object(p, InlineObject::FieldStart{"REF x", false, false});
  (void)p.insert_text(p.text.size(), "b", CharProps{});
  d.body = doc::builders::list_of({p});
  const std::string body = part_text(write_docx_parts(d, DocxKind::Document), "word/document.xml");
  EXPECT_EQ(body.find("fldChar"), std::string::npos);
  EXPECT_NE(body.find("<w:t xml:space=\"preserve\">ab</w:t>"), std::string::npos) << body;
  EXPECT_EQ(d.body[0]->para()->objects.size(), 1u);
}


// A move's deleted side: one range around both runs, each run in its own w:moveFrom, text kept as w:t.
TEST(DocxWriterStories, MoveRangesSpanTheMovedRuns) {
  doc::Document d = doc::Document::create();
  d.revisions.push_back(doc::Revision{doc::RevisionKind::Delete, "Mo", "", std::string("move1")});
  CharProps moved;
  moved.del = 0;
  CharProps moved_bold = moved;
  moved_bold.bold = true;
  d.body = doc::builders::list_of({run_para({{"one", moved}, {"two", moved_bold}, {" rest", CharProps{}}}),
                                   doc::builders::para("next")});
  const std::string body = part_text(write_docx_parts(d, DocxKind::Document), "word/document.xml");
  EXPECT_NE(body.find("<w:p><w:moveFromRangeStart w:id=\"1\" w:name=\"move1\" w:author=\"Mo\"/>"
                      "<w:moveFrom w:id=\"2\" w:author=\"Mo\"><w:r><w:t xml:space=\"preserve\">one</w:t></w:r>"
                      "</w:moveFrom><w:moveFrom w:id=\"3\" w:author=\"Mo\"><w:r><w:rPr><w:b/></w:rPr><w:t "
                      "xml:space=\"preserve\">two</w:t></w:r></w:moveFrom><w:moveFromRangeEnd w:id=\"1\"/><w:r>"),
            std::string::npos)
      << body;
  EXPECT_EQ(body.find("moveFromRangeStart", body.find("moveFromRangeEnd")), std::string::npos);
}

}  // namespace
}  // namespace quiltavel::docx::docx_writer_test
