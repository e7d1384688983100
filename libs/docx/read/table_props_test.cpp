#include "docx/read/table_props.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "docx/read/read_context.hpp"
#include "docx/read/test_support/docx_builder.hpp"
#include "docx/xml/xml_parser.hpp"

namespace quiltavel::docx::table_props_test {
namespace {

XmlElement parse(std::string_view root, std::string_view inner) {
  auto parsed = parse_xml_part(testing::xml_part(root, inner));
  EXPECT_TRUE(parsed.has_value());
  return parsed ? *parsed : XmlElement{};
}

class TableProps : public ::testing::Test {
 protected:
  TableProps() : ctx(parts) {}
  doc::TableProps table(std::string_view inner) { return read_table_props(ctx, parse("w:tblPr", inner)); }
  doc::CellProps cell(std::string_view inner) { return read_cell_props(ctx, parse("w:tcPr", inner)).first; }
  bool merges(std::string_view inner) { return read_cell_props(ctx, parse("w:tcPr", inner)).second; }
  PartMap parts;
  ReadContext ctx;
};

TEST_F(TableProps, Widths) {
  struct Case {
    std::string inner;
    std::optional<float> width;
    std::optional<float> pct;
  };
  const Case cases[] = {
      {R"(<w:tblW w:type="pct" w:w="5000"/>)", std::nullopt, 100.0f},
      {R"(<w:tblW w:type="pct" w:w="50%"/>)", std::nullopt, 50.0f},
      {R"(<w:tblW w:type="pct" w:w="2000%"/>)", std::nullopt, 1000.0f},
      {R"(<w:tblW w:type="pct" w:w="0"/>)", std::nullopt, std::nullopt},
      {R"(<w:tblW w:type="auto" w:w="5000"/>)", std::nullopt, std::nullopt},
      {R"(<w:tblW w:type="nil"/>)", std::nullopt, std::nullopt},
      {R"(<w:tblW w:w="0"/>)", std::nullopt, std::nullopt},
      {R"(<w:tblW w:w="2880"/>)", 144.0f, std::nullopt},
      {R"(<w:tblW w:type="bogus" w:w="1in"/>)", 72.0f, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inner);
    doc::TableProps p = table(c.inner);
    EXPECT_EQ(p.width, c.width);
    EXPECT_EQ(p.width_pct, c.pct);
  }
  EXPECT_EQ(cell(R"(<w:tcW w:type="pct" w:w="2000%"/>)").width_pct, 100.0f);
  EXPECT_EQ(cell(R"(<w:tcW w:type="pct" w:w="2500"/>)").width_pct, 50.0f);
  EXPECT_EQ(cell(R"(<w:tcW w:w="1440"/>)").width, 72.0f);
  EXPECT_EQ(cell(R"(<w:tcW w:type="auto" w:w="1440"/>)").width, std::nullopt);
}

TEST_F(TableProps, PlainFields) {
  ctx.style_id_map["a3"] = "TableGrid";
  doc::TableProps p = table(R"(<w:tblStyle w:val="a3"/><w:jc w:val="center"/><w:tblInd w:w="-144" w:type="dxa"/>)"
                            R"(<w:tblLayout w:type="fixed"/><w:bidiVisual/><w:shd w:val="clear" w:fill="00FF00"/>)"
                            R"(<w:tblBorders><w:insideH w:val="single" w:sz="4"/></w:tblBorders>)"
                            R"(<w:tblCellMar><w:start w:w="108"/><w:right w:w="99999"/></w:tblCellMar>)"
                            R"(<w:tblCaption w:val="Results"/>)");
  EXPECT_EQ(p.style, "TableGrid");
  EXPECT_EQ(p.align, doc::Align::Center);
  EXPECT_FLOAT_EQ(*p.indent, -7.2f);
  EXPECT_TRUE(p.fixed);
  EXPECT_TRUE(p.bidi_visual);
  EXPECT_EQ(p.shading, doc::Rgb(0, 255, 0));
  ASSERT_TRUE(p.borders && p.borders->between);
  EXPECT_EQ(p.cell_margins, (std::array<float, 4>{0.0f, 5.4f, 0.0f, 1584.0f}));
  EXPECT_EQ(p.caption, "Results");
  EXPECT_EQ(p.description, std::nullopt);
  // Without w:tblLook the look is header row, banded rows and first column.
  EXPECT_EQ(p.look, default_table_look());
  EXPECT_EQ(table(R"(<w:tblCellMar/>)").cell_margins, (std::array<float, 4>{}));
  EXPECT_EQ(table(R"(<w:tblInd w:w="x"/>)").indent, std::nullopt);

  std::string long_caption;
  for (int i = 0; i < 20000; ++i) long_caption += "\xE2\x82\xAC";  // €
  std::optional<std::string> caption = table(R"(<w:tblCaption w:val=")" + long_caption + R"("/>)").caption;
  ASSERT_TRUE(caption);
  EXPECT_EQ(caption->size(), 30000u);
}

TEST_F(TableProps, Look) {
  doc::TableLook look = table(R"(<w:tblLook w:val="0000" w:firstRow="1"/>)").look;
  EXPECT_TRUE(look.header_row);
  EXPECT_FALSE(look.first_column);
  EXPECT_TRUE(look.banded_rows);
  EXPECT_TRUE(look.banded_columns);
  EXPECT_FALSE(table(R"(<w:tblLook w:val="04A0" w:noHBand="on"/>)").look.banded_rows);
  doc::TableLook mask = table(R"(<w:tblLook w:val=" +000007E0 "/>)").look;
  EXPECT_TRUE(mask.header_row && mask.total_row && mask.first_column && mask.last_column);
  EXPECT_FALSE(mask.banded_rows);
  EXPECT_FALSE(mask.banded_columns);
  EXPECT_EQ(table(R"(<w:tblLook w:val="zz"/>)").look, default_table_look());
  EXPECT_EQ(table(R"(<w:tblLook w:val="1FFFFFFFF"/>)").look, default_table_look());
  EXPECT_FALSE(table(R"(<w:tblLook w:firstColumn="off" w:lastRow=""/>)").look.first_column);
  EXPECT_TRUE(table(R"(<w:tblLook w:lastRow=""/>)").look.total_row);
}

TEST_F(TableProps, FloatingPlacement) {
  std::optional<doc::TableFloat> plain = table("<w:tblpPr/>").float_;
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->h_rel, doc::FloatRel::Column);
  EXPECT_EQ(plain->v_rel, doc::FloatRel::Paragraph);
  EXPECT_EQ(plain->x, 0.0f);
  EXPECT_EQ(plain->h_align, std::nullopt);
  EXPECT_EQ(plain->dist, (std::array<float, 4>{}));
  EXPECT_TRUE(plain->overlap);

