#include "docx/read/reader_helpers.hpp"

#include <gtest/gtest.h>

#include "doc/block.hpp"
#include "docx/crypto/encrypted_package.hpp"
#include "docx/read/element_helpers.hpp"
#include "docx/read/open_package.hpp"
#include "docx/read/test_support/docx_builder.hpp"
#include "docx/xml/canonical_prefixes.hpp"
#include "docx/xml/xml_parser.hpp"

namespace quiltavel::docx::reader_helpers_test {
namespace {

XmlElement parse(const std::string& markup) {
  auto root = parse_xml_part(testing::xml_part("w:root", markup));
  EXPECT_TRUE(root.has_value());
  if (root) {
    for (const XmlNode& node : root->children) {
      if (const XmlElement* element = node.element()) return *element;
    }
  }
  return XmlElement{};
}

TEST(ChooseAlternateContent, PicksTheFirstSatisfiedChoiceElseFallbackElseFirstChoice) {
  struct Case {
    std::string markup;
    std::string expected_marker;  // the w:val of the chosen branch's w:x child, "" for none
  };
  const std::vector<Case> cases = {
      {"<mc:Choice Requires=\"wps\"><w:x w:val=\"1\"/></mc:Choice><mc:Fallback><w:x w:val=\"2\"/></mc:Fallback>", "1"},
      {"<mc:Choice Requires=\"wps cx1\"><w:x w:val=\"1\"/></mc:Choice><mc:Fallback><w:x w:val=\"2\"/></mc:Fallback>", "2"},
      {"<mc:Choice Requires=\"WPS\"><w:x w:val=\"1\"/></mc:Choice><mc:Fallback><w:x w:val=\"2\"/></mc:Fallback>", "2"},
      {"<mc:Choice><w:x w:val=\"1\"/></mc:Choice>", "1"},
      {"<mc:Choice Requires=\"cx1\"><w:x w:val=\"1\"/></mc:Choice>", "1"},
      {"", ""},
  };
  for (const Case& c : cases) {
    const XmlElement alternate = parse("<mc:AlternateContent>" + c.markup + "</mc:AlternateContent>");
    const XmlElement* chosen = choose_alternate_content(alternate);
    if (c.expected_marker.empty()) {
      EXPECT_EQ(chosen, nullptr) << c.markup;
    } else {
      ASSERT_NE(chosen, nullptr) << c.markup;
      EXPECT_EQ(chosen->child_val("w:x"), std::optional<std::string_view>(c.expected_marker)) << c.markup;
    }
  }
}

TEST(ReaderHelpers, FlagsClippingAndInstructionTests) {
  const XmlElement element = parse("<w:e w:a=\"False\" w:b=\"off\" w:c=\"\"/>");
  EXPECT_TRUE(attr_flag(element, "w:a"));
  EXPECT_FALSE(attr_flag(element, "w:b"));
  EXPECT_TRUE(attr_flag(element, "w:c"));
  EXPECT_FALSE(attr_flag(element, "w:missing"));

  std::string long_text(1020, 'x');
  long_text += std::string(80, ' ');
  EXPECT_EQ(clip_trimmed_text(long_text), std::string(1020, 'x'));
  EXPECT_EQ(clip_trimmed_text("    "), "");

  EXPECT_TRUE(is_toc_or_addin_instr("  TOC \\o \"1-3\" \\h"));
  EXPECT_TRUE(is_toc_or_addin_instr("toc"));
  EXPECT_FALSE(is_toc_or_addin_instr("TOCX"));
  EXPECT_TRUE(is_toc_or_addin_instr(" ADDIN ZOTERO"));
  EXPECT_TRUE(is_toc_or_addin_instr("ADDINX"));
  EXPECT_FALSE(is_toc_or_addin_instr("HYPERLINK \"x\""));
}

TEST(ReaderHelpers, PushTextAndObjectsKeepRunsFew) {
  doc::CharProps bold;
  bold.bold = true;
  ParagraphContent content;
  content.push_text("ab", bold);
  content.push_object(doc::InlineObject::FieldEnd{}, bold);
  content.push_text("", doc::CharProps{});
  content.push_text("c", doc::CharProps{});
  ASSERT_EQ(content.runs.size(), 2u);
  EXPECT_EQ(content.runs[0].len, 5u);
  EXPECT_EQ(content.runs[1].len, 1u);
  EXPECT_EQ(content.objects.size(), 1u);
}

TEST(ReaderHelpers, LastParagraphDescendsIntoTrailingTables) {
  doc::Table table;
  table.rows.resize(1);
  table.rows[0].cells.resize(1);
  table.rows[0].cells[0].blocks.push_back(doc::make_block(doc::Paragraph::create("cell", doc::CharProps{})));
  doc::BlockList blocks;
  blocks.push_back(doc::make_block(doc::Paragraph::create("body", doc::CharProps{})));
  blocks.push_back(doc::make_block(table));
  doc::BlockList shared = blocks;  // a second owner: the search must copy, not write through
  doc::Paragraph* last = last_paragraph_mut(blocks);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->text, "cell");
  last->text = "changed";
  EXPECT_EQ(shared[1]->table()->rows[0].cells[0].blocks[0]->para()->text, "cell");

