#include "docx/write/part_writers.hpp"

#include <gtest/gtest.h>

#include "doc/document.hpp"
#include "doc/numbering.hpp"
#include "doc/style_sheet.hpp"
#include "docx/write/docx_writer.hpp"

namespace quiltavel::docx::part_writers_test {
namespace {

std::string after_root(const std::string& part, std::string_view root) {
  const std::size_t start = part.find('>', part.find("<" + std::string(root))) + 1;
  const std::size_t end = part.rfind("</" + std::string(root) + ">");
  return part.substr(start, end - start);
}

std::string settings_of(const doc::Document& d) {
  RelationshipSet relationships;
  return write_settings_part(d, false, false, relationships);
}

// Settings: the zoom, hash order, grid and compatibility clamps.
TEST(SettingsWriter, ValuesAndClamps) {
  doc::Document d = doc::Document::create();
  d.settings.zoom = doc::Zoom{3, doc::ZoomFit::PageWidth};
  d.settings.protection = std::string("none");
  d.settings.protect_formatting = true;
  d.settings.protect_hash = {{"w:saltValue", "S"}, {"hashValue", "x"}, {"w:hashValue", "H"}};
  d.settings.default_tab = 0.2f;
  d.settings.hyphenation_zone = 18.5f;
  d.settings.compat_mode = 0;
  d.settings.track_moves = false;
  d.settings.attached_template = std::string("   ");
  const std::string s = settings_of(d);
  EXPECT_NE(s.find("<w:zoom w:val=\"bestFit\" w:percent=\"10\"/>"), std::string::npos) << s;
  EXPECT_NE(s.find("<w:documentProtection w:formatting=\"1\" w:enforcement=\"1\" w:hashValue=\"H\" w:saltValue=\"S\"/>"),
            std::string::npos);
  EXPECT_NE(s.find("<w:defaultTabStop w:val=\"20\"/>"), std::string::npos);
  EXPECT_NE(s.find("<w:hyphenationZone w:val=\"370\"/>"), std::string::npos);
  EXPECT_NE(s.find("<w:doNotTrackMoves/>"), std::string::npos);
  EXPECT_NE(s.find("w:name=\"compatibilityMode\" w:uri=\"http://schemas.microsoft.com/office/word\" w:val=\"11\""),
            std::string::npos);
  EXPECT_EQ(s.find("drawingGrid"), std::string::npos);
  EXPECT_EQ(s.find("attachedTemplate"), std::string::npos);
  EXPECT_NE(s.find("<w:footnotePr><w:numFmt w:val=\"decimal\"/></w:footnotePr>"), std::string::npos);

  d.settings.zoom.reset();
  d.settings.compat_mode = 16;
  d.settings.math = doc::MathProps{doc::BrkBin::Repeat, doc::BrkBinSub::PlusMinus, 2000.0f, false};
  const std::string t = settings_of(d);
  EXPECT_NE(t.find("<w:zoom w:percent=\"100\"/>"), std::string::npos);
  EXPECT_NE(t.find("w:val=\"15\"/></w:compat><m:mathPr><m:brkBin m:val=\"repeat\"/><m:brkBinSub m:val=\"+-\"/>"
                   "<m:wrapIndent m:val=\"31680\"/></m:mathPr></w:settings>"),
            std::string::npos)
      << t;
}

// Styles: defaults, stored names, default flags and hidden styles.
TEST(StylesWriter, NamesDefaultsAndFlags) {
  doc::StyleSheet sheet;
  EXPECT_EQ(after_root(write_styles_part(sheet), "w:styles"),
            "<w:docDefaults><w:rPrDefault><w:rPr></w:rPr></w:rPrDefault></w:docDefaults>");
  sheet.default_para_present = true;
  auto style = [](std::string id, std::string name, doc::StyleKind kind) {
    doc::Style s;
    s.id = std::move(id);
    s.name = std::move(name);
    s.kind = kind;
    s.builtin = true;
    return s;
  };
  sheet.styles.push_back(style("Normal", "Normal", doc::StyleKind::Paragraph));
  sheet.styles.push_back(style("Heading1", "Heading 1", doc::StyleKind::Paragraph));
  sheet.styles.push_back(style("Caption", "", doc::StyleKind::Paragraph));
  sheet.styles.push_back(style("Loud", "HEADING 1", doc::StyleKind::Character));
  sheet.styles.back().hidden = true;
  sheet.styles.back().builtin = false;
  sheet.styles.back().para.align = doc::Align::Center;  // not written for a character style
  const std::string part = write_styles_part(sheet);
  EXPECT_NE(part.find("<w:pPrDefault><w:pPr></w:pPr></w:pPrDefault>"), std::string::npos);
  EXPECT_NE(part.find("<w:style w:type=\"paragraph\" w:styleId=\"Normal\" w:default=\"1\"><w:name w:val=\"Normal\"/>"),
            std::string::npos);
  EXPECT_NE(part.find("<w:style w:type=\"paragraph\" w:styleId=\"Heading1\"><w:name w:val=\"heading 1\"/>"),
            std::string::npos);
  EXPECT_NE(part.find("<w:name w:val=\"caption\"/>"), std::string::npos);
  EXPECT_NE(part.find("<w:style w:type=\"character\" w:styleId=\"Loud\" w:customStyle=\"1\"><w:name "
                      "w:val=\"HEADING 1\"/><w:semiHidden/><w:unhideWhenUsed/></w:style>"),
            std::string::npos)
      << part;
}

// Numbering: nsid repeats, level limits and overrides.
TEST(NumberingWriter, DefinitionsAndOverrides) {
  doc::Numbering numbering;
  EXPECT_FALSE(numbering_part_needed(numbering));
  doc::AbstractNum one;
  one.id = 1;
  one.nsid = std::string("0A1B2C3D");
  one.levels.push_back(doc::Level::default_decimal());
  doc::AbstractNum two = one;
  two.id = 2;
  two.levels.assign(12, doc::Level::default_decimal());
  numbering.abstracts = {one, two};
  doc::Num num;
  num.id = 5;
  num.abstract_id = 2;
  num.start_overrides.push_back(doc::StartOverride{2, 7});
  numbering.nums.push_back(num);
  ASSERT_TRUE(numbering_part_needed(numbering));
  const std::string part = write_numbering_part(numbering);
  EXPECT_NE(part.find("<w:abstractNum w:abstractNumId=\"1\"><w:nsid w:val=\"0A1B2C3D\"/><w:multiLevelType "
                      "w:val=\"singleLevel\"/><w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/><w:numFmt w:val=\"decimal\"/>"
                      "<w:lvlText w:val=\"%1.\"/><w:lvlJc w:val=\"left\"/><w:pPr><w:ind w:left=\"720\" "
                      "w:hanging=\"360\"/></w:pPr></w:lvl></w:abstractNum>"),
            std::string::npos)
      << part;
  EXPECT_NE(part.find("<w:abstractNum w:abstractNumId=\"2\"><w:multiLevelType w:val=\"multilevel\"/>"),
            std::string::npos);
  EXPECT_EQ(part.find("w:ilvl=\"9\""), std::string::npos);
  EXPECT_NE(part.find("<w:num w:numId=\"5\"><w:abstractNumId w:val=\"2\"/><w:lvlOverride w:ilvl=\"2\">"
                      "<w:startOverride w:val=\"7\"/></w:lvlOverride></w:num>"),
            std::string::npos);
}

// Sections: page size floor, columns, line numbers and the note properties.
TEST(SectionWriter, PageColumnsAndNumbering) {
  doc::Document d = doc::Document::create();
  d.last_section.page_w = 1.0f;
  d.last_section.columns.count = 2;
  d.last_section.columns.widths = {{100.0f, 10.0f}, {200.0f, 0.0f}};
  d.last_section.line_numbers = doc::LineNumbering{0, 0, 0.0f, doc::LineNumberRestart::Section};
  d.last_section.page_num_format = doc::NumFormat::UpperRoman;
  d.last_section.footnote_pr = doc::NoteProps{doc::NotePos::BeneathText, std::nullopt, 0u, std::nullopt};
  d.last_section.valign = doc::PageVAlign::Justify;
  const WrittenParts parts = write_docx_parts(d, DocxKind::Document);
  std::string body;
  for (const WrittenPart& p : parts) {
    if (p.name == "word/document.xml") body.assign(p.bytes.begin(), p.bytes.end());
  }
  EXPECT_NE(body.find("<w:sectPr><w:footnotePr><w:pos w:val=\"beneathText\"/><w:numStart w:val=\"1\"/>"
                      "</w:footnotePr><w:type w:val=\"nextPage\"/><w:pgSz w:w=\"720\""),
            std::string::npos)
      << body;
  EXPECT_NE(body.find("<w:lnNumType w:countBy=\"1\" w:start=\"0\" w:restart=\"newSection\"/>"
                      "<w:pgNumType w:fmt=\"upperRoman\"/><w:cols w:space=\"720\" w:num=\"2\" w:equalWidth=\"0\">"
                      "<w:col w:w=\"2000\" w:space=\"200\"/><w:col w:w=\"4000\" w:space=\"0\"/></w:cols>"
                      "<w:vAlign w:val=\"both\"/></w:sectPr>"),
            std::string::npos)
      << body;
}

}  // namespace
}  // namespace quiltavel::docx::part_writers_test
