#include "docx/read/para_props.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "docx/read/read_context.hpp"
#include "docx/read/test_support/docx_builder.hpp"
#include "docx/xml/xml_parser.hpp"

namespace quiltavel::docx::para_props_test {
namespace {

using doc::LineSpacing;
using doc::ParaProps;

XmlElement parse(std::string_view root, std::string_view inner, std::string_view attrs = {}) {
  auto parsed = parse_xml_part(testing::xml_part(root, inner, attrs));
  EXPECT_TRUE(parsed.has_value());
  return parsed ? *parsed : XmlElement{};
}

class ParaPropsReader : public ::testing::Test {
 protected:
  ParaPropsReader() : ctx(parts) {}
  ParaProps read(std::string_view inner) { return read_para_props(ctx, parse("w:pPr", inner)).first; }
  PartMap parts;
  ReadContext ctx;
};

TEST(ParseAlign, ExactValues) {
  EXPECT_EQ(parse_align("center"), doc::Align::Center);
  EXPECT_EQ(parse_align("end"), doc::Align::Right);
  EXPECT_EQ(parse_align("both"), doc::Align::Justify);
  EXPECT_EQ(parse_align("mediumKashida"), doc::Align::Justify);
  EXPECT_EQ(parse_align("thaiDistribute"), doc::Align::Distribute);
  EXPECT_EQ(parse_align("Center"), doc::Align::Left);
  EXPECT_EQ(parse_align("start"), doc::Align::Left);
}

TEST_F(ParaPropsReader, AlignmentStyleAndToggles) {
  EXPECT_EQ(read(R"(<w:jc w:val="left"/><w:jc w:val="both"/>)").align, doc::Align::Justify);
  EXPECT_EQ(read(R"(<w:jc w:val="left"/><w:jc/>)").align, std::nullopt);
  ctx.style_id_map["a"] = "Normal";
  EXPECT_EQ(read(R"(<w:pStyle w:val="a"/>)").style, "Normal");
  EXPECT_EQ(read(R"(<w:pStyle/>)").style, std::nullopt);
  ParaProps t = read(R"(<w:keepNext w:val="off"/><w:keepLines w:val="Off"/><w:suppressAutoHyphens/><w:snapToGrid w:val="0"/>)");
  EXPECT_EQ(t.keep_next, false);
  EXPECT_EQ(t.keep_lines, true);
  EXPECT_EQ(t.suppress_hyphens, true);
  EXPECT_EQ(t.snap_to_grid, false);
  EXPECT_EQ(read(R"(<w:outlineLvl w:val="-3"/>)").outline_level, 0);
  EXPECT_EQ(read(R"(<w:outlineLvl w:val="20"/>)").outline_level, 9);
  EXPECT_EQ(read(R"(<w:outlineLvl w:val="2"/><w:outlineLvl w:val="x"/>)").outline_level, std::nullopt);
}

TEST_F(ParaPropsReader, Indentation) {
  struct Case {
    std::string inner;
    std::optional<float> ParaProps::*field;
    std::optional<float> want;
  };
  const Case cases[] = {
      {R"(<w:ind w:left="720" w:start="1440"/>)", &ParaProps::indent_left, 36.0f},
      {R"(<w:ind w:start="1440"/>)", &ParaProps::indent_left, 72.0f},
      {R"(<w:ind w:left="0.5in"/>)", &ParaProps::indent_left, 36.0f},
      {R"(<w:ind w:left="bad" w:start="-720"/>)", &ParaProps::indent_left, -36.0f},
      {R"(<w:ind w:end="360"/>)", &ParaProps::indent_right, 18.0f},
      {R"(<w:ind w:hanging="360" w:firstLine="720"/>)", &ParaProps::indent_first, -18.0f},
      {R"(<w:ind w:hanging="0" w:firstLine="720"/>)", &ParaProps::indent_first, 0.0f},
      {R"(<w:ind w:firstLine="720"/>)", &ParaProps::indent_first, 36.0f},
      {R"(<w:ind w:hangingChars="0" w:firstLineChars="200"/>)", &ParaProps::indent_first_chars, 2.0f},
      {R"(<w:ind w:hangingChars="150"/>)", &ParaProps::indent_first_chars, -1.5f},
      {R"(<w:ind w:leftChars="999999"/>)", &ParaProps::indent_left_chars, 1584.0f},
      {R"(<w:ind w:startChars="50"/>)", &ParaProps::indent_left_chars, 0.5f},
      {R"(<w:ind w:endChars="-100"/>)", &ParaProps::indent_right_chars, -1.0f},
      // Attributes that give nothing leave the earlier value.
      {R"(<w:ind w:left="720"/><w:ind w:right="10"/>)", &ParaProps::indent_left, 36.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inner);
    EXPECT_EQ(read(c.inner).*(c.field), c.want);
  }
}

TEST_F(ParaPropsReader, Spacing) {
  ParaProps p = read(R"(<w:spacing w:before="-240" w:after="120" w:beforeAutospacing="on" w:afterAutospacing="True"/>)");
  EXPECT_EQ(p.space_before, 0.0f);
  EXPECT_EQ(p.space_after, 6.0f);
  EXPECT_EQ(p.space_before_auto, true);
  EXPECT_EQ(p.space_after_auto, false);
  EXPECT_EQ(p.line_spacing, std::nullopt);

  struct Case {
    std::string attrs;
    std::optional<LineSpacing> want;
  };
  const Case cases[] = {
      {R"(w:line="360")", LineSpacing(LineSpacing::Multiple{1.5f})},
      {R"(w:line="12pt")", LineSpacing(LineSpacing::Multiple{1.0f})},
      {R"(w:line="0")", LineSpacing(LineSpacing::Multiple{0.06f})},
      {R"(w:line="40000")", LineSpacing(LineSpacing::Multiple{132.0f})},
      {R"(w:line="-480" w:lineRule="auto")", LineSpacing(LineSpacing::Multiple{2.0f})},
      {R"(w:line="-480" w:lineRule="exact")", LineSpacing(LineSpacing::Exactly{24.0f})},
      {R"(w:line="300" w:lineRule="ATLEAST")", LineSpacing(LineSpacing::AtLeast{15.0f})},
      {R"(w:line="240" w:lineRule="")", LineSpacing(LineSpacing::Multiple{1.0f})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attrs);
    EXPECT_EQ(read("<w:spacing " + c.attrs + "/>").line_spacing, c.want);
  }
  // An unreadable line clears what an earlier child set.
  EXPECT_EQ(read(R"(<w:spacing w:line="360"/><w:spacing w:line="lots"/>)").line_spacing, std::nullopt);
}

TEST_F(ParaPropsReader, Numbering) {
  EXPECT_EQ(read(R"(<w:numPr><w:ilvl w:val="1"/><w:numId w:val="3"/></w:numPr>)").numbering, (doc::NumRef{3, 1}));
  EXPECT_EQ(read(R"(<w:numPr><w:numId w:val="-3"/></w:numPr>)").numbering, (doc::NumRef{0, 0}));
  EXPECT_EQ(read(R"(<w:numPr><w:numId w:val="99999999999"/></w:numPr>)").numbering, (doc::NumRef{4294967295U, 0}));
  EXPECT_EQ(read(R"(<w:numPr><w:ilvl w:val="12"/></w:numPr>)").numbering, (doc::NumRef{4294967295U, 8}));
  EXPECT_EQ(read(R"(<w:numPr><w:numId w:val="5"/></w:numPr><w:numPr><w:numId w:val="x"/></w:numPr>)").numbering,
            (doc::NumRef{5, 0}));
  // Only the first numId counts.
  EXPECT_EQ(read(R"(<w:numPr><w:numId w:val="x"/><w:numId w:val="7"/></w:numPr>)").numbering, std::nullopt);
}

TEST_F(ParaPropsReader, TabStops) {
  std::string many;
  for (int i = 1; i <= 70; ++i) many += R"(<w:tab w:val="left" w:pos=")" + std::to_string(i * 20) + R"("/>)";
  std::optional<std::vector<doc::TabStop>> tabs = read("<w:tabs>" + many + "</w:tabs>").tabs;
  ASSERT_TRUE(tabs);
  EXPECT_EQ(tabs->size(), 64u);

  tabs = read(R"(<w:tabs><w:tab w:val="right"/><w:foo/><w:tab w:val="clear" w:pos="720"/>)"
              R"(<w:tab w:val="decimal" w:leader="dot" w:pos="1440"/></w:tabs>)")
             .tabs;
  ASSERT_TRUE(tabs);
  ASSERT_EQ(tabs->size(), 2u);
  EXPECT_EQ((*tabs)[0], (doc::TabStop{36.0f, doc::TabAlign::Clear, doc::TabLeader::None}));
  EXPECT_EQ((*tabs)[1], (doc::TabStop{72.0f, doc::TabAlign::Decimal, doc::TabLeader::Dot}));
  EXPECT_EQ(read("<w:tabs/>").tabs, std::vector<doc::TabStop>{});
}

TEST_F(ParaPropsReader, DropCapsAndFrames) {
  ParaProps drop = read(R"(<w:framePr w:dropCap="drop" w:hSpace="-5"/>)");
  EXPECT_EQ(drop.drop_cap, 3);
  EXPECT_EQ(drop.drop_cap_margin, std::nullopt);
  EXPECT_EQ(drop.drop_cap_distance, std::nullopt);
  EXPECT_EQ(drop.frame, std::nullopt);
  ParaProps margin = read(R"(<w:framePr w:dropCap="margin" w:lines="0" w:hSpace="144"/>)");
  EXPECT_EQ(margin.drop_cap, 1);
  EXPECT_EQ(margin.drop_cap_margin, true);
  EXPECT_EQ(margin.drop_cap_distance, 7.2f);
  EXPECT_EQ(read(R"(<w:framePr w:dropCap="drop" w:lines="25"/>)").drop_cap, 10);

  ParaProps framed = read(R"(<w:framePr w:dropCap="none" w:w="-100" w:h="-400" w:hRule="exact" w:x="99999")"
                          R"( w:hAnchor="column" w:vAnchor="margin" w:wrap="square" w:xAlign="center" w:yAlign="middle")"
                          R"( w:vSpace="-20" w:hSpace="40"/>)");
  ASSERT_TRUE(framed.frame);
  const doc::TextFrame& f = *framed.frame;
  EXPECT_EQ(f.w, std::nullopt);
  EXPECT_EQ(f.h, 20.0f);
  EXPECT_TRUE(f.h_exact);
  EXPECT_EQ(f.x, 1584.0f);
  EXPECT_EQ(f.y, 0.0f);
  EXPECT_EQ(f.x_align, "center");
  EXPECT_EQ(f.y_align, std::nullopt);
  EXPECT_EQ(f.h_anchor, "page");
  EXPECT_EQ(f.v_anchor, "margin");
  EXPECT_EQ(f.wrap, "auto");
  EXPECT_EQ(f.v_space, 0.0f);
  EXPECT_EQ(f.h_space, 2.0f);
  EXPECT_EQ(framed.drop_cap, std::nullopt);
}

TEST_F(ParaPropsReader, ShadingBordersAndMark) {
  auto [p, mark] = read_para_props(
      ctx, parse("w:pPr", R"(<w:shd w:val="clear" w:fill="FFFF00"/><w:pBdr><w:bottom w:val="single" w:sz="6"/></w:pBdr>)"
                          R"(<w:rPr><w:b/><w:sz w:val="28"/></w:rPr>)"));
  EXPECT_EQ(p.shading, doc::Rgb(255, 255, 0));
  ASSERT_TRUE(p.borders && p.borders->bottom);
  EXPECT_EQ(p.borders->bottom->width, 0.75f);
  EXPECT_FALSE(p.borders->top);
  EXPECT_EQ(mark.bold, true);
  EXPECT_EQ(mark.size, 14.0f);
  EXPECT_TRUE(read_para_props(ctx, parse("w:pPr", "<w:jc w:val=\"center\"/>")).second.is_empty());
}

}  // namespace
}  // namespace quiltavel::docx::para_props_test