  doc::Table no_cells;
  no_cells.rows.resize(1);
  doc::BlockList only_table;
  only_table.push_back(doc::make_block(no_cells));
  EXPECT_EQ(last_paragraph_mut(only_table), nullptr);
}

TEST(ReadControlProps, KindsIdsAndLimits) {
  const XmlElement props = parse(
      "<w:sdtPr><w:id w:val=\" -5 \"/><w:tag w:val=\"a&#9;b\"/><w:lock w:val=\"sdtlocked\"/>"
      "<w:text w:multiLine=\"False\"/><w:date w:fullDate=\"2020\"/>"
      "<w14:checkbox><w14:checked w14:val=\"1\"/></w14:checkbox><w:unknown w:val=\"1\"/></w:sdtPr>");
  const doc::ContentControl control = read_control_props(&props, true);
  EXPECT_EQ(control.id, std::optional<std::int64_t>(-5));
  EXPECT_EQ(control.tag, "ab");
  EXPECT_EQ(control.lock, doc::ControlLock::Unlocked);
  const auto* box = control.kind.get_if<doc::ControlKind::CheckBox>();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->checked);
  EXPECT_EQ(box->checked_char, U'\u2612');
  EXPECT_EQ(box->unchecked_char, U'\u2610');
  EXPECT_EQ(control.extra.size(), 1u);
  EXPECT_TRUE(control.block);

  const XmlElement float_id = parse("<w:sdtPr><w:id w:val=\"1.0\"/><w:text/><w:date/></w:sdtPr>");
  const doc::ContentControl second = read_control_props(&float_id, false);
  EXPECT_FALSE(second.id.has_value());
  EXPECT_TRUE(second.kind.is<doc::ControlKind::Date>());
}

TEST(ElementHelpers, TabStops) {
  struct Case {
    std::string attrs;
    std::optional<float> pos;
    doc::TabAlign align;
    doc::TabLeader leader;
  };
  const std::vector<Case> cases = {
      {"w:pos=\"720\" w:val=\"end\"", 36.0f, doc::TabAlign::Right, doc::TabLeader::None},
      {"w:pos=\"1in\" w:leader=\"heavy\"", 72.0f, doc::TabAlign::Left, doc::TabLeader::Underscore},
      {"w:pos=\"abc\"", std::nullopt, doc::TabAlign::Left, doc::TabLeader::None},
      {"w:val=\"center\"", std::nullopt, doc::TabAlign::Left, doc::TabLeader::None},
  };
  for (const Case& c : cases) {
    const auto stop = read_tab_stop(parse("<w:tab " + c.attrs + "/>"));
    ASSERT_EQ(stop.has_value(), c.pos.has_value()) << c.attrs;
    if (!stop) continue;
    EXPECT_FLOAT_EQ(stop->pos, *c.pos);
    EXPECT_EQ(stop->align, c.align);
    EXPECT_EQ(stop->leader, c.leader);
  }
}

TEST(ElementHelpers, DecorativeExtensionsHexAndEmuTexts) {
  const XmlElement list = parse(
      "<a:extLst xmlns:adec=\"http://schemas.microsoft.com/office/drawing/2017/decorative\"><a:ext uri=\"{c183d7f6-b498-43b3-948b-1728b52aa6e4}\"><adec:decorative val=\"1\"/></a:ext></a:extLst>");
  EXPECT_TRUE(any_decorative_ext(&list));
  const XmlElement spaced = parse(
      "<a:extLst xmlns:adec=\"http://schemas.microsoft.com/office/drawing/2017/decorative\"><a:ext uri=\" {C183D7F6-B498-43B3-948B-1728B52AA6E4}\"><adec:decorative val=\"1\"/></a:ext></a:extLst>");
  EXPECT_FALSE(any_decorative_ext(&spaced));
  EXPECT_FALSE(is_decorative_flag(parse("<adec:decorative xmlns:adec=\"urn:d\" val=\"off\"/>")));
  EXPECT_FALSE(is_decorative_flag(parse("<adec:decorative xmlns:adec=\"urn:d\"/>")));

  const std::uint8_t bytes[] = {0x0A, 0xFF};
  EXPECT_EQ(bytes_to_upper_hex(bytes), "0AFF");
  const auto emu = points_to_emu_texts(1.5f, -0.00002f, 20000.0f, -20000.0f);
  EXPECT_EQ(emu[0], "19050");
  EXPECT_EQ(emu[1], "0");
  EXPECT_EQ(emu[2], "182880000");
  EXPECT_EQ(emu[3], "-182880000");
  EXPECT_EQ(namespace_decl_text({{"xmlns:w", "u"}, {"xmlns", "v"}}), " xmlns:w=\"u\"");
}