  std::optional<doc::TableFloat> f =
      table(R"(<w:tblpPr w:horzAnchor="page" w:vertAnchor="text" w:tblpX="-200" w:tblpY="720" w:tblpXSpec="outside")"
            R"( w:tblpYSpec="bottom" w:leftFromText="-100" w:topFromText="99999" w:rightFromText="180"/>)"
            R"(<w:tblOverlap w:val="never"/>)")
          .float_;
  ASSERT_TRUE(f);
  EXPECT_EQ(f->h_rel, doc::FloatRel::Page);
  EXPECT_EQ(f->v_rel, doc::FloatRel::Paragraph);
  EXPECT_EQ(f->x, -10.0f);
  EXPECT_EQ(f->y, 36.0f);
  EXPECT_EQ(f->h_align, doc::FloatAlign::Outside);
  EXPECT_EQ(f->v_align, doc::FloatAlign::End);
  EXPECT_EQ(f->dist, (std::array<float, 4>{0.0f, 1584.0f, 9.0f, 0.0f}));
  EXPECT_FALSE(f->overlap);
  // An overlap element before the placement has no effect.
  std::optional<doc::TableFloat> early = table(R"(<w:tblOverlap w:val="never"/><w:tblpPr/>)").float_;
  ASSERT_TRUE(early);
  EXPECT_TRUE(early->overlap);
  EXPECT_EQ(table(R"(<w:tblOverlap w:val="never"/>)").float_, std::nullopt);
}

TEST(ParseFloatAlign, Values) {
  EXPECT_EQ(parse_float_align("top"), doc::FloatAlign::Start);
  EXPECT_EQ(parse_float_align("center"), doc::FloatAlign::Center);
  EXPECT_EQ(parse_float_align("right"), doc::FloatAlign::End);
  EXPECT_EQ(parse_float_align("inside"), doc::FloatAlign::Inside);
  EXPECT_EQ(parse_float_align("Left"), std::nullopt);
}

TEST(RowPropsReader, Fields) {
  doc::RowProps r = read_row_props(parse("w:trPr", R"(<w:trHeight w:val="-400" w:hRule="EXACT"/><w:tblHeader/>)"
                                                   R"(<w:cantSplit w:val="0"/><w:gridBefore w:val="200"/>)"
                                                   R"(<w:gridAfter w:val="x"/><w:wBefore w:w="720" w:type="pct"/>)"
                                                   R"(<w:wAfter w:w="360"/>)"));
  EXPECT_EQ(r.height, 20.0f);
  EXPECT_EQ(r.height_rule, doc::HeightRule::Exact);
  EXPECT_TRUE(r.header);
  EXPECT_FALSE(r.cant_split);
  EXPECT_EQ(r.grid_before, 63u);
  EXPECT_EQ(r.grid_after, 0u);
  EXPECT_EQ(r.w_before, std::nullopt);
  EXPECT_EQ(r.w_after, 18.0f);
  EXPECT_EQ(read_row_props(parse("w:trPr", R"(<w:trHeight w:val="300"/>)")).height_rule, doc::HeightRule::AtLeast);
  EXPECT_EQ(read_row_props(parse("w:trPr", R"(<w:trHeight w:val="300" w:hRule="atLeast"/>)")).height_rule,
            doc::HeightRule::AtLeast);
  EXPECT_EQ(read_row_props(parse("w:trPr", R"(<w:trHeight w:val="300" w:hRule="Auto"/>)")).height_rule,
            doc::HeightRule::Auto);
  EXPECT_EQ(read_row_props(parse("w:trPr", "")), doc::RowProps{});
}

TEST_F(TableProps, CellFields) {
  doc::CellProps empty = cell("");
  EXPECT_EQ(empty.span, 1u);
  EXPECT_EQ(empty.vmerge, doc::VMerge::None);
  EXPECT_EQ(empty.valign, std::nullopt);

  doc::CellProps partial = cell(R"(<w:tcMar><w:top w:w="40"/><w:start w:w="80"/></w:tcMar>)");
  EXPECT_EQ(partial.margins, std::nullopt);
  ASSERT_TRUE(partial.partial_margins);
  EXPECT_EQ(*partial.partial_margins, (PartialMargins{2.0f, 4.0f, std::nullopt, std::nullopt}));
  doc::CellProps full =
      cell(R"(<w:tcMar><w:top w:w="20"/><w:left w:w="40"/><w:bottom w:w="60"/><w:end w:w="80"/></w:tcMar>)");
  EXPECT_EQ(full.margins, (std::array<float, 4>{1.0f, 2.0f, 3.0f, 4.0f}));
  EXPECT_EQ(full.partial_margins, std::nullopt);
  EXPECT_EQ(cell("<w:tcMar/>").partial_margins, (PartialMargins{}));

  EXPECT_TRUE(merges("<w:hMerge/>"));
  EXPECT_TRUE(merges(R"(<w:hMerge w:val="continue"/>)"));
  EXPECT_FALSE(merges(R"(<w:hMerge w:val="restart"/>)"));
  EXPECT_FALSE(merges(""));
  EXPECT_EQ(cell("<w:vMerge/>").vmerge, doc::VMerge::Continue);
  EXPECT_EQ(cell(R"(<w:vMerge w:val="restart"/>)").vmerge, doc::VMerge::Restart);
  EXPECT_EQ(cell(R"(<w:gridSpan w:val="0"/>)").span, 1u);
  EXPECT_EQ(cell(R"(<w:gridSpan w:val="99"/>)").span, 63u);
  EXPECT_EQ(cell(R"(<w:vAlign w:val="bottom"/>)").valign, doc::VAlign::Bottom);
  EXPECT_EQ(cell(R"(<w:vAlign w:val="both"/>)").valign, doc::VAlign::Top);
  EXPECT_TRUE(cell("<w:noWrap/><w:hideMark/>").no_wrap);
  EXPECT_TRUE(cell(R"(<w:textDirection w:val="lrTb"/>)").text_direction_set);
  doc::CellProps vertical = cell(R"(<w:textDirection w:val="tbRl"/>)");
  EXPECT_FALSE(vertical.text_direction_set);
  EXPECT_EQ(vertical.text_direction, doc::TextDirection::Down);
  ASSERT_TRUE(cell(R"(<w:tcBorders><w:end w:sz="8"/></w:tcBorders>)").borders->right);
}

}  // namespace
}  // namespace quiltavel::docx::table_props_test
