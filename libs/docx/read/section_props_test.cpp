#include "docx/read/section_props.hpp"

#include <gtest/gtest.h>

#include <string>

#include "docx/read/test_support/docx_builder.hpp"
#include "docx/xml/xml_parser.hpp"

namespace quiltavel::docx::section_props_test {
namespace {

XmlElement parse(std::string_view root, std::string_view inner) {
  auto parsed = parse_xml_part(testing::xml_part(root, inner));
  EXPECT_TRUE(parsed.has_value());
  return parsed ? *parsed : XmlElement{};
}

doc::SectionProps read(std::string_view inner) { return read_section_props(parse("w:sectPr", inner)).first; }

TEST(SectionPropsReader, EmptySectionDefaults) {
  auto [s, refs] = read_section_props(parse("w:sectPr", ""));
  EXPECT_EQ(s.start, doc::SectionStart::NextPage);
  EXPECT_EQ(s.page_w, 612.0f);
  EXPECT_EQ(s.page_h, 792.0f);
  EXPECT_FALSE(s.landscape);
  EXPECT_EQ(s.margin_top, 72.0f);
  EXPECT_EQ(s.margin_left, 72.0f);
  EXPECT_EQ(s.header, 36.0f);
  EXPECT_EQ(s.footer, 36.0f);
  EXPECT_EQ(s.gutter, 0.0f);
  EXPECT_EQ(s.columns, (doc::Columns{1, 36.0f, false, {}}));
  EXPECT_EQ(s.page_num_start, std::nullopt);
  EXPECT_FALSE(s.page_num_set);
  EXPECT_EQ(s.line_numbers, std::nullopt);
  EXPECT_EQ(s.doc_grid, std::nullopt);
  EXPECT_TRUE(refs.empty());
}

TEST(SectionPropsReader, PageSizeAndMargins) {
  doc::SectionProps a4 = read(R"(<w:pgSz w:w="16838" w:h="11906"/>)");
  EXPECT_TRUE(a4.landscape);
  EXPECT_NEAR(a4.page_w, 841.9f, 0.01f);
  EXPECT_FALSE(read(R"(<w:pgSz w:w="16838" w:h="11906" w:orient="portrait"/>)").landscape);
  EXPECT_EQ(read(R"(<w:pgSz w:w="400"/>)").page_w, 612.0f);

  doc::SectionProps m = read(R"(<w:pgMar w:top="-1440" w:left="99999" w:gutter="x" w:footer="720"/>)");
  EXPECT_EQ(m.margin_top, 72.0f);
  EXPECT_EQ(m.margin_left, 792.0f);
  EXPECT_EQ(m.gutter, 0.0f);
  EXPECT_EQ(m.footer, 36.0f);
  // The limit is the page as it stands when the margins are read.
  doc::SectionProps small = read(R"(<w:pgSz w:w="1000" w:h="1200"/><w:pgMar w:top="5000"/>)");
  EXPECT_EQ(small.margin_top, 60.0f);
  EXPECT_EQ(small.margin_left, 60.0f);
  EXPECT_EQ(small.header, 36.0f);
}

TEST(SectionPropsReader, Columns) {
  EXPECT_EQ(read(R"(<w:cols w:num="0"/>)").columns.count, 1u);
  EXPECT_EQ(read(R"(<w:cols w:num="60"/>)").columns.count, 45u);
  EXPECT_EQ(read(R"(<w:cols w:space="-10"/>)").columns.space, 0.0f);
  EXPECT_TRUE(read(R"(<w:cols w:sep="False"/>)").columns.separator);
  EXPECT_FALSE(read(R"(<w:cols w:sep="off"/>)").columns.separator);

  doc::Columns explicit_widths =
      read(R"(<w:cols w:num="2" w:equalWidth="0"><w:col w:w="2880" w:space="720"/><w:col w:w="-5"/>)"
           R"(<w:col w:w="1440" w:space="x"/></w:cols>)")
          .columns;
  EXPECT_EQ(explicit_widths.count, 3u);
  ASSERT_EQ(explicit_widths.widths.size(), 3u);
  EXPECT_EQ(explicit_widths.widths[0], std::pair(144.0f, 36.0f));
  EXPECT_EQ(explicit_widths.widths[1], std::pair(0.0f, 0.0f));
  EXPECT_EQ(explicit_widths.widths[2], std::pair(72.0f, 0.0f));
  doc::Columns none = read(R"(<w:cols w:num="3" w:equalWidth="false"/>)").columns;
  EXPECT_EQ(none.count, 3u);
  EXPECT_TRUE(none.widths.empty());
  EXPECT_TRUE(read(R"(<w:cols w:num="2" w:equalWidth="1"><w:col w:w="100"/></w:cols>)").columns.widths.empty());
}

TEST(SectionPropsReader, KindsPageNumbersAndLineNumbers) {
  EXPECT_EQ(read(R"(<w:type w:val="oddPage"/>)").start, doc::SectionStart::OddPage);
  EXPECT_EQ(read(R"(<w:type w:val="odd"/>)").start, doc::SectionStart::NextPage);
  EXPECT_EQ(read(R"(<w:vAlign w:val="both"/>)").valign, doc::PageVAlign::Justify);
  EXPECT_EQ(read(R"(<w:formProt w:val="false"/>)").form_prot, false);
  EXPECT_TRUE(read("<w:titlePg/>").title_page);
  EXPECT_TRUE(read("<w:bidi/>").rtl);

  EXPECT_TRUE(read("<w:pgNumType/>").page_num_set);
  doc::SectionProps start = read(R"(<w:pgNumType w:start="5"/>)");
  EXPECT_EQ(start.page_num_start, 5u);
  EXPECT_FALSE(start.page_num_set);
  doc::SectionProps roman = read(R"(<w:pgNumType w:fmt="upperRoman"/>)");
  EXPECT_EQ(roman.page_num_format, doc::NumFormat::UpperRoman);
  EXPECT_FALSE(roman.page_num_set);

  std::optional<doc::LineNumbering> ln = read(R"(<w:lnNumType w:countBy="0" w:start="0" w:restart="newPage"/>)").line_numbers;
  ASSERT_TRUE(ln);
  EXPECT_EQ(ln->count_by, 1u);
  EXPECT_EQ(ln->start, 1u);
  EXPECT_EQ(ln->restart, doc::LineNumberRestart::Page);
  ln = read(R"(<w:lnNumType w:countBy="500" w:start="99999" w:distance="360" w:restart="newSection"/>)").line_numbers;
  ASSERT_TRUE(ln);
  EXPECT_EQ(ln->count_by, 100u);
  EXPECT_EQ(ln->start, 32768u);
  EXPECT_EQ(ln->distance, 18.0f);
  EXPECT_EQ(ln->restart, doc::LineNumberRestart::Section);
}

TEST(SectionPropsReader, GridDirectionBordersAndNotes) {
  std::optional<doc::DocGrid> grid = read(R"(<w:docGrid w:type="odd" w:linePitch="0" w:charSpace="99999999"/>)").doc_grid;
  ASSERT_TRUE(grid);
  EXPECT_EQ(grid->kind, doc::DocGridType::Default);
  EXPECT_EQ(grid->line_pitch, 18.0f);
  EXPECT_EQ(grid->char_space, 6488064);
  grid = read(R"(<w:docGrid w:type="lines" w:linePitch="360"/>)").doc_grid;
  ASSERT_TRUE(grid);
  EXPECT_EQ(grid->kind, doc::DocGridType::Lines);
  EXPECT_EQ(grid->line_pitch, 18.0f);

  doc::SectionProps lr = read(R"(<w:textDirection w:val="lrTb"/>)");
  EXPECT_EQ(lr.text_direction, doc::TextDirection::Horizontal);
  EXPECT_TRUE(lr.text_direction_set);
  doc::SectionProps tb = read(R"(<w:textDirection w:val="tbRl"/>)");
  EXPECT_EQ(tb.text_direction, doc::TextDirection::Down);
  EXPECT_FALSE(tb.text_direction_set);

  std::optional<doc::Borders> borders = read(R"(<w:pgBorders w:offsetFrom="page"><w:top w:sz="8"/></w:pgBorders>)").page_borders;
  ASSERT_TRUE(borders && borders->top);
  EXPECT_EQ(borders->top->width, 1.0f);

  std::optional<doc::NoteProps> notes =
      read(R"(<w:footnotePr><w:pos w:val="sectEnd"/><w:numFmt w:val="chicago"/><w:numStart w:val="0"/>)"
           R"(<w:numRestart w:val="eachPage"/></w:footnotePr>)")
          .footnote_pr;
  ASSERT_TRUE(notes);
  EXPECT_EQ(notes->pos, doc::NotePos::SectEnd);
  EXPECT_EQ(notes->num_fmt, doc::NumFormat::Chicago);
  EXPECT_EQ(notes->num_start, 1u);
  EXPECT_EQ(notes->num_restart, doc::NoteRestart::EachPage);
}

TEST(ReadNoteProps, SettingsSkipTheFormat) {
  XmlElement el = parse("w:endnotePr", R"(<w:pos w:val="bottom"/><w:numFmt w:val="chicago"/><w:numStart w:val="40000"/>)"
                                       R"(<w:numRestart w:val="never"/>)");
  doc::NoteProps settings = read_note_props(el, false);
  EXPECT_EQ(settings.pos, std::nullopt);
  EXPECT_EQ(settings.num_fmt, std::nullopt);
  EXPECT_EQ(settings.num_start, 32767u);
  EXPECT_EQ(settings.num_restart, std::nullopt);
  EXPECT_EQ(read_note_props(el, true).num_fmt, doc::NumFormat::Chicago);
  EXPECT_EQ(read_note_props(parse("w:endnotePr", R"(<w:numFmt w:val="klingon"/>)"), true).num_fmt,
            doc::NumFormat::Decimal);
}

TEST(SectionPropsReader, HeaderAndFooterReferences) {
  auto [s, refs] = read_section_props(
      parse("w:sectPr", R"(<w:headerReference w:type="first"/><w:headerReference r:id="rId7"/>)"
                        R"(<w:footerReference w:type="even" r:id=""/><w:headerReference w:type="evenPage" r:id="rId7"/>)"));
  ASSERT_EQ(refs.size(), 3u);
  EXPECT_EQ(refs[0], (HeaderFooterRef{"default", "rId7", true}));
  EXPECT_EQ(refs[1], (HeaderFooterRef{"even", "", false}));
  EXPECT_EQ(refs[2], (HeaderFooterRef{"evenPage", "rId7", true}));
}

}  // namespace
}  // namespace quiltavel::docx::section_props_test