TEST(ElementHelpers, StyleNumberingAndMoves) {
  doc::StyleSheet sheet;
  doc::Style base;
  base.id = "Base";
  base.para.numbering = doc::NumRef{5, 0};
  doc::Style child;
  child.id = "Child";
  child.based_on = "Base";
  child.para.numbering = doc::NumRef{0xFFFFFFFFu, 2};
  doc::Style orphan;
  orphan.id = "Orphan";
  orphan.para.numbering = doc::NumRef{0xFFFFFFFFu, 1};
  sheet.styles = {base, child, orphan};
  const auto resolved = resolve_style_numbering(sheet.styles, sheet);
  ASSERT_EQ(resolved.size(), 3u);
  EXPECT_EQ(resolved[1], std::optional<doc::NumRef>(doc::NumRef{5, 2}));
  EXPECT_FALSE(resolved[2].has_value());

  std::map<std::string, std::uint8_t> sides = {{"whole", 3}, {"half", 1}, {"no-end", 3}};
  const std::map<std::string, std::uint8_t, std::less<>> ranges = {{"whole", 15}, {"half", 15}, {"no-end", 7}};
  EXPECT_EQ(complete_move_names(std::move(sides), ranges), std::set<std::string>{"whole"});

  const std::string_view allowed[] = {"normal", "speller"};
  const XmlElement types =
      parse("<w:types><w:type w:val=\"normal\"/><w:type w:val=\"speller\"/><w:type w:val=\"normal\"/>"
            "<w:type w:val=\"custom\"/></w:types>");
  EXPECT_EQ(distinct_allowed_vals(&types, "w:type", allowed), (std::vector<std::string>{"normal", "speller"}));
}

TEST(CanonicalPrefix, TablesAndUnknownNamespaces) {
  EXPECT_EQ(canonical_prefix("http://schemas.openxmlformats.org/wordprocessingml/2006/main"), "w");
  EXPECT_EQ(canonical_prefix("http://purl.oclc.org/ooxml/wordprocessingml/main"), "w");
  EXPECT_EQ(canonical_prefix("http://schemas.microsoft.com/office/word/2018/wordml"), "w16");
  EXPECT_EQ(canonical_prefix("http://schemas.openxmlformats.org/wordprocessingml/2006/main/"), "?");
  EXPECT_EQ(canonical_prefix("HTTP://schemas.openxmlformats.org/wordprocessingml/2006/main"), "?");
  EXPECT_EQ(canonical_prefix("http://schemas.microsoft.com/office/word/2003/wordml"), "?");
}

TEST(OpenPackage, EntryPointsAndPackageKinds) {
  const std::vector<std::uint8_t> junk = {'n', 'o', 't', ' ', 'a', ' ', 'z', 'i', 'p'};
  auto doc = open_docx_bytes(junk);
  ASSERT_FALSE(doc.has_value());
  EXPECT_TRUE(doc.error().message().starts_with("not a valid zip package: ")) << doc.error().message();

  const PartBytes package = testing::build_docx("<w:p><w:r><w:t>plain</w:t></w:r></w:p>");
  auto opened = open_encrypted_package(package, "any password");
  ASSERT_TRUE(opened.has_value());
  EXPECT_EQ(opened->body[0]->para()->text, "plain");

  auto encrypted = encrypt_agile_package(package, "secret", 10);
  ASSERT_TRUE(encrypted.has_value());
  auto no_password = open_docx_bytes(*encrypted);
  ASSERT_FALSE(no_password.has_value());
  EXPECT_EQ(no_password.error().message(), "this document is protected with a password");
  auto wrong = open_encrypted_package(*encrypted, "wrong");
  ASSERT_FALSE(wrong.has_value());
  EXPECT_EQ(wrong.error().message(), "the password is incorrect");
  auto right = open_encrypted_package(*encrypted, "secret");
  ASSERT_TRUE(right.has_value()) << right.error().message();
  EXPECT_EQ(right->body[0]->para()->text, "plain");

  auto xml = open_package_any(std::vector<std::uint8_t>{'<', 'a', '/', '>'});
  ASSERT_FALSE(xml.has_value());
  EXPECT_EQ(xml.error().message(), "not a Word XML document");

  EXPECT_EQ(word_package_kind("DocX"), WordPackageKind::Docx);
  EXPECT_EQ(word_package_kind("dotm"), WordPackageKind::Dotm);
  for (std::string_view other : {"doc", ".docx", "docxx", ""}) EXPECT_EQ(word_package_kind(other), WordPackageKind::Other);
}

}  // namespace
}  // namespace quiltavel::docx::reader_helpers_test
