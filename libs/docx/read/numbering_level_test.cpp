#include "docx/read/numbering_level.hpp"

#include <gtest/gtest.h>

#include <string>

#include "docx/read/read_context.hpp"
#include "docx/read/test_support/docx_builder.hpp"
#include "docx/xml/xml_parser.hpp"

namespace quiltavel::docx::numbering_level_test {
namespace {

class LevelReader : public ::testing::Test {
 protected:
  LevelReader() : ctx(parts) {}
  doc::Level read(std::string_view inner) {
    auto parsed = parse_xml_part(testing::xml_part("w:lvl", inner, R"(w:ilvl="0")"));
    EXPECT_TRUE(parsed.has_value());
    return read_level(ctx, parsed ? *parsed : XmlElement{});
  }
  PartMap parts;
  ReadContext ctx;
};

// An empty level is not the model's default list level: no text, no indents.
TEST_F(LevelReader, EmptyLevel) {
  doc::Level level = read("");
  EXPECT_EQ(level.start, 1u);
  EXPECT_EQ(level.format, doc::NumFormat::Decimal);
  EXPECT_EQ(level.text, "");
  EXPECT_EQ(level.align, doc::LevelAlign::Left);
  EXPECT_EQ(level.indent, 0.0f);
  EXPECT_EQ(level.hanging, 0.0f);
  EXPECT_EQ(level.tab, std::nullopt);
  EXPECT_EQ(level.suffix, doc::LevelSuffix::Tab);
  EXPECT_FALSE(level.legal);
  EXPECT_TRUE(level.restart);
  EXPECT_EQ(level.restart_after, std::nullopt);
  EXPECT_EQ(level.style, std::nullopt);
  EXPECT_TRUE(level.chr.is_empty());
}

TEST_F(LevelReader, ValuesAndLimits) {
  doc::Level level = read(R"(<w:start w:val="-5"/><w:numFmt w:val="upperRoman"/><w:lvlJc w:val="both"/>)"
                          R"(<w:suff w:val="Space"/><w:isLgl w:val="0"/><w:rPr><w:b/></w:rPr>)");
  EXPECT_EQ(level.start, 0u);
  EXPECT_EQ(level.format, doc::NumFormat::UpperRoman);
  EXPECT_EQ(level.align, doc::LevelAlign::Both);
  EXPECT_EQ(level.suffix, doc::LevelSuffix::Tab);
  EXPECT_FALSE(level.legal);
  EXPECT_EQ(level.chr.bold, true);

  EXPECT_EQ(read(R"(<w:numFmt w:val="klingon"/>)").format, doc::NumFormat::Decimal);
  EXPECT_EQ(read(R"(<w:suff w:val="nothing"/>)").suffix, doc::LevelSuffix::Nothing);
  EXPECT_TRUE(read("<w:isLgl/>").legal);
  // Only the first child of a name counts.
  EXPECT_EQ(read(R"(<w:start w:val="3"/><w:start w:val="9"/>)").start, 3u);

  // Level texts keep 64 characters; a multi-byte character counts once.
  std::string text;
  for (int i = 0; i < 100; ++i) text += "\xC3\xA9";  // é
  std::string kept;
  for (int i = 0; i < 64; ++i) kept += "\xC3\xA9";
  EXPECT_EQ(read(R"(<w:lvlText w:val=")" + text + R"("/>)").text, kept);
  EXPECT_EQ(read(R"x(<w:lvlText w:val="%1.%2)"/>)x").text, "%1.%2)");

  ctx.style_id_map["a1"] = "Heading1";
  EXPECT_EQ(read(R"(<w:pStyle w:val="a1"/>)").style, "Heading1");
  EXPECT_EQ(read(R"(<w:pStyle w:val=""/>)").style, std::nullopt);
}

TEST_F(LevelReader, IndentationAndNumberTab) {
  doc::Level hanging = read(R"(<w:pPr><w:ind w:left="720" w:hanging="360"/></w:pPr>)");
  EXPECT_EQ(hanging.indent, 36.0f);
  EXPECT_EQ(hanging.hanging, 18.0f);
  doc::Level first = read(R"(<w:pPr><w:ind w:start="720" w:firstLine="360"/></w:pPr>)");
  EXPECT_EQ(first.indent, 36.0f);
  EXPECT_EQ(first.hanging, -18.0f);
  // Only the first w:pPr is read.
  EXPECT_EQ(read(R"(<w:pPr/><w:pPr><w:ind w:left="720"/></w:pPr>)").indent, 0.0f);

  EXPECT_EQ(read(R"(<w:pPr><w:tabs><w:tab w:val="left" w:pos="100"/><w:tab w:val="num" w:pos="720"/></w:tabs></w:pPr>)").tab,
            36.0f);
  EXPECT_EQ(read(R"(<w:pPr><w:tabs><w:tab w:val="num" w:pos="50000"/></w:tabs></w:pPr>)").tab, 1584.0f);
  EXPECT_EQ(read(R"(<w:pPr><w:tabs><w:tab w:val="num"/><w:tab w:val="num" w:pos="720"/></w:tabs></w:pPr>)").tab,
            std::nullopt);
}

TEST_F(LevelReader, Restart) {
  struct Case {
    std::string val;
    bool restart;
    std::optional<std::uint8_t> after;
  };
  const Case cases[] = {{"0", false, std::nullopt}, {"2", true, 2},    {"12", true, std::nullopt},
                        {"-1", true, std::nullopt}, {"x", true, std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.val);
    doc::Level level = read(R"(<w:lvlRestart w:val=")" + c.val + R"("/>)");
    EXPECT_EQ(level.restart, c.restart);
    EXPECT_EQ(level.restart_after, c.after);
  }
}

}  // namespace
}  // namespace quiltavel::docx::numbering_level_test
